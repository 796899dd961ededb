// The controller with an action journal: what a tap writes down, when restored actions go
// out again and how their orders look, whose entries are touched, and that a journal that
// cannot be used never holds a tap back. The whole core runs against a scripted service in
// virtual time; the journal is the real SQLite file in a temporary folder.

#include "CountingSoundPlayer.h"
#include "JournalEntries.h"
#include "LogCapture.h"
#include "RuntimeConfig.h"
#include "TestPlatform.h"
#include "control/TabletAppController.h"
#include "model/AppModel.h"
#include "presenter/OrderPresenter.h"
#include "presenter/OrdersListPresenter.h"
#include "presenter/StatusAreaPresenter.h"
#include "service/ActionJournal.h"
#include "service/request/OrderActionRequest.h"
#include "settings/VendorSettings.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {

// The account and service each fixture signs in to. An entry is replayed only when both match,
// which otherAccountsAndServicesStayUntouched checks by changing one at a time.
const QString USER = QStringLiteral("owner@cafe.example");
const QString HOST = QStringLiteral("api.test.example");

// One order as the service lists it. With the default PENDING status the app counts it as new and
// may raise an alert; tests pass ACCEPTED for an order the service has already moved on.
QJsonObject order(const QString &id, const QString &status = QStringLiteral("PENDING"))
{
    return QJsonObject { { "so_id", id }, { "customer_name", "Sam" }, { "status", status }, { "age", 5 },
        { "items",
            QJsonArray { QJsonObject { { "product_id", "1" }, { "product_name", "Flat white" },
                { "product_options", "" }, { "product_cost", "5.50" } } } } };
}

// The whole body of an orders answer. An empty array still makes a valid answer with no orders,
// which is what the fixture serves until a test sets its own menu.
QByteArray ordersAnswer(const QJsonArray &orders)
{
    return QJsonDocument(
        QJsonObject { { "user_id", "9" }, { "vendor_id", "57" }, { "is_open", "true" }, { "order", orders } })
        .toJson(QJsonDocument::Compact);
}

// The core with a journal in its own folder, dockets in mode 1 into `dockets`.
struct Fixture
{
    using Answer = std::function<void(ScriptedHttpTransport::Transfer &)>;

    // Without an argument the journal lives in the fixture's own folder. Tests pass a path to
    // start from a journal prepared beforehand or from a place where none can be opened.
    explicit Fixture(const QString &journalFolder = QString())
    {
        RuntimeConfig::setApiHost(HOST);
        // The result of opening is not checked here, so a fixture with an unusable journal is
        // still built; tests ask journal.isProtected() instead.
        journal.open(journalFolder.isEmpty() ? folder.path() : journalFolder);
        ActionJournal::setInstance(&journal);
        SoundPlayer::setInstance(&sound);
        // Drops a model left over from an earlier test, so that the controller fetched next starts
        // with the host, journal and sound player set above.
        AppModel::destroyInstance();
        controller = AppModel::getInstance()->appController();
        VendorSettings::shared()->setPosIntegrationMode(1);
        VendorSettings::shared()->setPosIntegrationOutputDir(dockets.path());
        // The responder reads the fixture's fields at each request, so a test can change menu,
        // serviceUp or a status halfway and the next request sees it.
        p.transport.setResponder([this](ScriptedHttpTransport::Transfer &t) { respond(t); });
    }
    // The model goes first, while the journal, sound player and platform it works with still
    // exist: members are destroyed only after this body. The two static pointers are then cleared
    // so that they do not outlive the objects they point to.
    ~Fixture()
    {
        AppModel::destroyInstance();
        SoundPlayer::setInstance(nullptr);
        ActionJournal::setInstance(nullptr);
    }

    void respond(ScriptedHttpTransport::Transfer &t)
    {
        const QString path = t.request.url.path();
        // Has to come before the checks for order actions, because the menu path also starts with
        // "/1.0/orders/" and would otherwise be answered as an action.
        if (path.startsWith("/1.0/orders/menu")) {
            // Only the menu request fails while the service is down. That is enough to keep
            // sign-in from succeeding.
            if (!serviceUp)
                return t.failIo(99, "Connection refused");
            return t.respond(ordersStatus, menu);
        }
        if (path == "/1.0/vendors/wait-time")
            return t.respond(200, R"({"waittime": 15})");
        // A test's own answer takes precedence over actionStatus, so actionStatus has no effect
        // while actionAnswer is set.
        if (path.startsWith("/1.0/orders/") && actionAnswer)
            return actionAnswer(t);
        if (path.startsWith("/1.0/orders/"))
            return t.respond(actionStatus, actionStatus == 200 ? R"({"status": "SUCCESS"})" : "{}");
        t.respond(404, "");
    }

    void signIn(const QString &user = USER)
    {
        controller->initService(user, "pw");
        controller->startService();
        // Runs the work that is due now without moving the clock on. Tests rely on the first
        // orders answer having been handled by the time this returns.
        p.scheduler.advance(0);
    }

    // Method, path and body of every order action sent so far.
    QStringList actionsSent() const
    {
        // Picks the actions out by their PUT method, which leaves out the polls. Each attempt is a
        // request of its own, so a retried action appears once per attempt.
        QStringList sent;
        for (const HttpRequestSpec &r : p.transport.requests()) {
            if (r.method == "PUT")
                sent << r.url.path() + " " + QString::fromUtf8(r.body);
        }
        return sent;
    }
    // The names of the dockets now in the folder, empty when there are none. Tests delete a docket
    // after seeing it, so a second write of the same name would show.
    QStringList docketFiles() const { return QDir(dockets.path()).entryList({ "receipt_*" }, QDir::Files); }
    OrderPresenter *presenter(const QString &id) const
    {
        return AppModel::getInstance()->ordersListPresenter()->getPresenterForOrderId(id);
    }
    StatusAreaPresenter *statusArea() const { return AppModel::getInstance()->statusArea(); }

    // Declared first and therefore destroyed last, after the other members.
    TestPlatform p;
    LogCapture log;
    CountingSoundPlayer sound;
    QTemporaryDir folder;
    QTemporaryDir dockets;
    // Declared after folder, so the journal object is gone before the temporary folder is removed.
    ActionJournal journal;
    TabletAppController *controller = nullptr;
    QByteArray menu = ordersAnswer({});
    bool serviceUp = true;
    int ordersStatus = 200;
    int actionStatus = 200;
    Answer actionAnswer; // when set, answers every order action
};

} // namespace

// A restart is played by recording entries in the journal before signIn(), as a killed run would
// have left them. Each test builds its own Fixture, so no queue or journal carries over from one
// to the next.
class TestJournalReplay : public QObject
{
    Q_OBJECT
private slots:
    void tapIsJournaledBeforeItIsQueuedAndGoneOnceAnswered_data();
    void tapIsJournaledBeforeItIsQueuedAndGoneOnceAnswered();
    void restoredActionsGoOutAfterTheFirstOrdersAnswerInOrder();
    void restoredOrdersLookTakenAndRaiseNoAlert();
    void restoredAcceptGetsTheDocketItMissedOnce();
    void restoredActionTheServiceHasAlreadyIsRefusedHarmlessly();
    void journalOfTheEarlierVersionIsUpgradedAndKeepsEachOrdersOrder();
    void restoredAcceptRefusedStillNamesItsDocket();
    void droppedReplayFreesItsOrder();
    void otherAccountsAndServicesStayUntouched();
    void confirmedSignOutDropsTheAccountsEntries();
    void refusedSignInKeepsTheEntries();
    void brokenJournalNeverHoldsBackATap();
    void unrecordedAcceptsDocketWaitsForTheService_data();
    void unrecordedAcceptsDocketWaitsForTheService();
    void journalFailingMidRunNeverHoldsBackATap();
};

void TestJournalReplay::tapIsJournaledBeforeItIsQueuedAndGoneOnceAnswered_data()
{
    QTest::addColumn<int>("actionStatus");
    QTest::addColumn<bool>("kept");
    // What decides is whether the service gave a final answer: 200 and 400 both settle the action,
    // while 500 leaves it open and the entry has to survive for the retry.
    QTest::newRow("success removes it") << 200 << false;
    QTest::newRow("a bad request removes it") << 400 << false;
    QTest::newRow("a server error keeps it for another attempt") << 500 << true;
}

void TestJournalReplay::tapIsJournaledBeforeItIsQueuedAndGoneOnceAnswered()
{
    QFETCH(int, actionStatus);
    QFETCH(bool, kept);
    Fixture f;
    f.actionStatus = actionStatus;
    f.menu = ordersAnswer({ order("1001") });
    f.signIn();
    // Only the clock sends queued actions, so between this tap and the next advance the journal
    // can be read while nothing has gone out.
    f.presenter("1001")->sendOrderAccept(7);
    // On disk before anything was sent, with its docket recorded as written.
    QCOMPARE(f.actionsSent().size(), 0);
    QList<JournalEntry> entries = f.journal.entries();
    QCOMPARE(entries.size(), 1);
    QCOMPARE(entries.first().orderId, QStringLiteral("1001"));
    QCOMPARE(entries.first().minutes, std::optional<qint32>(7));
    QCOMPARE(entries.first().userName, USER);
    QCOMPARE(entries.first().serviceAddress, HOST);
    QVERIFY(entries.first().docketWritten);

    // Time enough for one attempt and too short for a second: the row with status 500 expects a
    // single request here too.
    f.p.scheduler.advance(600);
    QCOMPARE(f.actionsSent(), QStringList({ R"(/1.0/orders/accept/1001 {"eta":7})" }));
    QCOMPARE(f.journal.entries().size(), kept ? 1 : 0);
}

void TestJournalReplay::restoredActionsGoOutAfterTheFirstOrdersAnswerInOrder()
{
    Fixture f;
    // The four entries cover the optional values. Minutes left unset must go out as {} and minutes
    // of 0 as {"eta":0}, so a zero must not be treated as missing. The accepts are marked as
    // having their docket, to keep dockets out of this test.
    JournalEntry acceptNoTime = journalEntry("1001", OrderActionRequest::ACCEPT);
    acceptNoTime.docketWritten = true;
    JournalEntry rejectEmpty = journalEntry("1002", OrderActionRequest::REJECT);
    rejectEmpty.reason = QStringLiteral("");
    JournalEntry acceptZero = journalEntry("1003", OrderActionRequest::ACCEPT);
    acceptZero.minutes = 0;
    acceptZero.docketWritten = true;
    JournalEntry rejectNone = journalEntry("1004", OrderActionRequest::REJECT);
    for (const JournalEntry &e : { acceptNoTime, rejectEmpty, acceptZero, rejectNone })
        f.journal.record(e);

    f.menu = ordersAnswer({ order("1001"), order("1002"), order("1003"), order("1004"), order("1005") });
    f.serviceUp = false;
    f.signIn();
    // Counted for the screens from the start, though nothing goes out before sign-in.
    QCOMPARE(f.controller->pendingActionCount(), 4);
    // Half a minute of failed sign-in attempts must not release a single action, although all four
    // are already queued.
    f.p.scheduler.advance(30000);
    QCOMPARE(f.actionsSent(), QStringList());

    f.serviceUp = true;
    // Long enough for the next sign-in attempt, which now gets its orders answer and so opens the
    // way for the queue.
    f.p.scheduler.advance(10000);
    QVERIFY(f.controller->loggedIn());
    // Something new staff tap now queues behind them.
    f.presenter("1005")->sendOrderAccept(3);
    f.p.scheduler.advance(5000);
    // The list is compared whole, so it shows the order of recording, the new tap at the end, and
    // that nothing was sent twice.
    QCOMPARE(f.actionsSent(),
        QStringList({ "/1.0/orders/accept/1001 {}", R"(/1.0/orders/reject/1002 {"reason":""})",
            R"(/1.0/orders/accept/1003 {"eta":0})", "/1.0/orders/reject/1004 {}",
            R"(/1.0/orders/accept/1005 {"eta":3})" }));
    QCOMPARE(f.controller->pendingActionCount(), 0);
    QVERIFY(f.journal.entries().isEmpty());
}

// As if staff had just tapped: out of the new orders, processing, no sound; the answer
// gives the action's status.
void TestJournalReplay::restoredOrdersLookTakenAndRaiseNoAlert()
{
    Fixture f;
    JournalEntry accept = journalEntry("1001", OrderActionRequest::ACCEPT);
    accept.minutes = 10;
    accept.docketWritten = true;
    JournalEntry reject = journalEntry("1002", OrderActionRequest::REJECT);
    reject.reason = QStringLiteral("Closing early");
    f.journal.record(accept);
    f.journal.record(reject);
    f.menu = ordersAnswer({ order("1001"), order("1002") });
    // A server error leaves both actions queued and retried, which holds the orders in their
    // processing state for as long as the test needs.
    f.actionStatus = 503; // not answered yet
    f.signIn();

    OrdersListPresenter *orders = AppModel::getInstance()->ordersListPresenter();
    QVERIFY(!orders->containsNewOrder());
    // Both orders arrive as PENDING, which would normally sound the alert. The restored actions
    // have to mark them as taken before the list decides whether to play it.
    QCOMPARE(f.sound.plays, 0);
    QVERIFY(f.presenter("1001")->isProcessingAction());
    QVERIFY(f.presenter("1002")->isProcessingAction());
    // Later polls still report them pending; they stay taken.
    f.p.scheduler.advance(20000);
    QVERIFY(!orders->containsNewOrder());
    QCOMPARE(f.sound.plays, 0);

    f.actionStatus = 200;
    f.p.scheduler.advance(20000);
    // The menu still says PENDING, so these statuses can only come from the answered actions and
    // not from a poll.
    QCOMPARE(f.presenter("1001")->status(), QStringLiteral("ACCEPTED"));
    QCOMPARE(f.presenter("1002")->status(), QStringLiteral("REJECTED"));
    QVERIFY(!f.presenter("1001")->isProcessingAction());
    QVERIFY(f.journal.entries().isEmpty());
}

// Three accepts, three cases: 1001 is listed and lacks its docket, so it gets one at once; 1002
// has the mark and gets none; 1003 has to wait until a poll lists its order, since the docket is
// made from the order's data.
void TestJournalReplay::restoredAcceptGetsTheDocketItMissedOnce()
{
    Fixture f;
    f.journal.record(journalEntry("1001", OrderActionRequest::ACCEPT)); // killed before its docket
    JournalEntry printed = journalEntry("1002", OrderActionRequest::ACCEPT);
    printed.docketWritten = true;
    f.journal.record(printed);
    f.journal.record(journalEntry("1003", OrderActionRequest::ACCEPT)); // its order is not listed yet
    f.menu = ordersAnswer({ order("1001"), order("1002") });
    f.actionStatus = 503;
    f.signIn();
    QCOMPARE(f.docketFiles(), QStringList({ "receipt_1001.xml" }));
    QFile::remove(QDir(f.dockets.path()).filePath("receipt_1001.xml")); // the printer took it
    // Writing the docket also updates the entry on disk, so one more restart would not print 1001
    // again. Only 1003 is still unmarked.
    for (const JournalEntry &e : f.journal.entries())
        QCOMPARE(e.docketWritten, e.orderId != "1003");

    f.menu = ordersAnswer({ order("1001"), order("1002"), order("1003") });
    f.p.scheduler.advance(10000);
    QCOMPARE(f.docketFiles(), QStringList({ "receipt_1003.xml" }));
    QFile::remove(QDir(f.dockets.path()).filePath("receipt_1003.xml"));
    // The accepts are still unanswered and retried during this time. Neither the retries nor the
    // polls may write a docket again.
    f.p.scheduler.advance(20000);
    QCOMPARE(f.docketFiles(), QStringList());
}

// The answer came before the kill, the removal from the journal did not: the order shows as
// the service has it, and the resent accept that the service refuses leaves the journal.
void TestJournalReplay::restoredActionTheServiceHasAlreadyIsRefusedHarmlessly()
{
    Fixture f;
    JournalEntry accept = journalEntry("1001", OrderActionRequest::ACCEPT);
    accept.minutes = 5;
    accept.docketWritten = true;
    f.journal.record(accept);
    f.menu = ordersAnswer({ order("1001", "ACCEPTED") });
    f.actionStatus = 400;
    f.signIn();
    // The action is still queued here, yet the order is not shown as processing, because the
    // service already lists it as accepted.
    QVERIFY(!f.presenter("1001")->isProcessingAction());
    QCOMPARE(f.presenter("1001")->status(), QStringLiteral("ACCEPTED"));
    f.p.scheduler.advance(600);
    QCOMPARE(f.actionsSent(), QStringList({ R"(/1.0/orders/accept/1001 {"eta":5})" }));
    QVERIFY(f.journal.entries().isEmpty());
    QCOMPARE(f.docketFiles(), QStringList());
}

// The earlier client wrote an accept and then a reject of one order (its queue let both
// wait): upgraded in place, the journal replays them in the order taken, and the reject
// waits until the accept, failing at first, has its answer.
void TestJournalReplay::journalOfTheEarlierVersionIsUpgradedAndKeepsEachOrdersOrder()
{
    // Declared before the fixture, so the folder outlives the journal opened in it.
    QTemporaryDir folder;
    JournalEntry accept = journalEntry("1001", OrderActionRequest::ACCEPT);
    accept.minutes = 5;
    accept.docketWritten = true;
    JournalEntry reject = journalEntry("1001", OrderActionRequest::REJECT);
    reject.reason = QStringLiteral("Out of stock");
    // Has to be written before the fixture exists, because the fixture's constructor opens the
    // journal and the upgrade happens then.
    writeVersionOneJournal(
        folder.path(), { accept, reject, journalEntry("1002", OrderActionRequest::READY) });
    // A failed check inside the helper only leaves the helper, so the test has to stop itself.
    if (QTest::currentTestFailed())
        return;

    Fixture f(folder.path());
    QVERIFY(f.journal.isProtected());
    QCOMPARE(f.journal.entries().size(), 3);
    f.menu = ordersAnswer({ order("1001"), order("1002", "ACCEPTED") });
    f.actionStatus = 503;
    f.signIn();
    QVERIFY(f.presenter("1001")->isProcessingAction());
    QVERIFY(f.presenter("1002")->isProcessingAction());
    // Several attempts fail in this time. The accept of 1001 holds back only the reject of the
    // same order; the action for 1002 may still go out.
    f.p.scheduler.advance(3000);
    QVERIFY(!f.actionsSent().join(" ").contains("reject"));
    f.actionStatus = 200;
    f.p.scheduler.advance(3000);
    QStringList sent = f.actionsSent();
    // Retries repeat the same text, and this keeps the first of each: accept, ready, accept,
    // ready, reject becomes accept, ready, reject. What is left is the order in which the actions
    // first went out.
    sent.removeDuplicates();
    QCOMPARE(sent,
        QStringList({ R"(/1.0/orders/accept/1001 {"eta":5})", "/1.0/orders/ready/1002 {}",
            R"(/1.0/orders/reject/1001 {"reason":"Out of stock"})" }));
    // Counted in the full list, since the shortened one would hide a reject sent twice.
    QCOMPARE(f.actionsSent().count(R"(/1.0/orders/reject/1001 {"reason":"Out of stock"})"), 1);
    QCOMPARE(f.presenter("1001")->status(), QStringLiteral("ACCEPTED"));
    QVERIFY(!f.presenter("1001")->isProcessingAction());
    QVERIFY(!f.presenter("1002")->isProcessingAction());
    QVERIFY(f.journal.entries().isEmpty());
}

// The docket's name lives with the accept on disk: a refusal after a restart still says
// which docket to take off the rail.
void TestJournalReplay::restoredAcceptRefusedStillNamesItsDocket()
{
    Fixture f;
    JournalEntry accept = journalEntry("1001", OrderActionRequest::ACCEPT);
    accept.docketWritten = true;
    accept.docket = QStringLiteral("receipt_1001.xml");
    f.journal.record(accept);
    // Reads the name back through the journal, to show that it was stored and not just held in the
    // entry above.
    QCOMPARE(f.journal.entries().value(0).docket, QStringLiteral("receipt_1001.xml"));
    f.menu = ordersAnswer({ order("1001") });
    // The so_status in the refusal supplies the reason in the notice: REJECTED-TIMEOUT becomes "it
    // had timed out". The docket's name comes from the restored entry.
    f.actionAnswer = [](ScriptedHttpTransport::Transfer &t) {
        t.respond(400, R"({"status":"FAILED","so_id":"1001","so_status":"REJECTED-TIMEOUT"})");
    };
    f.signIn();
    f.p.scheduler.advance(600);
    QCOMPARE(f.statusArea()->text(TabletAppController::REFUSED_ACTION_NOTICE),
        QStringLiteral("Order 001 was not accepted: it had timed out; its docket receipt_1001.xml was "
                       "written already"));
    QVERIFY(!f.presenter("1001")->isProcessingAction());
}

void TestJournalReplay::droppedReplayFreesItsOrder()
{
    Fixture f;
    f.journal.record(journalEntry("1001", OrderActionRequest::REJECT));
    f.menu = ordersAnswer({ order("1001") });
    f.actionStatus = 400;
    f.signIn();
    // The restored reject claims the order first. Once the 400 removes the action, the order must
    // be released as PENDING, or staff could not act on it again.
    QVERIFY(f.presenter("1001")->isProcessingAction());
    f.p.scheduler.advance(600);
    QCOMPARE(f.actionsSent().size(), 1);
    QVERIFY(!f.presenter("1001")->isProcessingAction());
    QCOMPARE(f.presenter("1001")->status(), QStringLiteral("PENDING"));
    QCOMPARE(f.controller->pendingActionCount(), 0);
}

void TestJournalReplay::otherAccountsAndServicesStayUntouched()
{
    Fixture f;
    // Each entry differs from the signed-in session in one respect only, the first in the account
    // and the second in the service, so either difference alone must be enough to leave it out.
    f.journal.record(journalEntry("2001", OrderActionRequest::ACCEPT, "other@cafe.example", HOST));
    f.journal.record(journalEntry("2002", OrderActionRequest::ACCEPT, USER, "api.other.example"));
    f.menu = ordersAnswer({ order("2001"), order("2002") });
    f.signIn();
    QCOMPARE(f.controller->pendingActionCount(), 0);
    f.p.scheduler.advance(5000);
    QCOMPARE(f.actionsSent(), QStringList());
    QCOMPARE(f.journal.entries().size(), 2);
    // An entry of another account must not mark the order as taken here either: it still counts as
    // new.
    QVERIFY(AppModel::getInstance()->ordersListPresenter()->containsNewOrder());
    f.controller->stopService(); // a sign-out drops only its own account's entries
    QCOMPARE(f.journal.entries().size(), 2);
}

void TestJournalReplay::confirmedSignOutDropsTheAccountsEntries()
{
    Fixture f;
    f.journal.record(journalEntry("2001", OrderActionRequest::ACCEPT, "other@cafe.example", HOST));
    f.menu = ordersAnswer({ order("1001"), order("1002") });
    f.actionStatus = 503;
    f.signIn();
    f.presenter("1001")->sendOrderAccept(5);
    f.presenter("1002")->sendOrderReject("No milk");
    f.p.scheduler.advance(2000);
    // Two taps kept alive by the 503 answers plus the other account's entry. Only the two count as
    // pending for this session.
    QCOMPARE(f.journal.entries().size(), 3);
    QCOMPARE(f.controller->pendingActionCount(), 2);
    f.controller->stopService();
    QCOMPARE(f.controller->pendingActionCount(), 0);
    const QList<JournalEntry> left = f.journal.entries();
    QCOMPARE(left.size(), 1);
    QCOMPARE(left.first().userName, QStringLiteral("other@cafe.example"));
}

// A sign-in the service refuses (a changed password) gives nothing up: the entries wait
// for the sign-in that succeeds.
void TestJournalReplay::refusedSignInKeepsTheEntries()
{
    Fixture f;
    f.journal.record(journalEntry("1001", OrderActionRequest::ACCEPT));
    // The 401 means this session never signed in. That is the difference from
    // confirmedSignOutDropsTheAccountsEntries, where the same stopService() call drops the
    // entries.
    f.ordersStatus = 401;
    f.signIn();
    f.controller->stopService();
    QCOMPARE(f.journal.entries().size(), 1);

    f.ordersStatus = 200;
    f.menu = ordersAnswer({ order("1001") });
    f.signIn();
    f.p.scheduler.advance(1000);
    // Two sign-ins have now restored the same entry, yet it is sent once.
    QCOMPARE(f.actionsSent(), QStringList({ "/1.0/orders/accept/1001 {}" }));
    QVERIFY(f.journal.entries().isEmpty());
}

void TestJournalReplay::brokenJournalNeverHoldsBackATap()
{
    // A folder below a plain file can never hold the journal.
    QTemporaryDir base;
    QFile plain(QDir(base.path()).filePath("plain"));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    // Has to be set before the fixture is built, because its constructor opens the journal and
    // causes the warning. The test also fails if the warning never comes.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("The action journal .* cannot be opened"));
    Fixture f(plain.fileName() + "/journal");
    QVERIFY(!f.journal.isProtected());
    QVERIFY(f.statusArea()->contains(TabletAppController::JOURNAL_NOTICE_KEY));
    QVERIFY(f.statusArea()
                ->text(TabletAppController::JOURNAL_NOTICE_KEY)
                .contains("not protected against a restart"));

    f.menu = ordersAnswer({ order("1001") });
    f.signIn();
    f.presenter("1001")->sendOrderAccept(5);
    // The tap is held in the queue in memory, which does not depend on the journal.
    QCOMPARE(f.controller->pendingActionCount(), 1);
    f.p.scheduler.advance(600);
    QCOMPARE(f.actionsSent(), QStringList({ R"(/1.0/orders/accept/1001 {"eta":5})" }));
    QCOMPARE(f.presenter("1001")->status(), QStringLiteral("ACCEPTED"));
}

void TestJournalReplay::journalFailingMidRunNeverHoldsBackATap()
{
    QTemporaryDir mountPoint;
    // A very small file system of its own can be filled up without touching the real disk.
    // Mounting needs privileges, so the test is skipped where that fails.
    if (QProcess::execute("mount", { "-t", "tmpfs", "-o", "size=256k", "tmpfs", mountPoint.path() }) != 0)
        QSKIP("cannot mount a tmpfs here (the test needs root)");
    // Declared before the fixture and the filler file, so it unmounts after both are gone and
    // before the temporary folder is removed. The lazy option detaches the mount even if something
    // still holds it.
    struct Unmount
    {
        QString path;
        ~Unmount() { QProcess::execute("umount", { "-l", path }); }
    } unmount { mountPoint.path() };

    Fixture f(mountPoint.path());
    QVERIFY(f.journal.isProtected());
    QVERIFY(!f.statusArea()->contains(TabletAppController::JOURNAL_NOTICE_KEY));
    // Offers plenty of orders because the number of taps that still fit into the journal's
    // existing space is not known in advance.
    QJsonArray listed;
    for (int i = 0; i < 40; ++i)
        listed << order(QString::number(1001 + i));
    f.menu = ordersAnswer(listed);
    f.actionStatus = 503;
    f.signIn();
    // The disk fills up while the client runs.
    QFile filler(QDir(mountPoint.path()).filePath("filler"));
    QVERIFY(filler.open(QIODevice::WriteOnly));
    // Each block is flushed, since a buffered write would report success even on a full disk. The
    // loop ends at the first block that does not fit.
    while (filler.write(QByteArray(4096, 'x')) == 4096 && filler.flush()) { }

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("The action journal .* cannot record an action"));
    int taps = 0;
    // The loop ends after the tap that met the full disk, and taps includes that one: if the third
    // tap fails, taps is 3 and three actions must be pending. Should no tap fail, the limit of 40
    // ends it and the next check reports that.
    while (f.journal.isProtected() && taps < 40)
        f.presenter(QString::number(1001 + taps++))->sendOrderAccept(5);
    QVERIFY(!f.journal.isProtected());
    QVERIFY(f.statusArea()->contains(TabletAppController::JOURNAL_NOTICE_KEY));
    // Every tap is in the queue, the one that met the full disk too.
    QCOMPARE(f.controller->pendingActionCount(), taps);
    // A tap made after the journal has already given up is queued just the same.
    f.presenter(QString::number(1001 + taps))->sendOrderAccept(5);
    QCOMPARE(f.controller->pendingActionCount(), taps + 1);
}

void TestJournalReplay::unrecordedAcceptsDocketWaitsForTheService_data()
{
    QTest::addColumn<bool>("journalWorks");
    // The service's answer to each attempt in turn ("io": the answer is lost).
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<bool>("docketAtTheTap");
    QTest::addColumn<bool>("docketAtTheAnswer");

    const QString refusedTimedOut
        = R"(400 {"status":"FAILED","so_id":"1001","so_status":"REJECTED-TIMEOUT"})";
    const QString refusedAccepted = R"(400 {"status":"FAILED","so_id":"1001","so_status":"ACCEPTED"})";
    // With the journal working, the accept survives a restart, so its docket may be written before
    // the service has answered.
    QTest::newRow("working journal: at the tap, as always")
        << true << QStringList { "503", "200" } << true << false;
    QTest::newRow("refusing journal: once the service carried it out")
        << false << QStringList { "503", "io", "200" } << false << true;
    QTest::newRow("refusing journal: never when refused")
        << false << QStringList { refusedTimedOut } << false << false;
    // The same refusal means different things in these last two rows. On a first attempt, ACCEPTED
    // means somebody else took the order, so no docket. After a lost answer it shows that the
    // earlier attempt got through, so the docket is due.
    QTest::newRow("refusing journal: never when another tablet accepted first")
        << false << QStringList { refusedAccepted } << false << false;
    QTest::newRow("refusing journal: a lost answer the retry shows carried out")
        << false << QStringList { "io", refusedAccepted } << false << true;
}

// Without the journal a crash loses the accept, so no paper may precede its confirmation.
void TestJournalReplay::unrecordedAcceptsDocketWaitsForTheService()
{
    QFETCH(bool, journalWorks);
    QFETCH(QStringList, answers);
    QFETCH(bool, docketAtTheTap);
    QFETCH(bool, docketAtTheAnswer);

    QTemporaryDir base;
    QFile plain(QDir(base.path()).filePath("plain"));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    if (!journalWorks)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("The action journal .* cannot be opened"));
    Fixture f(journalWorks ? QString() : plain.fileName() + "/journal");
    QCOMPARE(f.journal.isProtected(), journalWorks);
    qsizetype attempt = 0;
    f.actionAnswer = [&](ScriptedHttpTransport::Transfer &t) {
        // Attempts beyond the list get the last answer again, and attempt still goes up, so the
        // count compared at the end would reveal them.
        const QString answer = answers.value(attempt++, answers.last());
        if (answer == "io")
            return t.failIo(99, "Connection reset by peer");
        // With "503" there is no space: left(-1) gives the whole text, the status is 503 and a
        // default body follows below. With "400 {...}" the space is at 3, giving status 400 and
        // the rest as the body.
        const qsizetype space = answer.indexOf(' ');
        const int status = answer.left(space).toInt();
        QByteArray body = answer.mid(space + 1).toUtf8();
        if (space < 0)
            body = status == 200 ? R"({"status":"SUCCESS","so_id":"1001"})" : "{}";
        t.respond(status, body);
    };
    f.menu = ordersAnswer({ order("1001") });
    f.signIn();
    const QStringList docket { "receipt_1001.xml" };
    f.presenter("1001")->sendOrderAccept(5);
    QCOMPARE(f.docketFiles(), docketAtTheTap ? docket : QStringList());
    QFile::remove(QDir(f.dockets.path()).filePath(docket.first())); // the printer took it

    // Every attempt but the last leaves the accept waiting, and its docket with it.
    for (int tick = 0; tick < 20 && attempt < answers.size() - 1; ++tick) {
        // Short steps show the folder between attempts. With the answers 503, io, 200 the loop
        // runs until two attempts are made; with a single answer it does not run at all.
        f.p.scheduler.advance(500);
        QCOMPARE(f.docketFiles(), QStringList());
    }
    // Lets the last answer arrive and settle the accept, giving up after 20 steps, which are 10
    // seconds of virtual time.
    for (int tick = 0; tick < 20 && f.controller->pendingActionCount() > 0; ++tick)
        f.p.scheduler.advance(500);
    // Each scripted answer was used exactly once, so the accept was neither dropped early nor sent
    // again after it was settled.
    QCOMPARE(attempt, answers.size());
    QCOMPARE(f.controller->pendingActionCount(), 0);
    QCOMPARE(f.docketFiles(), docketAtTheAnswer ? docket : QStringList());
    QFile::remove(QDir(f.dockets.path()).filePath(docket.first()));
    f.p.scheduler.advance(30000); // later polls write none again
    QCOMPARE(f.docketFiles(), QStringList());
    QCOMPARE(f.presenter("1001")->isProcessingAction(), false);
}

// Runs without a GUI application, as the tests use only the core and its presenters.
QTEST_GUILESS_MAIN(TestJournalReplay)
#include "tst_journalreplay.moc"
