/*
 * Drives a presenter built on one order record through ageing, staff actions and service answers,
 * and checks what views read from it and which events and Qt signals it raises. The TestPlatform
 * in a test supplies the time that Clock::now() reports; updateAge turns the distance from the
 * record's receive stamp into age, text, display state and background. An action runs in two
 * steps: a send call raises a request and marks the order busy, then sendActionResponseNotice
 * applies the target status or releases the order. The presenter shares the record, so tests
 * change one and read the other. Recorders and spies count from where they are attached, so moving
 * them changes the expected lists.
 */
#include "Clock.h"
#include "EventRecorder.h"
#include "PropertyChangeEvent.h"
#include "TestPlatform.h"
#include "Translation.h"
#include "enum/OrderStatusEnum.h"
#include "event/StatusActionRequestEvent.h"
#include "event/StatusActionResponseEvent.h"
#include "event/StatusChangedEvent.h"
#include "event/TimerAlertEvent.h"
#include "model/StateColorModel.h"
#include "presenter/OrderPresenter.h"
#include "settings/VendorSettings.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

// One order's presentation: display state, background, age, summary, actions and answers.
class TestOrderPresenter : public QObject
{
    Q_OBJECT
private slots:
    // The plural forms come from the English translation.
    void initTestCase() { Translation::install(QLocale(QLocale::English)); }
    void displayStateAndBackgroundByAge_data();
    void displayStateAndBackgroundByAge();
    void ageFollowsTheMonotonicClock_data();
    void ageFollowsTheMonotonicClock();
    void agesStayRightPastTwoToThe31Milliseconds();
    void attentionAndUrgencyAreRaisedOnce();
    void refreshTellsBindingsOnlyWhatChanged_data();
    void refreshTellsBindingsOnlyWhatChanged();
    void refreshLeavesHeldAgeTextsAlone();
    void orderIdDisplay_data();
    void orderIdDisplay();
    void noteAndShortStatus();
    void productSummary();
    void productsAnnounceOnlyADifferentList();
    void actionRequests_data();
    void actionRequests();
    void actionTheOrderCannotTakeIsRefused_data();
    void actionTheOrderCannotTakeIsRefused();
    void successfulAcceptEventOrder();
    void acceptedWhileRedTurnsWhite();
    void failedAnswerFreesTheOrder();
    void failedAttemptHoldsTheOrder_data();
    void failedAttemptHoldsTheOrder();
    void answerToAnEarlierActionLeavesTheNextOneWaiting();
    void answerWithoutRequestKeepsStatus();
    void topupConfirmationShowsReady();
    void statusWriteOfTheHeldValueIsQuiet();
    void handleExpiryRaisesExpired();
    void connectionNoticesAreReRaised();
    void viewStateByDisplayState_data();
    void viewStateByDisplayState();
    void actionsWhileAnActionWaits_data();
    void actionsWhileAnActionWaits();
    void viewsFollowTheReadyButtonSetting();
    void gradientStopsFadeAsAWhole();
    void accessibleSummary_data();
    void accessibleSummary();
};

namespace {

// Builds a record without a receive stamp. The age given here is what a presenter starts with; the
// first updateAge replaces it with one measured from the stamp, so tests that refresh must also
// set the stamp or rely on it being zero. The default id ends in 042, the part shown to staff.
OrderModelPtr makeOrder(const QString &status, int age = 0, const QString &id = "10042")
{
    auto order = std::make_shared<OrderModel>();
    order->so_id = id;
    order->setStatus(status);
    order->age = age;
    return order;
}

// A presenter for an order received `age` seconds ago, refreshed against the clock.
std::unique_ptr<OrderPresenter> receivedAgo(const QString &status, int age, bool isReady = false)
{
    // The record's own age stays 0 here, so the presenter starts on the default background and
    // reaches its real state through the refresh below.
    auto order = makeOrder(status);
    order->is_ready = isReady;
    // With the clock at 1,000,000 ms and an age of 40 the stamp is 960,000. The clock must
    // therefore be set before this helper is called. Widening to qint64 first keeps the
    // multiplication from overflowing an int at large ages.
    order->recv_timestamp_millis = Clock::now() - qint64(age) * 1000;
    auto p = std::make_unique<OrderPresenter>(order);
    p->updateAge();
    return p;
}

} // namespace

void TestOrderPresenter::displayStateAndBackgroundByAge_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<int>("age");
    QTest::addColumn<bool>("isReady");
    QTest::addColumn<QString>("display");
    QTest::addColumn<int>("background");

    using P = OrderPresenter;
    // These rows sit on both sides of each limit: amber starts at 30 seconds, red at 90, and 29
    // and 89 still belong to the band before.
    QTest::newRow("pending 0") << "PENDING" << 0 << false << "new" << int(P::defaultState);
    QTest::newRow("pending 29") << "PENDING" << 29 << false << "new" << int(P::defaultState);
    QTest::newRow("pending 30") << "PENDING" << 30 << false << "warning" << int(P::alertState);
    QTest::newRow("pending 89") << "PENDING" << 89 << false << "warning" << int(P::alertState);
    QTest::newRow("pending 90") << "PENDING" << 90 << false << "danger" << int(P::urgentState);
    QTest::newRow("pending 449") << "PENDING" << 449 << false << "danger" << int(P::urgentState);
    // From 450 seconds the background returns to the default while the display state stays
    // "danger". The two are separate values and must not be derived from one another.
    QTest::newRow("pending 450") << "PENDING" << 450 << false << "danger" << int(P::defaultState);
    // The status need not be exactly PENDING to age through the colours; this one behaves the same
    // at 45 seconds.
    QTest::newRow("other pending 45") << "X-PENDING" << 45 << false << "warning" << int(P::alertState);
    // A top-up keeps its own state and background at any of these ages, even past the 450-second
    // limit.
    QTest::newRow("topup 0") << "TOPUP-PENDING" << 0 << false << "topup" << int(P::topupState);
    QTest::newRow("topup 200") << "TOPUP-PENDING" << 200 << false << "topup" << int(P::topupState);
    QTest::newRow("topup 600") << "TOPUP-PENDING" << 600 << false << "topup" << int(P::topupState);
    QTest::newRow("ready") << "READY" << 100 << false << "ready" << int(P::defaultState);
    QTest::newRow("accepted") << "ACCEPTED" << 100 << false << "accepted" << int(P::defaultState);
    // The is_ready flag turns an accepted order into a ready one for display, though its status
    // text is still ACCEPTED.
    QTest::newRow("accepted is_ready") << "ACCEPTED" << 100 << true << "ready" << int(P::defaultState);
    QTest::newRow("rejected") << "REJECTED-VENDOR" << 100 << false << "rejected" << int(P::defaultState);
    QTest::newRow("timeout") << "REJECTED-TIMEOUT" << 500 << false << "rejectedTimeout"
                             << int(P::defaultState);
    QTest::newRow("payment") << "PAYMENT-RECEIVED" << 5 << false << "ready" << int(P::defaultState);
    // An empty, unknown or lower-case status falls back to "accepted" on the default background,
    // so age does not colour it.
    QTest::newRow("empty") << "" << 100 << false << "accepted" << int(P::defaultState);
    QTest::newRow("unknown") << "COOKING" << 100 << false << "accepted" << int(P::defaultState);
    QTest::newRow("lower case") << "pending" << 100 << false << "accepted" << int(P::defaultState);
}

void TestOrderPresenter::displayStateAndBackgroundByAge()
{
    QFETCH(QString, status);
    QFETCH(int, age);
    QFETCH(bool, isReady);
    QFETCH(QString, display);
    QFETCH(int, background);

    TestPlatform platform;
    // At 1000 seconds on the clock even the oldest row, 600 seconds, gets a positive receive
    // stamp.
    platform.scheduler.setNow(1'000'000);
    auto p = receivedAgo(status, age, isReady);
    QCOMPARE(p->age(), age);
    QCOMPARE(p->getOrderStatus(), display);
    QCOMPARE(p->property("displayState").toString(), display);
    QCOMPARE(int(p->currentState()), background);

    const StateColorModel *colors = StateColorModel::getInstance();
    // The list is indexed by the numeric state, so its order has to match the values of
    // defaultState, alertState, urgentState and topupState.
    const QList<QList<QColor>> pairs { colors->defaultBg(), colors->alertBg(), colors->urgentBg(),
        colors->topupBg() };
    QCOMPARE(p->bgColors(), pairs.at(background));
    // Ratios and alphas are the default ones in all four states; the colour pair is what tells
    // them apart.
    QCOMPARE(p->bgRatios(), colors->defaultRatio());
    QCOMPARE(p->alphas(), colors->defaultAlphas());

    // Creation takes the background from the record's age without any refresh.
    OrderPresenter fresh(makeOrder(status, age));
    QCOMPARE(int(fresh.currentState()), background);
}

void TestOrderPresenter::ageFollowsTheMonotonicClock_data()
{
    QTest::addColumn<qint64>("elapsedMs");
    QTest::addColumn<int>("age");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << qint64(0) << 0 << "00:00:00";
    // Part seconds are cut off, not rounded: 75,999 ms is 75 seconds, shown as one minute fifteen.
    QTest::newRow("truncated") << qint64(75'999) << 75 << "00:01:15";
    QTest::newRow("an hour and a bit") << qint64(3725'000) << 3725 << "01:02:05";
    // The text has no day part, so 86,400 seconds reads 00:00:00 again, while the numeric age
    // keeps growing.
    QTest::newRow("one day wraps") << qint64(86'400'000) << 86400 << "00:00:00";
}

void TestOrderPresenter::ageFollowsTheMonotonicClock()
{
    QFETCH(qint64, elapsedMs);
    QFETCH(int, age);
    QFETCH(QString, text);

    TestPlatform platform;
    auto order = makeOrder("PENDING");
    OrderPresenter p(order);
    // The stamp is set after the presenter was built and still counts, because updateAge reads it
    // from the shared record. Measured from zero instead, the 75,999 ms row would come out as 76
    // seconds.
    order->recv_timestamp_millis = 500;
    platform.scheduler.setNow(500 + elapsedMs);
    EventRecorder rec(&p, { OrderPresenter::TIMER_EVENT, PropertyChangeEvent::PROPERTY_CHANGE });
    p.updateAge();
    QCOMPARE(p.age(), age);
    QCOMPARE(order->age, age);
    QCOMPARE(p.age_human(), text);
    // The presenter's own age-text change is not announced as an event; views re-read on "timer".
    QCOMPARE(rec.seen, QStringList { "timer" });
}

void TestOrderPresenter::agesStayRightPastTwoToThe31Milliseconds()
{
    TestPlatform platform;
    // 2^31 ms is about 24.9 days, the point where a signed 32-bit millisecond count overflows. The
    // 1 is widened before the shift, since shifting an int that far would itself not fit.
    const qint64 twoTo31 = qint64(1) << 31;
    platform.scheduler.setNow(twoTo31 - 20'000);
    auto order = makeOrder("PENDING", 0);
    order->recv_timestamp_millis = Clock::now();
    OrderPresenter p(order);
    // The order arrives 20 seconds before the limit and is read 75 seconds after it, so the age is
    // 20 + 75 = 95 seconds, which is also past the red limit of 90.
    platform.scheduler.advance(20'000 + 75'000); // well past 2^31 ms
    QVERIFY(Clock::now() > twoTo31);
    p.updateAge();
    QCOMPARE(p.age(), 95);
    QCOMPARE(p.age_human(), "00:01:35");
    QCOMPARE(p.getOrderStatus(), "danger");

    // A month of uptime.
    platform.scheduler.setNow(qint64(31) * 86'400'000 + 42'000);
    // Now both the stamp and the clock lie beyond 2^31 ms, so the difference of 42 seconds must
    // come from two large values, not from one on either side of the limit.
    order->recv_timestamp_millis = qint64(31) * 86'400'000;
    p.updateAge();
    QCOMPARE(p.age(), 42);
}

void TestOrderPresenter::attentionAndUrgencyAreRaisedOnce()
{
    TestPlatform platform;
    auto order = makeOrder("PENDING");
    OrderPresenter p(order);
    EventRecorder rec(&p,
        { TimerAlertEvent::ORDER_ATTENTION_EVENT, TimerAlertEvent::ORDER_URGENT_EVENT,
            TimerAlertEvent::ORDER_EXPIRED_EVENT });
    QSignalSpy alerts(&p, &OrderPresenter::alertRaised);
    QSignalSpy expired(&p, &OrderPresenter::expired);
    // Steps of five seconds land exactly on 30 and 90, and the run continues past 450, so repeated
    // refreshes in a band and the passing of the last limit are both covered.
    for (int s = 0; s <= 500; s += 5) {
        platform.scheduler.setNow(s * 1000);
        p.updateAge();
    }
    QCOMPARE(rec.seen, (QStringList { "orderAttentionEvent", "orderUrgentEvent" }));
    QCOMPARE(alerts.size(), 2);
    QCOMPARE(alerts.at(0).at(0).toString(), "attention");
    QCOMPARE(alerts.at(1).at(0).toString(), "urgent");
    // Refreshing past 450 seconds does not raise the expiry; that comes from handleExpiry.
    QCOMPARE(expired.size(), 0);
    const auto *attention = rec.events[0]->as<TimerAlertEvent>();
    QCOMPARE(attention->hackOrderId, "10042");
    // The alert carries its limit in milliseconds: 30 seconds is 30,000.
    QCOMPARE(attention->alert.elapsedTimeEnd, 30'000.0);

    // An order first refreshed past both thresholds gets both, attention first; a top-up none.
    platform.scheduler.setNow(1'000'000);
    auto lateOrder = makeOrder("PENDING", 120);
    lateOrder->recv_timestamp_millis = Clock::now() - 120'000;
    OrderPresenter late(lateOrder);
    EventRecorder lateRec(
        &late, { TimerAlertEvent::ORDER_ATTENTION_EVENT, TimerAlertEvent::ORDER_URGENT_EVENT });
    // The recorder was attached after construction and still sees both alerts, so they come from
    // the refresh, not from the constructor. The second refresh must add nothing.
    late.updateAge();
    late.updateAge();
    QCOMPARE(lateRec.seen, (QStringList { "orderAttentionEvent", "orderUrgentEvent" }));

    auto topupOrder = makeOrder("TOPUP-PENDING");
    OrderPresenter topup(topupOrder);
    EventRecorder topupRec(
        &topup, { TimerAlertEvent::ORDER_ATTENTION_EVENT, TimerAlertEvent::ORDER_URGENT_EVENT });
    topup.updateAge(); // 1000 s old
    QVERIFY(topupRec.seen.isEmpty());
}

// Each Qt signal a refresh can emit, counted: QML bindings on the presenter and on its record
// follow these.
struct RefreshSignals
{
    // The record's spy watches the shared OrderModel, not the presenter, because a binding may be
    // attached to either object.
    explicit RefreshSignals(OrderPresenter &p)
        : age(&p, &OrderPresenter::ageChanged)
        , ageText(&p, &OrderPresenter::age_humanChanged)
        , displayState(&p, &OrderPresenter::displayStateChanged)
        , recordAgeText(p.order(), &OrderModel::age_humanChanged)
    {
    }
    // The order of the counts is the order of the "emitted" column in the rows below, so a new
    // signal must be added to both at the same place. The casts are needed because narrowing
    // inside braces does not compile.
    QList<int> counts() const
    {
        return { int(age.count()), int(ageText.count()), int(displayState.count()),
            int(recordAgeText.count()) };
    }
    QSignalSpy age, ageText, displayState, recordAgeText;
};

void TestOrderPresenter::refreshTellsBindingsOnlyWhatChanged_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<int>("fromAge");
    QTest::addColumn<int>("toAge");
    QTest::addColumn<QString>("text");
    // ageChanged, age_humanChanged, displayStateChanged, the record's age_humanChanged
    QTest::addColumn<QList<int>>("emitted");

    // Crossing from 25 to 30 seconds enters amber, so the display state is announced along with
    // age and text.
    QTest::newRow("pending, into amber") << "PENDING" << 25 << 30 << "00:00:30" << QList<int> { 1, 1, 1, 1 };
    QTest::newRow("pending, within amber")
        << "PENDING" << 30 << 35 << "00:00:35" << QList<int> { 1, 1, 0, 1 };
    QTest::newRow("pending, into red") << "PENDING" << 85 << 90 << "00:01:30" << QList<int> { 1, 1, 1, 1 };
    // The background changes at 450 seconds, but the display state was "danger" before and stays
    // so, hence no displayStateChanged.
    QTest::newRow("pending, past expiry")
        << "PENDING" << 445 << 450 << "00:07:30" << QList<int> { 1, 1, 0, 1 };
    // No time passes between the refreshes, so the second one has nothing to announce.
    QTest::newRow("pending, same second") << "PENDING" << 25 << 25 << "00:00:25" << QList<int> { 0, 0, 0, 0 };
    // An accepted order has the same display state at any age, so passing 90 seconds announces
    // just the age and its text.
    QTest::newRow("accepted, past red") << "ACCEPTED" << 85 << 95 << "00:01:35" << QList<int> { 1, 1, 0, 1 };
    QTest::newRow("top-up, past amber")
        << "TOPUP-PENDING" << 25 << 35 << "00:00:35" << QList<int> { 1, 1, 0, 1 };
    // A day later the text is the same again, the age is not.
    QTest::newRow("a day on") << "ACCEPTED" << 10 << 86'410 << "00:00:10" << QList<int> { 1, 0, 0, 0 };
}

void TestOrderPresenter::refreshTellsBindingsOnlyWhatChanged()
{
    QFETCH(QString, status);
    QFETCH(int, fromAge);
    QFETCH(int, toAge);
    QFETCH(QString, text);
    QFETCH(QList<int>, emitted);

    TestPlatform platform;
    platform.scheduler.setNow(1'000'000);
    auto p = receivedAgo(status, fromAge);
    // A second refresh at the same age: the record holds its own text from here on.
    p->updateAge();
    // Attached after the earlier refreshes, so the counts cover the single refresh below.
    RefreshSignals seen(*p);
    platform.scheduler.advance(qint64(toAge - fromAge) * 1000);
    p->updateAge();
    QCOMPARE(seen.counts(), emitted);
    QCOMPARE(p->age(), toAge);
    QCOMPARE(p->age_human(), text);
}

// Strings handed out earlier must keep their value when a refresh writes a new age text, so the
// new text may not be written into storage that a holder still shares.
void TestOrderPresenter::refreshLeavesHeldAgeTextsAlone()
{
    TestPlatform platform;
    platform.scheduler.setNow(1'000'000);
    auto p = receivedAgo("PENDING", 5);
    p->updateAge();
    // What a view or a binding took before the refresh stays as it was.
    const QString held = p->age_human();
    platform.scheduler.advance(5'000);
    p->updateAge();
    QCOMPARE(held, "00:00:05");
    QCOMPARE(p->age_human(), "00:00:10");

    // A listener of the record's changes is told the old text and the new one.
    QList<QVariantMap> changes;
    p->order()->addEventListener(
        PropertyChangeEvent::PROPERTY_CHANGE, [&](const Event &e) { changes.append(e.toVariantMap()); });
    // From 10 to 15 seconds: the listener must get both texts, so the old one has to survive until
    // the change is announced.
    platform.scheduler.advance(5'000);
    p->updateAge();
    const QList<QVariantMap> expected {
        { { "property", "age_human" }, { "oldValue", "00:00:10" }, { "newValue", "00:00:15" } },
    };
    QCOMPARE(changes, expected);
    QCOMPARE(p->age_human(), "00:00:15");
}

void TestOrderPresenter::orderIdDisplay_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("shown");
    // The last three characters are shown: 12345 becomes 345. Shorter ids, including the empty
    // one, are shown whole.
    QTest::newRow("five digits") << "12345"
                                 << "345";
    QTest::newRow("three") << "123"
                           << "123";
    QTest::newRow("two") << "12"
                         << "12";
    QTest::newRow("empty") << ""
                           << "";
}

void TestOrderPresenter::orderIdDisplay()
{
    QFETCH(QString, id);
    QFETCH(QString, shown);
    TestPlatform platform;
    OrderPresenter p(makeOrder("PENDING", 0, id));
    QCOMPARE(p.orderId_display(), shown);
}

void TestOrderPresenter::noteAndShortStatus()
{
    TestPlatform platform;
    auto order = makeOrder("REJECTED-VENDOR");
    OrderPresenter p(order);
    QCOMPARE(p.note(), "");
    // A null note must read as empty, without the "NOTE: " prefix that is put before a real one.
    order->note = QString();
    QVERIFY(p.note().isEmpty());
    QSignalSpy noteChanged(&p, &OrderPresenter::noteChanged);
    // The setter writes the bare text to the record and the getter adds the prefix. A caller that
    // wrote back what it had read would store the prefix as part of the note.
    p.setNote("no onions");
    QCOMPARE(order->note, "no onions");
    QCOMPARE(p.note(), "NOTE: no onions");
    QVERIFY(!p.noteIsAllergy());
    // The allergy mark follows the note it is read from, announced with it.
    p.setNote("no onions, peanut allergy");
    QCOMPARE(noteChanged.count(), 2);
    QVERIFY(p.noteIsAllergy());

    // The presenter shows REJECTED-VENDOR as plain REJECTED, while a timeout keeps its full status
    // and is shortened only by shortStatus.
    QCOMPARE(p.status(), "REJECTED");
    QCOMPARE(p.shortStatus(), "REJECTED");
    // Set on the record itself, and the presenter shows it at once, since it reads the status
    // through the shared record.
    order->setStatus("REJECTED-TIMEOUT");
    QCOMPARE(p.status(), "REJECTED-TIMEOUT");
    QCOMPARE(p.shortStatus(), "TIMEOUT");
}

void TestOrderPresenter::productSummary()
{
    TestPlatform platform;
    ProductModel a;
    a.productName = "Latte";
    a.productOptionsString = "Large";
    ProductModel b;
    // An amount as a product name, which is how a top-up order carries its sum. In the ordinary
    // order below it is just another line.
    b.productName = "10.00";

    auto order = makeOrder("PENDING");
    order->products = { a, b };
    OrderPresenter p(order);
    // One line of text per product, joined by a newline, each in the "name - options" form.
    QCOMPARE(p.cached_products_string(), "Latte - Large\n10.00");
    // Kept once computed, even after the lines change.
    p.setProducts({ b });
    QCOMPARE(p.cached_products_string(), "Latte - Large\n10.00");
    // The count and the line access follow the new list, unlike the summary text, so after such a
    // change the two can disagree.
    QCOMPARE(p.productCount(), 1);
    QCOMPARE(p.getProductAt(0).value("productDescription").toString(), "10.00");

    auto topup = makeOrder("TOPUP-PENDING");
    topup->products = { a, b };
    OrderPresenter t(topup);
    // For a top-up the product lines are replaced by one sentence. Its amount is the name of the
    // second line; "Latte" does not appear.
    QCOMPARE(t.cached_products_string(), "CASH TOP-UP REQUEST OF $10.00");
}

void TestOrderPresenter::productsAnnounceOnlyADifferentList()
{
    TestPlatform platform;
    auto order = makeOrder("PENDING");
    ProductModel a;
    a.productName = "Tea";
    order->products = { a };
    OrderPresenter p(order);
    QSignalSpy qml(&p, &OrderPresenter::productsChanged);
    EventRecorder rec(&p, { PropertyChangeEvent::PROPERTY_CHANGE });
    // The list is compared by content, so an equal copy raises neither the Qt signal nor the
    // event.
    p.setProducts({ a });
    QCOMPARE(qml.count(), 0);
    ProductModel b = a;
    b.productOptionsString = "Milk";
    p.setProducts({ a, b });
    // A different list is announced both ways, once as an event for listeners and once as a signal
    // for bindings, and is written through to the record.
    QCOMPARE(rec.seen, QStringList { "change:products" });
    QCOMPARE(qml.count(), 1);
    QCOMPARE(order->products.size(), 2);
}

void TestOrderPresenter::actionRequests_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("target");

    QTest::newRow("accept 12") << "accept12"
                               << "orderAcceptRequestEvent"
                               << "accept" << 12 << ""
                               << "ACCEPTED";
    // Without an argument the accept carries 0 minutes.
    QTest::newRow("accept default") << "accept"
                                    << "orderAcceptRequestEvent"
                                    << "accept" << 0 << ""
                                    << "ACCEPTED";
    QTest::newRow("ready") << "ready"
                           << "orderReadyRequestEvent"
                           << "ready" << 0 << ""
                           << "READY";
    QTest::newRow("reject reason") << "rejectWhy"
                                   << "orderRejectRequestEvent"
                                   << "reject" << 0 << "Sold out"
                                   << "REJECTED-VENDOR";
    // A reject without a reason sends a null message, and the test checks isNull as well, because
    // null and empty strings compare equal. The other rows expect an empty text that is not null.
    QTest::newRow("reject none") << "reject"
                                 << "orderRejectRequestEvent"
                                 << "reject" << 0 << QString() << "REJECTED-VENDOR";
    QTest::newRow("topup") << "topup"
                           << "orderTopupRequestEvent"
                           << "topup" << 0 << ""
                           << "PAYMENT-RECEIVED";
}

void TestOrderPresenter::actionRequests()
{
    QFETCH(QString, operation);
    QFETCH(QString, type);
    QFETCH(QString, action);
    QFETCH(int, value);
    QFETCH(QString, message);
    QFETCH(QString, target);

    TestPlatform platform;
    // Each on an order where it can be taken.
    const QString status = operation == "ready" ? "ACCEPTED"
        : operation == "topup"                  ? "TOPUP-PENDING"
                                                : "PENDING";
    // The id differs from the helper's default, so the request is shown to take it from this
    // record.
    OrderPresenter p(makeOrder(status, 0, "777"));
    EventRecorder rec(&p,
        { StatusActionRequestEvent::ORDER_ACCEPT_REQUEST_EVENT,
            StatusActionRequestEvent::ORDER_READY_REQUEST_EVENT,
            StatusActionRequestEvent::ORDER_REJECT_REQUEST_EVENT,
            StatusActionRequestEvent::ORDER_TOPUP_REQUEST_EVENT });
    // QML calls them by name, defaults included.
    if (operation == "accept12")
        QMetaObject::invokeMethod(&p, "sendOrderAccept", Q_ARG(int, 12));
    else if (operation == "accept")
        QMetaObject::invokeMethod(&p, "sendOrderAccept");
    else if (operation == "ready")
        QMetaObject::invokeMethod(&p, "sendOrderReady");
    else if (operation == "rejectWhy")
        QMetaObject::invokeMethod(&p, "sendOrderReject", Q_ARG(QString, "Sold out"));
    else if (operation == "reject")
        QMetaObject::invokeMethod(&p, "sendOrderReject");
    else
        QMetaObject::invokeMethod(&p, "sendTopupAccept");

    // The results of invokeMethod are not looked at: a name or argument type that matches no
    // method would leave this list empty and fail here. Recording all four request types also
    // shows that no second one is raised.
    QCOMPARE(rec.seen, QStringList { type });
    const auto *request = rec.events[0]->as<StatusActionRequestEvent>();
    QCOMPARE(request->action, action);
    QCOMPARE(request->orderId, "777");
    QCOMPARE(request->value, value);
    QCOMPARE(request->message, message);
    QCOMPARE(request->message.isNull(), message.isNull());
    // The request marks the order busy and notes the status it is heading for, but the status
    // itself stays as it was until an answer arrives.
    QVERIFY(p.isProcessingAction());
    QCOMPARE(p.newStatus(), target);
    QCOMPARE(p.status(), status);

    // The copy is made through the event's clone method, so it must carry the fields of the
    // request type, not just those of the base event.
    const auto copy = rec.events[0]->clone();
    QCOMPARE(copy->as<StatusActionRequestEvent>()->value, value);
    QCOMPARE(copy->as<StatusActionRequestEvent>()->message, message);
}

// Only the screens keep an impossible action from being offered; a key, a restored action
// or a stale details view can still ask for one. Taken, it would queue nothing and leave
// the order busy for good.
void TestOrderPresenter::actionTheOrderCannotTakeIsRefused_data()
{
    // Each row pairs an operation with a status it does not fit. Ordinary pending orders take
    // accept and reject, accepted ones take ready, and pending top-ups take the cash confirmation.
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("isReady");
    QTest::addColumn<QString>("operation");

    QTest::newRow("reject of a top-up") << "TOPUP-PENDING" << false << "reject";
    QTest::newRow("accept of a top-up") << "TOPUP-PENDING" << false << "accept";
    QTest::newRow("accept of an accepted order") << "ACCEPTED" << false << "accept";
    QTest::newRow("reject of a ready order") << "READY" << true << "reject";
    QTest::newRow("accept of a timed-out order") << "REJECTED-TIMEOUT" << false << "accept";
    QTest::newRow("ready of a pending order") << "PENDING" << false << "ready";
    // The is_ready flag counts as much as the status here: an accepted order that already carries
    // it cannot be made ready again.
    QTest::newRow("ready of an accepted order already ready") << "ACCEPTED" << true << "ready";
    QTest::newRow("ready of a paid top-up") << "PAYMENT-RECEIVED" << false << "ready";
    QTest::newRow("top-up of a pending order") << "PENDING" << false << "topup";
    QTest::newRow("top-up of a paid top-up") << "PAYMENT-RECEIVED" << false << "topup";
}

void TestOrderPresenter::actionTheOrderCannotTakeIsRefused()
{
    QFETCH(QString, status);
    QFETCH(bool, isReady);
    QFETCH(QString, operation);

    TestPlatform platform;
    auto order = makeOrder(status, 0, "777");
    order->is_ready = isReady;
    OrderPresenter p(order);
    EventRecorder rec(&p,
        { StatusActionRequestEvent::ORDER_ACCEPT_REQUEST_EVENT,
            StatusActionRequestEvent::ORDER_READY_REQUEST_EVENT,
            StatusActionRequestEvent::ORDER_REJECT_REQUEST_EVENT,
            StatusActionRequestEvent::ORDER_TOPUP_REQUEST_EVENT, PropertyChangeEvent::PROPERTY_CHANGE });
    QSignalSpy busy(&p, &OrderPresenter::isProcessingActionChanged);
    QSignalSpy target(&p, &OrderPresenter::newStatusChanged);
    QSignalSpy waiting(&p, &OrderPresenter::waitingTextChanged);

    if (operation == "accept")
        p.sendOrderAccept(5);
    else if (operation == "reject")
        p.sendOrderReject("Sold out");
    else if (operation == "ready")
        p.sendOrderReady();
    else
        p.sendTopupAccept();

    // Property changes are recorded too, so an empty list means that neither a request nor a
    // change was raised.
    QCOMPARE(rec.seen, QStringList());
    QVERIFY(!p.isProcessingAction());
    QCOMPARE(p.pendingAction(), QString());
    QCOMPARE(p.waitingText(), QString());
    // A refusal must leave bindings alone as well: none of the three signals may fire, not even
    // with an unchanged value.
    QCOMPARE(busy.count() + target.count() + waiting.count(), 0);
    QCOMPARE(p.status(), status);
}

void TestOrderPresenter::successfulAcceptEventOrder()
{
    TestPlatform platform;
    OrderPresenter p(makeOrder("PENDING", 0, "555"));
    // Sent before the recorder is attached, so the request itself is not part of the expected
    // list.
    p.sendOrderAccept(5);
    EventRecorder rec(&p,
        { StatusChangedEvent::STATUS_CHANGED, PropertyChangeEvent::PROPERTY_CHANGE,
            StatusActionResponseEvent::ORDER_ACTION_RESPONSE_EVENT });
    ActionResponseModel response;
    response.status = ActionResponseModel::STATUS_SUCCESS;
    response.so_id = "555";
    // The expected message has to be announced before the call that logs it. Qt Test also fails
    // the test if the message does not come, so this checks the log line too.
    QTest::ignoreMessage(QtInfoMsg, "Received status SUCCESS for order 555");
    p.sendActionResponseNotice(response);

    // The order matters to listeners: the status is already changed and announced when the
    // response event arrives, so a handler of the response can read the new status.
    QCOMPARE(rec.seen, (QStringList { "StatusChanged", "change:status", "orderActionResponseEvent" }));
    const auto *changed = rec.events[0]->as<StatusChangedEvent>();
    QCOMPARE(changed->oldStatus, "PENDING");
    QCOMPARE(changed->newStatus, "ACCEPTED");
    // The event carries the presenter itself, so a listener can tell which order moved without
    // looking it up.
    QCOMPARE(changed->presenter, &p);
    const auto *change = rec.events[1]->as<PropertyChangeEvent>();
    QCOMPARE(change->oldValue.toString(), "PENDING");
    QCOMPARE(change->newValue.toString(), "ACCEPTED");
    QCOMPARE(rec.events[2]->as<StatusActionResponseEvent>()->response.so_id, "555");
    QCOMPARE(p.getOrderStatus(), "accepted");
    QVERIFY(!p.isProcessingAction());
    QVERIFY(p.showReadyButton());
}

void TestOrderPresenter::acceptedWhileRedTurnsWhite()
{
    TestPlatform platform;
    platform.scheduler.setNow(1'000'000);
    auto p = receivedAgo("PENDING", 120);
    const StateColorModel *colors = StateColorModel::getInstance();
    QCOMPARE(p->bgColors(), colors->urgentBg());
    // The presenter began at age 0 on the default colours and went straight to red in its first
    // refresh, so the default pair is the one it came from.
    QCOMPARE(p->previousBgColors(), colors->defaultBg());
    p->sendOrderAccept();
    ActionResponseModel ok;
    ok.status = "SUCCESS";
    ok.so_id = p->so_id();
    QTest::ignoreMessage(QtInfoMsg, "Received status SUCCESS for order 10042");
    p->sendActionResponseNotice(ok);
    QCOMPARE(p->bgColors(), colors->defaultBg());
    QCOMPARE(p->currentState(), OrderPresenter::defaultState);
    // The order is now 180 seconds old, which would be red for a pending one. A refresh must not
    // bring the colour back once it is accepted.
    platform.scheduler.advance(60'000);
    p->updateAge();
    QCOMPARE(p->bgColors(), colors->defaultBg());
}

// "FAILED" is the final answer of an action the service did not carry out: the order keeps
// its status and colours, and is free to be acted on again.
void TestOrderPresenter::failedAnswerFreesTheOrder()
{
    TestPlatform platform;
    platform.scheduler.setNow(1'000'000);
    auto p = receivedAgo("PENDING", 40);
    p->sendOrderReject("busy");
    EventRecorder rec(p.get(),
        { StatusChangedEvent::STATUS_CHANGED, PropertyChangeEvent::PROPERTY_CHANGE,
            StatusActionResponseEvent::ORDER_ACTION_RESPONSE_EVENT });
    ActionResponseModel failed;
    failed.status = ActionResponseModel::STATUS_FAILED;
    failed.so_id = "10042";
    QTest::ignoreMessage(QtInfoMsg, "Received status FAILED for order 10042");
    p->sendActionResponseNotice(failed);
    // The response is the sole event: with no status change there is nothing for StatusChanged or
    // change:status to report.
    QCOMPARE(rec.seen, QStringList { "orderActionResponseEvent" });
    QCOMPARE(p->status(), "PENDING");
    QVERIFY(!p->isProcessingAction());
    // At 40 seconds the order is in the amber band and stays there.
    QCOMPARE(p->currentState(), OrderPresenter::alertState);
    p->sendOrderAccept(5);
    // The recorder does not listen for requests, so the new accept adds nothing to the list. That
    // it was taken shows in the busy flag on the next line.
    QCOMPARE(rec.seen.size(), 1);
    QVERIFY(p->isProcessingAction());
}

// A failed attempt is no answer: the order stays busy, says what waits, and takes no other
// action until the final answer.
void TestOrderPresenter::failedAttemptHoldsTheOrder_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("minutes");
    QTest::addColumn<QString>("waiting");
    // The waiting text names the outcome staff chose and adds the minutes when there are some.
    // Both 0 and -1 leave them out.
    QTest::newRow("accept with a time") << "PENDING"
                                        << "accept" << 15 << "Accepted, 15 min – waiting to send";
    QTest::newRow("accept ASAP") << "PENDING"
                                 << "accept" << 0 << "Accepted – waiting to send";
    QTest::newRow("accept without a time") << "PENDING"
                                           << "accept" << -1 << "Accepted – waiting to send";
    QTest::newRow("reject") << "PENDING"
                            << "reject" << 0 << "Rejected – waiting to send";
    QTest::newRow("ready") << "ACCEPTED"
                           << "ready" << 0 << "Ready – waiting to send";
    QTest::newRow("top-up") << "TOPUP-PENDING"
                            << "topup" << 0 << "Cash received – waiting to send";
}

void TestOrderPresenter::failedAttemptHoldsTheOrder()
{
    QFETCH(QString, status);
    QFETCH(QString, operation);
    QFETCH(int, minutes);
    QFETCH(QString, waiting);
    TestPlatform platform;
    OrderPresenter p(makeOrder(status, 0, "555"));
    EventRecorder rec(&p,
        { StatusActionRequestEvent::ORDER_ACCEPT_REQUEST_EVENT,
            StatusActionRequestEvent::ORDER_REJECT_REQUEST_EVENT,
            StatusActionRequestEvent::ORDER_READY_REQUEST_EVENT,
            StatusActionRequestEvent::ORDER_TOPUP_REQUEST_EVENT,
            StatusActionResponseEvent::ORDER_ACTION_RESPONSE_EVENT });
    if (operation == "accept")
        p.sendOrderAccept(minutes);
    else if (operation == "reject")
        p.sendOrderReject();
    else if (operation == "ready")
        p.sendOrderReady();
    else
        p.sendTopupAccept();
    // The text stays empty while the first attempt is under way and appears after a failure is
    // noted.
    QCOMPARE(p.waitingText(), QString());
    QSignalSpy waitingChanged(&p, &OrderPresenter::waitingTextChanged);
    // Attempts may fail repeatedly. The second failure leaves the text as it is, so it must not be
    // announced again.
    p.noteAttemptFailed();
    p.noteAttemptFailed();
    QCOMPARE(waitingChanged.size(), 1);
    QCOMPARE(p.waitingText(), waiting);
    QVERIFY(p.isProcessingAction());
    QCOMPARE(p.status(), status);

    // Every further action is refused while this one waits, the same one included.
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression("Not taking the .* of order 555 while its"));
    p.sendOrderReject("second thoughts");
    p.sendOrderAccept(5);
    p.sendOrderReady();
    p.sendTopupAccept();
    // One event is the original request. The four calls above added none, although accept and
    // reject would otherwise suit a pending order.
    QCOMPARE(rec.seen.size(), 1);

    ActionResponseModel ok;
    ok.status = ActionResponseModel::STATUS_SUCCESS;
    ok.so_id = "555";
    QTest::ignoreMessage(QtInfoMsg, "Received status SUCCESS for order 555");
    // The operation names in the rows are also the action names the presenter holds, so this
    // answer matches the waiting action and is applied.
    p.sendActionResponseNotice(ok, operation);
    QVERIFY(!p.isProcessingAction());
    QCOMPARE(p.waitingText(), QString());
    QVERIFY(p.status() != status);
}

// The answer to an action that no longer holds the order (a poll moved the order on, and
// staff took the next step) neither frees the order nor applies a step not yet taken.
void TestOrderPresenter::answerToAnEarlierActionLeavesTheNextOneWaiting()
{
    TestPlatform platform;
    OrderPresenter p(makeOrder("PENDING", 0, "555"));
    p.sendOrderAccept(5);
    // This write ends the accept, since ACCEPTED is outside the pending group. Without it the
    // ready below would be refused because the order was still busy.
    p.setStatus("ACCEPTED"); // the service reported it accepted meanwhile
    p.sendOrderReady();
    QCOMPARE(p.pendingAction(), QStringLiteral("ready"));
    ActionResponseModel ok;
    ok.status = ActionResponseModel::STATUS_SUCCESS;
    ok.so_id = "555";
    QTest::ignoreMessage(QtInfoMsg, "Received status SUCCESS for order 555");
    // The answer names "accept" while "ready" is waiting, so it must not move the order to READY.
    // It is still logged, which is why the message is expected twice.
    p.sendActionResponseNotice(ok, QStringLiteral("accept"));
    QCOMPARE(p.status(), QStringLiteral("ACCEPTED"));
    QVERIFY(p.isProcessingAction());
    QTest::ignoreMessage(QtInfoMsg, "Received status SUCCESS for order 555");
    p.sendActionResponseNotice(ok, QStringLiteral("ready"));
    QCOMPARE(p.status(), QStringLiteral("READY"));
    QVERIFY(!p.isProcessingAction());
}

void TestOrderPresenter::answerWithoutRequestKeepsStatus()
{
    TestPlatform platform;
    OrderPresenter p(makeOrder("PENDING"));
    ActionResponseModel ok;
    ok.status = "SUCCESS";
    // The log line takes the id from the response, which has none here, so the expected text ends
    // in a blank even though the order has an id.
    QTest::ignoreMessage(QtInfoMsg, "Received status SUCCESS for order ");
    p.sendActionResponseNotice(ok);
    // With no action waiting there is no target status to apply, so even a success leaves the
    // order as it was.
    QCOMPARE(p.status(), "PENDING");
}

void TestOrderPresenter::topupConfirmationShowsReady()
{
    TestPlatform platform;
    auto order = makeOrder("TOPUP-PENDING");
    ProductModel line;
    line.productName = "20.00";
    order->products = { line };
    OrderPresenter p(order);
    QCOMPARE(p.getOrderStatus(), "topup");
    p.sendTopupAccept();
    ActionResponseModel ok;
    ok.status = "SUCCESS";
    ok.so_id = "10042";
    QTest::ignoreMessage(QtInfoMsg, "Received status SUCCESS for order 10042");
    p.sendActionResponseNotice(ok);
    // The confirmed top-up moves to PAYMENT-RECEIVED, a status of its own that is displayed as
    // "ready".
    QCOMPARE(order->status(), "PAYMENT-RECEIVED");
    QCOMPARE(p.getOrderStatus(), "ready");
    QVERIFY(p.isTopupOrder());
    // The summary is asked for here for the first time, after the status has changed, so the
    // top-up wording must not depend on the order still being pending.
    QVERIFY(p.cached_products_string().startsWith("CASH TOP-UP REQUEST OF $"));
    QCOMPARE(p.currentState(), OrderPresenter::defaultState);
}

void TestOrderPresenter::statusWriteOfTheHeldValueIsQuiet()
{
    TestPlatform platform;
    auto order = makeOrder("REJECTED-VENDOR");
    OrderPresenter p(order);
    EventRecorder rec(&p, { StatusChangedEvent::STATUS_CHANGED });
    // Neither the stored status nor its shortened reading counts as a change. If the second write
    // went through, it would replace REJECTED-VENDOR in the record with the shorter text.
    p.setStatus("REJECTED-VENDOR");
    p.setStatus("REJECTED"); // the reading it already shows
    QVERIFY(rec.seen.isEmpty());
    QCOMPARE(order->status(), "REJECTED-VENDOR");

    // A status outside the pending group ends an action in progress.
    OrderPresenter q(makeOrder("PENDING"));
    q.sendOrderAccept();
    q.setStatus("ACCEPTED");
    QVERIFY(!q.isProcessingAction());
    // TOPUP-PENDING belongs to the pending group, so writing it leaves the ready action in
    // progress, whereas ACCEPTED ended the accept before it.
    q.sendOrderReady();
    q.setStatus("TOPUP-PENDING");
    QVERIFY(q.isProcessingAction());
}

void TestOrderPresenter::handleExpiryRaisesExpired()
{
    TestPlatform platform;
    OrderPresenter p(makeOrder("PENDING", 0, "321"));
    EventRecorder rec(&p, { StatusChangedEvent::STATUS_CHANGED, TimerAlertEvent::ORDER_EXPIRED_EVENT });
    QSignalSpy expiries(&p, &OrderPresenter::expired);
    // Expiry is an outside call here and needs no refresh. It changes the status first and raises
    // the alert second, so a listener of the alert finds the order already timed out.
    p.handleExpiry();
    QCOMPARE(rec.seen, (QStringList { "StatusChanged", "orderExpiredEvent" }));
    QCOMPARE(expiries.size(), 1);
    const auto *expired = rec.events[1]->as<TimerAlertEvent>();
    QCOMPARE(expired->hackOrderId, "321");
    // The expiry alert carries no limit, unlike the attention alert with its 30,000 ms.
    QCOMPARE(expired->alert.elapsedTimeEnd, 0.0);
    QCOMPARE(p.getOrderStatus(), "rejectedTimeout");
}

void TestOrderPresenter::connectionNoticesAreReRaised()
{
    TestPlatform platform;
    OrderPresenter p(makeOrder("PENDING"));
    EventRecorder rec(
        &p, { "connectionLostEvent", "connectionSuccessfulEvent", OrderPresenter::IS_SELECTED_ORDER_EVENT });
    QSignalSpy shown(&p, &OrderPresenter::shownInDetails);
    // The notice is passed on to the presenter's own listeners under the same type and also
    // switches the offline flag, which the success notice clears again.
    p.sendDisconnectNotice(Event("connectionLostEvent"));
    QVERIFY(p.isOffline());
    p.sendConnectSuccessNotice(Event("connectionSuccessfulEvent"));
    QVERIFY(!p.isOffline());
    p.sendIsSelectedOrderNotification();
    QCOMPARE(rec.seen,
        (QStringList { "connectionLostEvent", "connectionSuccessfulEvent", "isSelectedOrderEvent" }));
    // Being selected is told twice over, as an event for listeners and as a Qt signal.
    QCOMPARE(shown.size(), 1);
}

// What the entry, the tile and the details view show of an order, in each display state.
void TestOrderPresenter::viewStateByDisplayState_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<int>("age");
    QTest::addColumn<bool>("readyOn");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<bool>("rowShown");
    QTest::addColumn<QColor>("fill");
    QTest::addColumn<QColor>("text");
    QTest::addColumn<bool>("statusShown");
    QTest::addColumn<QColor>("statusColor");
    QTest::addColumn<QColor>("boxColor");
    QTest::addColumn<QString>("statusText");
    QTest::addColumn<QString>("shortStatusText");

    // The expected colours are read from the shared colour model, so a change of palette does not
    // break these rows; a state taking the wrong entry does.
    const StateColorModel *c = StateColorModel::getInstance();
    const QColor white(0xFFFFFF);
    const QColor none(Qt::transparent);
    const QColor text = c->defaultText();
    const QColor noBox; // invalid: no box
    QTest::newRow("new") << "PENDING" << 5 << true << "new" << QStringList { "accept", "reject" } << true
                         << white << text << false << text << noBox << "PENDING"
                         << "PENDING";
    // In amber and red the fill, the text and the status word all change together. The status word
    // itself stays hidden because the row offers buttons.
    QTest::newRow("warning") << "PENDING" << 40 << true << "warning" << QStringList { "accept", "reject" }
                             << true << c->alertFill() << c->alertText() << false << c->alertText() << noBox
                             << "PENDING"
                             << "PENDING";
    QTest::newRow("danger") << "PENDING" << 95 << true << "danger" << QStringList { "accept", "reject" }
                            << true << c->urgentFill() << c->urgentText() << false << c->urgentText() << noBox
                            << "PENDING"
                            << "PENDING";
    // A top-up offers one action and has a white fill like a new order; its special look lies in
    // the background pair, not in these colours.
    QTest::newRow("topup") << "TOPUP-PENDING" << 5 << true << "topup" << QStringList { "topup" } << true
                           << white << text << false << text << noBox << "TOPUP-PENDING"
                           << "TOPUP-PENDING";
    QTest::newRow("accepted, ready on")
        << "ACCEPTED" << 5 << true << "accepted" << QStringList { "ready" } << true << none << text << false
        << c->acceptedText() << noBox << "ACCEPTED"
        << "ACCEPTED";
    // The row keeps its room: the order still takes an action, only not here.
    QTest::newRow("accepted, ready off") << "ACCEPTED" << 5 << false << "accepted" << QStringList {} << true
                                         << none << text << true << c->acceptedText() << noBox << "ACCEPTED"
                                         << "ACCEPTED";
    // A ready order takes no further action, so the row is gone and the status word shows, in a
    // box of the plain text colour.
    QTest::newRow("ready") << "READY" << 5 << true << "ready" << QStringList {} << false << none << text
                           << true << c->acceptedText() << text << "READY"
                           << "READY";
    // The shortened status is what views show, REJECTED for REJECTED-VENDOR. For a timeout the
    // short form differs from the normal one.
    QTest::newRow("rejected") << "REJECTED-VENDOR" << 5 << true << "rejected" << QStringList {} << false
                              << none << text << true << c->rejectedText() << c->rejectedBox() << "REJECTED"
                              << "REJECTED";
    QTest::newRow("rejectedTimeout") << "REJECTED-TIMEOUT" << 5 << true << "rejectedTimeout" << QStringList {}
                                     << false << none << text << true << c->rejectedTimeoutText()
                                     << c->rejectedTimeoutBox() << "REJECTED-TIMEOUT"
                                     << "TIMEOUT";
}

void TestOrderPresenter::viewStateByDisplayState()
{
    QFETCH(QString, status);
    QFETCH(int, age);
    QFETCH(bool, readyOn);
    QFETCH(QString, display);
    QFETCH(QStringList, actions);
    QFETCH(bool, rowShown);
    QFETCH(QColor, fill);
    QFETCH(QColor, text);
    QFETCH(bool, statusShown);
    QFETCH(QColor, statusColor);
    QFETCH(QColor, boxColor);
    QFETCH(QString, statusText);
    QFETCH(QString, shortStatusText);

    TestPlatform platform;
    // Written in every row, on or off, so that no row depends on what another one left behind.
    VendorSettings::loadOrCreate()->setShowReadyButton(readyOn);
    platform.scheduler.setNow(1'000'000);
    auto p = receivedAgo(status, age);
    QCOMPARE(p->getOrderStatus(), display);
    QCOMPARE(p->property("actions").toStringList(), actions);
    QCOMPARE(p->actionRowShown(), rowShown);
    QCOMPARE(p->fillColor(), fill);
    QCOMPARE(p->textColor(), text);
    // The top-up background does not count as coloured here, although it has a colour pair of its
    // own.
    QCOMPARE(p->colouredBackground(), display == "warning" || display == "danger");
    QCOMPARE(p->statusShown(), statusShown);
    QCOMPARE(p->statusColor(), statusColor);
    // An invalid colour in the row stands for "no box", so the box colour itself is compared just
    // for rows that have one.
    QCOMPARE(p->statusBoxShown(), boxColor.isValid());
    if (boxColor.isValid())
        QCOMPARE(p->statusBoxColor(), boxColor);
    // Unboxed status words take the text colour of their background; a ready order's box
    // stays in the plain text colour.
    QCOMPARE(p->statusBoxTextColor(), boxColor.isValid() && display != "ready" ? statusColor : text);
    QCOMPARE(p->statusText(), statusText);
    QCOMPARE(p->shortStatusText(), shortStatusText);
    QVERIFY(!p->isProcessingAction());
}

// While an action waits for its answer the accept keeps its buttons; every other action, and
// any whose sending failed once, leaves none until the answer, which gives them back.
void TestOrderPresenter::actionsWhileAnActionWaits_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("attemptFailed");
    QTest::addColumn<QStringList>("waiting");
    // The buttons expected after the FAILED answer are those the order had before the press,
    // because the status has not changed.
    QTest::addColumn<QStringList>("afterFailure");

    const QStringList acceptReject { "accept", "reject" };
    QTest::newRow("accept") << "PENDING"
                            << "accept" << false << acceptReject << acceptReject;
    QTest::newRow("accept, attempt failed") << "PENDING"
                                            << "accept" << true << QStringList {} << acceptReject;
    QTest::newRow("reject") << "PENDING"
                            << "reject" << false << QStringList {} << acceptReject;
    QTest::newRow("cash") << "TOPUP-PENDING"
                          << "topup" << false << QStringList {} << QStringList { "topup" };
    QTest::newRow("ready") << "ACCEPTED"
                           << "ready" << false << QStringList {} << QStringList { "ready" };
}

void TestOrderPresenter::actionsWhileAnActionWaits()
{
    QFETCH(QString, status);
    QFETCH(QString, action);
    QFETCH(bool, attemptFailed);
    QFETCH(QStringList, waiting);
    QFETCH(QStringList, afterFailure);

    TestPlatform platform;
    OrderPresenter p(makeOrder(status));
    QSignalSpy viewChanges(&p, &OrderPresenter::viewChanged);
    QSignalSpy answers(&p, &OrderPresenter::actionAnswered);
    // The callables capture the presenter by reference and stay within this test. A row naming an
    // action without an entry here would get an empty function, and calling that throws.
    const QMap<QString, std::function<void()>> press { { "accept", [&] { p.sendOrderAccept(5); } },
        { "reject", [&] { p.sendOrderReject(); } }, { "topup", [&] { p.sendTopupAccept(); } },
        { "ready", [&] { p.sendOrderReady(); } } };
    press[action]();
    if (attemptFailed)
        p.noteAttemptFailed();
    // The accept row keeps both buttons while busy, so the presence of buttons does not mean that
    // a press would be taken; the busy flag tells that.
    QCOMPARE(p.actions(), waiting);
    QVERIFY(p.property("busy").toBool());
    QVERIFY(!viewChanges.isEmpty());

    // Cleared so that the check after the answer cannot be met by a signal from the press.
    viewChanges.clear();
    ActionResponseModel failed;
    failed.status = ActionResponseModel::STATUS_FAILED;
    failed.so_id = p.so_id();
    QTest::ignoreMessage(QtInfoMsg, "Received status FAILED for order 10042");
    p.sendActionResponseNotice(failed);
    QCOMPARE(p.actions(), afterFailure);
    QVERIFY(!p.property("busy").toBool());
    QVERIFY(!viewChanges.isEmpty());
    // A failure counts as an answer too: it is reported once, with its status text, so a view can
    // tell it from a success.
    QCOMPARE(answers.size(), 1);
    QCOMPARE(answers.at(0).at(0).toString(), "FAILED");
}

// A view of an order follows the setting as staff change it, without a restart.
void TestOrderPresenter::viewsFollowTheReadyButtonSetting()
{
    TestPlatform platform;
    VendorSettings *settings = VendorSettings::loadOrCreate();
    OrderPresenter p(makeOrder("ACCEPTED"));
    QSignalSpy viewChanges(&p, &OrderPresenter::viewChanged);
    QCOMPARE(p.actions(), QStringList { "ready" });
    settings->setShowReadyButton(false);
    // One change of the setting gives one announcement. The button goes and the status word takes
    // its place, without any change to the order.
    QCOMPARE(viewChanges.size(), 1);
    QCOMPARE(p.actions(), QStringList {});
    QVERIFY(p.statusShown());
}

void TestOrderPresenter::gradientStopsFadeAsAWhole()
{
    TestPlatform platform;
    platform.scheduler.setNow(1'000'000);
    auto p = receivedAgo("PENDING", 40);
    const StateColorModel *c = StateColorModel::getInstance();
    // Reads stop i back as a pair of position and colour from the map form in which QML receives
    // it.
    const auto stop = [](const QVariantList &stops, int i) {
        const QVariantMap m = stops.at(i).toMap();
        return std::pair { m.value("position").toReal(), m.value("color").value<QColor>() };
    };
    const QVariantList own = p->gradientStops();
    QCOMPARE(own.size(), 2);
    QCOMPARE(stop(own, 0).first, 0.0);
    QCOMPARE(stop(own, 1).first, 1.0);
    // rgb() leaves the alpha out, so the colours are compared here without regard to how
    // transparent the stops are.
    QCOMPARE(stop(own, 0).second.rgb(), c->alertBg().at(0).rgb());
    QCOMPARE(stop(own, 1).second.rgb(), c->alertBg().at(1).rgb());
    const QVariantList faded = p->gradientStopsAt(0.25);
    for (int i = 0; i < 2; ++i) {
        // Fading may change the alpha alone: position and colour of both stops must match the
        // unfaded ones.
        QCOMPARE(stop(faded, i).first, stop(own, i).first);
        QCOMPARE(stop(faded, i).second.rgb(), stop(own, i).second.rgb());
        // QColor stores alpha as an integer, so 0.25 does not come back exactly; rounding to whole
        // percent absorbs the difference.
        QCOMPARE(qRound(stop(faded, i).second.alphaF() * 100), 25);
    }
}

void TestOrderPresenter::accessibleSummary_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<int>("age");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("note");
    QTest::addColumn<QString>("summary");

    // The singular "1 second" depends on the plural forms installed in initTestCase. The number
    // spoken is the shown id, 042, not the full 10042.
    QTest::newRow("new, seconds") << "PENDING" << 1 << "Ann"
                                  << ""
                                  << "Order 042, Ann, waiting 1 second, new";
    // 95 seconds is one minute and 35, spoken without a second unit. The display state "danger" is
    // spoken as "urgent".
    QTest::newRow("urgent, minutes and seconds") << "PENDING" << 95 << "Ann"
                                                 << ""
                                                 << "Order 042, Ann, waiting 1 minute 35, urgent";
    // An accepted order says its promise instead: first seen accepted, without minutes.
    QTest::newRow("whole minutes, no name") << "ACCEPTED" << 120 << ""
                                            << ""
                                            << "Order 042, waiting 2 minutes, Accepted just now";
    // An unknown status reads as "accepted" in lower case and gets no promise, unlike a real
    // ACCEPTED order of the same age.
    QTest::newRow("unknown status reads accepted") << "DELIVERING" << 120 << ""
                                                   << ""
                                                   << "Order 042, waiting 2 minutes, accepted";
    // 3 × 3600 + 60 = 10,860 seconds, spoken as hours and minutes.
    QTest::newRow("hours") << "REJECTED-TIMEOUT" << 3 * 3600 + 60 << "Ann"
                           << ""
                           << "Order 042, Ann, waiting 3 hours 1 minute, timed out";
    QTest::newRow("note") << "READY" << 5 << "Ann"
                          << "Extra hot"
                          << "Order 042, Ann, waiting 5 seconds, ready, NOTE: Extra hot";
    // The allergy mark comes before the note, which keeps its own prefix, so a listener hears the
    // warning first.
    QTest::newRow("allergy")
        << "TOPUP-PENDING" << 5 << "Ann"
        << "Peanut allergy"
        << "Order 042, Ann, waiting 5 seconds, cash top-up, Allergy: NOTE: Peanut allergy";
}

void TestOrderPresenter::accessibleSummary()
{
    QFETCH(QString, status);
    QFETCH(int, age);
    QFETCH(QString, name);
    QFETCH(QString, note);
    QFETCH(QString, summary);

    TestPlatform platform;
    // The clock is not set and no refresh is run: the summary takes its waiting time from the age
    // already held in the record.
    auto order = makeOrder(status, age);
    order->customer_name = name;
    order->note = note;
    OrderPresenter p(order);
    QCOMPARE(p.accessibleSummary(), summary);
}

// No window system is needed, since QColor and the presenter's properties work without a GUI
// application.
QTEST_GUILESS_MAIN(TestOrderPresenter)
#include "tst_orderpresenter.moc"
