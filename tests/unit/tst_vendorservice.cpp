/*
 * Drives the vendor service against a scripted transport and a scheduler that the tests move by
 * hand, so no network and no real waiting is involved. A test calls the facade, picks the request
 * this puts on the transport, answers or fails it, and then reads the events, the log or the
 * settings record. Actions on orders leave through a queue, so the scheduler has to be advanced
 * before their requests can be found, while polls and reports go out within the call itself. Each
 * test builds its own fixture and shares no events or counts with the others.
 */
#include "LogCapture.h"
#include "RuntimeConfig.h"
#include "TestPlatform.h"
#include "event/OrderServiceEvent.h"
#include "service/ActionJournal.h"
#include "service/CorvellaVendorService.h"
#include "service/OrderActionRequestManager.h"
#include "service/ReportRequestManager.h"
#include "settings/VendorSettings.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// The service facade in virtual time: its managers start and stop together, every event
// reaches the facade's listeners unchanged, the vendor id is saved, and a report asked
// for while another is out replaces it.
namespace {

using Transfer = ScriptedHttpTransport::Transfer;
// A valid answer without orders. It is compared with the event text character by character, so its
// spacing matters.
const QByteArray ORDERS = R"({"vendor_id":"v1","order":[]})";

// Everything one test needs, built in order of declaration: the platform comes first, so the
// service is destroyed before the transport and scheduler it runs on.
struct Fixture
{
    // The host and the settings record are in place before the service is built. The listener
    // keeps a pointer to this fixture, so the fixture must stay where it was created.
    Fixture()
    {
        RuntimeConfig::setApiHost(QStringLiteral("api.test.example"));
        VendorSettings::registerType(&platform.persistence);
        settings = VendorSettings::loadOrCreate(&platform.persistence);
        service = std::make_unique<CorvellaVendorService>(QStringLiteral("u"), QStringLiteral("p"));
        service->setNewestOrderIdSource([] { return QString(); });
        // Listening to every listed type is what lets a test read an empty list as "nothing was
        // handed on". The events are stored as copies, so they can be read after the dispatch has
        // ended.
        for (const QString &type : OrderServiceEvent::allTypes())
            service->addEventListener(
                type, [this](const Event &e) { events.append(*e.as<OrderServiceEvent>()); });
    }
    // Finds the first open transfer whose path begins with the given one and whose method matches,
    // or nullptr. The match is by prefix: "/orders/accept/31" would also find an order 310. Tests
    // use the result directly, so the request must already be out.
    Transfer *open(const QString &path, const QByteArray &method = "GET") const
    {
        for (Transfer *t : platform.transport.open())
            if (t->request.url.path().startsWith("/1.0" + path) && t->request.method == method)
                return t;
        return nullptr;
    }
    // Counts all recorded requests under the path, whatever their method and whether or not they
    // were answered; each comparison adds 0 or 1.
    int sent(const QString &path) const
    {
        int n = 0;
        for (const HttpRequestSpec &r : platform.transport.requests())
            n += r.url.path().startsWith("/1.0" + path);
        return n;
    }
    // The types in order of arrival, so one comparison checks both which events came and their
    // sequence.
    QStringList types() const
    {
        QStringList t;
        for (const OrderServiceEvent &e : events)
            t.append(e.type());
        return t;
    }

    TestPlatform platform;
    LogCapture log;
    VendorSettings *settings = nullptr;
    std::unique_ptr<CorvellaVendorService> service;
    QList<OrderServiceEvent> events;
};

} // namespace

class TestVendorService : public QObject
{
    Q_OBJECT
private slots:
    void startAndStopTogether();
    void managerEventsReachListenersUnchanged();
    void closingChangesThePollingPeriod();
    void vendorIdIsSavedWithTheSettings();
    void laterReportReplacesAnOutstandingOne();
    void failedReportHandsNothingOn();
    void pendingActionCountAndItsSignal();
    void acceptAnswersItsOwnJournalEntry();
    void cancelRequestEndsTheOutstandingPoll();
    void replacedFacadeStopsPolling();
};

void TestVendorService::startAndStopTogether()
{
    Fixture f;
    f.service->startService();
    QCOMPARE(f.log.lines().first(), QStringLiteral("Starting vendor service..."));
    QCOMPARE(f.log.lines().last(), QStringLiteral("Vendor service started."));
    QVERIFY(f.log.lines().indexOf("OrdersListRequestManager service started.")
        < f.log.lines().indexOf("OrderAction standby queue started"));
    // Both requests go out during startService() itself, as the scheduler has not moved yet.
    QCOMPARE(f.sent("/orders/menu"), 1);
    QCOMPARE(f.sent("/vendors/wait-time"), 1);
    QVERIFY(f.service->orderActionRequestManager()->running());

    f.log.clear();
    // Queued but not yet sent when the service stops, so this action must never reach the
    // transport.
    f.service->sendOrderReady(QStringLiteral("5"));
    f.service->stopService();
    QCOMPARE(f.log.lines(),
        (QStringList { "Stopping vendor service...", "Stopping OrdersListRequestManager service...",
            "OrdersListRequestManager service stopped.", "OrderAction standby queue stopped",
            "Vendor service stopped." }));
    // A full minute is the polling period of a closed shop and far beyond the 500 ms an action
    // waits, so a timer left running would show up in the counts below.
    f.platform.scheduler.advance(60000);
    QCOMPARE(f.sent("/orders/menu"), 1);
    QCOMPARE(f.sent("/orders/ready"), 0);
}

void TestVendorService::managerEventsReachListenersUnchanged()
{
    Fixture f;
    f.service->startService();
    f.open("/orders/menu")->respond(200, ORDERS);
    f.open("/vendors/wait-time")->respond(200, R"({"waittime":7})");
    // Three actions are queued at once and leave one per 500 ms in this order: 31 after 500, 32
    // after 1000, 33 after 1500.
    f.service->sendOrderAccepted(QStringLiteral("31"), 10);
    f.service->sendOrderRejected(QStringLiteral("32"), QStringLiteral(""));
    f.service->sendOrderTopup(QStringLiteral("33"));
    f.platform.scheduler.advance(500);
    f.open("/orders/accept/31", "PUT")->respond(200, R"({"status":"SUCCESS","so_id":"31"})");
    f.platform.scheduler.advance(500);
    // An empty reason is still sent as a field of the body, not left out.
    QCOMPARE(f.open("/orders/reject/32", "PUT")->request.body, QByteArray(R"({"reason":""})"));
    // The three outcomes give three different events: an answer, an I/O failure and a security
    // failure. A failed action does not hold up the next one in the queue.
    f.open("/orders/reject/32", "PUT")->failIo();
    f.platform.scheduler.advance(500);
    f.open("/orders/topup/33", "PUT")->failSecurity(1, QStringLiteral("bad certificate"));
    f.service->getAccruedOrderSummary();
    f.open("/orders/accrued/since-last-payment")->respond(200, R"([{"product_code":"A"}])");

    // Six requests end but seven events arrive, because the first orders answer reports the
    // connection as well as its data.
    QCOMPARE(f.types(),
        (QStringList { "connectionSuccessfulEvent", "orderDataRetrievedEvent", "waitTimeDataRetrievedEvent",
            "actionResponseRetrievedEvent", "cancelRequestEvent", "serviceErrorEvent",
            "reportDataRetrievedEvent" }));
    QCOMPARE(f.events[1].dataText(), QString::fromUtf8(ORDERS));
    QCOMPARE(f.events[2].dataText(), QStringLiteral(R"({"waittime":7})"));
    QCOMPARE(f.events[3].orderId, QStringLiteral("31"));
    QCOMPARE(f.events[3].actionResponseModel.status, QStringLiteral("SUCCESS"));
    QCOMPARE(f.events[4].orderId, QStringLiteral("32"));
    QCOMPARE(f.events[5].dataText(), QStringLiteral("bad certificate"));
    QCOMPARE(f.events[6].dataText(), QStringLiteral(R"([{"product_code":"A"}])"));
    QVERIFY(f.log.contains("Report request completed successfully"));
}

void TestVendorService::closingChangesThePollingPeriod()
{
    Fixture f;
    f.service->startService();
    f.open("/orders/menu")->respond(200, ORDERS);
    f.open("/vendors/wait-time")->respond(200, "{}");
    QVERIFY(f.service->isOpen());
    f.service->setIsOpen(false);
    QVERIFY(!f.service->isOpen());
    // Closing polls at once instead of waiting for the running period: one request from the start
    // plus this one makes 2.
    QCOMPARE(f.sent("/orders/menu"), 2);
    f.open("/orders/menu")->respond(200, ORDERS);
    // The closed period is 60000 ms: nothing at 59999, the third poll one millisecond later.
    f.platform.scheduler.advance(59999);
    QCOMPARE(f.sent("/orders/menu"), 2);
    f.platform.scheduler.advance(1);
    QCOMPARE(f.sent("/orders/menu"), 3);
}

void TestVendorService::vendorIdIsSavedWithTheSettings()
{
    Fixture f;
    // Building the fixture may already have saved, so the checks count from here.
    const int saves = f.platform.persistence.saves();
    f.service->setVendorId(QStringLiteral("v-17"));
    QCOMPARE(f.service->vendorId(), QStringLiteral("v-17"));
    QCOMPARE(f.settings->vendorId(), QStringLiteral("v-17"));
    QCOMPARE(f.platform.persistence.saves(), saves + 1);
    QCOMPARE(f.platform.persistence.storedFields("vendorSettings")->value("vendorId").toString(),
        QStringLiteral("v-17"));
    // Every orders answer saves it; one that changes nothing writes nothing.
    f.service->setVendorId(QStringLiteral("v-17"));
    QCOMPARE(f.platform.persistence.saves(), saves + 1);
}

void TestVendorService::laterReportReplacesAnOutstandingOne()
{
    Fixture f;
    f.service->getTodaysOrderSummary();
    Transfer *today = f.open("/orders/accrued/today");
    f.service->getYesterdaysOrderSummary();
    QVERIFY(today->closed);
    QVERIFY(f.log.contains("cancelling report request loader for /orders/accrued/today..."));
    // The mark is lifted by hand so that an answer to the replaced request can still be played.
    today->closed = false;
    today->respond(200, R"({"row":"today"})"); // too late: nobody listens
    f.open("/orders/accrued/yesterday")->respond(200, R"({"row":"yesterday"})");
    QCOMPARE(f.types(), QStringList { "reportDataRetrievedEvent" });
    QCOMPARE(f.events[0].dataText(), QStringLiteral(R"({"row":"yesterday"})"));
    QVERIFY(!f.service->reportRequestManager()->isProcessingRequest());
}

void TestVendorService::failedReportHandsNothingOn()
{
    Fixture f;
    f.service->getTodaysOrderSummary();
    // A report that fails, by status here or by I/O below, frees the manager for the next one but
    // reports no event, not even an error.
    f.open("/orders/accrued/today")->respond(500, "oops");
    QVERIFY(!f.service->reportRequestManager()->isProcessingRequest());
    f.service->getAccruedOrderSummary(); // nothing outstanding, nothing to cancel
    QVERIFY(!f.log.contains("cancelling report request loader for /orders/accrued/today..."));
    f.open("/orders/accrued/since-last-payment")->failIo();
    QCOMPARE(f.events.size(), 0);
}

void TestVendorService::pendingActionCountAndItsSignal()
{
    Fixture f;
    QSignalSpy changed(f.service.get(), &CorvellaVendorService::pendingActionCountChanged);
    f.service->startService();
    f.service->sendOrderAccepted(QStringLiteral("1"), 3);
    f.service->sendOrderReady(QStringLiteral("2"));
    QCOMPARE(f.service->pendingActionCount(), 2);
    f.platform.scheduler.advance(500);
    f.open("/orders/accept/1", "PUT")->respond(200, R"({"status":"SUCCESS"})");
    QCOMPARE(f.service->pendingActionCount(), 1);
    // The signal comes with 1, 2 and then 1 again: two actions queued, one answered. Sending does
    // not change the count; an action stays pending until its answer.
    QCOMPARE(changed.count(), 3);
    QCOMPARE(changed.last().at(0).toInt(), 1);
}

// The docket is noted on the accept's own entry, not on the entry of an action taken
// before it.
void TestVendorService::acceptAnswersItsOwnJournalEntry()
{
    QTemporaryDir folder;
    ActionJournal journal;
    QVERIFY(journal.open(folder.path()));
    // No check stands between this and the reset below, because a failing check returns at once
    // and would leave the instance pointing at a journal that is gone.
    ActionJournal::setInstance(&journal);
    Fixture f;
    f.service->sendOrderReady(QStringLiteral("1"));
    // The returned id ties the docket to this very entry. The service was never started; actions
    // are journalled all the same.
    const qint64 entry = f.service->sendOrderAccepted(QStringLiteral("2"), 5);
    f.service->noteDocketWritten(QStringLiteral("2"), entry, QStringLiteral("receipt_2.xml"));
    f.service->sendOrderRejected(QStringLiteral("3"));
    ActionJournal::setInstance(nullptr);

    const QList<JournalEntry> entries = journal.entries();
    QCOMPARE(entries.size(), 3);
    QCOMPARE(entries.at(1).id, entry);
    QCOMPARE(entries.at(1).orderId, QStringLiteral("2"));
    QCOMPARE(entries.at(1).docket, QStringLiteral("receipt_2.xml"));
    QVERIFY(entries.at(0).docket.isEmpty());
    // Without a journal there is no entry to name, and the accept returns 0.
    QCOMPARE(CorvellaVendorService(QStringLiteral("u"), QStringLiteral("p")).sendOrderAccepted("4"), 0);
}

void TestVendorService::cancelRequestEndsTheOutstandingPoll()
{
    Fixture f;
    f.service->startService();
    f.service->cancelRequest();
    // The wait-time request is no longer open while an orders request is, and the cancelling
    // itself is not reported to the listeners.
    QVERIFY(!f.open("/vendors/wait-time"));
    QVERIFY(f.open("/orders/menu"));
    QCOMPARE(f.events.size(), 0);
}

void TestVendorService::replacedFacadeStopsPolling()
{
    // A second sign-in attempt: the controller stops and drops the first facade.
    Fixture f;
    // Every request fails as soon as it is sent, so the service keeps polling without ever
    // connecting.
    f.platform.transport.setResponder([](Transfer &t) { t.failIo(); });
    f.service->startService();
    f.platform.scheduler.advance(10000);
    f.service->stopService();
    f.service = std::make_unique<CorvellaVendorService>(QStringLiteral("u2"), QStringLiteral("p2"));
    f.service->startService();
    // Taken after the start, so the poll that startService() sends at once is not counted.
    const int before = f.sent("/orders/menu");
    f.platform.scheduler.advance(30000);
    // One poll per 10 seconds gives 3 in 30 seconds; a first facade still running would add its
    // own.
    QCOMPARE(f.sent("/orders/menu") - before, 3); // one connection polling
    const QByteArray basic = "Basic " + QByteArray("u2:p2").toBase64();
    QCOMPARE(f.platform.transport.requests().last().headers.first().second, basic);
}

// Runs on a core application without a display. The moc file is included below because the
// Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestVendorService)
#include "tst_vendorservice.moc"
