#pragma once

#include <QAbstractListModel>
#include <QList>

class OrderPresenter;

// The queue of orders as a Qt list model for the orders screen. It holds its own copy of the
// row order and changes it only when the queue tells it to, so that the queue can hold back
// notifications during a merge and deliver them at once at its end: a full rebuild when
// orders were added, a layout change when only the order of rows changed.
//
// The "presenter" role hands out the OrderPresenter of a row; the other roles are shortcuts
// for simple delegates.
class OrdersListModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
public:
    enum Roles {
        PresenterRole = Qt::UserRole + 1,
        SoIdRole,
        OrderIdDisplayRole,
        DisplayStateRole,
        StatusRole,
        AgeHumanRole,
        CustomerNameRole,
    };
    Q_ENUM(Roles)

    explicit OrdersListModel(QObject *parent = nullptr)
        : QAbstractListModel(parent)
    {
    }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    Q_INVOKABLE OrderPresenter *get(int row) const;
    const QList<OrderPresenter *> &rows() const { return _rows; }

    // Rebuilds the list in full from `rows`.
    void reset(const QList<OrderPresenter *> &rows);
    // Takes over a new order of the same rows as a layout change (persistent indexes follow
    // their presenters); a different set of rows is a full rebuild; no change says nothing.
    void reorder(const QList<OrderPresenter *> &rows);
    // Every row's data may have changed (ages, colours, lines).
    void refreshAll();

signals:
    void countChanged();

private:
    QList<OrderPresenter *> _rows;
};
