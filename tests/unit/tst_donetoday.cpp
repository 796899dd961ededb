// Done today: the finished orders kept in the journal's database for a week, the day's list with
// its search, the day's counts, and the way an order gets there from the queue.

#include "JournalEntries.h"
#include "TestPlatform.h"
#include "control/TabletAppController.h"
#include "model/AppModel.h"
#include "presenter/DoneTodayPresenter.h"
#include "presenter/OrdersListPresenter.h"
#include "service/ActionJournal.h"
#include "service/DoneOrderStore.h"

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString USER = QStringLiteral("owner@cafe.example");
const QString HOST = QStringLiteral("api.test.example");
const QDateTime NOON(QDate(2027, 3, 10), QTime(12, 0), Qt::LocalTime);

DoneOrder doneOrder(const QString &id, const QString &status, const QDateTime &finished,
    int answerSeconds = 15, const QString &customer = QStringLiteral("Ann"))
{
    DoneOrder o;
    o.orderId = id;
    o.customer = customer;
    o.items = QStringLiteral("Latte, Croissant");
    o.finalStatus = status;
    o.receivedAt = finished.toUTC().addSecs(-600);
    if (answerSeconds >= 0)
        o.answeredAt = o.receivedAt.addSecs(answerSeconds);
    o.readyAt = status == QLatin1String("READY") ? finished.toUTC() : QDateTime();
    o.finishedAt = finished.toUTC();
    return o;
}

QStringList shownIds(const DoneOrdersModel *model)
{
    QStringList ids;
    for (int r = 0; r < model->rowCount(); ++r)
        ids << model->index(r).data(DoneOrdersModel::OrderIdRole).toString();
    return ids;
}

} // namespace

class TestDoneToday : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.info=false")); }

    void storeDropsWhatIsAWeekOldAndKeepsAccountsApart();
    void orderThatFinishesAgainKeepsItsEarlierTimes();
    void journalOfTheEarlierVersionIsUpgradedInPlace();
    void restartKeepsTheDay();
    void countsOfTheDay();
    void search_data();
    void search();
    void finishedOrderMovesFromTheQueueToDoneToday();
    void pollAsksTheSameAfterARemoval();
};

void TestDoneToday::storeDropsWhatIsAWeekOldAndKeepsAccountsApart()
{
    QTemporaryDir folder;
    {
        ActionJournal journal;
        QVERIFY(journal.open(folder.path()));
        DoneOrderStore store(&journal);
        QVERIFY(store.save(USER, HOST, doneOrder("1", "READY", NOON.addDays(-8))));
        QVERIFY(store.save(USER, HOST, doneOrder("2", "READY", NOON.addDays(-6))));
        QVERIFY(store.save(USER, HOST, doneOrder("3", "REJECTED-VENDOR", NOON)));
        QVERIFY(store.save("other@cafe.example", HOST, doneOrder("4", "READY", NOON)));
        QVERIFY(store.save(USER, "elsewhere.example", doneOrder("5", "READY", NOON)));
    }
    ActionJournal journal;
    QVERIFY(journal.open(folder.path()));
    DoneOrderStore store(&journal);
    store.open(NOON);
    const QList<DoneOrder> kept = store.finishedSince(USER, HOST, NOON.addYears(-1));
    QCOMPARE(kept.size(), 2);
    QCOMPARE(kept.at(0), doneOrder("3", "REJECTED-VENDOR", NOON));
    QCOMPARE(kept.at(1).orderId, "2");
    QCOMPARE(store.finishedSince("other@cafe.example", HOST, NOON.addYears(-1)).size(), 1);
    QCOMPARE(store.finishedSince(USER, HOST, NOON).size(), 1);
}

void TestDoneToday::orderThatFinishesAgainKeepsItsEarlierTimes()
{
    QTemporaryDir folder;
    ActionJournal journal;
    QVERIFY(journal.open(folder.path()));
    DoneOrderStore store(&journal);
    const DoneOrder first = doneOrder("1", "READY", NOON);
    QVERIFY(store.save(USER, HOST, first));
    // Back in the queue after a restart, first seen ready: this time nothing was seen answered.
    DoneOrder again = doneOrder("1", "REJECTED-VENDOR", NOON.addSecs(300), -1);
    again.receivedAt = QDateTime();
    QVERIFY(store.save(USER, HOST, again));
    const QList<DoneOrder> rows = store.finishedSince(USER, HOST, NOON.addDays(-1));
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().finalStatus, "REJECTED-VENDOR");
    QCOMPARE(rows.first().receivedAt, first.receivedAt);
    QCOMPARE(rows.first().answeredAt, first.answeredAt);
    QCOMPARE(rows.first().readyAt, first.readyAt);
    QCOMPARE(rows.first().finishedAt, again.finishedAt);
}

// A journal of the version before finished orders were kept: its waiting actions stay, with
// their ids and dockets, and the finished orders' table is there from then on.
void TestDoneToday::journalOfTheEarlierVersionIsUpgradedInPlace()
{
    QTemporaryDir folder;
    JournalEntry accept = journalEntry("7");
    accept.minutes = 10;
    accept.docketWritten = true;
    accept.docket = "receipt_7.xml";
    const JournalEntry ready = journalEntry("8", OrderActionRequest::READY);
    QVERIFY(writeVersionTwoJournal(folder.path(), { accept, ready }));
    QCOMPARE(journalFileVersion(folder.path()), 2);
    {
        ActionJournal journal;
        QVERIFY2(journal.open(folder.path()), qPrintable(journal.failure()));
        const QList<JournalEntry> entries = journal.restore(accept.userName, accept.serviceAddress);
        QCOMPARE(entries.size(), 2);
        QCOMPARE(entries.at(0).id, 1);
        QCOMPARE(entries.at(0).minutes, 10);
        QCOMPARE(entries.at(0).docket, "receipt_7.xml");
        QCOMPARE(entries.at(1).action, OrderActionRequest::READY);
        DoneOrderStore store(&journal);
        QVERIFY(store.save(USER, HOST, doneOrder("6", "READY", NOON)));
    }
    QCOMPARE(journalFileVersion(folder.path()), ActionJournal::SCHEMA_VERSION);
    ActionJournal reopened;
    QVERIFY(reopened.open(folder.path()));
    QCOMPARE(reopened.entries().size(), 2);
    QCOMPARE(DoneOrderStore(&reopened).finishedSince(USER, HOST, NOON.addDays(-1)).size(), 1);
}

void TestDoneToday::restartKeepsTheDay()
{
    QTemporaryDir folder;
    {
        ActionJournal journal;
        QVERIFY(journal.open(folder.path()));
        DoneOrderStore store(&journal);
        DoneTodayPresenter done(&store);
        done.showAccount(USER, HOST, NOON);
        done.add(doneOrder("1", "READY", NOON.addDays(-1)), NOON.addDays(-1));
        done.add(doneOrder("2", "READY", NOON.addSecs(-60)), NOON);
        done.add(doneOrder("3", "REJECTED-VENDOR", NOON), NOON);
        QCOMPARE(done.count(), 2);
    }
    ActionJournal journal;
    QVERIFY(journal.open(folder.path()));
    DoneOrderStore store(&journal);
    store.open(NOON);
    DoneTodayPresenter done(&store);
    QAbstractItemModelTester tester(done.orders(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    done.showAccount(USER, HOST, NOON.addSecs(60));
    QCOMPARE(shownIds(done.orders()), (QStringList { "3", "2" }));
    QCOMPARE(done.acceptedCount(), 1);
    QCOMPARE(done.rejectedCount(), 1);
    // Past midnight the day starts empty.
    done.add(doneOrder("4", "READY", NOON.addDays(1)), NOON.addDays(1));
    QCOMPARE(shownIds(done.orders()), (QStringList { "4" }));
}

void TestDoneToday::countsOfTheDay()
{
    DoneTodayPresenter done(nullptr);
    done.showAccount(USER, HOST, NOON);
    QCOMPARE(done.medianAnswerSeconds(), -1);
    QCOMPARE(done.medianAnswerText(), "–");
    QCOMPARE(done.answeredInTimeText(), "–");

    DoneOrder late = doneOrder("1", "READY", NOON, 10);
    late.late = true;
    done.add(late, NOON);
    done.add(doneOrder("2", "READY", NOON, 95), NOON);
    done.add(doneOrder("3", "REJECTED-VENDOR", NOON, 20), NOON);
    // Its end is the service's time-out, not an answer.
    done.add(doneOrder("4", "REJECTED-TIMEOUT", NOON, 5), NOON);
    // A top-up waits for cash, not for an answer.
    done.add(doneOrder("5", "PAYMENT-RECEIVED", NOON, 200), NOON);
    // First seen accepted: its answer came out of sight.
    done.add(doneOrder("6", "READY", NOON, -1), NOON);
    QCOMPARE(done.count(), 6);
    QCOMPARE(done.acceptedCount(), 3);
    QCOMPARE(done.rejectedCount(), 1);
    QCOMPARE(done.expiredCount(), 1);
    QCOMPARE(done.cashConfirmedCount(), 1);
    QCOMPARE(done.lateCount(), 1);
    QCOMPARE(done.medianAnswerSeconds(), 20);
    QCOMPARE(done.medianAnswerText(), "20 s");
    // Two of the four that waited for staff (the expired one among them) within 30 s.
    QCOMPARE(done.answeredInTimePercent(), 50);
    QCOMPARE(done.answeredInTimeText(), "50%");
    done.add(doneOrder("7", "READY", NOON, 125), NOON);
    QCOMPARE(done.medianAnswerSeconds(), 57);
    QCOMPARE(done.medianAnswerText(), "57 s");
    done.add(doneOrder("8", "READY", NOON, 130), NOON);
    QCOMPARE(done.medianAnswerText(), "1 min 35 s");
}

void TestDoneToday::search_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("nothing") << "" << QStringList { "100142", "100137", "100021" };
    QTest::newRow("number") << "137" << QStringList { "100137" };
    QTest::newRow("part of a number") << "1" << QStringList { "100142", "100137", "100021" };
    QTest::newRow("name, any case") << "ANN" << QStringList { "100142", "100021" };
    QTest::newRow("part of a name") << "eo" << QStringList { "100137" };
    QTest::newRow("spaces around") << " 021 " << QStringList { "100021" };
    QTest::newRow("no match") << "zz" << QStringList {};
}

void TestDoneToday::search()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, shown);
    DoneTodayPresenter done(nullptr);
    QAbstractItemModelTester tester(done.orders(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    done.showAccount(USER, HOST, NOON);
    done.add(doneOrder("100021", "READY", NOON, 10, "Joanne"), NOON);
    done.add(doneOrder("100137", "READY", NOON, 10, "Leo"), NOON);
    done.add(doneOrder("100142", "REJECTED-VENDOR", NOON, 10, "Ann"), NOON);
    done.setFilter(typed);
    QCOMPARE(shownIds(done.orders()), shown);
    // The counts are the day's, whatever is searched for.
    QCOMPARE(done.count(), 3);
    // An order finishing while staff search shows at the top when it matches.
    done.add(doneOrder("100237", "READY", NOON, 10, "Anna"), NOON);
    const bool matches = typed.trimmed().isEmpty() || QString("100237").contains(typed.trimmed())
        || QString("Anna").contains(typed.trimmed(), Qt::CaseInsensitive);
    QCOMPARE(shownIds(done.orders()).value(0) == "100237", matches);
    QCOMPARE(done.orders()->index(0).data(DoneOrdersModel::NumberRole).toString().size() == 3,
        matches || !shown.isEmpty());
}

// The real controller and queue in virtual time: an order readied and past the grace period is
// on Done today with the times it was seen at, and gone from the live list.
void TestDoneToday::finishedOrderMovesFromTheQueueToDoneToday()
{
    TestPlatform p;
    p.scheduler.setNow(10 * 60 * 1000);
    AppModel::destroyInstance();
    TabletAppController *controller = AppModel::getInstance()->appController();
    OrdersListPresenter *queue = AppModel::getInstance()->ordersListPresenter();
    controller->vendorSettings()->setDoneGraceMinutes(1);
    DoneTodayPresenter *done = controller->doneToday();
    QAbstractItemModelTester tester(done->orders(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    const auto mergeOne = [queue](const QString &id, const QString &status, bool ready = false) {
        const QJsonObject o { { "so_id", id }, { "customer_name", "Leo" }, { "status", status },
            { "age", 20 }, { "is_ready", ready },
            { "items",
                QJsonArray { QJsonObject { { "product", "Flat white" } },
                    QJsonObject { { "product", "Muffin" } } } } };
        const auto records = OrderModel::fromJSON(
            QString::fromUtf8(QJsonDocument(QJsonObject { { "order", QJsonArray { o } } }).toJson()));
        queue->beginOrderUpdates();
        queue->addOrder(records->first());
        queue->endOrderUpdates();
    };
    mergeOne("100137", "PENDING");
    mergeOne("100200", "ACCEPTED");
    queue->setSelectedId("100200");
    p.scheduler.advance(10'000);
    queue->getPresenterForOrderId("100137")->sendOrderAccept(5);
    p.scheduler.advance(4 * 60 * 1000);
    mergeOne("100137", "ACCEPTED", true);
    QCOMPARE(done->count(), 0);
    p.scheduler.advance(60 * 1000);
    QCOMPARE(queue->getPresenterForOrderId("100137"), nullptr);
    QCOMPARE(done->count(), 1);
    const QModelIndex row = done->orders()->index(0);
    QCOMPARE(row.data(DoneOrdersModel::NumberRole).toString(), "137");
    QCOMPARE(row.data(DoneOrdersModel::CustomerRole).toString(), "Leo");
    QCOMPARE(row.data(DoneOrdersModel::ItemsRole).toString(), "Flat white, Muffin");
    QCOMPARE(row.data(DoneOrdersModel::FinalStatusRole).toString(), "READY");
    QCOMPARE(row.data(DoneOrdersModel::StatusTextRole).toString(), "Ready");
    // Received 30 s before the tap (20 s old when first seen, 10 s later), ready 4 min after it.
    const DoneOrder kept = done->orders()->all().first();
    QCOMPARE(kept.receivedAt.msecsTo(kept.answeredAt), 30'000);
    QCOMPARE(kept.answeredAt.msecsTo(kept.readyAt), 4 * 60'000);
    // Counted back from the move, which came a minute after it was ready.
    QCOMPARE(kept.readyAt.msecsTo(kept.finishedAt), 0);
    QVERIFY(kept.finishedAt <= QDateTime::currentDateTimeUtc().addSecs(-60));
    QVERIFY(!kept.late);
    QCOMPARE(done->medianAnswerSeconds(), 30);
    AppModel::destroyInstance();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The controller's polls against a scripted service: the orders request that follows the
// removal of finished orders asks from the same id as the one before it.
void TestDoneToday::pollAsksTheSameAfterARemoval()
{
    TestPlatform p;
    AppModel::destroyInstance();
    TabletAppController *controller = AppModel::getInstance()->appController();
    OrdersListPresenter *queue = AppModel::getInstance()->ordersListPresenter();
    controller->vendorSettings()->setDoneGraceMinutes(1);
    // Oldest first: one with the kitchen, two finished, and a new one.
    QJsonArray listed;
    for (const auto &[id, status] : QList<QPair<QString, QString>> {
             { "501", "ACCEPTED" }, { "502", "READY" }, { "503", "REJECTED-VENDOR" }, { "504", "PENDING" } })
        listed.append(QJsonObject { { "so_id", id }, { "status", status }, { "age", 600 - id.toInt() },
            { "items", QJsonArray { QJsonObject { { "product", "Latte" } } } } });
    QStringList asked;
    int removedBefore = -1;
    p.transport.setResponder([&](ScriptedHttpTransport::Transfer &t) {
        const QString path = t.request.url.path();
        if (path.startsWith("/1.0/orders/menu")) {
            asked << path.section('/', 4, 4);
            if (removedBefore < 0 && queue->isForgotten("502"))
                removedBefore = int(asked.size()) - 1;
            t.respond(200,
                QJsonDocument(
                    QJsonObject { { "vendor_id", "57" }, { "is_open", "true" }, { "order", listed } })
                    .toJson(QJsonDocument::Compact));
        } else {
            t.respond(200, R"({"waittime": 5})");
        }
    });
    controller->initService(USER, "pw");
    controller->startService();
    queue->setSelectedId("501");
    p.scheduler.advance(100'000);
    QVERIFY(queue->isForgotten("502"));
    QVERIFY(queue->isForgotten("503"));
    QCOMPARE(queue->liveOrderCount(), 2);
    // Polls before the removal and after it, all asking from the order after the new one,
    // which has left the live list by now.
    QVERIFY2(removedBefore > 2 && removedBefore < asked.size() - 1, qPrintable(asked.join(',')));
    QCOMPARE(asked.at(0), QString());
    for (qsizetype i = 1; i < asked.size(); ++i)
        QCOMPARE(asked.at(i), "503");
    controller->stopService();
    AppModel::destroyInstance();
    // The request's timers go at the next turn; the virtual time they were made in first.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QTEST_GUILESS_MAIN(TestDoneToday)
#include "tst_donetoday.moc"
