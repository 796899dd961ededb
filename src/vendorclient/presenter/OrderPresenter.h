#pragma once

#include "EventDispatcher.h"
#include "model/AcceptTime.h"
#include "model/ActionResponseModel.h"
#include "model/OrderModel.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QStringList>
#include <QVariantList>
#include <array>
#include <optional>

class OrderPresenter;

// Whoever shows an order as a row (the orders list model), told of each change of the
// fields a row shows. A direct call rather than a signal connection per field: at a busy
// day's queue those connections took more heap than the orders, and a display refresh went
// through two of them per order.
class OrderRowWatcher
{
public:
    enum Field : quint32 {
        SoIdField = 1 << 0,
        CustomerNameField = 1 << 1,
        AgeField = 1 << 2,
        AgeHumanField = 1 << 3,
        StatusField = 1 << 4,
        DisplayStateField = 1 << 5,
        ProductsField = 1 << 6,
    };
    virtual void orderFieldsChanged(OrderPresenter *order, quint32 fields) = 0;

protected:
    ~OrderRowWatcher() = default;
};

// One order in the queue as the views see it: its short number, status words, display state,
// background colours for its age, product summary and age text. It turns staff actions into
// action requests (raised as events, which the queue forwards) and applies the service's
// answers. It never talks to the service and never leaves the queue by itself.
//
// Every property is a Q_PROPERTY for QML. The observable ones ("status", "age_human",
// "products") also raise a "propertyChange" event, only when the value differs.
class OrderPresenter : public EventDispatcher
{
    Q_OBJECT
    Q_PROPERTY(OrderModel *order READ order CONSTANT)
    Q_PROPERTY(QString so_id READ so_id WRITE setSo_id NOTIFY so_idChanged)
    Q_PROPERTY(QString orderId_display READ orderId_display NOTIFY so_idChanged)
    Q_PROPERTY(QString customer_name READ customer_name WRITE setCustomer_name NOTIFY customer_nameChanged)
    Q_PROPERTY(int age READ age WRITE setAge NOTIFY ageChanged)
    Q_PROPERTY(QString age_human READ age_human WRITE setAge_human NOTIFY age_humanChanged)
    Q_PROPERTY(QString status READ status WRITE setStatus NOTIFY statusChanged)
    Q_PROPERTY(QString shortStatus READ shortStatus NOTIFY statusChanged)
    Q_PROPERTY(QString displayState READ getOrderStatus NOTIFY displayStateChanged)
    Q_PROPERTY(bool newOrder READ isNewOrder NOTIFY statusChanged)
    Q_PROPERTY(bool topupOrder READ isTopupOrder NOTIFY statusChanged)
    Q_PROPERTY(bool readyButtonShown READ showReadyButton NOTIFY statusChanged)
    Q_PROPERTY(QString note READ note WRITE setNote NOTIFY noteChanged)
    Q_PROPERTY(bool noteIsAllergy READ noteIsAllergy NOTIFY noteChanged)
    Q_PROPERTY(QVariantList products READ productsList NOTIFY productsChanged)
    Q_PROPERTY(int productCount READ productCount NOTIFY productsChanged)
    Q_PROPERTY(QString cached_products_string READ cached_products_string NOTIFY productsChanged)
    Q_PROPERTY(QStringList distinctProducts READ distinctProducts NOTIFY productsChanged)
    Q_PROPERTY(QStringList productDescriptions READ productDescriptions NOTIFY productsChanged)
    Q_PROPERTY(QVariantList bgColors READ bgColorsList NOTIFY bgColorsChanged)
    Q_PROPERTY(QVariantList previousBgColors READ previousBgColorsList NOTIFY bgColorsChanged)
    Q_PROPERTY(QList<int> bgRatios READ bgRatios CONSTANT)
    Q_PROPERTY(QList<qreal> alphas READ alphas CONSTANT)
    Q_PROPERTY(BackgroundState currentState READ currentState NOTIFY bgColorsChanged)
    Q_PROPERTY(bool isProcessingAction READ isProcessingAction NOTIFY isProcessingActionChanged)
    Q_PROPERTY(QString waitingText READ waitingText NOTIFY waitingTextChanged)
    Q_PROPERTY(QString newStatus READ newStatus NOTIFY newStatusChanged)
    Q_PROPERTY(QDateTime dateSubmitted READ dateSubmitted CONSTANT)
    // What the order views (list entry, tile, details) show of the order, decided here once
    // for all three so that they cannot disagree.
    Q_PROPERTY(QStringList actions READ actions NOTIFY viewChanged)
    Q_PROPERTY(bool actionRowShown READ actionRowShown NOTIFY viewChanged)
    Q_PROPERTY(bool busy READ isProcessingAction NOTIFY isProcessingActionChanged)
    Q_PROPERTY(bool offline READ isOffline NOTIFY offlineChanged)
    Q_PROPERTY(QColor fillColor READ fillColor NOTIFY viewChanged)
    Q_PROPERTY(QColor textColor READ textColor NOTIFY viewChanged)
    Q_PROPERTY(bool colouredBackground READ colouredBackground NOTIFY viewChanged)
    Q_PROPERTY(bool statusShown READ statusShown NOTIFY viewChanged)
    Q_PROPERTY(QColor statusColor READ statusColor NOTIFY viewChanged)
    Q_PROPERTY(bool statusBoxShown READ statusBoxShown NOTIFY viewChanged)
    Q_PROPERTY(QColor statusBoxColor READ statusBoxColor NOTIFY viewChanged)
    Q_PROPERTY(QColor statusBoxTextColor READ statusBoxTextColor NOTIFY viewChanged)
    Q_PROPERTY(QString statusText READ statusText NOTIFY statusChanged)
    Q_PROPERTY(QString shortStatusText READ shortStatusText NOTIFY statusChanged)
    Q_PROPERTY(QVariantList gradientStops READ gradientStops NOTIFY bgColorsChanged)
    Q_PROPERTY(QString accessibleSummary READ accessibleSummary NOTIFY summaryChanged)
    // The promise line of an accepted order: "Ready by 12:41 · 6 min", amber from 2 minutes
    // left, red "Late 3 min" past the time; "Accepted 4 min ago" for an accept without a time.
    // It follows the display tick (updateAge) but is announced only when its minute changes,
    // or when the order starts or stops showing it.
    Q_PROPERTY(bool promiseShown READ promiseShown NOTIFY promiseChanged)
    Q_PROPERTY(QString promiseText READ promiseText NOTIFY promiseChanged)
    Q_PROPERTY(QColor promiseColor READ promiseColor NOTIFY promiseChanged)
    Q_PROPERTY(QDateTime promisedReadyAt READ promisedReadyAt NOTIFY promiseChanged)
public:
    enum BackgroundState { defaultState, alertState, urgentState, topupState };
    Q_ENUM(BackgroundState)

    // Whole seconds of order age; each applies from its value upward.
    static constexpr int TIMER_ATTENTION_AMOUNT = 30;
    static constexpr int TIMER_URGENT_AMOUNT = 90;
    static constexpr int TIMER_EXPIRED_AMOUNT = 450;
    // Where an age stands against those thresholds: the display state, the background and the
    // alerts all read it from here, so that they cannot disagree on an order's age.
    enum class AgeStage { Fresh, Attention, Urgent, Expired };
    static constexpr AgeStage ageStage(int age)
    {
        if (age >= TIMER_EXPIRED_AMOUNT)
            return AgeStage::Expired;
        if (age >= TIMER_URGENT_AMOUNT)
            return AgeStage::Urgent;
        if (age >= TIMER_ATTENTION_AMOUNT)
            return AgeStage::Attention;
        return AgeStage::Fresh;
    }
    // From this many minutes left, a promised time shows amber.
    static constexpr int PROMISE_SOON_MINUTES = 2;
    // Period of the queue's display refresh between polls.
    static constexpr int DISPLAY_UPDATE_INTERVAL = 5000;

    static inline const QString TIMER_EVENT = QStringLiteral("timer");
    static inline const QString IS_SELECTED_ORDER_EVENT = QStringLiteral("isSelectedOrderEvent");

    static inline const QString STATE_NEW = QStringLiteral("new");
    static inline const QString STATE_WARNING = QStringLiteral("warning");
    static inline const QString STATE_DANGER = QStringLiteral("danger");
    static inline const QString STATE_TOPUP = QStringLiteral("topup");
    static inline const QString STATE_ACCEPTED = QStringLiteral("accepted");
    static inline const QString STATE_READY = QStringLiteral("ready");
    static inline const QString STATE_REJECTED = QStringLiteral("rejected");
    static inline const QString STATE_REJECTED_TIMEOUT = QStringLiteral("rejectedTimeout");

    // The actions a view offers, in the order their buttons stand.
    static inline const QString ACTION_ACCEPT = QStringLiteral("accept");
    static inline const QString ACTION_REJECT = QStringLiteral("reject");
    static inline const QString ACTION_TOPUP = QStringLiteral("topup");
    static inline const QString ACTION_READY = QStringLiteral("ready");

    // Created by the queue only.
    explicit OrderPresenter(OrderModelPtr order, QObject *parent = nullptr);

    OrderModel *order() const { return _order.get(); }
    const OrderModelPtr &orderPtr() const { return _order; }

    QString so_id() const { return _order->so_id; }
    void setSo_id(const QString &value);
    QString orderId_display() const;
    // The number staff know an order by: the last three characters of its so_id.
    static QString displayNumber(const QString &soId);
    // The so_id as a number, kept from the moment the id is set, for the queue's sort: 0 unless
    // the id is all digits and fits 64 bits.
    qint64 idNumber() const { return _idNumber; }
    static qint64 idNumber(const QString &soId);
    QString customer_name() const { return _order->customer_name; }
    void setCustomer_name(const QString &value);
    int age() const { return _order->age; }
    void setAge(int value);
    QString age_human() const { return _order->age_human(); }
    void setAge_human(const QString &value);

    // The record's status, "REJECTED-VENDOR" read as "REJECTED". Writing it runs the status
    // update: the record takes the value, a status without "PENDING" ends any action in
    // progress and resets the background, and "StatusChanged" precedes the "status" change.
    QString status() const;
    void setStatus(const QString &value);
    QString shortStatus() const;
    QString note() const;
    void setNote(const QString &value);
    // The note warns of an allergy (AllergyNote); read from the note each time, so that a
    // queue of orders keeps no flag per order for it.
    bool noteIsAllergy() const;

    const QList<ProductModel> &products() const { return _order->products; }
    void setProducts(const QList<ProductModel> &value);
    int productCount() const { return int(_order->products.size()); }
    Q_INVOKABLE QVariantMap getProductAt(int index) const;
    // One description per distinct product id, in the order they first come.
    QStringList distinctProducts() const;
    // Every line's description, in order.
    QStringList productDescriptions() const;
    // Computed at the first read that finds it empty, then kept even when the lines change.
    QString cached_products_string();

    const QList<QColor> &bgColors() const;
    const QList<QColor> &previousBgColors() const { return _previousBgColors; }
    const QList<int> &bgRatios() const;
    const QList<qreal> &alphas() const;
    BackgroundState currentState() const { return _currentState; }
    // From an action request until that action's final answer: the service's success, its
    // refusal, the queue giving the action up, or a status that leaves the pending group.
    // A failed attempt is no answer: the action is tried again and the order stays busy.
    bool isProcessingAction() const { return _isProcessingAction; }
    // The action that holds the order ("accept", ...); empty while none does.
    QString pendingAction() const { return _pendingAction; }
    // What waits, once an attempt to send it has failed ("Ready – waiting to send"); empty
    // otherwise.
    QString waitingText() const;
    // Null until the first action request.
    QString newStatus() const { return _newStatus; }
    int orderAge() const { return _orderAge; }
    QDateTime dateSubmitted() const { return _dateSubmitted; }
    // The service's word that the order is ready (its `is_ready`), taken over for a known order
    // so that an order readied on another tablet counts as finished here.
    void setReady(bool ready);

    // The buttons the views show: accept and reject for a new order, cash received for a
    // top-up, ready for an accepted one while the setting `showReadyButton` is on. While an
    // action waits for its answer the accept keeps its buttons (disabled, as `busy` says),
    // since staff see at once that it went; any other action leaves none, and neither does
    // one whose sending failed once (`waitingText` takes their place).
    QStringList actions() const;
    // The details view keeps room for the button row while the order still takes an action
    // (an accepted order with the ready button off included), so nothing jumps when it shows.
    bool actionRowShown() const;
    // The connection to the service is lost: nothing the order sends could arrive.
    bool isOffline() const { return _offline; }
    // Colours of the display state, from StateColorModel: the flat fill of the entry and the
    // details view (transparent once the order needs nothing), the text over it, and whether
    // that fill is the amber or red one.
    QColor fillColor() const;
    QColor textColor() const;
    bool colouredBackground() const;
    // The entry shows the status words once the order's buttons have gone (an accepted order
    // with the ready button off included), in the colour of its outcome.
    bool statusShown() const;
    QColor statusColor() const;
    // The details view boxes the status of a finished order, in the colour of its outcome.
    bool statusBoxShown() const;
    QColor statusBoxColor() const;
    QColor statusBoxTextColor() const;
    // The status as staff read it, in the language in use: `status` and `shortStatus`. An
    // unknown code shows as it came.
    QString statusText() const { return statusWords(status()); }
    QString shortStatusText() const { return statusWords(shortStatus()); }
    static QString statusWords(const QString &status);
    // The background gradient, [{position, color}], positions from 0 (top) to 1.
    QVariantList gradientStops() const { return gradientStopsAt(-1); }
    // The same stops with every alpha replaced by `opacity` (from 0 to 1), for a fade; a
    // negative `opacity` keeps the stops' own.
    Q_INVOKABLE QVariantList gradientStopsAt(qreal opacity) const;
    // The order as one accessible item: "Order 137, Ann, waiting 1 minute 20, urgent", and its
    // note, an allergy said as one.
    QString accessibleSummary();
    // "1 minute 20", "45 seconds", "2 hours 5 minutes": an age read out rather than shown.
    static QString spokenAge(int seconds);

    // The accept the promise line counts from. Staff's own accept sets it (sendOrderAccept);
    // an order first seen accepted, or that the service reports accepted, takes what the
    // account's AcceptTimeStore kept, or else the moment seen with the service's `eta`
    // (approximate), which is then kept.
    std::optional<AcceptTime> acceptTime() const;
    void setAcceptTime(const AcceptTime &time);
    // When the order was promised ready (UTC): the accept's moment plus its minutes; invalid
    // without a promised time (no accept known, or one without minutes).
    QDateTime promisedReadyAt() const;
    bool promiseShown() const;
    QString promiseText() const;
    QColor promiseColor() const;

    // The display state name; also stores the record's age as `orderAge`.
    Q_INVOKABLE QString getOrderStatus();
    Q_INVOKABLE bool isNewOrder() const;
    Q_INVOKABLE bool isTopupOrder() const;
    Q_INVOKABLE bool showReadyButton() const;

    Q_INVOKABLE void sendOrderAccept(int minutes = 0);
    Q_INVOKABLE void sendOrderReady();
    Q_INVOKABLE void sendOrderReject(const QString &reason = QString());
    Q_INVOKABLE void sendTopupAccept();
    Q_INVOKABLE void sendIsSelectedOrderNotification();

    // A final answer to `action` (empty: the action that holds the order). A success applies
    // the action's status; either way the order is free for the next action when it is the
    // one that held it.
    void sendActionResponseNotice(const ActionResponseModel &response, const QString &action = QString());
    // An attempt to send the action that holds the order failed; it is tried again.
    void noteAttemptFailed();
    // Whether `action` can be taken on the order as it now stands.
    bool takes(const QString &action) const;
    // Recomputes age (from the receipt time on the monotonic clock), age text and background,
    // raises an alert the first time a new order's age reaches 30 and 90 seconds, and raises
    // "timer".
    void updateAge();
    // Hints for a walk that refreshes many orders: each asks the processor to fetch, ahead of
    // updateAge, what it will read at one more step of indirection. They change nothing.
    void prefetchOwnLines() const
    {
        __builtin_prefetch(this);
        __builtin_prefetch(&_rowWatcher);
    }
    // The presenter's own lines are fetched by now: its private part (emitting signals reads
    // it) and its record.
    void prefetchLinesItPointsTo() const
    {
        __builtin_prefetch(d_ptr.data());
        _order->prefetchOwnLines();
    }
    // Forward the connection's events to the order's listeners, and set `offline`.
    void sendConnectSuccessNotice(const Event &event);
    void sendDisconnectNotice(const Event &event);
    // Expiry is the service's to decide ("REJECTED-TIMEOUT"); nothing calls this, it is kept
    // so that a local expiry has one well-defined path if it is ever wanted.
    void handleExpiry();

    // "HH:mm:ss" of `seconds` after midnight, the hours starting again after 23 (and a
    // negative age counting back from midnight).
    using AgeText = std::array<char16_t, 8>;
    static AgeText formatAge(int seconds);

    // The one row watcher of this order (not owned), or none; each field change is told to
    // it right after the field's signal.
    void setRowWatcher(OrderRowWatcher *watcher) { _rowWatcher = watcher; }
    OrderRowWatcher *rowWatcher() const { return _rowWatcher; }
    // A word of the watcher's own kept with the order (the list model's changes held back for
    // announcement), so that the watcher needs no table keyed by order.
    quint32 rowMark() const { return _rowMark; }
    void setRowMark(quint32 mark) { _rowMark = mark; }

signals:
    void so_idChanged();
    void customer_nameChanged();
    void ageChanged();
    void age_humanChanged();
    void statusChanged();
    void displayStateChanged();
    void noteChanged();
    void productsChanged();
    void bgColorsChanged();
    void isProcessingActionChanged();
    void newStatusChanged();
    void waitingTextChanged();
    void viewChanged();
    void offlineChanged();
    void summaryChanged();
    void promiseChanged();
    // What the order views hear, as the events "orderActionResponseEvent" (the service's
    // final answer, `status` "SUCCESS" or not), "orderAttentionEvent" and "orderUrgentEvent"
    // (`kind` "attention" or "urgent") and "orderExpiredEvent", which still go to the C++
    // listeners and the log.
    void actionAnswered(const QString &status);
    void alertRaised(const QString &kind);
    void expired();
    // The details view now shows this order ("isSelectedOrderEvent").
    void shownInDetails();

protected:
    // A view that follows `actions` or `statusShown` follows the setting `showReadyButton`
    // too; only orders on screen pay for that connection.
    void connectNotify(const QMetaMethod &signal) override;

private:
    QVariantList productsList() const;
    QVariantList bgColorsList() const;
    QVariantList previousBgColorsList() const;
    const QString &displayStateFor(int age) const;
    void setBackgroundFromAge(int age);
    void setCurrentState(BackgroundState state);
    void setProcessing(bool value);
    void setOffline(bool value);
    // Whether staff asked for the ready button (the setting `showReadyButton`).
    static bool readyButtonWanted();
    // A successful answer or a status outside the pending group: keep the colours in force as
    // the previous ones and go back to the default background.
    void resetBackground();
    void requestAction(
        const QString &type, const QString &action, const QString &target, int value, const QString &message);
    // `before` is one of the STATE_ constants, so the states compare by identity.
    void announceDisplayState(const QString &before);
    // The display state, as getOrderStatus() gives it (one of the STATE_ constants).
    const QString &currentDisplayState();
    // Where the promise line stands, as a number that changes exactly when its text or colour
    // does: minutes left (from 1), minus the minutes late, or the minutes since the accept.
    int promiseMark() const;
    qint64 promiseElapsedMs() const;
    // Announces the promise line when its mark moved (or `force`).
    void refreshPromise(bool force);
    // An order seen accepted without an accept of staff's on this client.
    void takeAcceptTimeAsSeen();

    const OrderModelPtr _order;
    // What the display refresh touches in every order at every tick, side by side.
    int _orderAge = 0;
    BackgroundState _currentState = defaultState;
    bool _attentionRaised = false;
    bool _urgentRaised = false;
    quint32 _rowMark = 0;
    OrderRowWatcher *_rowWatcher = nullptr;
    // Follows the record's so_id, which only setSo_id changes once the presenter exists.
    qint64 _idNumber = 0;
    QString _newStatus;
    QDateTime _dateSubmitted;
    bool _isProcessingAction = false;
    bool _attemptFailed = false;
    bool _offline = false;
    bool _followsSettings = false;
    int _pendingMinutes = 0;
    QString _pendingAction;
    QList<QColor> _previousBgColors;
    QString _cachedProductsString;
    // The accept behind the promise line: its moment on the wall clock (for "Ready by") and on
    // the monotonic clock (for the countdown), minutes (NO_MINUTES: none) and the mark last
    // announced.
    static constexpr qint16 NO_MINUTES = -1;
    qint64 _acceptedAtMs = 0;
    qint64 _acceptedMono = 0;
    int _promiseMark = 0;
    qint16 _promiseMinutes = NO_MINUTES;
    bool _hasAcceptTime = false;
    bool _promiseApproximate = false;

    void tellRow(quint32 fields)
    {
        if (_rowWatcher)
            _rowWatcher->orderFieldsChanged(this, fields);
    }
};
