// A whole working day in virtual time: eight hours of service, a new order every 30 s, each
// accepted and then marked ready by staff, against a scripted service. What the client
// holds must not grow with the number of polls: live timers, transfers and event
// subscriptions stay where they were through an hour of polls without new orders, and the
// memory each queued order costs is the same late in the day as early on.
//
// Memory is the heap in use (mallinfo2, or the sanitizer's own figure under ASan, whose
// allocator mallinfo2 does not see), read at fixed points of the virtual day. The run is
// deterministic, so the figures are too; no time is measured. The bounds are generous:
// they catch growth per poll or per order that compounds, not a few bytes of noise.

#include "CountingSoundPlayer.h"
#include "TestPlatform.h"
#include "control/TabletAppController.h"
#include "enum/OrderStatusEnum.h"
#include "model/AppModel.h"
#include "model/OrderModel.h"
#include "presenter/OrderPresenter.h"
#include "presenter/OrdersListPresenter.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QMap>
#include <QTest>

#include <cstddef>
#include <malloc.h>
#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's own count (GCC ships the function, not its header).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

constexpr qint64 SECOND = 1000;
constexpr qint64 HOUR = 3600 * SECOND;
constexpr qint64 ORDER_EVERY = 30 * SECOND;
constexpr qint64 STEP = 5 * SECOND; // how often staff look at the screen

qint64 heapInUse()
{
#if defined(__SANITIZE_ADDRESS__)
    return qint64(__sanitizer_get_current_allocated_bytes());
#else
    const struct mallinfo2 m = mallinfo2();
    return qint64(m.uordblks + m.hblkhd);
#endif
}

// The ordering service as the client sees it: every order it made, the orders list from
// the newest one the client asks about, and actions that move an order on.
class ScriptedService
{
public:
    void addOrder()
    {
        const qint64 id = ++_lastId;
        _orders.insert(id,
            QJsonObject { { "so_id", QString::number(id) }, { "customer_name", "Sam" },
                { "status", OrderStatusEnum::ORDER_PENDING }, { "age", 1 },
                { "items",
                    QJsonArray { QJsonObject { { "product_id", "1" }, { "product_name", "Flat white" },
                        { "product_options", "Large, Oat milk" }, { "product_cost", "5.50" } } } } });
    }

    void respond(ScriptedHttpTransport::Transfer &t)
    {
        const QStringList seg = t.request.url.path().split('/', Qt::SkipEmptyParts); // 1.0, ...
        if (seg.value(1) == "orders" && seg.value(2) == "menu") {
            QJsonArray list;
            for (auto it = _orders.lowerBound(seg.value(3).toLongLong()); it != _orders.end(); ++it)
                list.append(*it);
            return t.respond(200,
                QJsonDocument(QJsonObject { { "vendor_id", "57" }, { "user_id", "9" }, { "is_open", "true" },
                                  { "business_name", "Corner Café" }, { "order", list } })
                    .toJson(QJsonDocument::Compact));
        }
        if (seg.value(1) == "vendors")
            return t.respond(200, R"({"waittime": 10})");
        const qint64 id = seg.value(3).toLongLong();
        const QString to
            = seg.value(2) == "accept" ? OrderStatusEnum::ORDER_ACCEPTED : OrderStatusEnum::ORDER_READY;
        _orders[id].insert("status", to);
        t.respond(200,
            QJsonDocument(QJsonObject { { "status", "SUCCESS" }, { "so_id", QString::number(id) },
                              { "so_status", to } })
                .toJson(QJsonDocument::Compact));
    }

    int orderCount() const { return int(_orders.size()); }

private:
    QMap<qint64, QJsonObject> _orders;
    qint64 _lastId = 1000;
};

struct Sample
{
    int orders = 0;
    qint64 heap = 0;
    int timers = 0;
    int transfers = 0;
    qsizetype listeners = 0;
};

} // namespace

class TestLongRun : public QObject
{
    Q_OBJECT
private slots:
    void eightHoursOfServiceHoldNothingPerPoll();
};

void TestLongRun::eightHoursOfServiceHoldNothingPerPoll()
{
    // Thousands of polls of debug lines would only fill the test's output.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    TestPlatform p;
    CountingSoundPlayer sound;
    SoundPlayer::setInstance(&sound);
    AppModel::destroyInstance();
    TabletAppController *controller = AppModel::getInstance()->appController();
    OrdersListPresenter *queue = AppModel::getInstance()->ordersListPresenter();
    ScriptedService service;
    p.transport.setResponder([&service](ScriptedHttpTransport::Transfer &t) { service.respond(t); });
    controller->initService("owner@cafe.example", "pw");
    controller->startService();

    int actions = 0;
    const auto staffLook = [&] {
        for (OrderPresenter *o : queue->orders()) {
            if (o->isProcessingAction())
                continue;
            if (o->order()->status() == OrderStatusEnum::ORDER_PENDING) {
                o->sendOrderAccept(5);
                ++actions;
            } else if (o->order()->status() == OrderStatusEnum::ORDER_ACCEPTED) {
                o->sendOrderReady();
                ++actions;
            }
        }
    };
    const auto sample = [&] {
        // A real event loop deletes what was handed to deleteLater at its next turn.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        p.transport.forgetPast();
        return Sample { int(queue->orders().size()), heapInUse(), p.scheduler.liveTimers(),
            p.transport.live(), EventDispatcher::liveListenerCount() };
    };
    const auto serve = [&](qint64 duration, bool newOrders) {
        for (qint64 t = 0; t < duration; t += STEP) {
            if (newOrders && (p.scheduler.now() % ORDER_EVERY) == 0)
                service.addOrder();
            p.scheduler.advance(STEP);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            staffLook();
        }
    };

    QList<Sample> hourly { sample() };
    for (int hour = 1; hour <= 8; ++hour) {
        serve(HOUR, true);
        hourly << sample();
    }
    const Sample endOfDay = hourly.last();
    serve(HOUR, false); // the outlet stays open; nobody orders
    const Sample quiet = sample();

    QString figures;
    for (int h = 0; h < hourly.size(); ++h)
        figures += QStringLiteral("hour %1: %2 orders, heap %3, timers %4, transfers %5, listeners %6\n")
                       .arg(h)
                       .arg(hourly[h].orders)
                       .arg(hourly[h].heap)
                       .arg(hourly[h].timers)
                       .arg(hourly[h].transfers)
                       .arg(hourly[h].listeners);
    figures += QStringLiteral("quiet hour: heap %1, timers %2, transfers %3, listeners %4")
                   .arg(quiet.heap)
                   .arg(quiet.timers)
                   .arg(quiet.transfers)
                   .arg(quiet.listeners);
    qInfo().noquote() << figures;

    // Every order came, was answered twice over, and the service agrees.
    QCOMPARE(endOfDay.orders, 8 * int(HOUR / ORDER_EVERY));
    QCOMPARE(service.orderCount(), endOfDay.orders);
    QCOMPARE(actions, 2 * endOfDay.orders);
    QCOMPARE(controller->pendingActionCount(), 0);
    for (OrderPresenter *o : queue->orders())
        QCOMPARE(o->order()->status(), OrderStatusEnum::ORDER_READY);

    // An hour of polls (360 orders requests and wait-time reads) leaves every count where it
    // was, and the heap within a margin far below what one poll's leak would add up to.
    QCOMPARE(quiet.timers, endOfDay.timers);
    QCOMPARE(quiet.listeners, endOfDay.listeners);
    QVERIFY2(quiet.transfers <= 2, qPrintable(figures));
    QVERIFY2(quiet.heap - endOfDay.heap < 64 * 1024, qPrintable(figures));

    // Through the day, each hour's 120 orders add the same as the hour before: nothing
    // grows with the length of the queue or the number of polls behind it.
    for (int h = 2; h < hourly.size(); ++h) {
        QCOMPARE(hourly[h].timers - hourly[h - 1].timers, hourly[2].timers - hourly[1].timers);
        QCOMPARE(hourly[h].listeners - hourly[h - 1].listeners, hourly[2].listeners - hourly[1].listeners);
        QVERIFY2(hourly[h].transfers <= 2, qPrintable(figures));
    }
    // Memory per queued order: the second half of the day against the first, after an hour
    // for caches and containers to settle.
    const double early = double(hourly[4].heap - hourly[1].heap) / (hourly[4].orders - hourly[1].orders);
    const double late = double(hourly[8].heap - hourly[5].heap) / (hourly[8].orders - hourly[5].orders);
    QVERIFY2(late < early * 1.5 + 1024, qPrintable(figures));

    controller->stopService();
    AppModel::destroyInstance();
    SoundPlayer::setInstance(nullptr);
}

QTEST_GUILESS_MAIN(TestLongRun)
#include "tst_longrun.moc"
