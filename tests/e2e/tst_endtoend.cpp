// The client's real core (controller, facade, managers, HTTPS transport, timers, settings
// file and keyring) against the stand-in service running as its own process. Each test
// function runs as its own ctest test, so their waits on the 10-second poll overlap.

#include "ClientCore.h"
#include "ServiceSim.h"

#include "SecureStore.h"
#include "control/TabletAppController.h"
#include "event/OnNewServerDataReadyEvent.h"
#include "event/OrderServiceEvent.h"
#include "event/StatusActionResponseEvent.h"
#include "model/AppModel.h"
#include "presenter/OrderPresenter.h"
#include "presenter/OrdersListPresenter.h"
#include "presenter/StatusAreaPresenter.h"
#include "settings/VendorSettings.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// One poll period is 10 s; a wait allows for three of them on a busy machine.
constexpr int POLL_WAIT_MS = 30000;
// Five counted failures take three polls while the service is down.
constexpr int LOST_WAIT_MS = 60000;

// What the secure store holds under `key`, waiting for its answer.
QString storedSecret(const QString &key)
{
    bool done = false;
    QString secret;
    SecureStore::instance()->read(key, [&](SecureStore::Result result, const QString &value) {
        if (result == SecureStore::Result::Ok)
            secret = value;
        done = true;
    });
    if (!QTest::qWaitFor([&] { return done; }, 20000))
        qWarning("the secure store did not answer");
    return secret;
}

// No password of `passwords`, in the clear or inside Basic credentials, reached the log; the
// log did record the Authorization header (so the check looks at real requests).
void verifyLogKeepsNoPassword(const ServiceSim &sim, const QStringList &passwords)
{
    const QByteArray log = sim.requestLogText();
    QVERIFY2(log.contains("Authorization") && log.contains("[redacted]"), log.left(2000).constData());
    for (const QString &password : passwords) {
        QVERIFY2(!log.contains(password.toUtf8()), qPrintable(password));
        QVERIFY(!log.contains((DEMO_USER + ':' + password).toUtf8().toBase64()));
    }
}

// The status of every action outcome the order's views hear of, in the order they come.
void collectActionAnswers(OrderPresenter *presenter, QStringList &answers)
{
    presenter->addEventListener(StatusActionResponseEvent::ORDER_ACTION_RESPONSE_EVENT,
        [&answers](const Event &e) { answers << e.as<StatusActionResponseEvent>()->response.status; });
}

// How often the acceptance of `soId` reached the service, by its own request log.
int acceptRequests(const ServiceSim &sim, const QString &soId)
{
    int acceptances = 0;
    for (const QJsonObject &line : sim.requestLog()) {
        if (line.value("method").toString() == "PUT"
            && line.value("path").toString() == "/1.0/orders/accept/" + soId)
            ++acceptances;
    }
    return acceptances;
}

} // namespace

class EndToEnd : public QObject
{
    Q_OBJECT
private slots:
    void signInWithRememberedCredentials();
    void refusedSignIn_data();
    void refusedSignIn();
    void signInCompletesOnceTheServiceStarts();
    void acceptedOrderIsPrintedFromItsDocket();
    void connectionLostAfterFiveFailuresAndFoundAgain();
    void actionRetriedThroughAnOutageIsAppliedOnce();
    void acceptWhoseAnswerWasLostCountsAsDelivered();
};

// Credentials saved the way the login screen saves them come back from a fresh read of the
// settings folder (the password through the keyring, never the file) and sign in.
void EndToEnd::signInWithRememberedCredentials()
{
    ServiceSim sim;
    QVERIFY2(sim.start(), qPrintable(sim.failure()));
    Client client(sim);

    VendorSettings *settings = client.settings();
    settings->setUserName(DEMO_USER);
    settings->setPassword(DEMO_PASSWORD);
    QVERIFY(VendorSettings::save());
    QTRY_COMPARE_WITH_TIMEOUT(storedSecret(settings->secretKey(DEMO_USER)), DEMO_PASSWORD, 20000);
    QVERIFY(client.settingsFileText().contains(DEMO_USER));
    QVERIFY(!client.settingsFileText().contains(DEMO_PASSWORD));

    SettingsPersistenceService reread(client.configDir.path());
    VendorSettings::registerType(&reread);
    VendorSettings *remembered = VendorSettings::shared(&reread);
    QVERIFY(remembered);
    QTRY_VERIFY_WITH_TIMEOUT(remembered->isLoaded(), 20000);
    QCOMPARE(remembered->userName(), DEMO_USER);
    QCOMPARE(remembered->password(), DEMO_PASSWORD);

    client.signIn(remembered->userName(), remembered->password());
    QTRY_COMPARE_WITH_TIMEOUT(client.count(OrderServiceEvent::LOGIN_SUCCESS_EVENT), 1, POLL_WAIT_MS);
    QVERIFY(client.controller->loggedIn());
    QCOMPARE(client.count(OrderServiceEvent::LOGIN_UNSUCCESSFUL_EVENT), 0);
    QCOMPARE(client.count(OrderServiceEvent::NO_CONNECTION_EVENT), 0);
    // The vendor id read from the first answer is saved into the settings file.
    QTRY_COMPARE_WITH_TIMEOUT(client.settings()->vendorId(), QStringLiteral("57"), POLL_WAIT_MS);
    SettingsPersistenceService afterSignIn(client.configDir.path());
    VendorSettings::registerType(&afterSignIn);
    QVERIFY(VendorSettings::shared(&afterSignIn));
    QCOMPARE(VendorSettings::shared(&afterSignIn)->vendorId(), QStringLiteral("57"));

    verifyLogKeepsNoPassword(sim, { DEMO_PASSWORD });
    QVERIFY(!client.log.lines().isEmpty());
    QVERIFY(client.log.matching(DEMO_PASSWORD).isEmpty());
}

void EndToEnd::refusedSignIn_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QJsonObject>("fault");
    QTest::newRow("wrong password (401)") << QStringLiteral("not-the-password") << QJsonObject();
    // The service moved: the orders list answers a redirect, which the client must not follow.
    QTest::newRow("moved (301)") << DEMO_PASSWORD
                                 << QJsonObject { { "kind", "status" }, { "status", 301 }, { "count", -1 },
                                        { "path", "/1.0/orders/menu" } };
}

void EndToEnd::refusedSignIn()
{
    QFETCH(QString, password);
    QFETCH(QJsonObject, fault);
    ServiceSim sim;
    QVERIFY2(sim.start(), qPrintable(sim.failure()));
    if (!fault.isEmpty())
        QCOMPARE(sim.control("POST", "faults", fault).value("status").toString(), QStringLiteral("SUCCESS"));
    Client client(sim);

    client.signIn(DEMO_USER, password);
    QTRY_VERIFY_WITH_TIMEOUT(client.count(OrderServiceEvent::LOGIN_UNSUCCESSFUL_EVENT) >= 1, POLL_WAIT_MS);
    QCOMPARE(client.count(OrderServiceEvent::LOGIN_SUCCESS_EVENT), 0);
    QCOMPARE(client.count(OrderServiceEvent::NO_CONNECTION_EVENT), 0);
    QVERIFY(!client.controller->loggedIn());

    // The refusal came from the service itself: the orders request reached it and was
    // answered with the status under test. The wait-time read may be refused first, so
    // the orders answer can still be on its way.
    const int expected = fault.isEmpty() ? 401 : 301;
    const auto ordersAnswered = [&sim, expected] {
        for (const QJsonObject &line : sim.requestLog()) {
            if (line.value("path").toString().startsWith("/1.0/orders/menu")
                && line.value("status").toInt() == expected)
                return true;
        }
        return false;
    };
    QTRY_VERIFY_WITH_TIMEOUT(ordersAnswered(), POLL_WAIT_MS);
    verifyLogKeepsNoPassword(sim, { password });
    QVERIFY(client.log.matching(password).isEmpty());
}

// Staff sign in before the service is up: the client reports no connection and keeps
// polling, and signs in by itself once the service listens on that port.
void EndToEnd::signInCompletesOnceTheServiceStarts()
{
    ServiceSim sim;
    // A first run makes the CA the client has to trust and picks the port; then the port
    // stays empty until the second run.
    QVERIFY2(sim.start(), qPrintable(sim.failure()));
    const quint16 port = sim.port();
    sim.stop();
    Client client(sim);

    client.signIn();
    QTRY_VERIFY_WITH_TIMEOUT(client.count(OrderServiceEvent::NO_CONNECTION_EVENT) >= 1, POLL_WAIT_MS);
    QCOMPARE(client.count(OrderServiceEvent::LOGIN_SUCCESS_EVENT), 0);

    QVERIFY2(sim.start(port), qPrintable(sim.failure()));
    QTRY_COMPARE_WITH_TIMEOUT(client.count(OrderServiceEvent::LOGIN_SUCCESS_EVENT), 1, POLL_WAIT_MS);
    QCOMPARE(client.count(OrderServiceEvent::CONNECTION_SUCCESS_EVENT), 1);
    QCOMPARE(client.count(OrderServiceEvent::LOGIN_UNSUCCESSFUL_EVENT), 0);
    QVERIFY(client.controller->loggedIn());
}

// The whole road of an order: it arrives and sounds the alert, staff accept it, its docket
// lands in the point-of-sale folder, the printer stand-in prints it and files it away, and
// the service confirms the acceptance.
void EndToEnd::acceptedOrderIsPrintedFromItsDocket()
{
    ServiceSim sim;
    QVERIFY2(sim.start(), qPrintable(sim.failure()));
    const QString soId = sim.addOrder({ { "customer_name", "Robin Docket" }, { "topup", false } });
    QVERIFY(!soId.isEmpty());
    QTemporaryDir dockets;
    Client client(sim);
    client.settings()->setPosIntegrationMode(VendorSettings::VENDOR_SETTINGS_POS_INTEGRATION_MODE_IMPOS);
    client.settings()->setPosIntegrationOutputDir(dockets.path());
    QVERIFY(VendorSettings::save());

    client.signIn();
    QTRY_VERIFY_WITH_TIMEOUT(client.presenter(soId), POLL_WAIT_MS);
    QVERIFY(client.count(OnNewServerDataReadyEvent::NEW_ORDER_READY_EVENT) >= 1);
    QVERIFY(client.sound.plays >= 1);

    client.presenter(soId)->sendOrderAccept(5);
    const QString docket = QStringLiteral("receipt_%1.xml").arg(soId);
    // Written on accept, before the service has answered.
    QVERIFY(QFile::exists(QDir(dockets.path()).filePath(docket)));
    QTRY_COMPARE_WITH_TIMEOUT(client.presenter(soId)->status(), QStringLiteral("ACCEPTED"), POLL_WAIT_MS);
    QCOMPARE(sim.order(soId).value("status").toString(), QStringLiteral("ACCEPTED"));

    QProcess printer;
    printer.start(QStringLiteral(DOCKET_PRINT_EXECUTABLE), { "--once", "--dir", dockets.path() });
    QVERIFY(printer.waitForFinished(30000));
    const QString printed = QString::fromUtf8(printer.readAllStandardOutput());
    QVERIFY2(printer.exitStatus() == QProcess::NormalExit && printer.exitCode() == 0,
        printer.readAllStandardError().constData());
    QVERIFY2(printed.contains("=== " + docket + " ==="), qPrintable(printed));
    QVERIFY2(printed.contains("Order No.: " + soId.right(3)), qPrintable(printed));
    QVERIFY2(printed.contains("Robin Docket"), qPrintable(printed));
    QVERIFY2(printed.contains("cut"), qPrintable(printed));
    QVERIFY(!QFile::exists(QDir(dockets.path()).filePath(docket)));
    QVERIFY(QFile::exists(QDir(dockets.path()).filePath("printed/" + docket)));
}

// While connected, failures are counted silently; the fifth in a row gives the connection
// up, and the first answer after the service is back finds it again and signs in anew.
void EndToEnd::connectionLostAfterFiveFailuresAndFoundAgain()
{
    ServiceSim sim;
    QVERIFY2(sim.start(), qPrintable(sim.failure()));
    Client client(sim);
    client.signIn();
    QTRY_COMPARE_WITH_TIMEOUT(client.count(OrderServiceEvent::LOGIN_SUCCESS_EVENT), 1, POLL_WAIT_MS);
    QCOMPARE(client.count(OrderServiceEvent::CONNECTION_SUCCESS_EVENT), 1);

    int failuresAtLoss = -1;
    int noConnectionBeforeLoss = -1;
    client.onEvent = [&](const QString &type) {
        if (type == OrderServiceEvent::CONNECTION_LOST_EVENT && failuresAtLoss < 0) {
            failuresAtLoss = client.transport.pollingIoFailures;
            noConnectionBeforeLoss = client.count(OrderServiceEvent::NO_CONNECTION_EVENT);
        }
    };
    client.transport.pollingIoFailures = 0;
    sim.stop();

    QTRY_COMPARE_WITH_TIMEOUT(client.count(OrderServiceEvent::CONNECTION_LOST_EVENT), 1, LOST_WAIT_MS);
    QCOMPARE(failuresAtLoss, 5);
    QCOMPARE(noConnectionBeforeLoss, 0);
    QVERIFY(!client.controller->loggedIn());

    QVERIFY2(sim.start(sim.port()), qPrintable(sim.failure()));
    QTRY_COMPARE_WITH_TIMEOUT(client.count(OrderServiceEvent::LOGIN_SUCCESS_EVENT), 2, POLL_WAIT_MS);
    QCOMPARE(client.count(OrderServiceEvent::CONNECTION_SUCCESS_EVENT), 2);
    QCOMPARE(client.count(OrderServiceEvent::CONNECTION_LOST_EVENT), 1);
    QVERIFY(client.controller->loggedIn());
}

// An acceptance taken while the service is down fails attempt after attempt, none of which
// is an answer: the order stays held, saying what waits, and the acceptance reaches the
// service once it is back: exactly one is carried out.
void EndToEnd::actionRetriedThroughAnOutageIsAppliedOnce()
{
    ServiceSim sim;
    QVERIFY2(sim.start(), qPrintable(sim.failure()));
    const QString soId = sim.addOrder({ { "topup", false } });
    QVERIFY(!soId.isEmpty());
    Client client(sim);
    client.signIn();
    QTRY_VERIFY_WITH_TIMEOUT(client.presenter(soId), POLL_WAIT_MS);
    // The order's views hear only the final answer.
    QStringList answers;
    collectActionAnswers(client.presenter(soId), answers);

    sim.stop();
    client.presenter(soId)->sendOrderAccept(7);
    QTRY_COMPARE_WITH_TIMEOUT(client.presenter(soId)->waitingText(),
        QStringLiteral("Accepted, 7 min – waiting to send"), POLL_WAIT_MS);
    QTRY_VERIFY_WITH_TIMEOUT(
        client.log.matching("Handling cancel request for order " + soId).size() >= 2, POLL_WAIT_MS);
    QVERIFY(answers.isEmpty());
    QVERIFY(client.presenter(soId)->isProcessingAction());
    QCOMPARE(client.controller->pendingActionCount(), 1);
    QVERIFY(client.presenter(soId)->status() != QStringLiteral("ACCEPTED"));

    QVERIFY2(sim.start(sim.port()), qPrintable(sim.failure()));
    QTRY_COMPARE_WITH_TIMEOUT(answers, QStringList { ActionResponseModel::STATUS_SUCCESS }, POLL_WAIT_MS);
    QVERIFY(!client.presenter(soId)->isProcessingAction());
    QCOMPARE(client.presenter(soId)->status(), QStringLiteral("ACCEPTED"));
    QCOMPARE(client.controller->pendingActionCount(), 0);

    const QJsonObject order = sim.order(soId);
    QCOMPARE(order.value("status").toString(), QStringLiteral("ACCEPTED"));
    QCOMPARE(order.value("eta").toInt(), 7);
    QCOMPARE(acceptRequests(sim, soId), 1);
}

// The service carries an acceptance out but its answer never arrives; the retry is refused
// with a 400 that tells the order is ACCEPTED. The client shows it accepted and the action
// as delivered, though polls no longer ask for an order that old.
void EndToEnd::acceptWhoseAnswerWasLostCountsAsDelivered()
{
    ServiceSim sim;
    QVERIFY2(sim.start(), qPrintable(sim.failure()));
    const QString soId = sim.addOrder({ { "topup", false } });
    QVERIFY(!soId.isEmpty());
    Client client(sim);
    client.signIn();
    QTRY_VERIFY_WITH_TIMEOUT(client.presenter(soId), POLL_WAIT_MS);
    QStringList answers;
    collectActionAnswers(client.presenter(soId), answers);
    // Carried out, then the connection closed without a byte of answer. Qt's network layer
    // sends the request once more by itself, so the client's one attempt meets the refusal.
    const QJsonObject lostAnswer { { "kind", "empty" }, { "apply", true }, { "count", 1 },
        { "method", "PUT" }, { "path", "/1.0/orders/accept/" + soId } };
    QCOMPARE(sim.control("POST", "faults", lostAnswer).value("status").toString(), QStringLiteral("SUCCESS"));

    client.presenter(soId)->sendOrderAccept(4);
    QTRY_COMPARE_WITH_TIMEOUT(client.presenter(soId)->status(), QStringLiteral("ACCEPTED"), POLL_WAIT_MS);
    QTRY_COMPARE_WITH_TIMEOUT(client.controller->pendingActionCount(), 0, POLL_WAIT_MS);

    // Delivered: the order hears of it as the success it was, never of a failure.
    QCOMPARE(answers, QStringList { ActionResponseModel::STATUS_SUCCESS });
    QVERIFY(!client.presenter(soId)->isProcessingAction());
    QVERIFY(!AppModel::getInstance()->statusArea()->contains(TabletAppController::REFUSED_ACTION_NOTICE));
    QCOMPARE(sim.order(soId).value("status").toString(), QStringLiteral("ACCEPTED"));
    QCOMPARE(sim.order(soId).value("eta").toInt(), 4);
    QCOMPARE(acceptRequests(sim, soId), 2);
}

QTEST_GUILESS_MAIN(EndToEnd)
#include "tst_endtoend.moc"
