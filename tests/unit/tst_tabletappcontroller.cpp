#include "SoundPlayer.h"
#include "TestPlatform.h"
#include "control/TabletAppController.h"
#include "event/OnNewServerDataReadyEvent.h"
#include "event/OrderServiceEvent.h"
#include "model/AppModel.h"
#include "presenter/OrderPresenter.h"
#include "presenter/OrdersListPresenter.h"
#include "presenter/ProductSummaryListPresenter.h"
#include "settings/VendorSettings.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <map>

namespace {

QJsonObject order(const QString &id, const QString &status, int age = 5)
{
    return QJsonObject{{"so_id", id},
                       {"customer_name", "Sam"},
                       {"status", status},
                       {"age", age},
                       {"items", QJsonArray{QJsonObject{{"product_id", "1"}, {"product_name", "Flat white"},
                                                        {"product_options", "Large, Oat milk"},
                                                        {"product_cost", "5.50"}}}}};
}

QByteArray ordersAnswer(const QJsonArray &orders, const QString &isOpen = "true")
{
    return QJsonDocument(QJsonObject{{"user_id", "9"},
                                     {"vendor_id", "57"},
                                     {"business_name", "Corner Café"},
                                     {"is_open", isOpen},
                                     {"order", orders}})
        .toJson(QJsonDocument::Compact);
}

// The client's whole core against a scripted service, in virtual time.
struct Fixture
{
    using Answer = std::function<void(ScriptedHttpTransport::Transfer &)>;

    Fixture()
    {
        SoundPlayer::setInstance(&sound);
        AppModel::destroyInstance();
        controller = AppModel::getInstance()->appController();
        for (const QString &type : OrderServiceEvent::allTypes())
            controller->addEventListener(type, [this](const Event &e) { events << e.type(); });
        for (const QString &type : {OnNewServerDataReadyEvent::NEW_ORDER_READY_EVENT,
                                    OnNewServerDataReadyEvent::WAIT_TIME_RECEIVED_EVENT,
                                    OnNewServerDataReadyEvent::REPORT_DATA_READY_EVENT,
                                    OnNewServerDataReadyEvent::ALL_ORDERS_SERVICED})
            controller->addEventListener(type, [this](const Event &e) { events << e.type(); });
        p.transport.setResponder([this](ScriptedHttpTransport::Transfer &t) { respond(t); });
    }
    ~Fixture()
    {
        AppModel::destroyInstance();
        SoundPlayer::setInstance(nullptr);
    }

    void respond(ScriptedHttpTransport::Transfer &t)
    {
        const QString path = t.request.url.path();
        if (down)
            return t.failIo(99, "Connection refused");
        for (const auto &[prefix, answer] : answers) {
            if (path.startsWith("/1.0" + prefix))
                return answer(t);
        }
        if (path.startsWith("/1.0/orders/menu"))
            return t.respond(200, menu);
        if (path == "/1.0/vendors/wait-time")
            return t.respond(200, R"({"waittime": 15})");
        if (path.startsWith("/1.0/orders/"))
            return t.respond(200, QJsonDocument(QJsonObject{{"status", "SUCCESS"}}).toJson());
        t.respond(404, "");
    }

    void signIn()
    {
        controller->initService("owner@cafe.example", "pw");
        controller->startService();
        p.scheduler.advance(0);
    }

    QStringList pathsSince(int from) const
    {
        QStringList paths;
        const auto requests = p.transport.requests();
        for (int i = from; i < requests.size(); ++i)
            paths << requests[i].method + " " + requests[i].url.path();
        return paths;
    }

    int count(const QString &type) const { return int(events.count(type)); }

    TestPlatform p;
    CountingSoundPlayer sound;
    TabletAppController *controller = nullptr;
    QStringList events;
    QByteArray menu = ordersAnswer({});
    std::map<QString, Answer> answers;
    bool down = false;
};

} // namespace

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
    void soundStartsRepeatsAndStops();
    void changedSoundIntervalAppliesAfterTheNextSound();
    void failedActionDoesNotStopTheSound();
    void acceptWritesADocketInModeOne_data();
    void acceptWritesADocketInModeOne();
    void actionRetriedThroughAnOutage();
    void rejectWithoutAReasonSendsAnEmptyBody();
    void secondSignInLeavesOneConnectionPolling();
    void signOutIgnoresLaterAnswersAndClearsTheQueue();
    void waitTimeAndReportAnswersReachTheScreens();
};

void TestTabletAppController::firstOrdersAnswerSignsIn()
{
    Fixture f;
    f.menu = ordersAnswer({order("1001", "PENDING")});
    f.signIn();
    QCOMPARE(f.count("loginSuccessEvent"), 1);
    QVERIFY(f.controller->loggedIn());
    QCOMPARE(f.count("newOrderReadyEvent"), 1);
    QCOMPARE(AppModel::getInstance()->ordersListPresenter()->getNumberOfOrderItems(), 1);
    QCOMPARE(VendorSettings::shared()->vendorId(), QString("57"));
    const auto first = f.p.transport.requests().first();
    QCOMPARE(first.method, QByteArray("GET"));
    QVERIFY(first.url.toString().startsWith("https://api.corvella.example/1.0/orders/menu?utcts="));
    // The next poll asks for newer orders only, and signs in only once.
    f.p.scheduler.advance(10000);
    QVERIFY(f.p.transport.requests().last().url.path().startsWith("/1.0/orders/menu/")
            || f.pathsSince(2).join(",").contains("/1.0/orders/menu/"));
    QCOMPARE(f.count("loginSuccessEvent"), 1);
}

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
        t.respond(status, "", {{"WWW-Authenticate", "Basic realm=\"corvella\""}});
    };
    f.signIn();
    QVERIFY(f.count("loginUnsuccessfulEvent") >= 1);
    QCOMPARE(f.count("loginSuccessEvent"), 0);
    QVERIFY(!f.controller->loggedIn());
}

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
    f.signIn();
    QCOMPARE(f.count("connectionSuccessfulEvent"), 1);
    f.down = true;
    f.p.scheduler.advance(10000); // failures 1 and 2
    f.p.scheduler.advance(10000); // 3 and 4
    QCOMPARE(f.count("connectionLostEvent"), 0);
    f.p.scheduler.advance(10000); // the fifth in the third tick
    QCOMPARE(f.count("connectionLostEvent"), 1);
    QVERIFY(!f.controller->loggedIn());
    f.down = false;
    f.p.scheduler.advance(10000);
    QCOMPARE(f.count("connectionSuccessfulEvent"), 2);
    QCOMPARE(f.count("loginSuccessEvent"), 2);
}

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
    f.menu = ordersAnswer({order("1001", "PENDING")});
    f.signIn();
    QCOMPARE(f.sound.plays, 1); // at once
    f.p.scheduler.advance(9999);
    QCOMPARE(f.sound.plays, 1);
    f.p.scheduler.advance(1); // and every 10 s; the poll at 10 s keeps it going
    QCOMPARE(f.sound.plays, 2);
    f.menu = ordersAnswer({order("1001", "ACCEPTED")});
    f.p.scheduler.advance(10000);
    const int atStop = f.sound.plays;
    QVERIFY(!f.controller->orderSoundTimer()->running());
    f.p.scheduler.advance(60000);
    QCOMPARE(f.sound.plays, atStop);
    QVERIFY(f.count("allOrdersServiced") >= 1);
}

void TestTabletAppController::changedSoundIntervalAppliesAfterTheNextSound()
{
    Fixture f;
    f.menu = ordersAnswer({order("1001", "PENDING")});
    f.signIn();
    VendorSettings::shared()->setOrderSoundInterval(20000);
    f.p.scheduler.advance(10000); // still the old period
    QCOMPARE(f.sound.plays, 2);
    f.p.scheduler.advance(10000);
    QCOMPARE(f.sound.plays, 2);
    f.p.scheduler.advance(10000);
    QCOMPARE(f.sound.plays, 3);
}

void TestTabletAppController::failedActionDoesNotStopTheSound()
{
    Fixture f;
    f.menu = ordersAnswer({order("1001", "PENDING")});
    f.answers["/orders/accept/"] = [](ScriptedHttpTransport::Transfer &t) { t.failIo(99, "reset"); };
    f.signIn();
    OrderPresenter *presenter = AppModel::getInstance()->ordersListPresenter()->getPresenterForOrderId("1001");
    QVERIFY(presenter);
    presenter->sendOrderAccept(10);
    QStringList answers;
    presenter->addEventListener("orderActionResponseEvent", [&](const Event &e) {
        answers << e.toVariantMap().value("status").toString();
    });
    f.p.scheduler.advance(500);
    // The failed attempt reaches the order (so its views end the busy display) but the
    // sound goes on.
    QVERIFY(!answers.isEmpty());
    QVERIFY(f.controller->orderSoundTimer()->running());

    // A successful answer for the last new order stops it.
    f.answers.clear();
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
    f.menu = ordersAnswer({order("1001", "PENDING")});
    // The service refuses the acceptance: the docket is written all the same.
    f.answers["/orders/accept/"] = [](ScriptedHttpTransport::Transfer &t) { t.respond(400, "{}"); };
    f.signIn();
    AppModel::getInstance()->ordersListPresenter()->getPresenterForOrderId("1001")->sendOrderAccept(5);
    QCOMPARE(QFile::exists(QDir(out.path()).filePath("receipt_1001.xml")), written);
    f.p.scheduler.advance(1000);
    QCOMPARE(f.pathsSince(0).count("PUT /1.0/orders/accept/1001"), 1);
}

void TestTabletAppController::actionRetriedThroughAnOutage()
{
    Fixture f;
    f.menu = ordersAnswer({order("1001", "PENDING")});
    f.signIn();
    OrderPresenter *presenter = AppModel::getInstance()->ordersListPresenter()->getPresenterForOrderId("1001");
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
    QCOMPARE(QJsonDocument::fromJson(requests.last().body).object().value("reason").toString(),
             QString("Out of stock"));
}

void TestTabletAppController::rejectWithoutAReasonSendsAnEmptyBody()
{
    Fixture f;
    f.menu = ordersAnswer({order("1001", "PENDING")});
    f.signIn();
    AppModel::getInstance()->ordersListPresenter()->getPresenterForOrderId("1001")->sendOrderReject();
    f.p.scheduler.advance(500);
    const auto requests = f.p.transport.requests();
    auto reject = std::find_if(requests.begin(), requests.end(), [](const HttpRequestSpec &r) {
        return r.url.path() == "/1.0/orders/reject/1001";
    });
    QVERIFY(reject != requests.end());
    QCOMPARE(reject->body, QByteArray("{}"));
}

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
    f.menu = ordersAnswer({order("1001", "PENDING")});
    f.signIn();
    f.controller->stopService();
    QVERIFY(!f.controller->orderSoundTimer()->running());
    QCOMPARE(AppModel::getInstance()->ordersListPresenter()->getNumberOfOrderItems(), 0);
    const int requests = f.p.transport.count();
    f.p.scheduler.advance(60000);
    QCOMPARE(f.p.transport.count(), requests);
}

void TestTabletAppController::waitTimeAndReportAnswersReachTheScreens()
{
    Fixture f;
    QJsonValue waitTime;
    f.controller->addEventListener("waitTimeReceivedEvent", [&](const Event &e) {
        waitTime = e.as<OnNewServerDataReadyEvent>()->data;
    });
    f.answers["/orders/accrued/today"] = [](ScriptedHttpTransport::Transfer &t) {
        t.respond(200, R"({"row":[{"product_code":"Flat white","quantity":"3","amount":"16.50","row_order":"1"}]})");
    };
    f.signIn();
    QCOMPARE(waitTime.toObject().value("waittime").toInt(), 15);
    f.controller->getTodaysOrderSummary();
    f.p.scheduler.advance(0);
    QCOMPARE(f.count("reportDataReadyEvent"), 1);
    QVERIFY(AppModel::getInstance()->productSummaryPresenter()->productList()->rowCount() >= 1);
}

QTEST_GUILESS_MAIN(TestTabletAppController)
#include "tst_tabletappcontroller.moc"
