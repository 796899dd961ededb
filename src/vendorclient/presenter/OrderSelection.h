#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

class OrderPresenter;

// The order the details pop-up shows and the one it showed before, kept as ids so that a
// merge that rebuilds or reorders the queue keeps them. An id that names no order of the
// queue falls back to the queue's front, which it then names (quietly: staff chose nothing).
class OrderSelection : public QObject
{
    Q_OBJECT
public:
    // `queue` (newest first) and `ids` belong to the orders list, which outlives this
    // object; they are read afresh at every call.
    OrderSelection(
        const QList<OrderPresenter *> &queue, const QHash<QString, OrderPresenter *> &ids, QObject *parent);

    OrderPresenter *selectedOrder();
    // Another order than the selected one becomes it, with chosen().
    void setSelectedOrder(OrderPresenter *presenter);
    OrderPresenter *previouslySelectedOrder();
    QString selectedId() const { return _selectedId; }
    // The old id becomes the previous one.
    void setSelectedId(const QString &id);
    QString previouslySelectedId() const { return _prevSelectedId; }
    void setPreviouslySelectedId(const QString &id);

    // "2/5": the selected order's place in the queue; "0/0" for an empty queue.
    QString positionLabel();
    bool hasPrevious();
    bool hasNext();
    // To the neighbour towards the front (previous) or the back (next), if there is one;
    // quiet moves only the ids, without chosen().
    void selectPrevious(bool quiet);
    void selectNext(bool quiet);

signals:
    void changed();
    void chosen(OrderPresenter *presenter);

private:
    OrderPresenter *presenterOrFront(const QString &id, void (OrderSelection::*adopt)(const QString &));
    int indexOfSelected();
    void step(int offset, bool quiet);

    const QList<OrderPresenter *> &_queue;
    const QHash<QString, OrderPresenter *> &_ids;
    QString _selectedId;
    QString _prevSelectedId;
};
