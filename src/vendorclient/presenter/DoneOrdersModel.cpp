/*
 * Serves a day's finished orders to a view as rows, newest at the top, though the list underneath
 * grows at its end. Without a search a row is counted back from the end of `_all`; with one it is
 * looked up in `_shown`, which holds positions in `_all`. Those positions go stale when `_all` or
 * the filter changes, so each change is followed by select(), inside the begin and end calls that
 * tell the views about it. setOrders() and setFilter() reset the model, while put() removes and
 * inserts single rows.
 */
#include "DoneOrdersModel.h"

#include "OrderPresenter.h"
#include "enum/OrderStatusEnum.h"

#include <QCoreApplication>
#include <QEvent>

DoneOrdersModel::DoneOrdersModel(QObject *parent)
    : QAbstractListModel(parent)
{
    // `count` reads rowCount(), so the three ways the rows change here are passed on as its notify
    // signal.
    connect(this, &QAbstractItemModel::rowsInserted, this, &DoneOrdersModel::countChanged);
    connect(this, &QAbstractItemModel::rowsRemoved, this, &DoneOrdersModel::countChanged);
    connect(this, &QAbstractItemModel::modelReset, this, &DoneOrdersModel::countChanged);
    if (QCoreApplication *app = QCoreApplication::instance())
        app->installEventFilter(this);
}

bool DoneOrdersModel::eventFilter(QObject *watched, QEvent *event)
{
    // A filter on the application sees its objects' events too; only the application's own
    // language change counts. An empty list has no first index to report. The two roles named are
    // built with tr().
    if (event->type() == QEvent::LanguageChange && watched == QCoreApplication::instance() && rowCount() > 0)
        emit dataChanged(index(0), index(rowCount() - 1), { StatusTextRole, TimesTextRole });
    return QAbstractListModel::eventFilter(watched, event);
}

int DoneOrdersModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    // Blanks alone are no search: the whole day is then shown and `_shown` stays empty.
    return int(_filter.trimmed().isEmpty() ? _all.size() : _shown.size());
}

const DoneOrder &DoneOrdersModel::shownAt(int row) const
{
    // With A, B, C in `_all`, C finished last, row 0 gives position 2, which is C. If the search
    // matches A and C, `_shown` is {2, 0} and row 1 gives A. The test has to agree with the one in
    // rowCount().
    return _filter.trimmed().isEmpty() ? _all.at(_all.size() - 1 - row) : _all.at(_shown.at(row));
}

QVariant DoneOrdersModel::data(const QModelIndex &index, int role) const
{
    // shownAt() does no range check of its own, so a stale or foreign index has to stop here.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const DoneOrder &o = shownAt(index.row());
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
    case TimesTextRole: {
        QStringList parts { tr("In %1").arg(timeText(o.receivedAt)) };
        if (o.answeredAt.isValid())
            parts << tr("Answered %1").arg(timeText(o.answeredAt));
        if (o.readyAt.isValid())
            parts << tr("Ready %1").arg(timeText(o.readyAt));
        return parts.join(QStringLiteral(" · "));
    }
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
        { ReadyTextRole, "readyText" }, { TimesTextRole, "timesText" }, { LateRole, "late" } };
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
    // A status outside the four is shown as it came, not as a blank.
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

void DoneOrdersModel::select()
{
    _shown.clear();
    if (_filter.trimmed().isEmpty())
        return;
    // Walking backwards puts the last finished first, the order in which rows are numbered.
    for (qsizetype i = _all.size() - 1; i >= 0; --i) {
        if (matches(_all.at(i)))
            _shown.append(i);
    }
}

void DoneOrdersModel::setOrders(const QList<DoneOrder> &orders)
{
    beginResetModel();
    // Given the last finished first.
    _all.clear();
    _all.reserve(orders.size());
    for (auto it = orders.crbegin(); it != orders.crend(); ++it)
        _all.append(*it);
    select();
    endResetModel();
}

void DoneOrdersModel::put(const DoneOrder &order)
{
    for (qsizetype i = 0; i < _all.size(); ++i) {
        if (_all.at(i).orderId != order.orderId)
            continue;
        // The old row as the views know it, taken before anything moves: of three orders, the one
        // at position 1 is row 3 - 1 - 1 = 1. While searching, -1 means the search hides it, and
        // no removal is announced.
        const qsizetype row = _filter.trimmed().isEmpty() ? _all.size() - 1 - i : _shown.indexOf(i);
        if (row >= 0)
            beginRemoveRows({}, int(row), int(row));
        _all.removeAt(i);
        // Taking out position i moves each later order down by one, so the positions in `_shown`
        // must be found again before the views read them.
        select();
        if (row >= 0)
            endRemoveRows();
        break;
    }
    // Judged by the new data: a changed customer name can bring the order into the search or drop
    // it.
    const bool shown = matches(order);
    if (shown)
        beginInsertRows({}, 0, 0);
    _all.append(order);
    select();
    if (shown)
        endInsertRows();
}

void DoneOrdersModel::setFilter(const QString &filter)
{
    if (filter == _filter)
        return;
    beginResetModel();
    _filter = filter;
    select();
    endResetModel();
}
