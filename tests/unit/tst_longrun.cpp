// A whole working day in virtual time: eight hours of service, a new order every 30 s, each
// accepted and then marked ready by staff, against a scripted service. What the client
// holds must not grow with the number of polls: live timers, transfers and event
// subscriptions stay where they were through an hour of polls without new orders. Nor with
// the orders of the day: a ready order leaves the queue for Done today after the grace
// period, so the queue and the heap stay flat through the day; what grows is the day's done
// pile, a few hundred bytes an order.
//
// Memory is the heap in use (mallinfo2, or the sanitizer's own figure under ASan, whose
// allocator mallinfo2 does not see), read at fixed points of the virtual day; the heap of an
// hour is its floor over the hour's last ten minutes, so that an answer's buffer that happens
// to be alive at the moment of reading does not count as growth. The run is
// deterministic, so the figures are too; no time is measured. The bounds are generous:
// they catch growth per poll or per order that compounds, not a few bytes of noise.

#include "CountingSoundPlayer.h"
#include "TestPlatform.h"
#include "control/TabletAppController.h"
#include "enum/OrderStatusEnum.h"
#include "model/AppModel.h"
#include "model/OrderModel.h"
#include "presenter/DoneTodayPresenter.h"
#include "presenter/OrderPresenter.h"
#include "presenter/OrdersListPresenter.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QMap>
#include <QTest>

#include <algorithm>
#include <cstddef>
#include <limits>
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
            const qint64 asked = seg.value(3).toLongLong();
            // The id the client asks from never moves back, though the orders behind it have
            // left its queue.
            if (asked < _lastAsked)
                ++_askedBack;
            _lastAsked = asked;
            // Orders older than the one asked from are never sent again: the service keeps
            // them no more, so that the heap measured is the client's.
            _orders.erase(_orders.begin(), _orders.lowerBound(asked));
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
        if (_orders.contains(id))
            _orders[id].insert("status", to);
        t.respond(200,
            QJsonDocument(QJsonObject { { "status", "SUCCESS" }, { "so_id", QString::number(id) },
                              { "so_status", to } })
                .toJson(QJsonDocument::Compact));
    }

    int orderCount() const { return int(_lastId - 1000); }
    int askedBack() const { return _askedBack; }
    qint64 lastAsked() const { return _lastAsked; }

private:
    qint64 _lastAsked = 0;
    int _askedBack = 0;
    QMap<qint64, QJsonObject> _orders;
    qint64 _lastId = 1000;
};

struct Sample
{
    int orders = 0; // in the live queue
    int done = 0; // on Done today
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
    qint64 heapFloor = heapInUse();
    const auto sample = [&] {
        // A real event loop deletes what was handed to deleteLater at its next turn.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        p.transport.forgetPast();
        return Sample { int(queue->orders().size()), controller->doneToday()->count(), heapFloor,
            p.scheduler.liveTimers(), p.transport.live(), EventDispatcher::liveListenerCount() };
    };
    const auto serve = [&](qint64 duration, bool newOrders) {
        heapFloor = std::numeric_limits<qint64>::max();
        for (qint64 t = 0; t < duration; t += STEP) {
            if (newOrders && (p.scheduler.now() % ORDER_EVERY) == 0)
                service.addOrder();
            p.scheduler.advance(STEP);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            staffLook();
            if (t >= duration - 10 * 60 * SECOND)
                heapFloor = std::min(heapFloor, heapInUse());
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
        figures
            += QStringLiteral("hour %1: %2 orders queued, %7 done today, heap %3, timers %4, transfers %5, "
                              "listeners %6\n")
                   .arg(h)
                   .arg(hourly[h].orders)
                   .arg(hourly[h].heap)
                   .arg(hourly[h].timers)
                   .arg(hourly[h].transfers)
                   .arg(hourly[h].listeners)
                   .arg(hourly[h].done);
    figures += QStringLiteral("quiet hour: heap %1, timers %2, transfers %3, listeners %4")
                   .arg(quiet.heap)
                   .arg(quiet.timers)
                   .arg(quiet.transfers)
                   .arg(quiet.listeners);
    qInfo().noquote() << figures;

    // Every order came, was answered twice over, and the service agrees; all but the last few
    // are done, and the queue still counts them for the poll.
    const int dayOrders = 8 * int(HOUR / ORDER_EVERY);
    QCOMPARE(service.orderCount(), dayOrders);
    QCOMPARE(actions, 2 * dayOrders);
    QCOMPARE(endOfDay.orders + endOfDay.done, dayOrders);
    QCOMPARE(queue->getNumberOfOrderItems(), dayOrders);
    QCOMPARE(service.askedBack(), 0);
    QVERIFY(service.lastAsked() > 1000);
    QCOMPARE(controller->pendingActionCount(), 0);
    for (OrderPresenter *o : queue->orders())
        QCOMPARE(o->order()->status(), OrderStatusEnum::ORDER_READY);

    // An hour of polls (360 orders requests and wait-time reads) leaves every count where it
    // was, and the heap within a margin far below what one poll's leak would add up to.
    // (Fewer, where the day's last orders left the queue meanwhile.)
    QVERIFY2(quiet.timers <= endOfDay.timers, qPrintable(figures));
    QVERIFY2(quiet.listeners <= endOfDay.listeners, qPrintable(figures));
    QVERIFY2(quiet.transfers <= 2, qPrintable(figures));
    QVERIFY2(quiet.heap - endOfDay.heap < 64 * 1024, qPrintable(figures));

    // The queue holds what is in play: the orders of the grace period and the one selected,
    // not the day.
    const int inPlay = int(2 * 60 * SECOND / ORDER_EVERY) + 3;
    for (int h = 1; h < hourly.size(); ++h)
        QVERIFY2(hourly[h].orders <= inPlay, qPrintable(figures));
    // Through the day, each hour's 120 orders add the same as the hour before: nothing
    // grows with the length of the queue or the number of polls behind it.
    for (int h = 2; h < hourly.size(); ++h) {
        QCOMPARE(hourly[h].timers - hourly[h - 1].timers, hourly[2].timers - hourly[1].timers);
        QCOMPARE(hourly[h].listeners - hourly[h - 1].listeners, hourly[2].listeners - hourly[1].listeners);
        QVERIFY2(hourly[h].transfers <= 2, qPrintable(figures));
    }
    // Memory per order of the day: the second half of the day against the first, after an hour
    // for caches and containers to settle, and each small: a done order's row and what the
    // queue remembers of it, not a presenter.
    const double early = double(hourly[4].heap - hourly[1].heap) / (hourly[4].done - hourly[1].done);
    const double late = double(hourly[8].heap - hourly[5].heap) / (hourly[8].done - hourly[5].done);
    QVERIFY2(late < early * 1.5 + 256, qPrintable(figures));

    // What the day's orders hold on to at its end, freed by letting go of the done pile and of
    // what the queue remembers: a few hundred bytes each, where a queued order cost
    // kilobytes.
    const qint64 withDay = heapInUse();
    controller->doneToday()->showAccount(QString(), QString());
    queue->clear();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const qint64 perOrder = (withDay - heapInUse()) / dayOrders;
    qInfo().noquote() << QStringLiteral("kept per order of the day: %1 bytes").arg(perOrder);
    QVERIFY2(perOrder > 0 && perOrder < 768, qPrintable(QString::number(perOrder)));

    controller->stopService();
    AppModel::destroyInstance();
    SoundPlayer::setInstance(nullptr);
}

QTEST_GUILESS_MAIN(TestLongRun)
#include "tst_longrun.moc"
