// No tap lost to a kill: the client (its core as a process of its own, with the real
// settings file, keyring and action journal) takes actions while the service is down, is
// killed with SIGKILL, and after the service is back and the client has signed in again by
// itself (the application itself, or its core again), every action reaches the service
// exactly once and every accepted order has exactly one docket.

#include "LineProcess.h"
#include "ServiceSim.h"

#include "service/ActionJournal.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// One poll period is 10 s; a wait allows for three of them on a busy machine.
constexpr int POLL_WAIT_MS = 30000;

// One run of the client process on a settings folder that outlives it.
class ClientRun : public LineProcess
{
public:
    ClientRun(
        const ServiceSim &sim, const QString &configDir, const QString &docketDir, const QStringList &extra)
    {
        const QStringList arguments { "--config-dir", configDir, "--api-host", sim.apiHost(), "--ca-file",
            sim.caFile(), "--docket-dir", docketDir };
        start(QStringLiteral(JOURNAL_CLIENT_EXECUTABLE), arguments + extra);
    }

    void send(const QJsonObject &command)
    {
        process().write(QJsonDocument(command).toJson(QJsonDocument::Compact) + '\n');
    }
    bool sawOrders(const QStringList &ids) const
    {
        for (const QString &line : lines()) {
            if (!line.startsWith("orders "))
                continue;
            const QStringList listed = line.mid(7).split(',');
            if (std::all_of(ids.begin(), ids.end(), [&](const QString &id) { return listed.contains(id); }))
                return true;
        }
        return false;
    }
};

// The point-of-sale integration: it takes the docket files away as it prints them, so a
// docket written twice is printed twice.
struct Printer
{
    QTemporaryDir out;
    QStringList printed; // order ids, once per docket taken

    void takeDockets()
    {
        QDir dir(out.path());
        for (const QString &name : dir.entryList({ "receipt_*.xml" }, QDir::Files)) {
            printed << name.mid(8, name.size() - 12);
            dir.remove(name);
        }
    }
};

struct Action
{
    QString orderId;
    QJsonObject command;
    QString path;
    QString body; // as the service must receive it
};

// Each action once, with its body, in the simulator's request log and state.
void verifyAppliedOnce(ServiceSim &sim, const QList<Action> &actions)
{
    const QList<QJsonObject> log = sim.requestLog();
    for (const Action &action : actions) {
        QStringList bodies;
        for (const QJsonObject &line : log) {
            if (line.value("method").toString() == "PUT" && line.value("path").toString() == action.path)
                bodies << line.value("body").toString();
        }
        QCOMPARE(bodies, QStringList({ action.body }));
        const QJsonObject order = sim.order(action.orderId);
        // The state shows no reason; the body above carried it.
        if (action.command.value("do") == "reject") {
            QCOMPARE(order.value("status").toString(), QStringLiteral("REJECTED-VENDOR"));
        } else {
            QCOMPARE(order.value("status").toString(), QStringLiteral("ACCEPTED"));
            QCOMPARE(order.value("eta").toInt(-1), action.command.value("minutes").toInt(-1));
        }
    }
}

// The actions of the test: three accepts (5 minutes, none, 0 minutes) and a reject with a
// reason, on four fresh orders.
QList<Action> fourActions(ServiceSim &sim)
{
    QList<Action> actions;
    for (int i = 0; i < 4; ++i) {
        Action a;
        a.orderId = sim.addOrder({ { "topup", false } });
        actions << a;
    }
    auto accept = [](Action &a, std::optional<int> minutes) {
        a.command = QJsonObject { { "do", "accept" }, { "id", a.orderId } };
        if (minutes)
            a.command.insert("minutes", *minutes);
        a.path = "/1.0/orders/accept/" + a.orderId;
        a.body = minutes ? QStringLiteral(R"({"eta":%1})").arg(*minutes) : QStringLiteral("{}");
    };
    accept(actions[0], 5);
    accept(actions[1], std::nullopt);
    actions[2].command
        = QJsonObject { { "do", "reject" }, { "id", actions[2].orderId }, { "reason", "Out of stock" } };
    actions[2].path = "/1.0/orders/reject/" + actions[2].orderId;
    actions[2].body = R"({"reason":"Out of stock"})";
    accept(actions[3], 0);
    return actions;
}

} // namespace

class JournalEndToEnd : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void actionsTakenOfflineSurviveAKill();
    void acceptKilledBeforeItsDocketGetsItOnce();
    void actionHoldsItsOrderThroughAnOutageAndARestart();
    void twoTabletsOnOneAccount();

private:
    // Signs in, sees the orders, takes the actions with the service down; the client is
    // killed by SIGKILL, after all four (or by itself at the last accept's commit).
    void runUntilKilled(ServiceSim &sim, const QString &configDir, Printer &printer,
        const QList<Action> &actions, bool dieAtLastCommit);
    // The second start, by the client's core, which reports its queue, or by the
    // application with its login screen, whose log tells when each action is done.
    void restartAndVerify(ServiceSim &sim, const QString &configDir, Printer &printer,
        const QList<Action> &actions, bool application);
};

void JournalEndToEnd::init()
{
    // The password must outlive the process for the second start to sign in by itself.
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        QSKIP("needs a session bus with a keyring (run through scripts/run-tests.sh)");
}

void JournalEndToEnd::runUntilKilled(ServiceSim &sim, const QString &configDir, Printer &printer,
    const QList<Action> &actions, bool dieAtLastCommit)
{
    QStringList extra { "--user", DEMO_USER, "--password", DEMO_PASSWORD };
    if (dieAtLastCommit)
        extra << "--die-after-commit-of" << actions.last().orderId;
    ClientRun client(sim, configDir, printer.out.path(), extra);
    QStringList ids;
    for (const Action &a : actions)
        ids << a.orderId;
    QTRY_VERIFY_WITH_TIMEOUT(client.sawOrders(ids), POLL_WAIT_MS);
    QVERIFY(client.said("signed-in"));
    QTRY_VERIFY_WITH_TIMEOUT(client.said("password-stored"), POLL_WAIT_MS);

    sim.stop();
    for (const Action &a : actions)
        client.send(a.command);
    if (dieAtLastCommit) {
        QVERIFY(client.process().waitForFinished(POLL_WAIT_MS));
        QVERIFY(client.said("pending 3"));
        QVERIFY(!client.said("pending 4")); // killed inside the tap
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(client.said("pending 4"), POLL_WAIT_MS);
        client.process().kill(); // SIGKILL
        QVERIFY(client.process().waitForFinished(10000));
    }
    QCOMPARE(client.process().exitStatus(), QProcess::CrashExit);
    printer.takeDockets();
}

void JournalEndToEnd::restartAndVerify(ServiceSim &sim, const QString &configDir, Printer &printer,
    const QList<Action> &actions, bool application)
{
    QVERIFY2(sim.start(sim.port()), qPrintable(sim.failure()));
    if (application) {
        QProcess app;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("QT_QUICK_BACKEND", "software");
        environment.insert("QTWEBENGINE_DISABLE_SANDBOX", "1");
        environment.insert("QT_LOGGING_RULES", "corvella.*.debug=true");
        app.setProcessEnvironment(environment);
        app.setProcessChannelMode(QProcess::MergedChannels);
        app.start(QStringLiteral(CORVELLA_VENDOR_EXECUTABLE),
            { "--config-dir", configDir, "--api-host", sim.apiHost(), "--ca-file", sim.caFile() });
        QString log;
        // The journal entry goes before the queue reports the request finished.
        auto finished = [&](const Action &a) {
            const QString path = a.path.mid(4); // below "/1.0"
            const qsizetype done = log.indexOf("Request " + path + " completed successfuly.");
            return done >= 0 && log.indexOf("Finished processing request " + path, done) >= 0;
        };
        QTRY_VERIFY2_WITH_TIMEOUT(
            (log += QString::fromUtf8(app.readAll()), std::all_of(actions.begin(), actions.end(), finished)),
            qPrintable(log.right(4000)), POLL_WAIT_MS);
        app.kill();
        QVERIFY(app.waitForFinished(10000));
        printer.takeDockets();
    } else {
        ClientRun client(sim, configDir, printer.out.path(), {});
        QTRY_VERIFY_WITH_TIMEOUT(client.said("signed-in"), POLL_WAIT_MS);
        QVERIFY(client.said("pending 4")); // the restored actions count from the start
        const qsizetype signedIn = client.lineCount();
        QTRY_VERIFY_WITH_TIMEOUT(client.said("pending 0", signedIn - 1), POLL_WAIT_MS);
        printer.takeDockets();
        client.send({ { "do", "quit" } });
        QVERIFY(client.process().waitForFinished(10000));
        QCOMPARE(client.process().exitStatus(), QProcess::NormalExit);
        QCOMPARE(client.process().exitCode(), 0);
    }
    verifyAppliedOnce(sim, actions);
    QStringList accepted;
    for (const Action &a : actions) {
        if (a.command.value("do") == "accept")
            accepted << a.orderId;
    }
    accepted.sort();
    printer.printed.sort();
    QCOMPARE(printer.printed, accepted);

    ActionJournal journal;
    QVERIFY2(journal.open(configDir), qPrintable(journal.failure()));
    QCOMPARE(journal.entries().size(), 0);
}

void JournalEndToEnd::actionsTakenOfflineSurviveAKill()
{
    ServiceSim sim;
    QVERIFY2(sim.start(), qPrintable(sim.failure()));
    QTemporaryDir configDir;
    Printer printer;
    const QList<Action> actions = fourActions(sim);
    runUntilKilled(sim, configDir.path(), printer, actions, false);
    if (QTest::currentTestFailed())
        return;
    // The dockets were written at the taps, before the kill.
    QCOMPARE(printer.printed.size(), 3);
    restartAndVerify(sim, configDir.path(), printer, actions, true);
}

void JournalEndToEnd::acceptKilledBeforeItsDocketGetsItOnce()
{
    ServiceSim sim;
    QVERIFY2(sim.start(), qPrintable(sim.failure()));
    QTemporaryDir configDir;
    Printer printer;
    const QList<Action> actions = fourActions(sim);
    runUntilKilled(sim, configDir.path(), printer, actions, true);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(!printer.printed.contains(actions.last().orderId));
    QCOMPARE(printer.printed.size(), 2);
    restartAndVerify(sim, configDir.path(), printer, actions, false);
}

namespace {

// The PUTs of the simulator's request log for `path`.
int putsTo(ServiceSim &sim, const QString &path)
{
    int n = 0;
    for (const QJsonObject &line : sim.requestLog())
        n += line.value("method").toString() == "PUT" && line.value("path").toString() == path;
    return n;
}

// With the service down, `tap` is sent; at least 20 attempts fail, after none of which the
// row offers an action, and taps of `conflicting` on the order are not taken.
void holdThroughTwentyFailures(ClientRun &client, const QString &soId, const QJsonObject &tap,
    const QString &waiting, const QString &conflicting)
{
    const QString failed = "attempt-failed " + soId + " ";
    const qsizetype from = client.lineCount();
    client.send(tap);
    QTRY_VERIFY_WITH_TIMEOUT(client.linesStartingWith(failed, from).size() >= 20, POLL_WAIT_MS);
    const QStringList attempts = client.linesStartingWith(failed, from);
    QCOMPARE(attempts, QStringList(attempts.size(), failed + "offers none waiting " + waiting));
    client.send({ { "do", conflicting }, { "id", soId } });
    QTRY_VERIFY_WITH_TIMEOUT(client.said("not-taken " + conflicting + " " + soId, from), POLL_WAIT_MS);
}

} // namespace

// An accept taken while the service is down, and later the ready: every failed attempt
// leaves the order held, a second member of staff's reject is not taken, and a kill and
// restart of the client in the middle changes nothing: the service gets one accept, no
// reject and one ready.
void JournalEndToEnd::actionHoldsItsOrderThroughAnOutageAndARestart()
{
    ServiceSim sim;
    QVERIFY2(sim.start(), qPrintable(sim.failure()));
    QTemporaryDir configDir;
    Printer printer;
    const QString soId = sim.addOrder({ { "topup", false } });
    const QString acceptPath = "/1.0/orders/accept/" + soId;
    {
        ClientRun client(
            sim, configDir.path(), printer.out.path(), { "--user", DEMO_USER, "--password", DEMO_PASSWORD });
        QTRY_VERIFY_WITH_TIMEOUT(client.sawOrders({ soId }), POLL_WAIT_MS);
        QTRY_VERIFY_WITH_TIMEOUT(client.said("password-stored"), POLL_WAIT_MS);
        sim.stop();
        holdThroughTwentyFailures(client, soId, { { "do", "accept" }, { "id", soId }, { "minutes", 15 } },
            QStringLiteral("Accepted, 15 min – waiting to send"), "reject");
        if (QTest::currentTestFailed())
            return;
        client.process().kill();
        QVERIFY(client.process().waitForFinished(10000));
    }

    QVERIFY2(sim.start(sim.port()), qPrintable(sim.failure()));
    ClientRun client(sim, configDir.path(), printer.out.path(), {});
    QTRY_VERIFY_WITH_TIMEOUT(client.said("signed-in"), POLL_WAIT_MS);
    QVERIFY(client.said("pending 1"));
    // Held from the restart on, until the service has the accept.
    client.send({ { "do", "reject" }, { "id", soId } });
    QTRY_VERIFY_WITH_TIMEOUT(client.said("pending 0"), POLL_WAIT_MS);
    QTRY_COMPARE_WITH_TIMEOUT(
        sim.order(soId).value("status").toString(), QStringLiteral("ACCEPTED"), POLL_WAIT_MS);
    QCOMPARE(putsTo(sim, acceptPath), 1);
    QCOMPARE(putsTo(sim, "/1.0/orders/reject/" + soId), 0);
    QCOMPARE(sim.order(soId).value("eta").toInt(), 15);

    sim.stop();
    holdThroughTwentyFailures(client, soId, { { "do", "ready" }, { "id", soId } },
        QStringLiteral("Ready – waiting to send"), "ready");
    if (QTest::currentTestFailed())
        return;
    const qsizetype readyTaken = client.lineCount();
    QVERIFY2(sim.start(sim.port()), qPrintable(sim.failure()));
    QTRY_COMPARE_WITH_TIMEOUT(
        sim.order(soId).value("status").toString(), QStringLiteral("READY"), POLL_WAIT_MS);
    QTRY_VERIFY_WITH_TIMEOUT(client.said("pending 0", readyTaken), POLL_WAIT_MS);
    QCOMPARE(putsTo(sim, "/1.0/orders/ready/" + soId), 1);
    QCOMPARE(putsTo(sim, acceptPath), 1);
    QCOMPARE(putsTo(sim, "/1.0/orders/reject/" + soId), 0);
    client.send({ { "do", "quit" } });
    QVERIFY(client.process().waitForFinished(10000));
}

namespace {

// The statuses the service answered the PUTs to `path` with, in the order they came.
QList<int> putAnswers(ServiceSim &sim, const QString &path)
{
    QList<int> statuses;
    for (const QJsonObject &line : sim.requestLog()) {
        if (line.value("method").toString() == "PUT" && line.value("path").toString() == path)
            statuses << line.value("status").toInt();
    }
    return statuses;
}

// The first "polled" line since `from` that lists `state`, and how many polls that took.
std::pair<QString, int> pollShowing(const ClientRun &client, const QString &state, qsizetype from)
{
    const QStringList polls = client.linesStartingWith("polled ", from);
    for (qsizetype i = 0; i < polls.size(); ++i) {
        if (polls[i].split(' ').value(3).split(',').contains(state))
            return { polls[i], int(i + 1) };
    }
    return { QString(), int(polls.size()) };
}

} // namespace

// Counter and kitchen on one account, each its own client process: what one tablet does
// the other shows at its next poll, and when both accept one order at once the service
// carries out one accept and the other tablet says its accept was refused, and that it
// printed a docket for it already.
void JournalEndToEnd::twoTabletsOnOneAccount()
{
    ServiceSim sim;
    QVERIFY2(sim.start(), qPrintable(sim.failure()));
    const QString first = sim.addOrder();
    QTemporaryDir counterConfig;
    QTemporaryDir kitchenConfig;
    Printer counterPrinter;
    Printer kitchenPrinter;
    const QStringList credentials { "--user", DEMO_USER, "--password", DEMO_PASSWORD };
    ClientRun counter(sim, counterConfig.path(), counterPrinter.out.path(), credentials);
    ClientRun kitchen(sim, kitchenConfig.path(), kitchenPrinter.out.path(), credentials);
    const QString firstNew = first + "=PENDING";
    QTRY_VERIFY_WITH_TIMEOUT(
        pollShowing(counter, firstNew, 0).first.startsWith("polled alert on"), POLL_WAIT_MS);
    QTRY_VERIFY_WITH_TIMEOUT(
        pollShowing(kitchen, firstNew, 0).first.startsWith("polled alert on"), POLL_WAIT_MS);

    // The counter accepts; the kitchen's next poll shows it accepted, and its alert stops.
    qsizetype counterFrom = counter.lineCount();
    counter.send({ { "do", "accept" }, { "id", first }, { "minutes", 10 } });
    QTRY_VERIFY_WITH_TIMEOUT(counter.said("pending 0", counterFrom), POLL_WAIT_MS);
    const qsizetype kitchenFrom = kitchen.lineCount();
    QTRY_VERIFY_WITH_TIMEOUT(
        !pollShowing(kitchen, first + "=ACCEPTED", kitchenFrom).first.isEmpty(), POLL_WAIT_MS);
    const auto [seen, pollsToSee] = pollShowing(kitchen, first + "=ACCEPTED", kitchenFrom);
    // A poll already on its way when the accept was carried out may bring the order as it was.
    QVERIFY2(pollsToSee <= 2, qPrintable(QString::number(pollsToSee)));
    QCOMPARE(seen, "polled alert off " + first + "=ACCEPTED");
    QCOMPARE(putAnswers(sim, "/1.0/orders/accept/" + first), QList<int> { 200 });

    // Both accept the next order at once.
    const QString second = sim.addOrder();
    const QString secondNew = second + "=PENDING";
    counterFrom = counter.lineCount();
    qsizetype kitchenSince = kitchen.lineCount();
    QTRY_VERIFY_WITH_TIMEOUT(
        pollShowing(counter, secondNew, counterFrom).first.startsWith("polled alert on"), POLL_WAIT_MS);
    QTRY_VERIFY_WITH_TIMEOUT(
        pollShowing(kitchen, secondNew, kitchenSince).first.startsWith("polled alert on"), POLL_WAIT_MS);
    counterFrom = counter.lineCount();
    kitchenSince = kitchen.lineCount();
    counter.send({ { "do", "accept" }, { "id", second }, { "minutes", 5 } });
    kitchen.send({ { "do", "accept" }, { "id", second }, { "minutes", 5 } });
    QTRY_VERIFY_WITH_TIMEOUT(counter.said("pending 0", counterFrom), POLL_WAIT_MS);
    QTRY_VERIFY_WITH_TIMEOUT(kitchen.said("pending 0", kitchenSince), POLL_WAIT_MS);

    const QString acceptPath = "/1.0/orders/accept/" + second;
    QList<int> answers = putAnswers(sim, acceptPath);
    std::sort(answers.begin(), answers.end());
    QCOMPARE(answers, QList<int>({ 200, 400 }));
    QCOMPARE(sim.order(second).value("status").toString(), QStringLiteral("ACCEPTED"));
    QCOMPARE(sim.order(second).value("eta").toInt(), 5);
    const QStringList counterNotices = counter.linesStartingWith("notice ", counterFrom);
    const QStringList kitchenNotices = kitchen.linesStartingWith("notice ", kitchenSince);
    QCOMPARE(counterNotices.size() + kitchenNotices.size(), 1);
    ClientRun &refused = counterNotices.isEmpty() ? kitchen : counter;
    const QString notice = (counterNotices + kitchenNotices).first();
    QVERIFY2(notice.contains("was not accepted: it had been accepted; its docket receipt_" + second
                 + ".xml was written already"),
        qPrintable(notice));
    // The refused tablet shows the order as the service has it, free to be marked ready.
    const qsizetype refusedFrom = refused.lineCount();
    QTRY_VERIFY_WITH_TIMEOUT(
        !pollShowing(refused, second + "=ACCEPTED", refusedFrom).first.isEmpty(), POLL_WAIT_MS);
    QCOMPARE(pollShowing(refused, second + "=ACCEPTED", refusedFrom).first,
        "polled alert off " + first + "=ACCEPTED," + second + "=ACCEPTED");

    // Each tablet printed the order it accepted: the notice tells of the second paper.
    counterPrinter.takeDockets();
    kitchenPrinter.takeDockets();
    QCOMPARE(counterPrinter.printed, QStringList({ first, second }));
    QCOMPARE(kitchenPrinter.printed, QStringList({ second }));
    qInfo().noquote() << QStringLiteral(
        "two tablets: the kitchen saw the counter's accept at poll %1; "
        "accepts carried out at the service: %2 and %3; refusal notices: %4 (%5)")
                             .arg(pollsToSee)
                             .arg(putAnswers(sim, "/1.0/orders/accept/" + first).count(200))
                             .arg(answers.count(200))
                             .arg(counterNotices.size() + kitchenNotices.size())
                             .arg(notice);
    counter.send({ { "do", "quit" } });
    kitchen.send({ { "do", "quit" } });
    QVERIFY(counter.process().waitForFinished(10000));
    QVERIFY(kitchen.process().waitForFinished(10000));
}

QTEST_GUILESS_MAIN(JournalEndToEnd)
#include "tst_journal.moc"
