#pragma once

#include "OrderPresenter.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>

// The queue of orders as a Qt list model for the orders screen. It holds its own copy of the
// row order and tells the view each step exactly as it happened: a new order is an inserted
// row, an order that changed place a moved row, a change of an order's fields a dataChanged
// naming the roles that changed, and a reset only when the list is emptied. A view then
// keeps each delegate with its order, and whatever a delegate holds (a pressed button, the
// scroll position) stays with it.
//
// The queue can hold back field changes during a merge or a display refresh and have them
// announced at once when it hands over its new row order (takeOver): one dataChanged per run
// of neighbouring rows and kind of change, so a refresh that only ages every order is a single
// dataChanged of the age roles.
//
// The "presenter" role hands out the OrderPresenter of a row; the other roles are shortcuts
// for simple delegates.
class OrdersListModel : public QAbstractListModel, private OrderRowWatcher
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
        AgeRole,
        AgeHumanRole,
        CustomerNameRole,
        ProductsRole,
    };
    Q_ENUM(Roles)

    explicit OrdersListModel(QObject *parent = nullptr);
    ~OrdersListModel() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    Q_INVOKABLE OrderPresenter *get(int row) const;
    // The row of `presenter`, or -1.
    Q_INVOKABLE int indexOf(OrderPresenter *presenter) const { return int(_rows.indexOf(presenter)); }
    const QList<OrderPresenter *> &rows() const { return _rows; }

    // From now until the next takeOver, field changes of the rows are collected, not announced.
    void holdChanges();
    // Brings the rows to `rows` by removing, moving and inserting rows (moving as few as keep
    // the others in order), then announces the field changes collected since holdChanges.
    void takeOver(const QList<OrderPresenter *> &rows);
    // Empties the list: the one change announced as a reset.
    void clear();

signals:
    void countChanged();
    // takeOver or clear has announced everything it changed: a view can look at where its
    // rows stand now.
    void changesDelivered();

private:
    void track(OrderPresenter *presenter);
    void untrack(OrderPresenter *presenter);
    void orderFieldsChanged(OrderPresenter *presenter, quint32 fields) override;
    void fieldsChanged(OrderPresenter *presenter, quint32 roles);
    // `changed`: the roles changed per row, as bits counted from PresenterRole.
    void announce(const QList<quint32> &changed);
    void removeMissing(const QList<OrderPresenter *> &rows);
    void moveIntoOrder(const QList<OrderPresenter *> &rows);
    void insertNew(const QList<OrderPresenter *> &rows);

    QList<OrderPresenter *> _rows;
    // While holding, the roles changed per row since holdChanges are kept in each row's
    // presenter (its row mark), as bits counted from PresenterRole.
    bool _holding = false;
};
