/*
 * Runs the application controller against a scripted HTTP service, with a scheduler that moves
 * only when a test advances it. A fixture builds a fresh model, answers requests by path, and
 * records the controller's events and typed signals in one list. A test scripts the answers, signs
 * in, advances the time and then compares that list with the requests sent, the presenters, the
 * status area and the sound count. Answers that the first poll should meet have to be set before
 * sign-in, since signing in already runs that poll.
 */
#include "CountingSoundPlayer.h"
#include "LogCapture.h"
#include "PrivateMount.h"
#include "TestPlatform.h"
#include "control/NewOrderAlert.h"
#include "control/ScreenKeeper.h"
#include "control/TabletAppController.h"
#include "event/OnNewServerDataReadyEvent.h"
#include "event/OrderServiceEvent.h"
#include "event/StatusActionRequestEvent.h"
#include "model/AppModel.h"
#include "presenter/OrderPresenter.h"
#include "presenter/OrdersListPresenter.h"
#include "presenter/ProductSummaryListPresenter.h"
#include "presenter/StatusAreaPresenter.h"
#include "settings/VendorSettings.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaEnum>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <map>

namespace {

// One order as the service lists it, with a single fixed item. The tests vary the id and the
// status: PENDING is what starts the alert and lets an order be accepted or rejected.
QJsonObject order(const QString &id, const QString &status, int age = 5)
{
    return QJsonObject { { "so_id", id }, { "customer_name", "Sam" }, { "status", status }, { "age", age },
        { "items",
            QJsonArray { QJsonObject { { "product_id", "1" }, { "product_name", "Flat white" },
                { "product_options", "Large, Oat milk" }, { "product_cost", "5.50" } } } } };
}

// A whole orders answer. The open flag travels as the text "true" or "false", not as a JSON
// boolean, and an empty order list is still a valid answer that signs the client in.
QByteArray ordersAnswer(const QJsonArray &orders, const QString &isOpen = "true")
{
    return QJsonDocument(QJsonObject { { "user_id", "9" }, { "vendor_id", "57" },
                             { "business_name", "Corner Café" }, { "is_open", isOpen }, { "order", orders } })
        .toJson(QJsonDocument::Compact);
}

// The client's whole core against a scripted service, in virtual time.
struct Fixture
{
    using Answer = std::function<void(ScriptedHttpTransport::Transfer &)>;

    // Order matters here: the counting player is set and the old model destroyed before
    // getInstance builds the controller, so nothing from an earlier test is left in it. The
    // recorders are attached before a test signs in and so hear the first event as well.
    Fixture()
    {
        SoundPlayer::setInstance(&sound);
        AppModel::destroyInstance();
        controller = AppModel::getInstance()->appController();
        for (const QString &type : OrderServiceEvent::allTypes())
            controller->addEventListener(type, [this](const Event &e) { events << e.type(); });
        // These four types are subscribed by name beside the list above. A type subscribed in both
        // places would be recorded twice and upset the exact counts in the tests.
        for (const QString &type : { OnNewServerDataReadyEvent::NEW_ORDER_READY_EVENT,
                 OnNewServerDataReadyEvent::WAIT_TIME_RECEIVED_EVENT,
                 OnNewServerDataReadyEvent::REPORT_DATA_READY_EVENT,
                 OnNewServerDataReadyEvent::ALL_ORDERS_SERVICED })
            controller->addEventListener(type, [this](const Event &e) { events << e.type(); });
        p.transport.setResponder([this](ScriptedHttpTransport::Transfer &t) { respond(t); });
        // Takes the flag from inside the event: a listener that asks loggedIn() while it handles
        // the login must already hear true, which a check after signIn() could not show.
        controller->addEventListener(
            "loginSuccessEvent", [this](const Event &) { loggedInAtLoginSuccess = controller->loggedIn(); });
        // What QML hears, among the events, so that its order after the C++ listeners shows.
        QObject::connect(controller, &TabletAppController::connectionStateChanged, [this] {
            // Written by the name of its enum value, for example "typed:Connected", so a failed
            // comparison can be read without looking up numbers.
            events << "typed:"
                    + QString::fromLatin1(
                        QMetaEnum::fromType<TabletAppController::ConnectionState>().valueToKey(
                            int(controller->connectionState())));
        });
        QObject::connect(
            controller, &TabletAppController::newOrderReady, [this] { events << "typed:newOrderReady"; });
        QObject::connect(controller, &TabletAppController::allOrdersServiced,
            [this] { events << "typed:allOrdersServiced"; });
        QObject::connect(controller, &TabletAppController::waitTimeReceived,
            [this](int minutes) { events << QStringLiteral("typed:waitTimeReceived %1").arg(minutes); });
        QObject::connect(
            controller, &TabletAppController::reportDataReady, [this] { events << "typed:reportDataReady"; });
    }
    // The model goes first, while the player and the other members still exist. The player's
    // pointer is cleared next, because it points to a member that dies right after this body.
    ~Fixture()
    {
        AppModel::destroyInstance();
        SoundPlayer::setInstance(nullptr);
    }

    // Chooses the answer in a fixed order: an outage beats everything, then the test's own
    // answers, then the defaults, and an unknown path gets 404. Setting the down flag therefore
    // silences scripted answers too, and clearing it brings them back.
    void respond(ScriptedHttpTransport::Transfer &t)
    {
        const QString path = t.request.url.path();
        if (down)
            return t.failIo(99, "Connection refused");
        // The map is walked in key order and the first matching prefix wins, so of two keys that
        // both fit, the shorter one answers. The key "/orders/accept/" fits
        // "/1.0/orders/accept/1001", and an empty key fits every path under "/1.0".
        for (const auto &[prefix, answer] : answers) {
            if (path.startsWith("/1.0" + prefix))
                return answer(t);
        }
        // Compared by its beginning, because polls after the first add a further part to this
        // path.
        if (path.startsWith("/1.0/orders/menu"))
            return t.respond(200, menu);
        if (path == "/1.0/vendors/wait-time")
            return t.respond(200, R"({"waittime": 15})");
        // Has to stay below the orders list, whose later paths begin with "/1.0/orders/" as well.
        // It lets accept, reject and ready succeed by default; a report needs an answer of its
        // own, or it would get this status object.
        if (path.startsWith("/1.0/orders/"))
            return t.respond(200, QJsonDocument(QJsonObject { { "status", "SUCCESS" } }).toJson());
        t.respond(404, "");
    }

    // Advancing by 0 runs what is due now without moving the clock. When this returns, the first
    // orders request and the first wait-time read have been sent, and answered unless a test holds
    // them back, and the next poll is still a full period away.
    void signIn()
    {
        controller->initService("owner@cafe.example", "pw");
        controller->startService();
        p.scheduler.advance(0);
    }

    // Lists the requests from an earlier transport count onwards as "PUT /1.0/orders/accept/1001".
    // The query is left out, so the time stamp in it does not disturb exact matches.
    QStringList pathsSince(int from) const
    {
        QStringList paths;
        const auto requests = p.transport.requests();
        for (int i = from; i < requests.size(); ++i)
            paths << requests[i].method + " " + requests[i].url.path();
        return paths;
    }

    // Counts whole entries only: "allOrdersServiced" does not count "typed:allOrdersServiced".
    int count(const QString &type) const { return int(events.count(type)); }
    QStringList typed() const { return events.filter(QRegularExpression("^typed:")); }

    OrderPresenter *presenter(const QString &id) const
    {
        return AppModel::getInstance()->ordersListPresenter()->getPresenterForOrderId(id);
    }
    // The action answers that reach an order's presenter, by their status.
    static void collectAnswers(OrderPresenter *presenter, QStringList *statuses)
    {
        // The list is written through the pointer whenever an answer comes, so it has to live as
        // long as answers can arrive. Answers given before this call are not collected.
        presenter->addEventListener("orderActionResponseEvent",
            [statuses](const Event &e) { *statuses << e.toVariantMap().value("status").toString(); });
    }

    TestPlatform p;
    LogCapture log;
    CountingSoundPlayer sound;
    TabletAppController *controller = nullptr;
    // Events and typed signals share this list in the order they were heard, which is what lets a
    // test check that a signal follows its event.
    QStringList events;
    // Read afresh at each orders request, so a new value counts from the next poll on. The
    // default, an open outlet without orders, is enough to sign in.
    QByteArray menu = ordersAnswer({});
    // Keyed by the beginning of the path without "/1.0". An answer may also leave its transfer
    // alone, which keeps the request open until the test answers it.
    std::map<QString, Answer> answers;
    bool down = false;
    bool loggedInAtLoginSuccess = false;
};

} // namespace

// Each test builds its own fixture, so no orders, settings or queued actions pass from one to the
// next, and each clock starts anew.
class TestTabletAppController : public QObject
{
    Q_OBJECT
private slots:
    void firstOrdersAnswerSignsIn();
    void refusedSignIn_data();
    void refusedSignIn();
    void answerThatIsNotAnOrdersListSignsNobodyIn();
    void noNetworkBeforeSignInKeepsPolling();
    void lostAndFoundConnectionSignsInAgain();
    void closedOutletPollsEveryMinute();
    void screenIsKeptOnFromSignInToSignOut();
    void soundStartsRepeatsAndStops();
    void changedSoundIntervalAppliesAfterTheNextSound();
    void soundPeriodBelowASecondIsHeldToOne_data();
    void soundPeriodBelowASecondIsHeldToOne();
    void failedActionDoesNotStopTheSound();
    void alertAtNoVolumeIsAnnouncedMuted();
    void acceptWritesADocketInModeOne_data();
    void acceptWritesADocketInModeOne();
    void actionRetriedThroughAnOutage();
    void acceptTakenOfflineHoldsTheOrderUntilAnswered();
    void readyWaitsForTheAcceptsAnswer();
    void rejectWithoutAReasonSendsAnEmptyBody();
    void secondSignInLeavesOneConnectionPolling();
    void signOutIgnoresLaterAnswersAndClearsTheQueue();
    void waitTimeAndReportAnswersReachTheScreens();
    void answersThatAreNotJson();
    void refusalAfterSignInKeepsPolling();
    void allOrdersServicedWhenTheLastNewOrderGoes();
    void failedAttemptTellsTheOrder_data();
    void failedAttemptTellsTheOrder();
    void serviceErrorIsLoggedAndPassedOn();
    void refusalCarryingTheOrdersStatus_data();
    void refusalCarryingTheOrdersStatus();
    void settingsThatCannotBeSavedAreReportedOnce();
    void acceptOfAnUnknownOrderGoesOutWithoutADocket();
    void answersAfterSignOutOrCancelAreIgnored_data();
    void answersAfterSignOutOrCancelAreIgnored();
    void typedSignalsFollowTheirEvents();
    void connectionStateOfAFailedSignIn_data();
    void connectionStateOfAFailedSignIn();
    void waitTimeMinutes_data();
    void waitTimeMinutes();
};

void TestTabletAppController::firstOrdersAnswerSignsIn()
{
    Fixture f;
    f.menu = ordersAnswer({ order("1001", "PENDING") });
    f.signIn();
    QCOMPARE(f.count("loginSuccessEvent"), 1);
    QVERIFY(f.controller->loggedIn());
    QVERIFY(f.loggedInAtLoginSuccess);
    QCOMPARE(f.count("newOrderReadyEvent"), 1);
    QCOMPARE(AppModel::getInstance()->ordersListPresenter()->getNumberOfOrderItems(), 1);
    // The vendor id comes from the orders answer, not from what was typed at sign-in.
    QCOMPARE(VendorSettings::shared()->vendorId(), QString("57"));
    const auto first = f.p.transport.requests().first();
    QCOMPARE(first.method, QByteArray("GET"));
    QVERIFY(first.url.toString().startsWith("https://api.corvella.example/1.0/orders/menu?utcts="));
    // The next poll asks for newer orders only, and signs in only once.
    f.p.scheduler.advance(10000);
    // Sign-in sent two requests, the orders and the wait time, so index 2 is where the next poll
    // begins. Which of that poll's two requests goes out last is left open, hence the second half
    // of the condition.
    QVERIFY(f.p.transport.requests().last().url.path().startsWith("/1.0/orders/menu/")
        || f.pathsSince(2).join(",").contains("/1.0/orders/menu/"));
    QCOMPARE(f.count("loginSuccessEvent"), 1);
}

// A redirect counts as a refusal just as 401 does: neither may sign anybody in.
void TestTabletAppController::refusedSignIn_data()
{
    QTest::addColumn<int>("status");
    QTest::newRow("401") << 401;
    QTest::newRow("301") << 301;
}

void TestTabletAppController::refusedSignIn()
{
    QFETCH(int, status);
    Fixture f;
    f.answers["/orders/menu"] = [status](ScriptedHttpTransport::Transfer &t) {
        t.respond(status, "", { { "WWW-Authenticate", "Basic realm=\"corvella\"" } });
    };
    f.signIn();
    QVERIFY(f.count("loginUnsuccessfulEvent") >= 1);
    QCOMPARE(f.count("loginSuccessEvent"), 0);
    QVERIFY(!f.controller->loggedIn());
}

// Status 200 alone proves nothing, since the login page of a public network answers 200 as well.
// The answer is passed over without ending the polling, so the first real list, 10 s later, signs
// in.
void TestTabletAppController::answerThatIsNotAnOrdersListSignsNobodyIn()
{
    Fixture f;
    f.menu = "<html>Welcome to the hotel Wi-Fi</html>";
    f.signIn();
    QCOMPARE(f.count("loginSuccessEvent"), 0);
    f.menu = ordersAnswer({});
    f.p.scheduler.advance(10000);
    QCOMPARE(f.count("loginSuccessEvent"), 1);
}

// An outage before the first sign-in is reported per failed request: two at once and two more at
// the next tick make four. The credentials are kept, so the first good answer signs in without
// staff doing anything.
void TestTabletAppController::noNetworkBeforeSignInKeepsPolling()
{
    Fixture f;
    f.down = true;
    f.signIn();
    QCOMPARE(f.count("noConnectionEvent"), 2); // the orders request and the wait-time read
    f.p.scheduler.advance(10000);
    QCOMPARE(f.count("noConnectionEvent"), 4);
    f.down = false;
    f.p.scheduler.advance(10000);
    QCOMPARE(f.count("loginSuccessEvent"), 1);
}

void TestTabletAppController::lostAndFoundConnectionSignsInAgain()
{
    Fixture f;
    f.menu = ordersAnswer({ order("1001", "PENDING") });
    f.signIn();
    // Sign-in itself raises the first of these, which is why the count is 2 and not 1 once the
    // connection has come back.
    QCOMPARE(f.count("connectionSuccessfulEvent"), 1);
    // A waiting order's views hear of the connection too.
    QStringList heard;
    f.presenter("1001")->addEventListener("connectionLostEvent", [&](const Event &e) { heard << e.type(); });
    f.presenter("1001")->addEventListener(
        "connectionSuccessfulEvent", [&](const Event &e) { heard << e.type(); });
    f.down = true;
    f.p.scheduler.advance(10000); // failures 1 and 2
    f.p.scheduler.advance(10000); // 3 and 4
    QCOMPARE(f.count("connectionLostEvent"), 0);
    f.p.scheduler.advance(10000); // the fifth in the third tick
    QCOMPARE(f.count("connectionLostEvent"), 1);
    // The lost connection also ends the logged-in state. The next good answer is then handled as a
    // sign-in, and loginSuccessEvent comes a second time.
    QVERIFY(!f.controller->loggedIn());
    f.down = false;
    f.p.scheduler.advance(10000);
    QCOMPARE(f.count("connectionSuccessfulEvent"), 2);
    QCOMPARE(f.count("loginSuccessEvent"), 2);
    QCOMPARE(heard, (QStringList { "connectionLostEvent", "connectionSuccessfulEvent" }));
}

// Through a lost connection too: staff are still signed in, and new orders come back with it.
void TestTabletAppController::screenIsKeptOnFromSignInToSignOut()
{
    Fixture f;
    RecordingScreenInhibitor &screen = f.p.screenInhibitor;
    StatusAreaPresenter *area = AppModel::getInstance()->statusArea();
    f.signIn();
    QVERIFY(screen.held);
    // The system turns the request down: the screen cannot be kept on, and staff are told so in
    // the status area.
    screen.answer(false);
    QCOMPARE(area->text(ScreenKeeper::NOTICE_KEY), QStringLiteral("The screen may turn off by itself"));

    f.down = true;
    for (int tick = 0; tick < 3; ++tick)
        f.p.scheduler.advance(10000);
    QCOMPARE(f.count("connectionLostEvent"), 1);
    QVERIFY(screen.held);
    f.down = false;
    f.p.scheduler.advance(10000);
    QCOMPARE(f.count("loginSuccessEvent"), 2);
    // Still the one request from the first sign-in. The second login after the outage must not ask
    // again while the screen is held.
    QCOMPARE(screen.holds, 1);

    f.controller->stopService();
    QVERIFY(!screen.held);
    QVERIFY(!area->contains(ScreenKeeper::NOTICE_KEY));
    // A late answer to the released request tells staff nothing.
    screen.answer(false);
    QVERIFY(!area->contains(ScreenKeeper::NOTICE_KEY));

    // With the setting off, a sign-in must leave the screen alone. The login count of 3 shows that
    // this sign-in went through: one at the start, one after the outage, one now.
    f.controller->vendorSettings()->setKeepScreenOn(false);
    f.signIn();
    QCOMPARE(f.count("loginSuccessEvent"), 3);
    QVERIFY(!screen.held);
    // Turned on again while signed in: held at once.
    f.controller->vendorSettings()->setKeepScreenOn(true);
    QVERIFY(screen.held);
}

// A closed outlet is asked once a minute instead of every 10 s. Nothing goes out for 59 s and both
// requests go at 60 s; the poll at 120 s finds the outlet open, and from there the next one
// follows after 10 s.
void TestTabletAppController::closedOutletPollsEveryMinute()
{
    Fixture f;
    f.menu = ordersAnswer({}, "false");
    f.signIn();
    const int afterFirst = f.p.transport.count();
    f.p.scheduler.advance(59000);
    QCOMPARE(f.p.transport.count(), afterFirst);
    f.p.scheduler.advance(1000);
    QCOMPARE(f.p.transport.count(), afterFirst + 2);
    f.menu = ordersAnswer({}, "true");
    f.p.scheduler.advance(60000);
    const int opened = f.p.transport.count();
    f.p.scheduler.advance(10000);
    QCOMPARE(f.p.transport.count(), opened + 2);
}

void TestTabletAppController::soundStartsRepeatsAndStops()
{
    Fixture f;
    f.menu = ordersAnswer({ order("1001", "PENDING") });
    f.signIn();
    QCOMPARE(f.sound.plays, 1); // at once
    f.p.scheduler.advance(9999);
    QCOMPARE(f.sound.plays, 1);
    f.p.scheduler.advance(1); // and every 10 s; the poll at 10 s keeps it going
    QCOMPARE(f.sound.plays, 2);
    f.menu = ordersAnswer({ order("1001", "ACCEPTED") });
    f.p.scheduler.advance(10000);
    // The sound and the poll both fall due at 20 s, and the order between them is left open. The
    // count is therefore read here instead of being fixed, and has to stay as it is for the next
    // minute.
    const int atStop = f.sound.plays;
    QVERIFY(!f.controller->orderSoundTimer()->running());
    f.p.scheduler.advance(60000);
    QCOMPARE(f.sound.plays, atStop);
    QVERIFY(f.count("allOrdersServiced") >= 1);
}

// A running period is finished before the new one counts. Plays come at 0 s and 10 s, then nothing
// at 20 s, and the third at 30 s, which is 20 s after the second.
void TestTabletAppController::changedSoundIntervalAppliesAfterTheNextSound()
{
    Fixture f;
    f.menu = ordersAnswer({ order("1001", "PENDING") });
    f.signIn();
    VendorSettings::shared()->setOrderSoundInterval(20000);
    f.p.scheduler.advance(10000); // still the old period
    QCOMPARE(f.sound.plays, 2);
    f.p.scheduler.advance(10000);
    QCOMPARE(f.sound.plays, 2);
    f.p.scheduler.advance(10000);
    QCOMPARE(f.sound.plays, 3);
}

// The expected count includes the play at the start. A period held to 1 s gives 1 + 10 = 11 plays
// in ten seconds, and 2 s gives 1 + 5 = 6, so the limit leaves longer periods as they are.
void TestTabletAppController::soundPeriodBelowASecondIsHeldToOne_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("playsInTenSeconds");
    QTest::newRow("half a second") << 500 << 11;
    QTest::newRow("two seconds") << 2000 << 6;
    // Unheld, these would restart the clip without pause (and spin the event loop).
    QTest::newRow("0") << 0 << 11;
    QTest::newRow("negative") << -5000 << 11;
}

void TestTabletAppController::soundPeriodBelowASecondIsHeldToOne()
{
    QFETCH(int, stored);
    QFETCH(int, playsInTenSeconds);
    Fixture f;
    // Stored before sign-in, because a change during a running alert would take effect only after
    // the next sound and give another count.
    VendorSettings::shared()->setOrderSoundInterval(stored);
    f.menu = ordersAnswer({ order("1001", "PENDING") });
    f.signIn();
    f.p.scheduler.advance(10000);
    QCOMPARE(f.sound.plays, playsInTenSeconds);
}

// Staff must never miss orders to a silent alert they were not told of.
void TestTabletAppController::alertAtNoVolumeIsAnnouncedMuted()
{
    Fixture f;
    StatusAreaPresenter *area = AppModel::getInstance()->statusArea();
    VendorSettings::shared()->setAlertVolume(0);
    // No order is waiting yet: the warning has to stand from sign-in on, before there is a sound
    // to miss.
    f.signIn();
    QCOMPARE(area->text(NewOrderAlert::NOTICE_KEY), "Alert muted");
    QCOMPARE(area->data(area->index(0), StatusAreaPresenter::LevelRole).toString(), "warning");
    QCOMPARE(area->data(area->index(0), StatusAreaPresenter::LeadsToRole).toString(), "settings");

    // Muted wins over a missing output: no speaker would make 0 % heard.
    f.sound.setOutput(false);
    f.menu = ordersAnswer({ order("1001", "PENDING") });
    f.p.scheduler.advance(10000);
    // The alert keeps its timer running while muted. Only the sound is left out, so raising the
    // volume needs no new order to make it heard.
    QVERIFY(f.controller->orderSoundTimer()->running());
    QCOMPARE(f.sound.plays, 0);
    QCOMPARE(area->text(NewOrderAlert::NOTICE_KEY), "Alert muted");

    f.sound.setOutput(true);
    VendorSettings::shared()->setAlertVolume(60);
    QCOMPARE(area->text(NewOrderAlert::NOTICE_KEY), "alert every 10 s");
    // Raising the volume does not play by itself. The one play counted here is the next regular
    // one, and it carries the new volume to the player.
    f.p.scheduler.advance(10000);
    QCOMPARE(f.sound.plays, 1);
    QCOMPARE(f.sound.volume, 60);

    VendorSettings::shared()->setAlertVolume(0);
    QCOMPARE(area->text(NewOrderAlert::NOTICE_KEY), "Alert muted");
    f.controller->stopService();
    QVERIFY(!area->contains(NewOrderAlert::NOTICE_KEY));
    // Signed out, a muted alert is nobody's news yet.
    VendorSettings::shared()->setAlertVolume(5);
    // Passing through 5 makes the 0 a real change and not a repeat of the value already stored, so
    // the settings have something to report.
    VendorSettings::shared()->setAlertVolume(0);
    QVERIFY(!area->contains(NewOrderAlert::NOTICE_KEY));
}

void TestTabletAppController::failedActionDoesNotStopTheSound()
{
    Fixture f;
    f.menu = ordersAnswer({ order("1001", "PENDING") });
    f.answers["/orders/accept/"] = [](ScriptedHttpTransport::Transfer &t) { t.failIo(99, "reset"); };
    f.signIn();
    OrderPresenter *presenter
        = AppModel::getInstance()->ordersListPresenter()->getPresenterForOrderId("1001");
    QVERIFY(presenter);
    // Queued at once but not yet answered, so the listener attached below still hears whatever the
    // attempt brings.
    presenter->sendOrderAccept(10);
    QStringList answers;
    presenter->addEventListener("orderActionResponseEvent",
        [&](const Event &e) { answers << e.toVariantMap().value("status").toString(); });
    f.p.scheduler.advance(500);
    // A failed attempt is no answer: the order stays busy and says what waits; the sound
    // goes on.
    QVERIFY(answers.isEmpty());
    QVERIFY(presenter->isProcessingAction());
    QCOMPARE(presenter->waitingText(), QStringLiteral("Accepted, 10 min – waiting to send"));
    // The action alone does not end the alert. allOrdersServiced is raised as soon as staff act,
    // yet the sound has to be found running until the service has taken the answer.
    QVERIFY(f.controller->orderSoundTimer()->running());

    // A successful answer for the last new order stops it.
    f.answers.clear();
    // Without a scripted answer the accept falls to the default SUCCESS, and the retry finds it
    // within these two seconds.
    f.p.scheduler.advance(2000);
    QVERIFY(!f.controller->orderSoundTimer()->running());
    QCOMPARE(presenter->status(), QString("ACCEPTED"));
}

void TestTabletAppController::acceptWritesADocketInModeOne_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("written");
    QTest::newRow("none") << 0 << false;
    QTest::newRow("docket files") << 1 << true;
    QTest::newRow("mode 2") << 2 << false;
}

void TestTabletAppController::acceptWritesADocketInModeOne()
{
    QFETCH(int, mode);
    QFETCH(bool, written);
    QTemporaryDir out;
    Fixture f;
    VendorSettings::shared()->setPosIntegrationMode(mode);
    VendorSettings::shared()->setPosIntegrationOutputDir(out.path());
    f.menu = ordersAnswer({ order("1001", "PENDING") });
    // The service refuses the acceptance: the docket is written all the same.
    f.answers["/orders/accept/"] = [](ScriptedHttpTransport::Transfer &t) { t.respond(400, "{}"); };
    f.signIn();
    // No time is advanced before the file is looked for: the docket is written within this call,
    // ahead of the request and whatever the service says to it.
    AppModel::getInstance()->ordersListPresenter()->getPresenterForOrderId("1001")->sendOrderAccept(5);
    QCOMPARE(QFile::exists(QDir(out.path()).filePath("receipt_1001.xml")), written);
    f.p.scheduler.advance(1000);
    // A refusal with 400 is final and must not be retried, so one request goes out however long
    // the test waits.
    QCOMPARE(f.pathsSince(0).count("PUT /1.0/orders/accept/1001"), 1);
}

// The action stays queued through the outage, including the lost connection that falls within
// these 30 s, and still carries its reason when it gets through.
void TestTabletAppController::actionRetriedThroughAnOutage()
{
    Fixture f;
    f.menu = ordersAnswer({ order("1001", "PENDING") });
    f.signIn();
    OrderPresenter *presenter
        = AppModel::getInstance()->ordersListPresenter()->getPresenterForOrderId("1001");
    f.down = true;
    presenter->sendOrderReject("Out of stock");
    QCOMPARE(f.controller->pendingActionCount(), 1);
    f.p.scheduler.advance(30000);
    QVERIFY(f.pathsSince(0).count("PUT /1.0/orders/reject/1001") >= 2);
    QCOMPARE(f.controller->pendingActionCount(), 1);
    f.down = false;
    f.p.scheduler.advance(1000);
    QCOMPARE(f.controller->pendingActionCount(), 0);
    QCOMPARE(presenter->status(), QString("REJECTED"));
    const auto requests = f.p.transport.requests();
    // The last request is the reject: the clock stands at 31 s, after the poll at 30 s and before
    // the one at 40 s.
    QCOMPARE(QJsonDocument::fromJson(requests.last().body).object().value("reason").toString(),
        QString("Out of stock"));
}

// The outage of a busy lunch: an accept taken offline fails attempt after attempt. None of
// the failures frees the order, so a second member of staff cannot reject it; when the
// service returns, the accept goes out once and stands.
void TestTabletAppController::acceptTakenOfflineHoldsTheOrderUntilAnswered()
{
    // Made before the fixture, so the folder outlives the client that writes into it.
    QTemporaryDir dockets;
    Fixture f;
    VendorSettings::shared()->setPosIntegrationMode(
        VendorSettings::VENDOR_SETTINGS_POS_INTEGRATION_MODE_IMPOS);
    VendorSettings::shared()->setPosIntegrationOutputDir(dockets.path());
    f.menu = ordersAnswer({ order("1001", "PENDING") });
    f.signIn();
    OrderPresenter *presenter = f.presenter("1001");
    QStringList statuses;
    Fixture::collectAnswers(presenter, &statuses);
    f.down = true;
    presenter->sendOrderAccept(15);
    // Counted after the accept was handed over, so the 20 requests expected below are those of the
    // loop alone: one attempt every 500 ms through 10 s.
    const int from = int(f.p.transport.requests().size());
    for (int attempt = 0; attempt < 20; ++attempt) {
        f.p.scheduler.advance(500);
        QVERIFY(presenter->isProcessingAction());
        // A second action on a busy order must do nothing. It is neither sent nor queued: the
        // pending count stays 1 here, and no reject request is found once the service is back.
        presenter->sendOrderReject(QStringLiteral("Out of stock"));
    }
    QCOMPARE(f.pathsSince(from).count("PUT /1.0/orders/accept/1001"), 20);
    QVERIFY(statuses.isEmpty());
    QCOMPARE(presenter->waitingText(), QStringLiteral("Accepted, 15 min – waiting to send"));
    QCOMPARE(f.controller->pendingActionCount(), 1);

    // Back, but the order timed out meanwhile: the refusal names the docket already written.
    f.down = false;
    f.answers["/orders/accept/"] = [](ScriptedHttpTransport::Transfer &t) {
        // The refusal carries the order's standing in so_status. From it the client knows why the
        // accept came too late and can say so in the notice, which shows order 1001 as 001.
        t.respond(400, R"({"status":"FAILED","so_id":"1001","so_status":"REJECTED-TIMEOUT"})");
    };
    f.p.scheduler.advance(2000);
    QVERIFY(!f.pathsSince(0).contains("PUT /1.0/orders/reject/1001"));
    QCOMPARE(statuses, QStringList { "FAILED" });
    QVERIFY(!presenter->isProcessingAction());
    QCOMPARE(presenter->waitingText(), QString());
    QCOMPARE(AppModel::getInstance()->statusArea()->text(TabletAppController::REFUSED_ACTION_NOTICE),
        QStringLiteral("Order 001 was not accepted: it had timed out; its docket receipt_1001.xml was "
                       "written already"));
}

// Ready is offered once the accept has its answer, and its own answer ends the busy state.
void TestTabletAppController::readyWaitsForTheAcceptsAnswer()
{
    Fixture f;
    f.menu = ordersAnswer({ order("1001", "PENDING") });
    f.signIn();
    OrderPresenter *presenter = f.presenter("1001");
    f.down = true;
    presenter->sendOrderAccept(5);
    f.p.scheduler.advance(1500);
    QVERIFY(!presenter->showReadyButton());
    // Ignored while the accept has no answer. If it were queued behind the accept, the count at
    // the end would find two ready requests.
    presenter->sendOrderReady();
    f.down = false;
    f.p.scheduler.advance(500);
    QCOMPARE(presenter->status(), QStringLiteral("ACCEPTED"));
    QVERIFY(!presenter->isProcessingAction());
    QVERIFY(presenter->showReadyButton());
    presenter->sendOrderReady();
    QVERIFY(presenter->isProcessingAction());
    // One attempt period is enough now that the service is up, and the order's new status comes
    // from this answer, not from a poll.
    f.p.scheduler.advance(500);
    QCOMPARE(presenter->status(), QStringLiteral("READY"));
    QVERIFY(!presenter->isProcessingAction());
    QCOMPARE(f.pathsSince(0).count("PUT /1.0/orders/ready/1001"), 1);
    QCOMPARE(f.controller->pendingActionCount(), 0);
}

// The reason is optional, but the body stays a JSON object: "{}" and not zero bytes.
void TestTabletAppController::rejectWithoutAReasonSendsAnEmptyBody()
{
    Fixture f;
    f.menu = ordersAnswer({ order("1001", "PENDING") });
    f.signIn();
    AppModel::getInstance()->ordersListPresenter()->getPresenterForOrderId("1001")->sendOrderReject();
    f.p.scheduler.advance(500);
    const auto requests = f.p.transport.requests();
    // Looked up by its path, so the test does not depend on where the request stands among the
    // polls.
    auto reject = std::find_if(requests.begin(), requests.end(),
        [](const HttpRequestSpec &r) { return r.url.path() == "/1.0/orders/reject/1001"; });
    QVERIFY(reject != requests.end());
    QCOMPARE(reject->body, QByteArray("{}"));
}

// The first sign-in fails for lack of a network and goes on polling. The second has to replace
// that connection; if both polled on, two wait-time reads would go out in the next 10 s.
void TestTabletAppController::secondSignInLeavesOneConnectionPolling()
{
    Fixture f;
    f.down = true;
    f.signIn();
    f.down = false;
    f.signIn();
    const int from = f.p.transport.count();
    f.p.scheduler.advance(10000);
    QCOMPARE(f.pathsSince(from).count("GET /1.0/vendors/wait-time"), 1);
}

void TestTabletAppController::signOutIgnoresLaterAnswersAndClearsTheQueue()
{
    Fixture f;
    f.menu = ordersAnswer({ order("1001", "PENDING") });
    f.signIn();
    f.controller->stopService();
    QVERIFY(!f.controller->orderSoundTimer()->running());
    QCOMPARE(AppModel::getInstance()->ordersListPresenter()->getNumberOfOrderItems(), 0);
    const int requests = f.p.transport.count();
    // A full minute, which covers the slower period of a closed outlet as well as the usual 10 s.
    f.p.scheduler.advance(60000);
    QCOMPARE(f.p.transport.count(), requests);
}

void TestTabletAppController::waitTimeAndReportAnswersReachTheScreens()
{
    Fixture f;
    QJsonValue waitTime;
    f.controller->addEventListener(
        "waitTimeReceivedEvent", [&](const Event &e) { waitTime = e.as<OnNewServerDataReadyEvent>()->data; });
    // The numbers arrive as text and have to be read as numbers: "3" becomes 3.0 and "16.50"
    // becomes 16.5.
    const QByteArray report
        = R"({"row":[{"product_code":"Flat white","product_count":"3","product_total":"16.50","row_order":"1"}]})";
    f.answers["/orders/accrued/today"]
        = [report](ScriptedHttpTransport::Transfer &t) { t.respond(200, report); };
    f.signIn();
    QCOMPARE(waitTime.toObject().value("waittime").toInt(), 15);
    f.controller->getTodaysOrderSummary();
    f.p.scheduler.advance(0);
    QCOMPARE(f.count("reportDataReadyEvent"), 1);
    // The size and the row count at normal level; the body itself only among the bodies.
    QCOMPARE(f.log.matching("JSON report data: ").size(), 1);
    QVERIFY(f.log.matching("JSON report data: ")
                .first()
                .startsWith(QStringLiteral("JSON report data: %1 bytes, ").arg(report.size())));
    ProductSummaryList *rows = AppModel::getInstance()->productSummaryPresenter()->productList();
    // One product gives two rows, because the list closes with a total row of its own.
    QCOMPARE(rows->rowCount(), 2);
    QCOMPARE(rows->get(0)->productDescription(), QString("Flat white"));
    QCOMPARE(rows->get(0)->productCount(), 3.0);
    QCOMPARE(rows->get(1)->productDescription(), QString("Total (inc GST)"));
    QCOMPARE(rows->get(1)->totalSales(), 16.5);
}

void TestTabletAppController::answersThatAreNotJson()
{
    // A wait-time answer that is no JSON is dropped; a report that is none shows an empty
    // list, replacing the last one, and is still announced.
    Fixture f;
    f.answers["/vendors/wait-time"]
        = [](ScriptedHttpTransport::Transfer &t) { t.respond(200, "<html>portal</html>"); };
    f.answers["/orders/accrued/yesterday"] = [](ScriptedHttpTransport::Transfer &t) {
        // The row has no count and no total, and is shown all the same: one product and the total
        // row make two.
        t.respond(200, R"({"row":[{"product_code":"Pie","row_order":1}]})");
    };
    f.answers["/orders/accrued/since-last-payment"]
        = [](ScriptedHttpTransport::Transfer &t) { t.respond(200, "<html>502 Bad Gateway</html>"); };
    f.signIn();
    QCOMPARE(f.count("loginSuccessEvent"), 1);
    QCOMPARE(f.count("waitTimeReceivedEvent"), 0);
    ProductSummaryList *rows = AppModel::getInstance()->productSummaryPresenter()->productList();
    f.controller->getYesterdasOrderSummary();
    f.p.scheduler.advance(0);
    QCOMPARE(rows->rowCount(), 2);
    f.controller->getAccruedOrderSummary();
    f.p.scheduler.advance(0);
    QCOMPARE(f.count("reportDataReadyEvent"), 2);
    // Not even a total row is left. Yesterday's rows standing under the heading of another report
    // would be read as its figures.
    QCOMPARE(rows->rowCount(), 0);
}

void TestTabletAppController::refusalAfterSignInKeepsPolling()
{
    // A password changed at the service: every poll is refused and says so, and polling
    // goes on, so the tablet signs in again once the password is right.
    Fixture f;
    f.signIn();
    QCOMPARE(f.count("loginSuccessEvent"), 1);
    // Scripted after sign-in, so the fixture signs in normally first and meets the refusal at a
    // poll.
    f.answers["/orders/menu"] = [](ScriptedHttpTransport::Transfer &t) { t.respond(401, ""); };
    f.p.scheduler.advance(10000);
    f.p.scheduler.advance(10000);
    QCOMPARE(f.count("loginUnsuccessfulEvent"), 2);
    const int from = f.p.transport.count();
    f.p.scheduler.advance(10000);
    // One orders request in 10 s: refusals neither slow the polling down nor start a second one
    // beside it.
    QCOMPARE(f.pathsSince(from).filter("/orders/menu").size(), 1);
    QCOMPARE(f.count("loginUnsuccessfulEvent"), 3);
    // A refusal is an answer, so it does not count towards a lost connection, however many come in
    // a row.
    QCOMPARE(f.count("connectionLostEvent"), 0);
    QCOMPARE(f.controller->connectionState(), TabletAppController::ConnectionState::Refused);
}

// The event marks the step from some new orders waiting to none. It may come from staff acting on
// the last one or from a poll that no longer shows it pending, but a poll that finds nothing
// waiting before and after stays quiet.
void TestTabletAppController::allOrdersServicedWhenTheLastNewOrderGoes()
{
    Fixture f;
    f.menu = ordersAnswer({ order("1001", "PENDING"), order("1002", "PENDING") });
    f.signIn();
    QCOMPARE(f.count("allOrdersServiced"), 0);
    f.presenter("1001")->sendOrderAccept(5);
    QCOMPARE(f.count("allOrdersServiced"), 0); // 1002 still waits
    f.presenter("1002")->sendOrderReject("Closing early");
    QCOMPARE(f.count("allOrdersServiced"), 1); // at the action, before any answer
    f.menu = ordersAnswer({ order("1001", "ACCEPTED"), order("1002", "REJECTED") });
    f.p.scheduler.advance(10000);
    QCOMPARE(f.count("allOrdersServiced"), 1); // nothing waited before this merge

    // A new order answered elsewhere: the merge that no longer shows it pending raises it.
    f.menu = ordersAnswer({ order("1003", "PENDING") });
    f.p.scheduler.advance(10000);
    QCOMPARE(f.count("allOrdersServiced"), 1);
    f.menu = ordersAnswer({ order("1003", "ACCEPTED") });
    f.p.scheduler.advance(10000);
    QCOMPARE(f.count("allOrdersServiced"), 2);
    QVERIFY(!f.controller->orderSoundTimer()->running());
}

// Sorts failures of the first attempt into final and passing ones. A 400 drops the action and
// leaves the order PENDING; an I/O failure and a 500 are tried again, and only the I/O failure is
// told to the order as a failed attempt.
void TestTabletAppController::failedAttemptTellsTheOrder_data()
{
    QTest::addColumn<int>("status"); // 0: I/O failure
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<int>("attempts");
    QTest::addColumn<QString>("finalStatus");
    QTest::addColumn<int>("attemptsFailed"); // told to the order, which stays busy
    // Dropped: the order hears FAILED once, its final answer, so staff can act on it again.
    QTest::newRow("400") << 400 << QStringList { "FAILED" } << 1 << "PENDING" << 0;
    // Retried: the failed attempt is no answer; the next attempt's success is.
    QTest::newRow("io failure") << 0 << QStringList { "SUCCESS" } << 2 << "ACCEPTED" << 1;
    QTest::newRow("500") << 500 << QStringList { "SUCCESS" } << 2 << "ACCEPTED" << 0;
}

void TestTabletAppController::failedAttemptTellsTheOrder()
{
    QFETCH(int, status);
    QFETCH(QStringList, answers);
    QFETCH(int, attempts);
    QFETCH(QString, finalStatus);
    QFETCH(int, attemptsFailed);
    Fixture f;
    f.menu = ordersAnswer({ order("1001", "PENDING") });
    int tries = 0;
    f.answers["/orders/accept/"] = [&tries, status](ScriptedHttpTransport::Transfer &t) {
        // The first attempt finds 0 and fails as the row says; later ones succeed. For 400 this
        // branch must not be reached, which the attempts column checks.
        if (tries++ > 0)
            return t.respond(200, R"({"status":"SUCCESS"})");
        if (status == 0)
            return t.failIo(104, "Connection reset");
        t.respond(status, "{}");
    };
    f.signIn();
    QStringList statuses;
    Fixture::collectAnswers(f.presenter("1001"), &statuses);
    f.presenter("1001")->sendOrderAccept(5);
    // Long enough for the second attempt, and well before the poll at 10 s, whose list still shows
    // the order as PENDING and could change the status under test.
    f.p.scheduler.advance(3000);
    QCOMPARE(statuses, answers);
    QCOMPARE(f.pathsSince(0).count("PUT /1.0/orders/accept/1001"), attempts);
    QCOMPARE(f.presenter("1001")->status(), finalStatus);
    QCOMPARE(f.log.matching("Handling cancel request for order 1001").size(), attemptsFailed);
    QVERIFY(!f.presenter("1001")->isProcessingAction());
    QCOMPARE(f.presenter("1001")->waitingText(), QString());
    QCOMPARE(f.controller->pendingActionCount(), 0);
}

// A refusal is read together with what happened before it. If an earlier attempt lost its answer
// and the order now stands ACCEPTED or READY, the accept was this client's own and counts as a
// success. The same ACCEPTED on a first attempt was somebody else's doing and counts as a failure,
// with a notice.
void TestTabletAppController::refusalCarryingTheOrdersStatus_data()
{
    QTest::addColumn<QString>("standing");
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QString>("finalStatus");
    QTest::addColumn<QString>("notice");
    // The first answer is lost, after the service carried the accept out (only then).
    QTest::addColumn<bool>("answerLost");
    QTest::newRow("accepted already") << "ACCEPTED" << QStringList { "SUCCESS" } << "ACCEPTED"
                                      << "" << true;
    QTest::newRow("ready since") << "READY" << QStringList { "SUCCESS" } << "READY"
                                 << "" << true;
    // Another tablet of the account accepted it first.
    QTest::newRow("accepted by another tablet")
        << "ACCEPTED" << QStringList { "FAILED" } << "ACCEPTED"
        << "Order 001 was not accepted: it had been accepted; its docket receipt_1001.xml was written already"
        << false;
    // The order went another way before the accept arrived.
    QTest::newRow("timed out") << "REJECTED-TIMEOUT" << QStringList { "FAILED" } << "REJECTED-TIMEOUT"
                               << "Order 001 was not accepted: it had timed out; its docket receipt_1001.xml "
                                  "was written already"
                               << false;
    // A lost answer alone does not turn a refusal into a success: the order stands rejected, so
    // the accept failed. The service's REJECTED-VENDOR is shown as plain REJECTED, while a timeout
    // keeps its own status.
    QTest::newRow("rejected elsewhere") << "REJECTED-VENDOR" << QStringList { "FAILED" } << "REJECTED"
                                        << "Order 001 was not accepted: it had been rejected; its docket "
                                           "receipt_1001.xml was written already"
                                        << true;
}

void TestTabletAppController::refusalCarryingTheOrdersStatus()
{
    QFETCH(QString, standing);
    QFETCH(QStringList, answers);
    QFETCH(QString, finalStatus);
    QFETCH(QString, notice);
    QFETCH(bool, answerLost);
    QTemporaryDir dockets;
    Fixture f;
    VendorSettings::shared()->setPosIntegrationMode(
        VendorSettings::VENDOR_SETTINGS_POS_INTEGRATION_MODE_IMPOS);
    VendorSettings::shared()->setPosIntegrationOutputDir(dockets.path());
    f.menu = ordersAnswer({ order("1001", "PENDING") });
    int attempts = 0;
    f.answers["/orders/accept/"] = [standing, answerLost, &attempts](ScriptedHttpTransport::Transfer &t) {
        // Only the first attempt of a row with a lost answer fails this way. The other rows get
        // the refusal at once, so they need one request where these need two.
        if (answerLost && attempts++ == 0)
            return t.failIo(104, "Connection reset by peer");
        t.respond(400,
            QJsonDocument(
                QJsonObject { { "status", "FAILED" }, { "so_id", "1001" }, { "so_status", standing } })
                .toJson());
    };
    f.signIn();
    QVERIFY(f.controller->orderSoundTimer()->running());
    QStringList statuses;
    Fixture::collectAnswers(f.presenter("1001"), &statuses);

    f.presenter("1001")->sendOrderAccept(5);
    f.p.scheduler.advance(3000);

    QCOMPARE(statuses, answers);
    QCOMPARE(f.presenter("1001")->status(), finalStatus);
    QVERIFY(!f.presenter("1001")->isProcessingAction());
    QCOMPARE(f.pathsSince(0).count("PUT /1.0/orders/accept/1001"), answerLost ? 2 : 1);
    QCOMPARE(f.controller->pendingActionCount(), 0);
    // Even a failed accept ends the alert here, because the order is no longer new once its real
    // standing is known.
    QVERIFY(!f.controller->orderSoundTimer()->running());
    StatusAreaPresenter *area = AppModel::getInstance()->statusArea();
    // The rows that end in success expect an empty text, which is what the area gives when no such
    // notice stands.
    QCOMPARE(area->text(TabletAppController::REFUSED_ACTION_NOTICE), notice);
}

// The record is saved after every poll: a settings folder that cannot be written gives one
// warning and one notice, until a save succeeds again (a failed save is tried again at the
// next poll, though nothing changed since).
void TestTabletAppController::settingsThatCannotBeSavedAreReportedOnce()
{
    QString why;
    const std::unique_ptr<PrivateMount> folder = PrivateMount::create(&why);
    if (!folder)
        QSKIP(qPrintable("needs a file system of its own to make unwritable: " + why));
    // Made before the fixture and after the mount, so it outlives the model that saves through it
    // and goes before the folder does.
    SettingsPersistenceService storage(folder->path());
    Fixture f;
    // The model built by the fixture knows the fixture's storage. The storage is exchanged first
    // and the model then built again, so that its settings are loaded from and saved to the
    // mounted folder.
    PersistenceService::setInstance(&storage);
    VendorSettings::registerType();
    AppModel::destroyInstance();
    // The fixture's recorders stay with the old controller, so its event list says nothing in this
    // test. The checks below use the requests, the status area and the log.
    f.controller = AppModel::getInstance()->appController();
    StatusAreaPresenter *area = AppModel::getInstance()->statusArea();
    QVERIFY(!area->contains(TabletAppController::SETTINGS_NOTICE));

    // Each warning expected here is let through once; one more would fail the test.
    const QRegularExpression notStored(QStringLiteral("^Settings not stored: .* cannot be written$"));
    QTest::failOnWarning(notStored);
    // Made unwritable before sign-in, so the first save already fails and the later polls can show
    // that the warning is not repeated.
    QVERIFY2(folder->makeReadOnly(&why), qPrintable(why));
    QTest::ignoreMessage(QtWarningMsg, notStored);
    f.signIn();
    f.p.scheduler.advance(30000);
    QVERIFY(f.pathsSince(0).filter("/1.0/orders/menu").size() >= 3);
    QCOMPARE(area->text(TabletAppController::SETTINGS_NOTICE),
        "Settings cannot be saved in " + folder->path() + ": changes are lost when the client closes");

    QVERIFY2(folder->makeWritable(&why), qPrintable(why));
    // One poll is enough: the save that failed is tried again, succeeds, takes the notice away and
    // is logged once.
    f.p.scheduler.advance(10000);
    QVERIFY(!area->contains(TabletAppController::SETTINGS_NOTICE));
    QCOMPARE(f.log.matching("Settings stored again in ").size(), 1);

    // Polls that change nothing write nothing, so they meet no failure; a change that cannot
    // be stored after a success is news again.
    QVERIFY2(folder->makeReadOnly(&why), qPrintable(why));
    f.p.scheduler.advance(20000);
    QVERIFY(!area->contains(TabletAppController::SETTINGS_NOTICE));
    // Derived from the present value, so it is a change whatever is stored; setting the same
    // number again would leave nothing to save.
    VendorSettings::shared()->setGlobalWaitTimeMins(VendorSettings::shared()->globalWaitTimeMins() + 5);
    QTest::ignoreMessage(QtWarningMsg, notStored);
    f.p.scheduler.advance(10000);
    QVERIFY(area->contains(TabletAppController::SETTINGS_NOTICE));
    AppModel::destroyInstance();
}

void TestTabletAppController::serviceErrorIsLoggedAndPassedOn()
{
    Fixture f;
    f.menu = ordersAnswer({ order("1001", "PENDING") });
    // A failure of the secure connection takes another way than the I/O failures in the other
    // tests: it is passed on as serviceErrorEvent with its text in the log.
    f.answers["/orders/ready/"]
        = [](ScriptedHttpTransport::Transfer &t) { t.failSecurity(6, "certificate expired"); };
    f.signIn();
    // Sent through the list presenter, past the order's own presenter, which would not send ready
    // for an order that is not accepted yet.
    AppModel::getInstance()->ordersListPresenter()->dispatchEvent(
        StatusActionRequestEvent(StatusActionRequestEvent::ORDER_READY_REQUEST_EVENT, "ready", "1001"));
    f.p.scheduler.advance(500);
    QCOMPARE(f.count("serviceErrorEvent"), 1);
    QVERIFY(f.log.contains("service error: certificate expired"));
}

void TestTabletAppController::acceptOfAnUnknownOrderGoesOutWithoutADocket()
{
    QTemporaryDir out;
    Fixture f;
    VendorSettings::shared()->setPosIntegrationMode(
        VendorSettings::VENDOR_SETTINGS_POS_INTEGRATION_MODE_IMPOS);
    VendorSettings::shared()->setPosIntegrationOutputDir(out.path());
    f.signIn();
    // No order 4242 was ever listed, so there is no presenter to ask and no content for a docket.
    // The accept still goes out, with the 10 minutes as its eta.
    AppModel::getInstance()->ordersListPresenter()->dispatchEvent(
        StatusActionRequestEvent(StatusActionRequestEvent::ORDER_ACCEPT_REQUEST_EVENT, "accept", "4242", 10));
    f.p.scheduler.advance(500);
    QCOMPARE(f.pathsSince(0).count("PUT /1.0/orders/accept/4242"), 1);
    QCOMPARE(QJsonDocument::fromJson(f.p.transport.requests().last().body).object().value("eta").toInt(), 10);
    // Hidden files are listed as well, so a docket begun under a temporary name would be noticed.
    QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

void TestTabletAppController::answersAfterSignOutOrCancelAreIgnored_data()
{
    QTest::addColumn<bool>("signOut"); // else the login screen's cancel
    QTest::newRow("stopService") << true;
    QTest::newRow("cancelRequest") << false;
}

// Covers an orders answer that arrives after staff have left, by signing out or by cancelling on
// the login screen. It must not sign in, list the order, start the sound or bring the polling
// back.
void TestTabletAppController::answersAfterSignOutOrCancelAreIgnored()
{
    QFETCH(bool, signOut);
    Fixture f;
    f.answers["/orders/menu"] = [](ScriptedHttpTransport::Transfer &) {}; // still on its way
    f.signIn();
    if (signOut) {
        f.controller->stopService();
        QVERIFY(f.log.contains("Stopping service..."));
    } else {
        f.controller->cancelRequest();
    }
    const auto open = f.p.transport.open();
    QCOMPARE(open.size(), 1); // cancel ends the wait-time read, started last
    // Answers by hand the request held open since sign-in, with a list that would have signed in
    // and raised the alert.
    open.first()->respond(200, ordersAnswer({ order("1001", "PENDING") }));
    QCOMPARE(f.count("loginSuccessEvent"), 0);
    QCOMPARE(f.count("newOrderReadyEvent"), 0);
    QVERIFY(!f.controller->loggedIn());
    QCOMPARE(AppModel::getInstance()->ordersListPresenter()->getNumberOfOrderItems(), 0);
    QCOMPARE(f.sound.plays, 0);
    const int requests = f.p.transport.count();
    f.p.scheduler.advance(60000);
    QCOMPARE(f.p.transport.count(), requests);
}

// QML hears typed signals, each after the C++ listeners of the event it stands for.
void TestTabletAppController::typedSignalsFollowTheirEvents()
{
    Fixture f;
    f.menu = ordersAnswer({ order("1001", "PENDING") });
    f.signIn();
    for (const QString &pair : QStringList { "loginSuccessEvent typed:Connected",
             "newOrderReadyEvent typed:newOrderReady", "waitTimeReceivedEvent typed:waitTimeReceived 15" }) {
        // The first word is the event and the rest is the signal expected right behind it. The
        // rest is joined again because "typed:waitTimeReceived 15" holds a space itself.
        const QStringList both = pair.split(u' ', Qt::KeepEmptyParts);
        const qsizetype at = f.events.indexOf(both[0]);
        QVERIFY2(at >= 0, qPrintable(pair));
        QCOMPARE(f.events.value(at + 1), both.mid(1).join(u' '));
    }
    f.presenter("1001")->sendOrderAccept(5);
    // Read without advancing the clock: acting on the last new order raises the event and its
    // signal within the call.
    QCOMPARE(f.events.mid(f.events.indexOf("allOrdersServiced"), 2),
        (QStringList { "allOrdersServiced", "typed:allOrdersServiced" }));

    // Three ticks bring the five failed requests that make a lost connection; two ticks would
    // bring four and leave the state as it was.
    f.down = true;
    for (int tick = 0; tick < 3; ++tick)
        f.p.scheduler.advance(10000);
    f.down = false;
    f.p.scheduler.advance(10000);
    f.controller->getTodaysOrderSummary();
    f.p.scheduler.advance(0);
    f.controller->stopService();
    // The whole sequence, so an extra signal fails as well as a missing one. The poll after the
    // outage still lists 1001 as PENDING, yet newOrderReady must not be heard a second time.
    QCOMPARE(f.typed(),
        (QStringList { "typed:SigningIn", "typed:Connected", "typed:newOrderReady",
            "typed:waitTimeReceived 15", "typed:allOrdersServiced", "typed:ConnectionLost", "typed:Connected",
            "typed:waitTimeReceived 15", "typed:reportDataReady", "typed:SignedOut" }));
}

void TestTabletAppController::connectionStateOfAFailedSignIn_data()
{
    QTest::addColumn<bool>("down");
    QTest::addColumn<QStringList>("typed");
    QTest::newRow("refused") << false << QStringList { "typed:SigningIn", "typed:Refused" };
    QTest::newRow("no network") << true << QStringList { "typed:SigningIn", "typed:NoConnection" };
}

// Each attempt passes through SigningIn, so a second refusal in a row is heard again.
void TestTabletAppController::connectionStateOfAFailedSignIn()
{
    QFETCH(bool, down);
    QFETCH(QStringList, typed);
    Fixture f;
    f.down = down;
    // The empty key fits every path, so the wait-time read is refused too; the state is still
    // reported once per sign-in. In the row without a network the outage is met first and this
    // answer is not used.
    f.answers[""] = [](ScriptedHttpTransport::Transfer &t) { t.respond(401, ""); };
    f.signIn();
    QCOMPARE(f.typed(), typed);
    f.controller->cancelRequest();
    f.signIn();
    // Cancelling gives SignedOut, and then the same two states follow again. Without the step
    // through SigningIn, a screen bound to the state would see no change at a second refusal.
    QCOMPARE(f.typed(), typed + QStringList { "typed:SignedOut" } + typed);
}

// Only a JSON number counts, and its fraction is cut off, not rounded: 12.9 gives 12. Text and
// booleans give 0 even where they could be converted, as "25" could. 4294967321 is 2^32 + 25, so
// keeping the low 32 bits gives 25.
void TestTabletAppController::waitTimeMinutes_data()
{
    QTest::addColumn<QVariant>("waittime");
    QTest::addColumn<int>("minutes");
    QTest::newRow("whole") << QVariant(25) << 25;
    QTest::newRow("fraction dropped") << QVariant(12.9) << 12;
    QTest::newRow("negative kept") << QVariant(-5) << -5;
    QTest::newRow("beyond 32 bits wraps") << QVariant(4294967321.0) << 25;
    QTest::newRow("missing") << QVariant() << 0;
    QTest::newRow("null") << QVariant::fromValue(nullptr) << 0;
    QTest::newRow("text") << QVariant("25") << 0;
    QTest::newRow("true") << QVariant(true) << 0;
}

void TestTabletAppController::waitTimeMinutes()
{
    QFETCH(QVariant, waittime);
    QVariantMap answer;
    // An invalid value stands for a missing key, so nothing is inserted. The null row is a valid
    // QVariant and does go in, which keeps the two cases apart.
    if (waittime.isValid())
        answer.insert("waittime", waittime);
    QTEST(TabletAppController::waitTimeMinutes(answer), "minutes");
    // An answer that is no object at all has no field to read and gives 0, like an object without
    // the key.
    QCOMPARE(TabletAppController::waitTimeMinutes(QVariant("not an object")), 0);
}

QTEST_GUILESS_MAIN(TestTabletAppController)
#include "tst_tabletappcontroller.moc"
