// The promised time of an accepted order: the line its views show as it counts down with the
// display tick, its colour steps, where its moment and minutes come from (staff's accept here,
// the service's report of one made elsewhere), and what the journal's database keeps of it
// across a restart and an upgrade. The whole core runs against a scripted service in virtual
// time, wall clock included; the journal is the real SQLite file in a temporary folder.

#include "CountingSoundPlayer.h"
#include "JournalEntries.h"
#include "RuntimeConfig.h"
#include "TestPlatform.h"
#include "control/TabletAppController.h"
#include "model/AppModel.h"
#include "model/StateColorModel.h"
#include "presenter/OrderActionPolicy.h"
#include "presenter/OrderPresenter.h"
#include "presenter/OrdersListPresenter.h"
#include "service/AcceptTimeStore.h"
#include "service/ActionJournal.h"
#include "settings/VendorSettings.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QMap>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <ctime>
#include <memory>

namespace {

const QString USER = QStringLiteral("owner@cafe.example");
const QString HOST = QStringLiteral("api.test.example");
// The zero of every case: staff's accept, or the poll that first shows the order accepted.
const QDateTime ZERO(QDate(2027, 1, 1), QTime(12, 26), Qt::UTC);
constexpr qint64 MINUTE = 60000;

// The service's side: each order's status and the minutes it reports with it.
struct ServiceOrder
{
    QString status = QStringLiteral("PENDING");
    int eta = -1; // the simulator's "none"
};

// The core with its journal in `folder`, signed in against a scripted service.
struct Fixture
{
    Fixture(const QString &folder, const QDateTime &wallNow)
    {
        p.scheduler.setWallNow(wallNow);
        RuntimeConfig::setApiHost(HOST);
        journal.open(folder);
        ActionJournal::setInstance(&journal);
        SoundPlayer::setInstance(&sound);
        AppModel::destroyInstance();
        controller = AppModel::getInstance()->appController();
        p.transport.setResponder([this](ScriptedHttpTransport::Transfer &t) { respond(t); });
    }
    ~Fixture()
    {
        AppModel::destroyInstance();
        SoundPlayer::setInstance(nullptr);
        ActionJournal::setInstance(nullptr);
    }

    void respond(ScriptedHttpTransport::Transfer &t)
    {
        const QString path = t.request.url.path();
        if (path.startsWith("/1.0/orders/menu")) {
            QJsonArray list;
            for (auto it = orders.cbegin(); it != orders.cend(); ++it)
                list << QJsonObject { { "so_id", it.key() }, { "customer_name", "Sam" },
                    { "status", it->status }, { "age", 5 }, { "eta", it->eta },
                    { "items",
                        QJsonArray { QJsonObject { { "soi_id", "1" }, { "product", "Flat white" } } } } };
            return t.respond(200,
                QJsonDocument(QJsonObject { { "vendor_id", "57" }, { "is_open", "true" }, { "order", list } })
                    .toJson(QJsonDocument::Compact));
        }
        if (path == "/1.0/vendors/wait-time")
            return t.respond(200, R"({"waittime": 15})");
        if (path.startsWith("/1.0/orders/accept/")) {
            if (acceptStatus != 200)
                return t.respond(acceptStatus, "{}");
            orders[path.section('/', -1)].status = QStringLiteral("ACCEPTED");
            return t.respond(200, R"({"status": "SUCCESS"})");
        }
        if (path.startsWith("/1.0/orders/ready/")) {
            orders[path.section('/', -1)].status = QStringLiteral("READY");
            return t.respond(200, R"({"status": "SUCCESS"})");
        }
        t.respond(404, "");
    }

    void signIn()
    {
        controller->initService(USER, "pw");
        controller->startService();
        p.scheduler.advance(0);
    }
    OrderPresenter *presenter(const QString &id) const
    {
        return AppModel::getInstance()->ordersListPresenter()->getPresenterForOrderId(id);
    }
    // Runs the clock on to `ms` after the case's zero.
    void runTo(qint64 ms) { p.scheduler.advance(ms - ZERO.msecsTo(p.scheduler.wallNow())); }

    TestPlatform p;
    CountingSoundPlayer sound;
    ActionJournal journal;
    TabletAppController *controller = nullptr;
    QMap<QString, ServiceOrder> orders;
    int acceptStatus = 200;
};

enum class Shade { Plain, Soon, Late };

struct Step
{
    qint64 at; // ms after the zero
    QString text;
    Shade shade;
};

QColor colourOf(Shade shade)
{
    const StateColorModel *c = StateColorModel::getInstance();
    switch (shade) {
    case Shade::Soon:
        return c->promiseSoonText();
    case Shade::Late:
        return c->promiseLateText();
    case Shade::Plain:
        break;
    }
    return c->defaultText();
}

qint64 at(int minutes, int seconds = 5)
{
    return minutes * MINUTE + seconds * 1000;
}

} // namespace

Q_DECLARE_METATYPE(QList<Step>)

class TestPromisedTime : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void countdownAcrossThePromisedTime_data();
    void countdownAcrossThePromisedTime();
    void lineIsAnnouncedOnlyWhenItsMinuteChanges();
    void refusedAcceptPromisesNothing();
    void journalOfTheCurrentVersionIsUpgradedWithItsWaitingActions();
    void acceptTimesKeepTheFirstMomentPerAccount();
    void acceptTimesOlderThanAWeekAreDropped();
};

void TestPromisedTime::initTestCase()
{
    // The tablet's clock in a known zone, and a 24-hour English for the times.
    qputenv("TZ", "UTC");
    tzset();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
}

void TestPromisedTime::countdownAcrossThePromisedTime_data()
{
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<int>("minutes"); // staff's, or the service's "eta"
    QTest::addColumn<QDateTime>("readyAt");
    QTest::addColumn<QList<Step>>("steps");

    const QDateTime at1241 = ZERO.addSecs(15 * 60);
    const QList<Step> fifteen { { at(0), "Ready by 12:41 · 15 min", Shade::Plain },
        { at(9), "Ready by 12:41 · 6 min", Shade::Plain }, { at(12), "Ready by 12:41 · 3 min", Shade::Plain },
        { at(13), "Ready by 12:41 · 2 min", Shade::Soon },
        { at(14, 55), "Ready by 12:41 · 1 min", Shade::Soon }, { at(15, 0), "Late 1 min", Shade::Late },
        { at(17), "Late 3 min", Shade::Late } };
    QTest::newRow("15 min accept") << "accept" << 15 << at1241 << fifteen;

    const QList<Step> since { { at(0), "Accepted just now", Shade::Plain },
        { at(4), "Accepted 4 min ago", Shade::Plain }, { at(40), "Accepted 40 min ago", Shade::Plain } };
    QTest::newRow("ASAP") << "accept" << 0 << QDateTime() << since;
    QTest::newRow("0 from a tile") << "tile" << 0 << QDateTime() << since;

    const QList<Step> approximate { { at(0), "Ready by ~12:36 · 10 min", Shade::Plain },
        { at(8), "Ready by ~12:36 · 2 min", Shade::Soon }, { at(11), "Late ~2 min", Shade::Late } };
    QTest::newRow("accepted elsewhere with eta") << "elsewhere" << 10 << ZERO.addSecs(10 * 60) << approximate;
    QTest::newRow("first seen accepted with eta")
        << "seenAccepted" << 10 << ZERO.addSecs(10 * 60) << approximate;
    QTest::newRow("accepted elsewhere without eta")
        << "elsewhere" << -1 << QDateTime()
        << QList<Step> { { at(0), "Accepted just now", Shade::Plain },
               { at(5), "Accepted 5 min ago", Shade::Plain } };

    // After the restart at 6 min the service reports the order accepted, with the minutes it
    // was given: the kept accept wins, exact, from the moment staff took it.
    QTest::newRow("restart in the middle")
        << "restart" << 15 << at1241
        << QList<Step> { { at(6), "Ready by 12:41 · 9 min", Shade::Plain },
               { at(13), "Ready by 12:41 · 2 min", Shade::Soon }, { at(15, 30), "Late 1 min", Shade::Late } };
}

void TestPromisedTime::countdownAcrossThePromisedTime()
{
    QFETCH(QString, scenario);
    QFETCH(int, minutes);
    QFETCH(QDateTime, readyAt);
    QFETCH(QList<Step>, steps);
    QTemporaryDir folder;
    const QString id = QStringLiteral("1001");

    // Signed in 20 s before the zero, polled again at -10 s and at the zero; an order first
    // seen accepted is seen at the zero, as the sign-in.
    const bool seenAtSignIn = scenario == "seenAccepted";
    auto f = std::make_unique<Fixture>(folder.path(), seenAtSignIn ? ZERO : ZERO.addSecs(-20));
    f->orders[id] = seenAtSignIn ? ServiceOrder { QStringLiteral("ACCEPTED"), minutes } : ServiceOrder();
    f->signIn();
    QVERIFY(f->presenter(id));
    if (!seenAtSignIn)
        f->runTo(-5000);
    if (scenario == "elsewhere")
        f->orders[id] = { QStringLiteral("ACCEPTED"), minutes };
    f->runTo(0);
    if (scenario == "accept" || scenario == "restart")
        f->presenter(id)->sendOrderAccept(minutes);
    if (scenario == "tile") {
        OrderActionPolicy tile;
        tile.setSendsAtOnce(true);
        tile.press(f->presenter(id), OrderPresenter::ACTION_ACCEPT);
    }
    if (scenario == "restart") {
        f->runTo(6 * MINUTE);
        QCOMPARE(f->presenter(id)->promiseText(), QStringLiteral("Ready by 12:41 · 9 min"));
        f->orders[id].eta = minutes;
        const QMap<QString, ServiceOrder> service = f->orders;
        f.reset();
        f = std::make_unique<Fixture>(folder.path(), ZERO.addMSecs(6 * MINUTE));
        f->orders = service;
        f->signIn();
    }

    for (const Step &step : steps) {
        f->runTo(step.at);
        OrderPresenter *p = f->presenter(id);
        const QByteArray where = QByteArray::number(step.at / 1000) + " s";
        QVERIFY2(p->promiseShown(), where);
        QCOMPARE(p->promiseText(), step.text);
        QVERIFY2(p->promiseColor() == colourOf(step.shade), where);
        QVERIFY2(p->accessibleSummary().contains(step.text), where);
    }
    QCOMPARE(f->presenter(id)->promisedReadyAt(), readyAt);
    // Ready, it stops showing; the promise stays for whoever counts late orders.
    f->presenter(id)->sendOrderReady();
    f->runTo(steps.last().at + 1000);
    QVERIFY(!f->presenter(id)->promiseShown());
    QVERIFY(f->presenter(id)->promiseText().isEmpty());
    QCOMPARE(f->presenter(id)->promisedReadyAt(), readyAt);
}

// The display tick comes every 5 s; the line's views hear of it once a minute.
void TestPromisedTime::lineIsAnnouncedOnlyWhenItsMinuteChanges()
{
    QTemporaryDir folder;
    Fixture f(folder.path(), ZERO);
    f.orders["1001"] = ServiceOrder();
    f.signIn();
    f.presenter("1001")->sendOrderAccept(15);
    f.runTo(1000);
    QVERIFY(f.presenter("1001")->promiseShown());
    QSignalSpy changes(f.presenter("1001"), &OrderPresenter::promiseChanged);
    f.runTo(3 * MINUTE + 1000);
    QCOMPARE(changes.size(), 3);
    QCOMPARE(f.presenter("1001")->promiseText(), QStringLiteral("Ready by 12:41 · 12 min"));
}

// An accept the service turned down promised nothing, on disk too: accepted on another
// tablet later, the order counts from then, with that tablet's minutes.
void TestPromisedTime::refusedAcceptPromisesNothing()
{
    QTemporaryDir folder;
    Fixture f(folder.path(), ZERO);
    f.acceptStatus = 400;
    f.orders["1001"] = ServiceOrder();
    f.signIn();
    OrderPresenter *p = f.presenter("1001");
    p->sendOrderAccept(15);
    QVERIFY(p->promisedReadyAt().isValid());
    QSignalSpy changes(p, &OrderPresenter::promiseChanged);
    f.runTo(1000);
    QVERIFY(!p->isProcessingAction());
    QVERIFY(!p->promisedReadyAt().isValid());
    QCOMPARE(changes.size(), 1);
    QVERIFY(!AcceptTimeStore(&f.journal, USER, HOST).find("1001"));
    f.runTo(MINUTE - 5000);
    f.orders["1001"] = { QStringLiteral("ACCEPTED"), 5 };
    f.runTo(MINUTE + 1000);
    QCOMPARE(p->promisedReadyAt(), ZERO.addSecs(6 * 60));
    QCOMPARE(p->promiseText(), QStringLiteral("Ready by ~12:32 · 5 min"));
}

// A journal of the version before accept times, with actions waiting: opened, it gains the
// table in place, replays every action, and the replayed accept counts from the moment staff
// took it.
void TestPromisedTime::journalOfTheCurrentVersionIsUpgradedWithItsWaitingActions()
{
    QTemporaryDir folder;
    JournalEntry accept = journalEntry("1001", OrderActionRequest::ACCEPT);
    accept.minutes = 15;
    accept.takenAt = ZERO;
    accept.docketWritten = true;
    accept.docket = QStringLiteral("receipt_1001.xml");
    JournalEntry ready = journalEntry("1002", OrderActionRequest::READY);
    ready.takenAt = ZERO.addSecs(30);
    QVERIFY(writeVersionTwoJournal(folder.path(), { accept, ready }));
    QCOMPARE(journalFileVersion(folder.path()), 2);

    // The client comes back 4 minutes after the accept.
    {
        Fixture f(folder.path(), ZERO.addSecs(4 * 60));
        QVERIFY2(f.journal.isProtected(), qPrintable(f.journal.failure()));
        const QList<JournalEntry> waiting = f.journal.entries();
        QCOMPARE(waiting.size(), 2);
        QCOMPARE(waiting.at(0).docket, QStringLiteral("receipt_1001.xml"));
        QCOMPARE(waiting.at(0).minutes, std::optional<qint32>(15));
        QCOMPARE(waiting.at(1).action, OrderActionRequest::READY);

        f.orders["1001"] = ServiceOrder();
        f.orders["1002"] = { QStringLiteral("ACCEPTED"), 10 };
        f.signIn();
        f.p.scheduler.advance(600);
        OrderPresenter *p = f.presenter("1001");
        QCOMPARE(p->status(), QStringLiteral("ACCEPTED"));
        QCOMPARE(p->promisedReadyAt(), ZERO.addSecs(15 * 60));
        QCOMPARE(p->promiseText(), QStringLiteral("Ready by 12:41 · 11 min"));
        QVERIFY(!p->acceptTime()->approximate);
        QCOMPARE(AcceptTimeStore(&f.journal, USER, HOST).find("1001"),
            std::optional<AcceptTime>(AcceptTime { ZERO, 15, false }));
    }
    QCOMPARE(journalFileVersion(folder.path()), ActionJournal::SCHEMA_VERSION);
}

void TestPromisedTime::acceptTimesKeepTheFirstMomentPerAccount()
{
    QTemporaryDir folder;
    ActionJournal journal;
    QVERIFY(journal.open(folder.path()));
    AcceptTimeStore mine(&journal, USER, HOST);
    AcceptTimeStore otherService(&journal, USER, QStringLiteral("api.other.example"));
    const AcceptTime first { ZERO, 15, false };
    mine.keepIfMissing("1001", first);
    mine.keepIfMissing("1001", { ZERO.addSecs(60), 5, true });
    QCOMPARE(mine.find("1001"), std::optional<AcceptTime>(first));
    QVERIFY(!otherService.find("1001"));
    // Staff's new accept after a refusal replaces it; no time stays no time.
    mine.keep("1001", { ZERO.addSecs(120), std::nullopt, false });
    QCOMPARE(
        mine.find("1001"), std::optional<AcceptTime>(AcceptTime { ZERO.addSecs(120), std::nullopt, false }));
    journal.close();

    ActionJournal reopened;
    QVERIFY(reopened.open(folder.path()));
    QCOMPARE(AcceptTimeStore(&reopened, USER, HOST).find("1001")->acceptedAt, ZERO.addSecs(120));
    // Without a usable journal it keeps nothing and says nothing.
    ActionJournal closed;
    AcceptTimeStore none(&closed, USER, HOST);
    none.keep("1002", first);
    QVERIFY(!none.find("1002"));
}

void TestPromisedTime::acceptTimesOlderThanAWeekAreDropped()
{
    QTemporaryDir folder;
    ActionJournal journal;
    QVERIFY(journal.open(folder.path()));
    AcceptTimeStore store(&journal, USER, HOST);
    AcceptTimeStore other(&journal, "other@cafe.example", HOST);
    const QDateTime now = ZERO.addDays(7);
    store.keep("old", { ZERO.addSecs(-1), 10, false });
    other.keep("old", { ZERO.addSecs(-60), 10, false });
    store.keep("week", { ZERO, 10, false });
    QCOMPARE(AcceptTimeStore::dropExpired(&journal, now), 2);
    QVERIFY(!store.find("old"));
    QVERIFY(!other.find("old"));
    QVERIFY(store.find("week"));
}

QTEST_GUILESS_MAIN(TestPromisedTime)
#include "tst_promisedtime.moc"
