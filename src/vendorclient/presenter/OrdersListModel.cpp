#include "OrdersListModel.h"
#include "OrderPresenter.h"

#include <QSet>

int OrdersListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(_rows.size());
}

QVariant OrdersListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    OrderPresenter *p = _rows.at(index.row());
    switch (role) {
    case PresenterRole:
        return QVariant::fromValue(p);
    case Qt::DisplayRole:
    case OrderIdDisplayRole:
        return p->orderId_display();
    case SoIdRole:
        return p->so_id();
    case DisplayStateRole:
        return p->getOrderStatus();
    case StatusRole:
        return p->status();
    case AgeHumanRole:
        return p->age_human();
    case CustomerNameRole:
        return p->customer_name();
    default:
        return {};
    }
}

QHash<int, QByteArray> OrdersListModel::roleNames() const
{
    return { { PresenterRole, "presenter" }, { SoIdRole, "so_id" }, { OrderIdDisplayRole, "orderId_display" },
        { DisplayStateRole, "displayState" }, { StatusRole, "status" }, { AgeHumanRole, "age_human" },
        { CustomerNameRole, "customer_name" } };
}

OrderPresenter *OrdersListModel::get(int row) const
{
    return row >= 0 && row < _rows.size() ? _rows.at(row) : nullptr;
}

void OrdersListModel::reset(const QList<OrderPresenter *> &rows)
{
    const bool countDiffers = rows.size() != _rows.size();
    beginResetModel();
    _rows = rows;
    endResetModel();
    if (countDiffers)
        emit countChanged();
}

void OrdersListModel::reorder(const QList<OrderPresenter *> &rows)
{
    if (rows == _rows)
        return;
    if (rows.size() != _rows.size()
        || QSet<OrderPresenter *>(rows.begin(), rows.end())
            != QSet<OrderPresenter *>(_rows.begin(), _rows.end())) {
        reset(rows);
        return;
    }
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    QHash<OrderPresenter *, int> newRow;
    for (int i = 0; i < rows.size(); ++i)
        newRow.insert(rows.at(i), i);
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex &idx : from)
        to.append(index(newRow.value(_rows.at(idx.row())), idx.column()));
    _rows = rows;
    changePersistentIndexList(from, to);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void OrdersListModel::refreshAll()
{
    if (_rows.isEmpty())
        return;
    emit dataChanged(index(0), index(int(_rows.size()) - 1));
}
