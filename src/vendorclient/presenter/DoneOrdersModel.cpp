#include "DoneOrdersModel.h"

#include "OrderPresenter.h"
#include "enum/OrderStatusEnum.h"

DoneOrdersModel::DoneOrdersModel(QObject *parent)
    : QAbstractListModel(parent)
{
    connect(this, &QAbstractItemModel::rowsInserted, this, &DoneOrdersModel::countChanged);
    connect(this, &QAbstractItemModel::rowsRemoved, this, &DoneOrdersModel::countChanged);
    connect(this, &QAbstractItemModel::modelReset, this, &DoneOrdersModel::countChanged);
}

int DoneOrdersModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(_shown.size());
}

QVariant DoneOrdersModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const DoneOrder &o = _shown.at(index.row());
    switch (role) {
    case OrderIdRole:
        return o.orderId;
    case Qt::DisplayRole:
    case NumberRole:
        return OrderPresenter::displayNumber(o.orderId);
    case CustomerRole:
        return o.customer;
    case ItemsRole:
        return o.items;
    case FinalStatusRole:
        return o.finalStatus;
    case StatusTextRole:
        return statusText(o.finalStatus);
    case ReceivedTextRole:
        return timeText(o.receivedAt);
    case AnsweredTextRole:
        return timeText(o.answeredAt);
    case ReadyTextRole:
        return timeText(o.readyAt);
    case LateRole:
        return o.late;
    default:
        return {};
    }
}

QHash<int, QByteArray> DoneOrdersModel::roleNames() const
{
    return { { OrderIdRole, "orderId" }, { NumberRole, "number" }, { CustomerRole, "customer" },
        { ItemsRole, "items" }, { FinalStatusRole, "finalStatus" }, { StatusTextRole, "statusText" },
        { ReceivedTextRole, "receivedText" }, { AnsweredTextRole, "answeredText" },
        { ReadyTextRole, "readyText" }, { LateRole, "late" } };
}

QString DoneOrdersModel::statusText(const QString &finalStatus)
{
    if (finalStatus == OrderStatusEnum::ORDER_READY)
        return tr("Ready");
    if (finalStatus == OrderStatusEnum::ORDER_REJECTED_VENDOR)
        return tr("Rejected");
    if (finalStatus == OrderStatusEnum::ORDER_REJECTED_TIMEOUT)
        return tr("Expired");
    if (finalStatus == OrderStatusEnum::ORDER_PAYMENT_RECEIVED)
        return tr("Cash confirmed");
    return finalStatus;
}

QString DoneOrdersModel::timeText(const QDateTime &time)
{
    return time.isValid() ? time.toLocalTime().toString(QStringLiteral("HH:mm")) : QString();
}

bool DoneOrdersModel::matches(const DoneOrder &order) const
{
    const QString wanted = _filter.trimmed();
    return wanted.isEmpty() || order.orderId.contains(wanted, Qt::CaseInsensitive)
        || order.customer.contains(wanted, Qt::CaseInsensitive);
}

void DoneOrdersModel::setOrders(const QList<DoneOrder> &orders)
{
    beginResetModel();
    _all = orders;
    _shown.clear();
    for (const DoneOrder &o : std::as_const(_all)) {
        if (matches(o))
            _shown.append(o);
    }
    endResetModel();
}

void DoneOrdersModel::put(const DoneOrder &order)
{
    _all.removeIf([&order](const DoneOrder &o) { return o.orderId == order.orderId; });
    _all.prepend(order);
    for (qsizetype row = 0; row < _shown.size(); ++row) {
        if (_shown.at(row).orderId != order.orderId)
            continue;
        beginRemoveRows({}, int(row), int(row));
        _shown.removeAt(row);
        endRemoveRows();
        break;
    }
    if (!matches(order))
        return;
    beginInsertRows({}, 0, 0);
    _shown.prepend(order);
    endInsertRows();
}

void DoneOrdersModel::setFilter(const QString &filter)
{
    if (filter == _filter)
        return;
    _filter = filter;
    setOrders(QList<DoneOrder>(_all));
}
