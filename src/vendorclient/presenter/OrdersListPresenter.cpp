#include "OrdersListPresenter.h"

#include "Clock.h"
#include "Logging.h"
#include "Timer.h"
#include "enum/OrderStatusEnum.h"
#include "event/NewOrderSelectedEvent.h"
#include "event/StatusActionRequestEvent.h"
#include "event/StatusChangedEvent.h"
#include "event/TimerAlertEvent.h"

#include <QSet>
#include <algorithm>
#include <vector>

OrdersListPresenter::OrdersListPresenter(QObject *parent)
    : EventDispatcher(parent)
    , _ordersList(new OrdersListModel(this))
    , _selection(new OrderSelection(_sortedOrderArray, orderIds, this))
{
    connect(_selection, &OrderSelection::changed, this, &OrdersListPresenter::selectionChanged);
    connect(_selection, &OrderSelection::chosen, this, [this](OrderPresenter *presenter) {
        dispatchEvent(NewOrderSelectedEvent(presenter));
        emit orderChosen(presenter);
    });
    // Counted from the rows as the list shows them, so the count changes with the rows: a
    // status taken from a poll, from an action's answer or set locally all reach the list.
    connect(_ordersList, &QAbstractItemModel::rowsInserted, this, &OrdersListPresenter::countKitchenOrders);
    connect(_ordersList, &QAbstractItemModel::rowsRemoved, this, &OrdersListPresenter::countKitchenOrders);
    connect(_ordersList, &QAbstractItemModel::modelReset, this, &OrdersListPresenter::countKitchenOrders);
    connect(_ordersList, &QAbstractItemModel::dataChanged, this,
        [this](const QModelIndex &, const QModelIndex &, const QList<int> &roles) {
            if (roles.isEmpty() || roles.contains(OrdersListModel::StatusRole))
                countKitchenOrders();
        });
}

void OrdersListPresenter::countKitchenOrders()
{
    int count = 0;
    for (const OrderPresenter *p : _ordersList->rows()) {
        const OrderModel *order = p->order();
        if (order->statusKind() == OrderStatusEnum::Kind::Accepted && !order->is_ready)
            ++count;
    }
    if (count == _kitchenOrderCount)
        return;
    _kitchenOrderCount = count;
    emit kitchenOrderCountChanged();
}

int OrdersListPresenter::newOrdersAbove(int row) const
{
    const QList<OrderPresenter *> &rows = _ordersList->rows();
    const qsizetype end = std::min<qsizetype>(row, rows.size());
    if (_newOrders.isEmpty() || end <= 0)
        return 0;
    const QSet<const OrderPresenter *> waiting(_newOrders.cbegin(), _newOrders.cend());
    int count = 0;
    for (qsizetype i = 0; i < end; ++i)
        count += waiting.contains(rows.at(i)) ? 1 : 0;
    return count;
}

OrdersListPresenter::~OrdersListPresenter()
{
    // Unsubscribe before the presenters (our children) go.
    _subscriptions.clear();
}

void OrdersListPresenter::beginOrderUpdates()
{
    // While this is set, addOrder and updateOrderStatus skip their own delivery and refreshDisplay
    // does nothing. The model holds field changes for the same span, so each begin needs its
    // endOrderUpdates, or the view stops following the queue.
    _updating = true;
    _ordersList->holdChanges();
}

void OrdersListPresenter::addOrder(const OrderModelPtr &order)
{
    if (!order)
        return;
    const QString id = order->so_id;
    if (OrderPresenter *known = orderIds.value(id)) {
        known->setProducts(order->products);
        if (!order->isPending() || known->isTopupOrder()) {
            // The minutes of an accept made elsewhere come with the status that reports it.
            known->order()->eta = order->eta;
            known->setAge(order->age);
            known->setAge_human(order->age_human());
            // Readied on another tablet: the status may still say accepted.
            known->setReady(order->is_ready);
            takeServiceStatus(known, order->status());
        } else {
            qCDebug(lcOrders).noquote() << QStringLiteral("new order status: ") + order->status();
            // An order that the service reports pending again after a local expiry is not
            // waiting for staff any more.
            if (known->order()->status() == OrderStatusEnum::ORDER_REJECTED_TIMEOUT) {
                known->setAge(order->age);
                known->setAge_human(order->age_human());
                markOrderAsOld(id);
            }
            // Otherwise a locally accepted or rejected order keeps its status while the
            // service catches up.
        }
        if (auto it = _subscriptions.find(known); it != _subscriptions.end())
            it->second->serviceKind = finalKind(*order);
        noteProgress(known);
        if (!_updating)
            deliverListChanges();
        return;
    }

    const qint64 receivedBefore = _forgotten.value(id, ForgottenOrder { -1, {}, false }).received;
    if (staysForgotten(id, order))
        return;
    // One that comes back is the order staff already saw, not a new one to announce.
    const bool returning = receivedBefore >= 0;
    auto *presenter = new OrderPresenter(order, this);
    order->recv_timestamp_millis = returning ? receivedBefore : Clock::now() - qint64(order->age) * 1000;
    orderIds.insert(id, presenter);
    _sortedOrderArray.prepend(presenter);
    auto &subs = _subscriptions[presenter];
    subs = std::make_unique<Subscriptions>();
    subs->serviceKind = finalKind(*order);
    subs->always.add(presenter, StatusActionRequestEvent::ORDER_READY_REQUEST_EVENT,
        [this](const Event &e) { forwardRequest(e); });
    startDisplayTimer();
    emit queueChanged();

    const QString &status = order->status();
    if (OrderStatusEnum::containsTopup(status)) {
        subs->always.add(presenter, StatusActionRequestEvent::ORDER_TOPUP_REQUEST_EVENT,
            [this](const Event &e) { dispatchEvent(e); });
    } else if (OrderStatusEnum::isPending(status)) {
        OrderPresenter *selected = returning ? nullptr : selectedOrder();
        if (selected && !selected->isNewOrder())
            setSelectedOrder(presenter);
        subs->pending.add(presenter, StatusActionRequestEvent::ORDER_ACCEPT_REQUEST_EVENT,
            [this](const Event &e) { forwardRequest(e); });
        subs->pending.add(presenter, StatusActionRequestEvent::ORDER_REJECT_REQUEST_EVENT,
            [this](const Event &e) { forwardRequest(e); });
        subs->pending.add(
            presenter, TimerAlertEvent::ORDER_EXPIRED_EVENT, [this](const Event &e) { onOrderExpired(e); });
        subs->pending.add(
            presenter, StatusChangedEvent::STATUS_CHANGED, [this](const Event &e) { onStatusChanged(e); });
        if (!returning) {
            qCInfo(lcOrders).noquote() << QStringLiteral("Added Order ") + id;
            _newOrders.append(presenter);
            emit newOrdersChanged();
        }
    }
    noteProgress(presenter);
    if (!_updating)
        deliverListChanges();
}

bool OrdersListPresenter::staysForgotten(const QString &id, const OrderModelPtr &order)
{
    const auto it = _forgotten.find(id);
    if (it == _forgotten.end())
        return false;
    if (order->isPending()) {
        // A final status set here holds while the service catches up.
        if (it->local)
            return true;
    } else if (finalKind(*order) == it->finalKind) {
        // The service now says it too: from here on a pending report is news.
        it->local = false;
        return true;
    }
    _forgottenPlaces.erase(ForgottenPlace { it->received, OrderPresenter::idNumber(id), id });
    _forgotten.erase(it);
    return false;
}

OrderStatusEnum::Kind OrdersListPresenter::finalKind(const OrderModel &order)
{
    const OrderStatusEnum::Kind kind = order.statusKind();
    return kind == OrderStatusEnum::Kind::Accepted && order.is_ready ? OrderStatusEnum::Kind::Ready : kind;
}

bool OrdersListPresenter::isFinished(const OrderModel &order)
{
    switch (finalKind(order)) {
    case OrderStatusEnum::Kind::Ready:
    case OrderStatusEnum::Kind::RejectedVendor:
    case OrderStatusEnum::Kind::RejectedTimeout:
    case OrderStatusEnum::Kind::PaymentReceived:
        return true;
    default:
        return false;
    }
}

OrdersListPresenter::OrderProgress OrdersListPresenter::progressOf(OrderPresenter *presenter) const
{
    const auto it = _subscriptions.find(presenter);
    return it == _subscriptions.end() ? OrderProgress() : it->second->progress;
}

void OrdersListPresenter::noteProgress(OrderPresenter *presenter)
{
    const auto it = _subscriptions.find(presenter);
    if (it == _subscriptions.end())
        return;
    Subscriptions &t = *it->second;
    const OrderModel &order = *presenter->order();
    const qint64 now = Clock::now();
    // Only what happened in sight has a time: an order first seen accepted was answered
    // before, when and where this tablet cannot tell.
    // A time-out is the service's, not an answer.
    if (order.isPending())
        t.seenPending = true;
    else if (t.seenPending && t.progress.answeredAt < 0
        && order.statusKind() != OrderStatusEnum::Kind::RejectedTimeout)
        t.progress.answeredAt = now;
    const bool finished = isFinished(order);
    if (finalKind(order) == OrderStatusEnum::Kind::Ready) {
        if (t.progress.readyAt < 0 && t.seenOpen)
            t.progress.readyAt = now;
    } else if (!finished) {
        t.seenOpen = true;
    }
    if (!finished) {
        t.progress.finishedAt = -1;
    } else if (t.progress.finishedAt < 0) {
        t.progress.finishedAt = now;
        if (!_doneTimer) {
            _doneTimer = Scheduler::instance()->createTimer(DONE_CHECK_INTERVAL, 0, this);
            connect(_doneTimer, &Timer::timer, this, &OrdersListPresenter::checkFinishedOrders);
        }
        if (!_doneTimer->running())
            _doneTimer->start();
    }
}

void OrdersListPresenter::setDoneGraceMinutes(int minutes)
{
    _doneGraceMinutes = std::clamp(minutes, 0, 30);
}

void OrdersListPresenter::checkFinishedOrders()
{
    // A merge ends with the list as it should be; the next tick takes it from there.
    if (_updating)
        return;
    const qint64 due = Clock::now() - qint64(_doneGraceMinutes) * 60 * 1000;
    const QString selected = _selection->selectedId();
    QList<OrderPresenter *> leaving;
    bool waiting = false;
    for (OrderPresenter *p : std::as_const(_sortedOrderArray)) {
        const qint64 finishedAt = _subscriptions.at(p)->progress.finishedAt;
        if (finishedAt < 0)
            continue;
        // An action still on its way, or the order the details show, stays in sight.
        if (finishedAt > due || p->isProcessingAction() || p->so_id() == selected) {
            waiting = true;
            continue;
        }
        leaving.append(p);
    }
    // Oldest first, so that of the orders leaving together the newest tops the done pile.
    for (auto it = leaving.crbegin(); it != leaving.crend(); ++it)
        forget(*it);
    if (!waiting)
        _doneTimer->stop();
    if (leaving.isEmpty())
        return;
    _ordersList->takeOver(_sortedOrderArray);
    emit queueChanged();
    emit selectionChanged();
}

void OrdersListPresenter::forget(OrderPresenter *presenter)
{
    const auto it = _subscriptions.find(presenter);
    const Subscriptions &t = *it->second;
    emit orderDone(presenter, t.progress);
    const OrderModel &order = *presenter->order();
    const OrderStatusEnum::Kind kind = finalKind(order);
    const QString id = order.so_id;
    _forgotten.insert(id, ForgottenOrder { order.recv_timestamp_millis, kind, kind != t.serviceKind });
    _forgottenPlaces.insert(ForgottenPlace { order.recv_timestamp_millis, presenter->idNumber(), id });
    _subscriptions.erase(it);
    orderIds.remove(id);
    _sortedOrderArray.removeOne(presenter);
    if (_newOrders.removeAll(presenter) > 0)
        emit newOrdersChanged();
    // Later: QML lets go of a removed row's presenter only once it has seen the removal.
    presenter->deleteLater();
}

bool OrdersListPresenter::ForgottenPlace::operator<(const ForgottenPlace &other) const
{
    if (received != other.received)
        return received > other.received;
    if (number != other.number)
        return number > other.number;
    return id > other.id;
}

std::set<OrdersListPresenter::ForgottenPlace>::const_iterator OrdersListPresenter::forgottenAfter(
    const OrderPresenter *presenter) const
{
    return _forgottenPlaces.upper_bound(placeOf(presenter));
}

OrdersListPresenter::ForgottenPlace OrdersListPresenter::placeOf(const OrderPresenter *presenter)
{
    return { presenter->order()->recv_timestamp_millis, presenter->idNumber(), presenter->so_id() };
}

void OrdersListPresenter::endOrderUpdates()
{
    // The ages are refreshed and both lists sorted while `_updating` is still set, so an alert
    // handler that calls back into the queue cannot deliver a half-sorted list. Sorting before the
    // delivery also gives the model final places, instead of insertions it would have to move
    // later.
    refreshAges();
    sortNewestFirst(_newOrders);
    sortNewestFirst(_sortedOrderArray);
    _updating = false;
    deliverListChanges();
}

void OrdersListPresenter::deliverListChanges()
{
    _ordersList->takeOver(_sortedOrderArray);
    // Raised even when the selected id is unchanged, since its position and its neighbours may
    // have changed with the rows.
    emit selectionChanged();
}

void OrdersListPresenter::refreshAges()
{
    // A copy, should a handler of an alert change the queue.
    const QList<OrderPresenter *> queue = _sortedOrderArray;
    // A long queue's presenters and records lie all over the heap, and each refresh reads a
    // few cache lines of each: fetched some orders ahead, one step of indirection at a time,
    // their misses overlap instead of each order waiting for its own.
    constexpr qsizetype ahead = 8;
    const qsizetype n = queue.size();
    // Order 24, for example, has its own lines fetched at i = 0, its private part and record at i
    // = 8, what the record points to at i = 16, and is updated at i = 24. Each step reads pointers
    // that the step before brought in. Near the end of the queue the hints simply stop, which
    // costs speed but changes no result.
    for (qsizetype i = 0; i < n; ++i) {
        if (i + 3 * ahead < n)
            queue.at(i + 3 * ahead)->prefetchOwnLines();
        if (i + 2 * ahead < n)
            queue.at(i + 2 * ahead)->prefetchLinesItPointsTo();
        if (i + ahead < n)
            queue.at(i + ahead)->order()->prefetchLinesItPointsTo();
        queue.at(i)->updateAge();
    }
}

void OrdersListPresenter::sortNewestFirst(QList<OrderPresenter *> &orders)
{
    // The keys side by side, each read once: a sort compares n log n pairs, and each
    // comparison that had to visit both orders' records (and read their ids from text) made
    // the sort grow well past n log n once the queue outgrew the caches.
    struct Place
    {
        qint64 received;
        qint64 number;
        OrderPresenter *order;
    };
    std::vector<Place> places;
    places.reserve(size_t(orders.size()));
    for (OrderPresenter *p : std::as_const(orders))
        places.push_back({ p->order()->recv_timestamp_millis, p->idNumber(), p });
    // Newest receipt first, then the higher id number, then the id as text: of two orders received
    // at the same millisecond, 102 stands before 101. The text comparison settles ids whose number
    // is equal, such as "042" and "42", or 0 because they are not all digits. With distinct ids no
    // two orders tie, so repeated sorts agree and the model sees no needless moves.
    std::sort(places.begin(), places.end(), [](const Place &a, const Place &b) {
        if (a.received != b.received)
            return a.received > b.received;
        if (a.number != b.number)
            return a.number > b.number;
        return a.order->order()->so_id > b.order->order()->so_id;
    });
    for (size_t i = 0; i < places.size(); ++i)
        orders[qsizetype(i)] = places[i].order;
}

void OrdersListPresenter::forwardRequest(const Event &event)
{
    if (const auto *request = event.as<StatusActionRequestEvent>()) {
        markOrderAsOld(request->orderId);
        // Staff answered when they tapped, however long the service takes to hear it.
        if (request->type() != StatusActionRequestEvent::ORDER_READY_REQUEST_EVENT) {
            if (auto it = _subscriptions.find(orderIds.value(request->orderId));
                it != _subscriptions.end() && it->second->progress.answeredAt < 0)
                it->second->progress.answeredAt = Clock::now();
        }
    }
    dispatchEvent(event);
}

void OrdersListPresenter::onOrderExpired(const Event &event)
{
    if (const auto *alert = event.as<TimerAlertEvent>())
        markOrderAsOld(alert->hackOrderId);
    dispatchEvent(StatusActionRequestEvent(
        StatusActionRequestEvent::ORDER_EXPIRED_REQUEST_EVENT, QStringLiteral("expired"), QString()));
}

void OrdersListPresenter::onStatusChanged(const Event &event)
{
    const auto *changed = event.as<StatusChangedEvent>();
    if (changed && changed->presenter && !changed->presenter->isNewOrder())
        markOrderAsOld(changed->presenter->so_id());
}

OrderPresenter *OrdersListPresenter::getNewestNewOrder() const
{
    return _newOrders.isEmpty() ? nullptr : getPresenterForOrderId(_newOrders.first()->so_id());
}

OrderPresenter *OrdersListPresenter::getOldestNewOrder() const
{
    return _newOrders.isEmpty() ? nullptr : getPresenterForOrderId(_newOrders.last()->so_id());
}

OrderPresenter *OrdersListPresenter::getPresenterForOrderId(const QString &id) const
{
    return orderIds.value(id);
}

OrderModelPtr OrdersListPresenter::getOrderForOrderId(const QString &id) const
{
    OrderPresenter *p = orderIds.value(id);
    return p ? p->orderPtr() : nullptr;
}

qint64 OrdersListPresenter::getNewestOrderId() const
{
    // Read over the queue as if the orders that left it were still there: never new, each in
    // its place by receipt, so the id never moves back when one leaves.
    const qsizetype n = _sortedOrderArray.size();
    const auto gone = _forgottenPlaces.cbegin();
    if (n == 0)
        return gone == _forgottenPlaces.cend() ? 0 : gone->number;
    const OrderPresenter *youngest = _sortedOrderArray.first();
    qint64 result
        = gone != _forgottenPlaces.cend() && *gone < placeOf(youngest) ? gone->number : youngest->idNumber();
    // The oldest new order bounds what the service must send again; ask from the next older
    // one only when at least two orders are older than it.
    for (qsizetype i = n - 1; i >= 0; --i) {
        const OrderPresenter *p = _sortedOrderArray.at(i);
        if (!p->isNewOrder())
            continue;
        auto older = forgottenAfter(p);
        const qsizetype liveOlder = n - 1 - i;
        const qsizetype forgottenOlder
            = older == _forgottenPlaces.cend() ? 0 : (std::next(older) == _forgottenPlaces.cend() ? 1 : 2);
        if (liveOlder + forgottenOlder < 2)
            return 0;
        if (liveOlder == 0)
            return older->number;
        const OrderPresenter *next = _sortedOrderArray.at(i + 1);
        if (older == _forgottenPlaces.cend())
            return next->idNumber();
        return placeOf(next) < *older ? next->idNumber() : older->number;
    }
    return result;
}

int OrdersListPresenter::waitingTopupCount() const
{
    return int(
        std::count_if(_sortedOrderArray.cbegin(), _sortedOrderArray.cend(), [](const OrderPresenter *p) {
            return p->status() == OrderStatusEnum::ORDER_TOPUP_PENDING && !p->isProcessingAction();
        }));
}

void OrdersListPresenter::markOrderAsNew(OrderPresenter *presenter)
{
    if (!presenter || _newOrders.contains(presenter))
        return;
    _newOrders.append(presenter);
    emit newOrdersChanged();
}

QString OrdersListPresenter::newOrdersText() const
{
    QStringList ids;
    for (const OrderPresenter *p : _newOrders)
        ids.append(p->so_id());
    return ids.join(u',');
}

void OrdersListPresenter::markOrderAsOld(const QString &id)
{
    // Walks backward so that a removal does not shift entries still to be visited. An id that is
    // not in the list changes nothing and raises no signal.
    for (qsizetype i = _newOrders.size() - 1; i >= 0; --i) {
        if (_newOrders.at(i)->so_id() == id) {
            _newOrders.removeAt(i);
            qCDebug(lcOrders).noquote() << QStringLiteral("New Orders list is ") + newOrdersText();
            emit newOrdersChanged();
        }
    }
}

void OrdersListPresenter::takeServiceStatus(OrderPresenter *known, const QString &status)
{
    known->setStatus(status);
    auto it = _subscriptions.find(known);
    if (it != _subscriptions.end()) {
        it->second->pending.clear();
        it->second->serviceKind = finalKind(*known->order());
    }
    noteProgress(known);
}

void OrdersListPresenter::updateOrderStatus(const QString &id, const QString &status)
{
    OrderPresenter *known = orderIds.value(id);
    // A pending status is ignored here, as is an unknown id; only addOrder weighs a pending status
    // against what staff did locally.
    if (!known || OrderStatusEnum::isPending(status))
        return;
    takeServiceStatus(known, status);
    if (!_updating)
        deliverListChanges();
}

void OrdersListPresenter::sendOrderActionResponseNotice(
    const ActionResponseModel &response, const QString &action)
{
    qCDebug(lcOrders).noquote() << QStringLiteral("sending response notice to order ") + response.so_id;
    if (OrderPresenter *p = orderIds.value(response.so_id)) {
        p->sendActionResponseNotice(response, action);
        noteProgress(p);
    }
}

void OrdersListPresenter::sendConnectSuccessNotice(const Event &event)
{
    // Walks a copy, so a handler may change the queue. Even after clear() the copied pointers hold
    // for the rest of the loop, since presenters are deleted later from the event loop.
    const QList<OrderPresenter *> queue = _sortedOrderArray;
    for (OrderPresenter *p : queue) {
        if (p->isNewOrder())
            p->sendConnectSuccessNotice(event);
    }
}

void OrdersListPresenter::sendDisconnectNotice(const Event &event)
{
    const QList<OrderPresenter *> queue = _sortedOrderArray;
    for (OrderPresenter *p : queue) {
        if (p->isNewOrder())
            p->sendDisconnectNotice(event);
    }
}

void OrdersListPresenter::clear()
{
    const QList<OrderPresenter *> gone = _sortedOrderArray;
    _subscriptions.clear();
    orderIds.clear();
    _newOrders.clear();
    _sortedOrderArray.clear();
    _forgotten.clear();
    _forgottenPlaces.clear();
    _ordersList->clear();
    if (_displayTimer)
        _displayTimer->stop();
    if (_doneTimer)
        _doneTimer->stop();
    // Later, not now: a caller may be inside one of these presenters' own event dispatch, and
    // QML may still hold a row's presenter until it has seen the reset.
    for (OrderPresenter *p : gone)
        p->deleteLater();
    emit queueChanged();
    emit newOrdersChanged();
    emit selectionChanged();
}

void OrdersListPresenter::startDisplayTimer()
{
    // The timer is created and connected once, then stopped by clear() and started again by the
    // next new order, so a tick refreshes the display only once.
    if (!_displayTimer) {
        _displayTimer = Scheduler::instance()->createTimer(OrderPresenter::DISPLAY_UPDATE_INTERVAL, 0, this);
        connect(_displayTimer, &Timer::timer, this, &OrdersListPresenter::refreshDisplay);
    }
    if (!_displayTimer->running())
        _displayTimer->start();
}

void OrdersListPresenter::refreshDisplay()
{
    // A merge refreshes everything at its end anyway.
    if (_updating)
        return;
    // Without the hold, each order's new age would search for its row and be announced alone;
    // held, the ages of neighbouring rows go out as one dataChanged.
    _ordersList->holdChanges();
    refreshAges();
    // The receipt times that order the queue stand still, so only fields change: the ages,
    // and the display state of an order that crossed a threshold.
    _ordersList->takeOver(_sortedOrderArray);
}

void OrdersListPresenter::eventDelivered(const Event &event)
{
    const QString &type = event.type();
    if (type == StatusActionRequestEvent::ORDER_ACCEPT_REQUEST_EVENT
        || type == StatusActionRequestEvent::ORDER_REJECT_REQUEST_EVENT
        || type == StatusActionRequestEvent::ORDER_EXPIRED_REQUEST_EVENT)
        emit orderLeftNewOrders();
}
