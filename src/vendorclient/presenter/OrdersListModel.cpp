#include "OrdersListModel.h"

#include <QSet>
#include <algorithm>

namespace {
constexpr quint32 bit(int role)
{
    return quint32(1) << (role - OrdersListModel::PresenterRole);
}

// Kinds of change, each announced as its own dataChanged: the age of every order moves on at
// each refresh, while a display state or a status changes for a row now and then.
constexpr quint32 CHANGE_KINDS[] = {
    bit(OrdersListModel::AgeRole) | bit(OrdersListModel::AgeHumanRole),
    bit(OrdersListModel::DisplayStateRole),
    bit(OrdersListModel::StatusRole),
    bit(OrdersListModel::ProductsRole),
    bit(OrdersListModel::SoIdRole) | bit(OrdersListModel::OrderIdDisplayRole)
        | bit(OrdersListModel::CustomerNameRole),
};

QList<int> rolesOf(quint32 mask)
{
    QList<int> roles;
    for (int role = OrdersListModel::PresenterRole; role <= OrdersListModel::ProductsRole; ++role) {
        if (mask & bit(role))
            roles.append(role);
    }
    return roles;
}

// Positions (into `seq`) of one longest strictly increasing subsequence of `seq`.
QList<qsizetype> longestIncreasingRun(const QList<int> &seq)
{
    QList<qsizetype> tails; // tails[k]: position of the smallest end of a run of length k + 1
    QList<qsizetype> before(seq.size(), -1);
    for (qsizetype i = 0; i < seq.size(); ++i) {
        const auto at = std::lower_bound(tails.begin(), tails.end(), seq.at(i),
            [&seq](qsizetype t, int value) { return seq.at(t) < value; });
        const qsizetype k = at - tails.begin();
        if (k > 0)
            before[i] = tails.at(k - 1);
        if (k == tails.size())
            tails.append(i);
        else
            tails[k] = i;
    }
    QList<qsizetype> run;
    for (qsizetype i = tails.isEmpty() ? -1 : tails.last(); i >= 0; i = before.at(i))
        run.prepend(i);
    return run;
}
} // namespace

OrdersListModel::OrdersListModel(QObject *parent)
    : QAbstractListModel(parent)
{
    connect(this, &QAbstractItemModel::rowsInserted, this, &OrdersListModel::countChanged);
    connect(this, &QAbstractItemModel::rowsRemoved, this, &OrdersListModel::countChanged);
    connect(this, &QAbstractItemModel::modelReset, this, &OrdersListModel::countChanged);
}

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
    case AgeRole:
        return p->age();
    case AgeHumanRole:
        return p->age_human();
    case CustomerNameRole:
        return p->customer_name();
    case ProductsRole:
        return p->property("products");
    default:
        return {};
    }
}

QHash<int, QByteArray> OrdersListModel::roleNames() const
{
    return { { PresenterRole, "presenter" }, { SoIdRole, "so_id" }, { OrderIdDisplayRole, "orderId_display" },
        { DisplayStateRole, "displayState" }, { StatusRole, "status" }, { AgeRole, "age" },
        { AgeHumanRole, "age_human" }, { CustomerNameRole, "customer_name" }, { ProductsRole, "products" } };
}

OrderPresenter *OrdersListModel::get(int row) const
{
    return row >= 0 && row < _rows.size() ? _rows.at(row) : nullptr;
}

OrdersListModel::~OrdersListModel()
{
    for (OrderPresenter *p : std::as_const(_rows))
        untrack(p);
}

void OrdersListModel::track(OrderPresenter *p)
{
    p->setRowWatcher(this);
}

void OrdersListModel::untrack(OrderPresenter *p)
{
    if (p->rowWatcher() == this)
        p->setRowWatcher(nullptr);
    p->setRowMark(0);
}

void OrdersListModel::orderFieldsChanged(OrderPresenter *p, quint32 fields)
{
    quint32 roles = 0;
    if (fields & SoIdField)
        roles |= bit(SoIdRole) | bit(OrderIdDisplayRole);
    if (fields & CustomerNameField)
        roles |= bit(CustomerNameRole);
    if (fields & AgeField)
        roles |= bit(AgeRole);
    if (fields & AgeHumanField)
        roles |= bit(AgeHumanRole);
    if (fields & StatusField)
        roles |= bit(StatusRole);
    if (fields & DisplayStateField)
        roles |= bit(DisplayStateRole);
    if (fields & ProductsField)
        roles |= bit(ProductsRole);
    fieldsChanged(p, roles);
}

void OrdersListModel::fieldsChanged(OrderPresenter *p, quint32 roles)
{
    if (_holding) {
        p->setRowMark(p->rowMark() | roles);
        return;
    }
    const qsizetype row = _rows.indexOf(p);
    if (row < 0)
        return;
    QList<quint32> changed(_rows.size(), 0);
    changed[row] = roles;
    announce(changed);
}

void OrdersListModel::announce(const QList<quint32> &changed)
{
    for (const quint32 kind : CHANGE_KINDS) {
        qsizetype row = 0;
        while (row < changed.size()) {
            if (!(changed.at(row) & kind)) {
                ++row;
                continue;
            }
            const qsizetype first = row;
            quint32 roles = 0;
            while (row < changed.size() && (changed.at(row) & kind))
                roles |= changed.at(row++) & kind;
            emit dataChanged(index(int(first)), index(int(row - 1)), rolesOf(roles));
        }
    }
}

void OrdersListModel::holdChanges()
{
    _holding = true;
}

void OrdersListModel::takeOver(const QList<OrderPresenter *> &rows)
{
    // A display refresh, and a poll that brings nothing new, leave the row order as it is:
    // then there is nothing to remove, move or insert, and no need to index the rows.
    // std::equal, since QList's own comparison hands memcmp the null data of empty lists.
    if (!std::equal(rows.cbegin(), rows.cend(), _rows.cbegin(), _rows.cend())) {
        removeMissing(rows);
        moveIntoOrder(rows);
        insertNew(rows);
    }
    _holding = false;
    QList<quint32> changed(_rows.size(), 0);
    bool any = false;
    for (qsizetype row = 0; row < _rows.size(); ++row) {
        OrderPresenter *p = _rows.at(row);
        changed[row] = p->rowMark();
        any = any || changed.at(row);
        p->setRowMark(0);
    }
    if (any)
        announce(changed);
    emit changesDelivered();
}

void OrdersListModel::removeMissing(const QList<OrderPresenter *> &rows)
{
    const QSet<OrderPresenter *> wanted(rows.begin(), rows.end());
    for (qsizetype i = _rows.size() - 1; i >= 0; --i) {
        if (wanted.contains(_rows.at(i)))
            continue;
        beginRemoveRows({}, int(i), int(i));
        untrack(_rows.takeAt(i));
        endRemoveRows();
    }
}

// The rows that already keep their wanted order among themselves stay where they are; each
// other one moves to just after its wanted predecessor, so an order that changed place is one
// move and the rest of the list stands still.
void OrdersListModel::moveIntoOrder(const QList<OrderPresenter *> &rows)
{
    QHash<OrderPresenter *, int> current;
    for (qsizetype i = 0; i < _rows.size(); ++i)
        current.insert(_rows.at(i), int(i));
    QList<OrderPresenter *> kept; // the rows we already have, in the wanted order
    QList<int> positions;
    for (OrderPresenter *p : rows) {
        const auto it = current.constFind(p);
        if (it != current.constEnd()) {
            kept.append(p);
            positions.append(it.value());
        }
    }
    QSet<OrderPresenter *> standing;
    for (qsizetype k : longestIncreasingRun(positions))
        standing.insert(kept.at(k));
    for (qsizetype k = 0; k < kept.size(); ++k) {
        OrderPresenter *p = kept.at(k);
        if (standing.contains(p))
            continue;
        const int from = int(_rows.indexOf(p));
        const int before = k == 0 ? 0 : int(_rows.indexOf(kept.at(k - 1))) + 1;
        standing.insert(p);
        if (before == from || before == from + 1)
            continue;
        beginMoveRows({}, from, from, {}, before);
        _rows.move(from, before > from ? before - 1 : before);
        endMoveRows();
    }
}

void OrdersListModel::insertNew(const QList<OrderPresenter *> &rows)
{
    qsizetype i = 0;
    while (i < rows.size()) {
        if (i < _rows.size() && _rows.at(i) == rows.at(i)) {
            ++i;
            continue;
        }
        // The rows we have are in the wanted order by now: what differs here is a run of new
        // orders, inserted together.
        const QSet<OrderPresenter *> have(_rows.begin(), _rows.end());
        qsizetype end = i;
        while (end < rows.size() && !have.contains(rows.at(end)))
            ++end;
        Q_ASSERT(end > i);
        if (end == i)
            break;
        beginInsertRows({}, int(i), int(end - 1));
        for (qsizetype j = i; j < end; ++j) {
            _rows.insert(j, rows.at(j));
            track(rows.at(j));
        }
        endInsertRows();
        i = end;
    }
}

void OrdersListModel::clear()
{
    _holding = false;
    beginResetModel();
    for (OrderPresenter *p : std::as_const(_rows))
        untrack(p);
    _rows.clear();
    endResetModel();
    emit changesDelivered();
}
