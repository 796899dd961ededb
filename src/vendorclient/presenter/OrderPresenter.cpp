/*
 * Wraps one order record and turns it into what a list row and a details view show: status,
 * colours, age, action buttons and a countdown to the promised time. Property setters skip equal
 * values, write to the record, then tell QML through signals, the row through tellRow() and, in
 * some cases, listeners through events. A staff action passes requestAction(), which marks the
 * order busy and dispatches a request; sendActionResponseNotice() ends that wait and moves the
 * status on success. updateAge() is the periodic step that derives age, background, alerts and
 * countdown from the clock. Display states are shared constants compared by address, so they have
 * to be handed around as references.
 */
#include "OrderPresenter.h"

#include "Clock.h"
#include "Logging.h"
#include "PropertyChangeEvent.h"
#include "enum/OrderStatusEnum.h"
#include "event/StatusActionRequestEvent.h"
#include "event/StatusActionResponseEvent.h"
#include "event/StatusChangedEvent.h"
#include "event/TimerAlertEvent.h"
#include "model/AllergyNote.h"
#include "model/StateColorModel.h"
#include "service/AcceptTimeStore.h"
#include "service/request/OrderActionRequest.h"
#include "settings/VendorSettings.h"

#include <QLocale>
#include <QMetaMethod>

#include <limits>
#include <utility>

// A null order is replaced by a default record, so the methods can dereference _order without
// checking. The initialiser of _idNumber reads _order, which must therefore stay declared before
// it in the class.
OrderPresenter::OrderPresenter(OrderModelPtr order, QObject *parent)
    : EventDispatcher(parent)
    , _order(order ? std::move(order) : std::make_shared<OrderModel>())
    , _idNumber(idNumber(_order->so_id))
{
    _dateSubmitted = _order->date_submitted;
    _previousBgColors = StateColorModel::getInstance()->defaultBg();
    setBackgroundFromAge(_order->age);
    // An order that is already accepted here makes no transition through setStatus(), so its
    // countdown has to start now.
    if (_order->statusKind() == OrderStatusEnum::Kind::Accepted && !_order->is_ready)
        takeAcceptTimeAsSeen();
}

void OrderPresenter::setSo_id(const QString &value)
{
    if (_order->so_id == value)
        return;
    _order->so_id = value;
    // The numeric form is kept beside the text and has to be recomputed whenever the id changes.
    _idNumber = idNumber(value);
    emit so_idChanged();
    emit summaryChanged();
    tellRow(OrderRowWatcher::SoIdField);
}

QString OrderPresenter::orderId_display() const
{
    return displayNumber(_order->so_id);
}

// Shows the last three characters: "1234567" becomes "567", while ids of one or two characters
// stay whole.
QString OrderPresenter::displayNumber(const QString &soId)
{
    return soId.size() > 2 ? soId.right(3) : soId;
}

// Yields 0 for an id that has no usable number: empty, containing a non-digit, or too large for 64
// bits. The digit check is stricter than toLongLong(), which would let "-5" or " 12" through.
qint64 OrderPresenter::idNumber(const QString &soId)
{
    if (soId.isEmpty())
        return 0;
    for (QChar c : soId) {
        if (c < u'0' || c > u'9')
            return 0;
    }
    bool ok = false;
    const qint64 n = soId.toLongLong(&ok, 10);
    return ok ? n : 0;
}

void OrderPresenter::setCustomer_name(const QString &value)
{
    if (_order->customer_name == value)
        return;
    _order->customer_name = value;
    emit customer_nameChanged();
    emit summaryChanged();
    tellRow(OrderRowWatcher::CustomerNameField);
}

void OrderPresenter::setAge(int value)
{
    if (_order->age == value)
        return;
    // Taken before the age is written, and bound by reference: a copy would have another address,
    // and announceDisplayState() would then report a change every time.
    const QString &before = currentDisplayState();
    _order->age = value;
    emit ageChanged();
    tellRow(OrderRowWatcher::AgeField);
    announceDisplayState(before);
}

void OrderPresenter::setAge_human(const QString &value)
{
    // A copy of the old text, needed for the event after the record has been overwritten.
    const QString old = _order->age_human();
    if (old == value)
        return;
    _order->setAge_human(value);
    emit age_humanChanged();
    tellRow(OrderRowWatcher::AgeHumanField);
    // The event is built only when somebody listens for it.
    if (isListenedTo(PropertyChangeEvent::PROPERTY_CHANGE))
        dispatchEvent(PropertyChangeEvent(QStringLiteral("age_human"), old, value));
}

// A vendor rejection reads as "REJECTED", so the reading can differ from what the record stores.
// setStatus() compares against this reading but reports the stored value in StatusChangedEvent.
QString OrderPresenter::status() const
{
    const QString &s = _order->status();
    return s == OrderStatusEnum::ORDER_REJECTED_VENDOR ? QStringLiteral("REJECTED") : s;
}

void OrderPresenter::setStatus(const QString &value)
{
    const QString oldReading = status();
    if (value == oldReading)
        return;
    // The display state, stored status and promise visibility all have to be captured before the
    // record changes, because the steps below compare old with new.
    const QString &before = currentDisplayState();
    const QString oldStatus = _order->status();
    const bool promiseWasShown = promiseShown();
    _order->setStatus(value);
    // Any status past pending ends the wait for an answer, whoever caused it: setProcessing(false)
    // forgets the pending action, and the background goes back to its default.
    if (!OrderStatusEnum::isPending(value)) {
        setProcessing(false);
        resetBackground();
    }
    // Accepted elsewhere (another tablet, or before this client started).
    if (!_hasAcceptTime && _order->statusKind() == OrderStatusEnum::Kind::Accepted && !_order->is_ready)
        takeAcceptTimeAsSeen();
    // Forced, because an unforced refresh returns early once the promise is hidden, and views
    // would keep showing the old countdown.
    if (promiseWasShown != promiseShown())
        refreshPromise(true);
    // Compares stored values, not readings: setting the full vendor rejection status on an order
    // that already has it gets past the first check but is no status change.
    if (oldStatus != value)
        dispatchEvent(StatusChangedEvent(oldStatus, value, this));
    emit statusChanged();
    emit viewChanged();
    tellRow(OrderRowWatcher::StatusField);
    if (isListenedTo(PropertyChangeEvent::PROPERTY_CHANGE))
        dispatchEvent(PropertyChangeEvent(QStringLiteral("status"), oldReading, value));
    announceDisplayState(before);
}

// The ready flag sits beside the status. An accepted order with the flag set displays as
// STATE_READY and loses its ready button although its status text stays the same, hence
// statusChanged without a new status.
void OrderPresenter::setReady(bool ready)
{
    if (_order->is_ready == ready)
        return;
    const QString &before = currentDisplayState();
    _order->is_ready = ready;
    emit statusChanged();
    emit viewChanged();
    tellRow(OrderRowWatcher::StatusField);
    announceDisplayState(before);
}

// Goes one step further than status(): a timeout rejection is shortened as well.
QString OrderPresenter::shortStatus() const
{
    const QString &s = _order->status();
    if (s == OrderStatusEnum::ORDER_REJECTED_VENDOR)
        return QStringLiteral("REJECTED");
    if (s == OrderStatusEnum::ORDER_REJECTED_TIMEOUT)
        return QStringLiteral("TIMEOUT");
    return s;
}

QString OrderPresenter::note() const
{
    const QString &n = _order->note;
    return n.isEmpty() ? n : tr("NOTE: %1").arg(n);
}

bool OrderPresenter::noteIsAllergy() const
{
    return AllergyNote::applies(_order->note);
}

void OrderPresenter::setNote(const QString &value)
{
    // QString treats null and empty as equal, so nullness is compared separately to let a change
    // between the two through.
    if (_order->note == value && _order->note.isNull() == value.isNull())
        return;
    _order->note = value;
    emit noteChanged();
    emit summaryChanged();
}

void OrderPresenter::setProducts(const QList<ProductModel> &value)
{
    if (_order->products == value)
        return;
    const QList<ProductModel> old = _order->products;
    _order->products = value;
    emit productsChanged();
    tellRow(OrderRowWatcher::ProductsField);
    if (isListenedTo(PropertyChangeEvent::PROPERTY_CHANGE))
        dispatchEvent(PropertyChangeEvent(
            QStringLiteral("products"), QVariant::fromValue(old), QVariant::fromValue(value)));
}

QVariantMap OrderPresenter::getProductAt(int index) const
{
    // An index outside the list gives an empty map instead of failing the assertion in at().
    if (index < 0 || index >= _order->products.size())
        return {};
    return _order->products.at(index).toVariantMap();
}

QVariantList OrderPresenter::productsList() const
{
    QVariantList list;
    for (const ProductModel &p : _order->products)
        list.append(p.toVariantMap());
    return list;
}

// Keeps the first line of each product id, in order: ids 7, 9, 7 give two descriptions, the second
// 7 being skipped even if its own description differs.
QStringList OrderPresenter::distinctProducts() const
{
    QStringList ids;
    QStringList lines;
    for (const ProductModel &p : _order->products) {
        if (ids.contains(p.productId))
            continue;
        ids.append(p.productId);
        lines.append(p.productDescription());
    }
    return lines;
}

QStringList OrderPresenter::productDescriptions() const
{
    QStringList lines;
    for (const ProductModel &p : _order->products)
        lines.append(p.productDescription());
    return lines;
}

QString OrderPresenter::cached_products_string()
{
    if (!_cachedProductsString.isEmpty())
        return _cachedProductsString;
    if (isTopupOrder()) {
        // Each line replaces the text, so the last line's description wins.
        for (const ProductModel &p : _order->products)
            _cachedProductsString = tr("CASH TOP-UP REQUEST OF $%1").arg(p.productDescription());
    } else {
        QStringList lines;
        for (const ProductModel &p : _order->products)
            lines.append(p.productDescription());
        _cachedProductsString = lines.join(u'\n');
    }
    return _cachedProductsString;
}

// Follows _currentState, which setBackgroundFromAge() and resetBackground() maintain separately
// from the display state strings.
const QList<QColor> &OrderPresenter::bgColors() const
{
    const StateColorModel *colors = StateColorModel::getInstance();
    switch (_currentState) {
    case alertState:
        return colors->alertBg();
    case urgentState:
        return colors->urgentBg();
    case topupState:
        return colors->topupBg();
    default:
        return colors->defaultBg();
    }
}

const QList<int> &OrderPresenter::bgRatios() const
{
    return StateColorModel::getInstance()->defaultRatio();
}

const QList<qreal> &OrderPresenter::alphas() const
{
    return StateColorModel::getInstance()->defaultAlphas();
}

QVariantList OrderPresenter::bgColorsList() const
{
    return StateColorModel::toVariantList(bgColors());
}

QVariantList OrderPresenter::previousBgColorsList() const
{
    return StateColorModel::toVariantList(_previousBgColors);
}

// Returns one of the shared STATE_ constants by reference, which callers compare by address. The
// age matters only for a pending order and the ready flag only for an accepted one. The age is a
// parameter so that updateAge() can ask about the old and the new age alike.
const QString &OrderPresenter::displayStateFor(int age) const
{
    using Kind = OrderStatusEnum::Kind;
    switch (_order->statusKind()) {
    case Kind::TopupPending:
        return STATE_TOPUP;
    case Kind::Pending:
        switch (ageStage(age)) {
        case AgeStage::Fresh:
            return STATE_NEW;
        case AgeStage::Attention:
            return STATE_WARNING;
        // No state of its own past the expiry age: a pending order stays "danger".
        case AgeStage::Urgent:
        case AgeStage::Expired:
            break;
        }
        return STATE_DANGER;
    case Kind::Ready:
    case Kind::PaymentReceived:
        return STATE_READY;
    case Kind::Accepted:
        return _order->is_ready ? STATE_READY : STATE_ACCEPTED;
    case Kind::RejectedVendor:
        return STATE_REJECTED;
    case Kind::RejectedTimeout:
        return STATE_REJECTED_TIMEOUT;
    case Kind::Other:
        break;
    }
    return STATE_ACCEPTED;
}

QString OrderPresenter::getOrderStatus()
{
    return currentDisplayState();
}

// Also records the age it judged in _orderAge, so it cannot be const; the const colour getters
// call displayStateFor() directly.
const QString &OrderPresenter::currentDisplayState()
{
    _orderAge = _order->age;
    return displayStateFor(_orderAge);
}

// Expects the reference that currentDisplayState() returned before the change. Callers write the
// record first and call this last, so that views re-reading on these signals find the new values.
void OrderPresenter::announceDisplayState(const QString &before)
{
    if (&displayStateFor(_order->age) != &before) {
        emit displayStateChanged();
        emit viewChanged();
        emit summaryChanged();
        tellRow(OrderRowWatcher::DisplayStateField);
    }
}

// A top-up waiting for its cash counts as new too, which is why takes() and actions() ask
// isTopupOrder() as well.
bool OrderPresenter::isNewOrder() const
{
    return _order->isPending();
}

// Stays true after the payment is received, so the order is still recognised as a top-up once it
// is no longer pending.
bool OrderPresenter::isTopupOrder() const
{
    const OrderStatusEnum::Kind kind = _order->statusKind();
    return kind == OrderStatusEnum::Kind::TopupPending || kind == OrderStatusEnum::Kind::PaymentReceived;
}

// Says whether the order can be marked ready at all. The user's setting is not considered here but
// in readyButtonWanted(), so takes() accepts "ready" even when the button is switched off.
bool OrderPresenter::showReadyButton() const
{
    return status() == OrderStatusEnum::ORDER_ACCEPTED && !_order->is_ready;
}

void OrderPresenter::setBackgroundFromAge(int age)
{
    _orderAge = age;
    BackgroundState state = defaultState;
    if (_order->isPending()) {
        // Top-ups are sorted out first because their colour does not depend on age. The stage
        // declared in the next condition remains in scope for the branch after it.
        if (_order->statusKind() == OrderStatusEnum::Kind::TopupPending)
            state = topupState;
        else if (const AgeStage stage = ageStage(age); stage == AgeStage::Urgent)
            state = urgentState;
        else if (stage == AgeStage::Attention)
            state = alertState;
    }
    setCurrentState(state);
}

void OrderPresenter::setCurrentState(BackgroundState state)
{
    if (_currentState == state)
        return;
    _currentState = state;
    emit bgColorsChanged();
}

// Remembers the present palette as the previous one, then returns to the default. Called on an
// urgent order it stores the urgent palette; called again, it stores the default one. That second
// call changes no state, so setCurrentState() would stay silent and the signal has to be sent from
// here.
void OrderPresenter::resetBackground()
{
    const QList<QColor> current = bgColors();
    const bool previousChanged = _previousBgColors != current;
    _previousBgColors = current;
    if (_currentState != defaultState)
        setCurrentState(defaultState);
    else if (previousChanged)
        emit bgColorsChanged();
}

// Passing false forgets the pending action and the failed attempt even if the order was not busy.
// Passing true touches neither, so requestAction() can fill in the action beforehand.
void OrderPresenter::setProcessing(bool value)
{
    bool waitingEnded = false;
    if (!value) {
        _pendingAction.clear();
        // Reads the old mark and clears it in one step, so that waitingTextChanged goes out only
        // if a waiting text was really there.
        waitingEnded = std::exchange(_attemptFailed, false);
        if (waitingEnded)
            emit waitingTextChanged();
    }
    // With the busy flag unchanged, viewChanged is needed only for a waiting text that ended;
    // otherwise the end of the method sends it, so each call emits it at most once.
    if (_isProcessingAction == value) {
        if (waitingEnded)
            emit viewChanged();
        return;
    }
    _isProcessingAction = value;
    emit isProcessingActionChanged();
    emit viewChanged();
}

void OrderPresenter::setOffline(bool value)
{
    if (_offline == value)
        return;
    _offline = value;
    emit offlineChanged();
}

// Null until a sending attempt has failed. requestAction() lets through only the four names
// takes() knows, so what is left after the three checks is the top-up.
QString OrderPresenter::waitingText() const
{
    if (!_attemptFailed)
        return QString();
    if (_pendingAction == QLatin1String("accept"))
        return _pendingMinutes > 0 ? tr("Accepted, %1 min – waiting to send").arg(_pendingMinutes)
                                   : tr("Accepted – waiting to send");
    if (_pendingAction == QLatin1String("reject"))
        return tr("Rejected – waiting to send");
    if (_pendingAction == QLatin1String("ready"))
        return tr("Ready – waiting to send");
    return tr("Cash received – waiting to send");
}

// Only the first failure of a pending action is announced; repeats change nothing on screen, and a
// failure reported after the order was released is ignored. Once set, the mark also empties
// actions().
void OrderPresenter::noteAttemptFailed()
{
    if (!_isProcessingAction || _attemptFailed)
        return;
    _attemptFailed = true;
    emit waitingTextChanged();
    emit viewChanged();
}

// Decides whether an action fits the order's present status. requestAction() uses it to refuse
// staff input, and sendActionResponseNotice() to judge late answers. Unknown action names are
// refused.
bool OrderPresenter::takes(const QString &action) const
{
    if (action == QLatin1String("accept") || action == QLatin1String("reject"))
        return isNewOrder() && !isTopupOrder();
    if (action == QLatin1String("ready"))
        return showReadyButton();
    if (action == QLatin1String("topup"))
        return status() == OrderStatusEnum::ORDER_TOPUP_PENDING;
    return false;
}

namespace {

// Has to agree with the target statuses the send methods pass to requestAction(). An unknown
// action gives a null string, which sendActionResponseNotice() takes as "leave the status alone".
QString statusAfter(const QString &action)
{
    if (action == QLatin1String("accept"))
        return OrderStatusEnum::ORDER_ACCEPTED;
    if (action == QLatin1String("reject"))
        return OrderStatusEnum::ORDER_REJECTED_VENDOR;
    if (action == QLatin1String("ready"))
        return OrderStatusEnum::ORDER_READY;
    if (action == QLatin1String("topup"))
        return OrderStatusEnum::ORDER_PAYMENT_RECEIVED;
    return QString();
}

} // namespace

// Shared path of the four send methods. A refused request leaves only a log line; an accepted one
// keeps the order busy until an answer or a status past pending releases it.
void OrderPresenter::requestAction(
    const QString &type, const QString &action, const QString &target, int value, const QString &message)
{
    // One action at a time: a second one (another member of staff, a key, the details view)
    // could contradict the first before the service has answered it.
    if (_isProcessingAction) {
        qCInfo(lcOrders).noquote() << "Not taking the" << action << "of order" << _order->so_id << "while its"
                                   << _pendingAction << "waits for an answer";
        return;
    }
    // Nor one that does not fit where the order stands (ready before the accept's answer):
    // nobody would send it, and the order would stay busy for nothing.
    if (!takes(action)) {
        qCInfo(lcOrders).noquote() << "Not taking the" << action << "of order" << _order->so_id
                                   << "while it is" << _order->status();
        return;
    }
    // Set before setProcessing(true), whose signals make views read the order again.
    _pendingAction = action;
    _pendingMinutes = value;
    setProcessing(true);
    // The countdown starts from the moment of the tap, not from the answer. It stays hidden until
    // the status is accepted, and a refusal takes it back in sendActionResponseNotice().
    if (action == ACTION_ACCEPT)
        setAcceptTime({ Clock::wallNow(), value > 0 ? std::optional<int>(value) : std::nullopt, false });
    if (_newStatus != target) {
        _newStatus = target;
        emit newStatusChanged();
    }
    // Dispatched last, so a listener that answers at once finds the order busy and its target
    // status in place.
    dispatchEvent(StatusActionRequestEvent(type, action, _order->so_id, value, message));
}

// Zero or fewer minutes accept the order without promising a time.
void OrderPresenter::sendOrderAccept(int minutes)
{
    requestAction(StatusActionRequestEvent::ORDER_ACCEPT_REQUEST_EVENT, QStringLiteral("accept"),
        OrderStatusEnum::ORDER_ACCEPTED, minutes, QStringLiteral(""));
}

void OrderPresenter::sendOrderReady()
{
    requestAction(StatusActionRequestEvent::ORDER_READY_REQUEST_EVENT, QStringLiteral("ready"),
        OrderStatusEnum::ORDER_READY, 0, QStringLiteral(""));
}

void OrderPresenter::sendOrderReject(const QString &reason)
{
    requestAction(StatusActionRequestEvent::ORDER_REJECT_REQUEST_EVENT, QStringLiteral("reject"),
        OrderStatusEnum::ORDER_REJECTED_VENDOR, 0, reason);
}

void OrderPresenter::sendTopupAccept()
{
    requestAction(StatusActionRequestEvent::ORDER_TOPUP_REQUEST_EVENT, QStringLiteral("topup"),
        OrderStatusEnum::ORDER_PAYMENT_RECEIVED, 0, QStringLiteral(""));
}

void OrderPresenter::sendIsSelectedOrderNotification()
{
    dispatchEvent(Event(IS_SELECTED_ORDER_EVENT));
    emit shownInDetails();
}

void OrderPresenter::sendActionResponseNotice(const ActionResponseModel &response, const QString &action)
{
    qCInfo(lcOrders).noquote() << QStringLiteral("Received status ") + response.status
            + QStringLiteral(" for order ") + response.so_id;
    // An answer to an action that no longer holds the order (the service's status moved the
    // order on meanwhile, and staff took the next step) leaves the next step waiting.
    const bool holding = action.isEmpty() || action == _pendingAction;
    // Action and target have to be worked out before setProcessing(false) clears _pendingAction.
    // An answer that names no action is taken to belong to the pending one.
    const QString answered = action.isEmpty() ? _pendingAction : action;
    const QString target = action.isEmpty() ? _newStatus : statusAfter(action);
    if (holding)
        setProcessing(false);
    // A refused accept promised nothing: the order waits for staff again.
    if (holding && answered == ACTION_ACCEPT && response.status != ActionResponseModel::STATUS_SUCCESS
        && isNewOrder()) {
        _hasAcceptTime = false;
        if (AcceptTimeStore *store = AcceptTimeStore::current())
            store->forget(_order->so_id);
        emit promiseChanged();
    }
    if (response.status == ActionResponseModel::STATUS_SUCCESS) {
        resetBackground();
        // An order the service already shows past the action (marked ready elsewhere while
        // the accept was out) keeps the later status.
        if (!target.isNull() && (holding || takes(action))
            && !OrderActionRequest::isCarriedOutIn(answered, _order->status()))
            setStatus(target);
    }
    dispatchEvent(StatusActionResponseEvent(response));
    emit actionAnswered(response.status);
}

OrderPresenter::AgeText OrderPresenter::formatAge(int seconds)
{
    // The time of day, in UTC, of the instant `seconds` after the epoch, by arithmetic: the
    // tick formats every order's age, and a date-time formatter per order is most of its cost.
    const int s = int((qint64(seconds) % 86400 + 86400) % 86400);
    return { char16_t(u'0' + s / 36000), char16_t(u'0' + s / 3600 % 10), u':',
        char16_t(u'0' + s % 3600 / 600), char16_t(u'0' + s % 600 / 60), u':', char16_t(u'0' + s % 60 / 10),
        char16_t(u'0' + s % 10) };
}

// Recomputes the age from the receipt time rather than counting ticks, so a late or skipped
// refresh causes no drift. The record and background are brought up to date first, then signals,
// alerts and the timer event follow.
void OrderPresenter::updateAge()
{
    // 64-bit throughout: the receipt time and the clock both outgrow 32 bits within a month.
    const qint64 elapsed = Clock::now() - _order->recv_timestamp_millis;
    // Clamped before the cast, since a difference beyond the int range would otherwise be cut to
    // an unrelated number.
    const int age = int(qBound(
        qint64(std::numeric_limits<int>::min()), elapsed / 1000, qint64(std::numeric_limits<int>::max())));
    const int oldAge = _order->age;
    _order->age = age;
    // The record announces its own age text; the presenter only tells QML bindings, since
    // its views re-read everything on "timer".
    const AgeText text = formatAge(age);
    const bool textChanged = _order->writeAge_human(QStringView(text.data(), qsizetype(text.size())));
    setBackgroundFromAge(age);
    // Changes are collected as bits so that the row hears of them in one call.
    quint32 fields = 0;
    if (age != oldAge) {
        emit ageChanged();
        fields |= OrderRowWatcher::AgeField;
    }
    if (textChanged) {
        emit age_humanChanged();
        emit summaryChanged();
        fields |= OrderRowWatcher::AgeHumanField;
    }
    // Of all display states only a pending order's depends on its age.
    const bool pending = _order->statusKind() == OrderStatusEnum::Kind::Pending;
    if (pending && &displayStateFor(oldAge) != &displayStateFor(age)) {
        emit displayStateChanged();
        emit viewChanged();
        fields |= OrderRowWatcher::DisplayStateField;
    }
    if (fields)
        tellRow(fields);

    // Attention and urgency are announced once each, at the first refresh that finds the
    // age past the threshold; top-ups are grey at every age and get neither.
    if (pending) {
        // The comparisons below rely on the stages being declared in rising order. An order first
        // refreshed when already urgent raises both alerts, attention first.
        const AgeStage stage = ageStage(age);
        if (!_attentionRaised && stage >= AgeStage::Attention) {
            // Set before dispatching, so a listener that triggers another refresh does not raise
            // the alert twice.
            _attentionRaised = true;
            dispatchEvent(TimerAlertEvent(TimerAlertEvent::ORDER_ATTENTION_EVENT,
                Alert(TIMER_ATTENTION_AMOUNT * 1000.0, Alert::ATTENTION), _order->so_id));
            emit alertRaised(Alert::ATTENTION);
        }
        if (!_urgentRaised && stage >= AgeStage::Urgent) {
            _urgentRaised = true;
            dispatchEvent(TimerAlertEvent(TimerAlertEvent::ORDER_URGENT_EVENT,
                Alert(TIMER_URGENT_AMOUNT * 1000.0, Alert::URGENT), _order->so_id));
            emit alertRaised(Alert::URGENT);
        }
    }
    if (_hasAcceptTime)
        refreshPromise(false);
    // Comes last because its listeners re-read the whole order and should find every value of this
    // refresh in place.
    if (isListenedTo(TIMER_EVENT))
        dispatchEvent(Event(TIMER_EVENT));
}

// Rebuilds the value from the plain numbers kept in the members; a stored minute count that is not
// positive comes back as "no time promised".
std::optional<AcceptTime> OrderPresenter::acceptTime() const
{
    if (!_hasAcceptTime)
        return std::nullopt;
    return AcceptTime { QDateTime::fromMSecsSinceEpoch(_acceptedAtMs, Qt::UTC),
        _promiseMinutes > 0 ? std::optional<int>(_promiseMinutes) : std::nullopt, _promiseApproximate };
}

void OrderPresenter::setAcceptTime(const AcceptTime &time)
{
    if (!time.acceptedAt.isValid())
        return;
    _hasAcceptTime = true;
    _acceptedAtMs = time.acceptedAt.toMSecsSinceEpoch();
    // Counted on the monotonic clock from here on, like the order's age: a wall clock set
    // right while the order is made does not move its countdown.
    _acceptedMono = Clock::now() - time.acceptedAt.msecsTo(Clock::wallNow());
    // Limited to MAX_ETA before it is narrowed to 16 bits; an accept without a promised time is
    // stored as NO_MINUTES.
    _promiseMinutes
        = time.promisesTime() ? qint16(qMin(*time.minutes, int(OrderModel::MAX_ETA))) : NO_MINUTES;
    _promiseApproximate = time.approximate;
    refreshPromise(true);
}

// A time already in the store wins, so an order seen again keeps its countdown. Otherwise the
// present moment stands in for the unknown acceptance, combined with the record's eta if positive,
// and is marked approximate, which promiseText() shows as "~". The store may be absent; the
// countdown then works without it.
void OrderPresenter::takeAcceptTimeAsSeen()
{
    AcceptTimeStore *store = AcceptTimeStore::current();
    std::optional<AcceptTime> kept = store ? store->find(_order->so_id) : std::nullopt;
    if (!kept) {
        kept = AcceptTime { Clock::wallNow(),
            _order->eta > 0 ? std::optional<int>(_order->eta) : std::nullopt, true };
        if (store)
            store->keepIfMissing(_order->so_id, *kept);
    }
    setAcceptTime(*kept);
}

// The wall-clock moment for display, null when no time was promised. Accepted at 12:00 with 20
// minutes, it is 12:20.
QDateTime OrderPresenter::promisedReadyAt() const
{
    if (!_hasAcceptTime || _promiseMinutes <= 0)
        return QDateTime();
    return QDateTime::fromMSecsSinceEpoch(_acceptedAtMs + qint64(_promiseMinutes) * 60000, Qt::UTC);
}

// Having an accept time is not enough: requestAction() sets one while the order is still pending.
bool OrderPresenter::promiseShown() const
{
    return _hasAcceptTime && _order->statusKind() == OrderStatusEnum::Kind::Accepted && !_order->is_ready;
}

qint64 OrderPresenter::promiseElapsedMs() const
{
    // An acceptance stamped ahead of the present clock would give a negative span; it counts as
    // just accepted.
    return qMax<qint64>(0, Clock::now() - _acceptedMono);
}

// The countdown as one signed number. With a promise it is positive for minutes left and negative
// for minutes late, both rounded up, and never 0. Of 20 minutes, 30 seconds in gives 20, exactly
// 20 minutes gives -1, and 21 and a half gives -2. Without a promise it counts whole minutes since
// acceptance, starting at 0.
int OrderPresenter::promiseMark() const
{
    constexpr qint64 minute = 60000;
    const qint64 elapsed = promiseElapsedMs();
    if (_promiseMinutes <= 0)
        return int(qMin<qint64>(elapsed / minute, qint64(std::numeric_limits<int>::max())));
    const qint64 left = qint64(_promiseMinutes) * minute - elapsed;
    if (left > 0)
        return int((left + minute - 1) / minute);
    // Late from the promised moment on, by whole minutes begun.
    return -int(qBound<qint64>(1, (-left + minute - 1) / minute, qint64(std::numeric_limits<int>::max())));
}

// An unforced call comes with each refresh and signals only when the minute mark moves. Forcing is
// for changes the mark alone cannot show, such as a promise that appears, disappears or becomes
// approximate.
void OrderPresenter::refreshPromise(bool force)
{
    if (!force && !promiseShown())
        return;
    const int mark = promiseMark();
    if (!force && mark == _promiseMark)
        return;
    _promiseMark = mark;
    emit promiseChanged();
    emit summaryChanged();
}

namespace {

// The time of day on the tablet's clock, as the language in use writes it: 24-hour unless
// the locale's own short form has AM and PM.
QString clockText(const QDateTime &at)
{
    const QLocale locale;
    // The AM/PM marker in a Qt time format is spelled with an "a" in either case: "h:mm AP"
    // matches, "HH:mm" does not.
    const bool twelveHour = locale.timeFormat(QLocale::ShortFormat).contains(u'a', Qt::CaseInsensitive);
    return locale.toString(
        at.toLocalTime().time(), twelveHour ? QStringLiteral("h:mm AP") : QStringLiteral("HH:mm"));
}

} // namespace

// Uses the mark stored by the last refreshPromise() instead of computing a new one, so the text
// changes together with promiseChanged. A mark of -2 reads "Late 2 min".
QString OrderPresenter::promiseText() const
{
    if (!promiseShown())
        return QString();
    if (_promiseMinutes <= 0)
        return _promiseMark == 0 ? tr("Accepted just now") : tr("Accepted %1 min ago").arg(_promiseMark);
    if (_promiseMark < 0)
        return (_promiseApproximate ? tr("Late ~%1 min") : tr("Late %1 min")).arg(-_promiseMark);
    // Passing both values to one arg() call fills both places in a single pass, so inserted text
    // cannot be mistaken for a placeholder.
    return (_promiseApproximate ? tr("Ready by ~%1 · %2 min") : tr("Ready by %1 · %2 min"))
        .arg(clockText(promisedReadyAt()), QString::number(_promiseMark));
}

QColor OrderPresenter::promiseColor() const
{
    const StateColorModel *colors = StateColorModel::getInstance();
    // A promise turns to the "soon" colour from PROMISE_SOON_MINUTES down to 1 and to the "late"
    // colour below 0; without a promised time the colour stays neutral.
    if (_promiseMinutes <= 0 || _promiseMark > PROMISE_SOON_MINUTES)
        return colors->defaultText();
    return _promiseMark < 0 ? colors->promiseLateText() : colors->promiseSoonText();
}

void OrderPresenter::sendConnectSuccessNotice(const Event &event)
{
    // Updated before the event is passed on, so listeners already read the new connection state.
    setOffline(false);
    dispatchEvent(event);
}

void OrderPresenter::sendDisconnectNotice(const Event &event)
{
    setOffline(true);
    dispatchEvent(event);
}

void OrderPresenter::handleExpiry()
{
    // Runs first so that listeners of the expiry event find the order rejected; it also releases
    // an action still waiting for its answer.
    setStatus(OrderStatusEnum::ORDER_REJECTED_TIMEOUT);
    dispatchEvent(
        TimerAlertEvent(TimerAlertEvent::ORDER_EXPIRED_EVENT, Alert(0, Alert::EXPIRED), _order->so_id));
    emit expired();
}

// Follows the settings only once somebody connects to viewChanged, which spares the connection for
// orders nobody displays. The flag prevents a second one. If no shared settings exist yet, it
// stays false and the next connection to viewChanged tries again.
void OrderPresenter::connectNotify(const QMetaMethod &signal)
{
    EventDispatcher::connectNotify(signal);
    if (_followsSettings || signal != QMetaMethod::fromSignal(&OrderPresenter::viewChanged))
        return;
    if (VendorSettings *settings = VendorSettings::shared()) {
        _followsSettings = true;
        connect(settings, &VendorSettings::showReadyButtonChanged, this, &OrderPresenter::viewChanged);
    }
}

bool OrderPresenter::readyButtonWanted()
{
    const VendorSettings *settings = VendorSettings::shared();
    // Without settings the button is offered.
    return !settings || settings->showReadyButton();
}

QStringList OrderPresenter::actions() const
{
    // While an accept is out its buttons stay, and requestAction() refuses a second tap. Any other
    // pending action, or a failed attempt, removes them.
    if (_attemptFailed || (_isProcessingAction && _pendingAction != ACTION_ACCEPT))
        return {};
    if (isNewOrder())
        return isTopupOrder() ? QStringList { ACTION_TOPUP } : QStringList { ACTION_ACCEPT, ACTION_REJECT };
    if (showReadyButton() && readyButtonWanted())
        return { ACTION_READY };
    return {};
}

// Independent of actions(): the row stays while an action is pending and its buttons are gone, and
// also when the ready button is switched off.
bool OrderPresenter::actionRowShown() const
{
    return isNewOrder() || showReadyButton();
}

namespace {

// How each display state looks; a state without an entry looks like an accepted order.
struct StateLook
{
    // lookOf() fills these fields by position, so reordering them would swap colours without a
    // compile error.
    QColor fill;
    QColor text;
    QColor status;
    QColor box;
    QColor boxText;
    bool coloured = false;
    bool boxed = false;
};

// Compares the text of the states, not their addresses, so a copied string works too.
// STATE_ACCEPTED has no branch and gets the look at the end.
StateLook lookOf(const QString &state)
{
    const StateColorModel *c = StateColorModel::getInstance();
    // This constructor ignores the alpha bits, so the result is opaque although none are given.
    const QColor white(0xFFFFFF);
    const QColor none(Qt::transparent);
    const QColor text = c->defaultText();
    if (state == OrderPresenter::STATE_NEW || state == OrderPresenter::STATE_TOPUP)
        return { white, text, text, text, text };
    if (state == OrderPresenter::STATE_WARNING)
        return { c->alertFill(), c->alertText(), c->alertText(), text, c->alertText(), true };
    if (state == OrderPresenter::STATE_DANGER)
        return { c->urgentFill(), c->urgentText(), c->urgentText(), text, c->urgentText(), true };
    if (state == OrderPresenter::STATE_READY)
        return { none, text, c->acceptedText(), text, text, false, true };
    if (state == OrderPresenter::STATE_REJECTED)
        return { none, text, c->rejectedText(), c->rejectedBox(), c->rejectedText(), false, true };
    if (state == OrderPresenter::STATE_REJECTED_TIMEOUT)
        return { none, text, c->rejectedTimeoutText(), c->rejectedTimeoutBox(), c->rejectedTimeoutText(),
            false, true };
    return { none, text, c->acceptedText(), text, text };
}

} // namespace

QColor OrderPresenter::fillColor() const
{
    return lookOf(displayStateFor(_order->age)).fill;
}

QColor OrderPresenter::textColor() const
{
    return lookOf(displayStateFor(_order->age)).text;
}

bool OrderPresenter::colouredBackground() const
{
    return lookOf(displayStateFor(_order->age)).coloured;
}

// Shows the status only where no button stands for it: never on a new order, and on an accepted
// one only when the ready button is switched off or the order is already marked ready.
bool OrderPresenter::statusShown() const
{
    if (isNewOrder())
        return false;
    return !(showReadyButton() && readyButtonWanted());
}

QColor OrderPresenter::statusColor() const
{
    return lookOf(displayStateFor(_order->age)).status;
}

bool OrderPresenter::statusBoxShown() const
{
    return lookOf(displayStateFor(_order->age)).boxed;
}

QColor OrderPresenter::statusBoxColor() const
{
    return lookOf(displayStateFor(_order->age)).box;
}

QColor OrderPresenter::statusBoxTextColor() const
{
    return lookOf(displayStateFor(_order->age)).boxText;
}

// Accepts stored statuses as well as the shortened forms from status() and shortStatus(). Each
// word is spelled out in its own tr() call so that the translation tools can collect it; an
// unknown status is returned untranslated.
QString OrderPresenter::statusWords(const QString &status)
{
    if (status == OrderStatusEnum::ORDER_PENDING)
        return tr("PENDING");
    if (status == OrderStatusEnum::ORDER_TOPUP_PENDING)
        return tr("TOPUP-PENDING");
    if (status == OrderStatusEnum::ORDER_ACCEPTED)
        return tr("ACCEPTED");
    if (status == OrderStatusEnum::ORDER_READY)
        return tr("READY");
    if (status == QLatin1String("REJECTED") || status == OrderStatusEnum::ORDER_REJECTED_VENDOR)
        return tr("REJECTED");
    if (status == OrderStatusEnum::ORDER_REJECTED_TIMEOUT)
        return tr("REJECTED-TIMEOUT");
    if (status == QLatin1String("TIMEOUT"))
        return tr("TIMEOUT");
    if (status == OrderStatusEnum::ORDER_PAYMENT_RECEIVED)
        return tr("PAYMENT-RECEIVED");
    return status;
}

// A negative opacity means "use the palette's own alphas"; otherwise the given opacity, capped at
// 1, applies to every stop. Ratios run from 0 to 255 and become positions from 0 to 1. Colours
// without a ratio are spread by index: three of them land at 0, 0.5 and 1. The n > 1 check avoids
// a division by zero for a single colour.
QVariantList OrderPresenter::gradientStopsAt(qreal opacity) const
{
    const QList<QColor> &colors = bgColors();
    const QList<int> &ratios = bgRatios();
    const QList<qreal> &alphas = this->alphas();
    const qsizetype n = colors.size();
    QVariantList stops;
    stops.reserve(n);
    for (qsizetype i = 0; i < n; ++i) {
        const qreal ratio
            = i < ratios.size() ? ratios.at(i) : (n > 1 ? 255.0 * qreal(i) / qreal(n - 1) : 0.0);
        QColor color = colors.at(i);
        color.setAlphaF(
            float(opacity >= 0 ? qMin<qreal>(opacity, 1) : (i < alphas.size() ? alphas.at(i) : 1)));
        stops.append(QVariantMap {
            { QStringLiteral("position"), qBound<qreal>(0, ratio / 255.0, 1) },
            { QStringLiteral("color"), color },
        });
    }
    return stops;
}

// Negative ages count as 0. 45 gives seconds, 120 minutes alone, 125 minutes followed by a bare 5,
// and 7260 two hours and one minute, with seconds dropped from an hour on.
QString OrderPresenter::spokenAge(int seconds)
{
    const int s = qMax(0, seconds);
    if (s < 60)
        return tr("%n second(s)", "", s);
    if (s < 3600)
        return s % 60 ? tr("%n minute(s)", "", s / 60) + u' ' + QString::number(s % 60)
                      : tr("%n minute(s)", "", s / 60);
    return tr("%n hour(s)", "", s / 3600) + u' ' + tr("%n minute(s)", "", s % 3600 / 60);
}

// Reads id, name, age, state, promise and note, which is why changes to these emit summaryChanged.
QString OrderPresenter::accessibleSummary()
{
    QStringList parts { tr("Order %1").arg(orderId_display()) };
    if (!_order->customer_name.isEmpty())
        parts.append(_order->customer_name);
    parts.append(tr("waiting %1").arg(spokenAge(_order->age)));
    const QString &state = currentDisplayState();
    // Pairs the address of each state with its word, matching the reference from
    // currentDisplayState(). QT_TR_NOOP only marks the words for translation; tr() is called at
    // use, so the static table still follows the language in force.
    static const std::array<std::pair<const QString *, const char *>, 8> words { {
        { &STATE_NEW, QT_TR_NOOP("new") },
        { &STATE_WARNING, QT_TR_NOOP("waiting long") },
        { &STATE_DANGER, QT_TR_NOOP("urgent") },
        { &STATE_TOPUP, QT_TR_NOOP("cash top-up") },
        { &STATE_ACCEPTED, QT_TR_NOOP("accepted") },
        { &STATE_READY, QT_TR_NOOP("ready") },
        { &STATE_REJECTED, QT_TR_NOOP("rejected") },
        { &STATE_REJECTED_TIMEOUT, QT_TR_NOOP("timed out") },
    } };
    // An accepted order's promise says it is accepted, and more.
    if (promiseShown()) {
        parts.append(promiseText());
    } else {
        for (const auto &[name, word] : words) {
            if (name == &state)
                parts.append(tr(word));
        }
    }
    // The entry is read as one item: its note, and above all an allergy, must be in it.
    const QString shownNote = note();
    if (!shownNote.isEmpty())
        parts.append(noteIsAllergy() ? tr("Allergy: %1").arg(shownNote) : shownNote);
    return parts.join(QStringLiteral(", "));
}
