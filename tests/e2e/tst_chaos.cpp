// Staff actions through a misbehaving service: the real client core over HTTPS against the
// stand-in service, which drops, cuts, hangs, delays and garbles a share of the requests at
// random (from a seed that replays them), goes down for a while and is killed and started
// again. Once the faults stop, everything staff did stands on the service, nothing waits
// in the client's queue, and the client shows every order in the service's status.
//
// The short form runs in the suite (about 90 s). The long form, with its figures:
//   ./scripts/run-chaos.sh   (CORVELLA_CHAOS_ORDERS=240, CORVELLA_CHAOS_SECONDS=240)
// CORVELLA_CHAOS_SEED replays a run's faults.

#include "ClientCore.h"
#include "ServiceSim.h"

#include "control/TabletAppController.h"
#include "enum/OrderStatusEnum.h"
#include "model/AppModel.h"
#include "model/OrderModel.h"
#include "presenter/OrderPresenter.h"
#include "presenter/OrdersListPresenter.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QRandomGenerator>
#include <QTest>
#include <QTimer>

#include <algorithm>

namespace {

// About one request in five goes wrong, in every way the client has to live through.
const QString CHAOS_RATES
    = QStringLiteral("reset=0.03,cut=0.03,hang=0.015,delay=0.015,500=0.03,429=0.02,401=0.015,empty=0.02,"
                     "badjson=0.02");
const QStringList REJECT_REASONS
    = { QStringLiteral("Out of oat milk"), QStringLiteral("Kitchen closing"), QStringLiteral("") };
constexpr int SIGN_IN_WAIT_MS = 60000;
constexpr int STAFF_TICK_MS = 200;
constexpr int ORDER_BATCH_MS = 2000;

struct Run
{
    int orders = 60;
    int faultSeconds = 45;
    quint64 seed = 0;

    static Run fromEnvironment()
    {
        Run r;
        bool ok = false;
        if (const int n = qEnvironmentVariableIntValue("CORVELLA_CHAOS_ORDERS", &ok); ok && n > 0)
            r.orders = n;
        if (const int s = qEnvironmentVariableIntValue("CORVELLA_CHAOS_SECONDS", &ok); ok && s > 0)
            r.faultSeconds = s;
        r.seed = qEnvironmentVariable("CORVELLA_CHAOS_SEED").toULongLong(&ok);
        if (!ok)
            r.seed = QRandomGenerator::system()->generate64();
        return r;
    }
};

// One tap of staff, and what it must leave on the service.
struct StaffAction
{
    QString soId;
    QString kind; // accept, reject, ready, topup: the path segment of the action
    int eta = -1;
    QString reason;
    QDateTime tapped;

    QString path() const { return QStringLiteral("/1.0/orders/%1/%2").arg(kind, soId); }
};

// What staff decide for an order, from its number, so a replayed seed meets the same taps:
// top-ups are confirmed; of the others one in five is rejected, the rest accepted, and two
// in three of those marked ready once the client shows them accepted.
struct Decision
{
    QString kind;
    int eta = -1;
    QString reason;
    bool thenReady = false;

    static Decision forOrder(const QString &soId, bool topup)
    {
        const qint64 n = soId.toLongLong();
        if (topup)
            return { QStringLiteral("topup"), -1, {}, false };
        if (n % 5 == 0)
            return { QStringLiteral("reject"), -1, REJECT_REASONS[n % REJECT_REASONS.size()], false };
        return { QStringLiteral("accept"), int(1 + n % 30), {}, n % 3 != 0 };
    }
};

// The counter staff: every tick they answer each order the client shows as waiting, and mark
// ready what the client shows accepted and they meant to mark ready.
class Staff
{
public:
    void tick()
    {
        for (OrderPresenter *p : AppModel::getInstance()->ordersListPresenter()->orders()) {
            const QString id = p->so_id();
            const QString status = p->order()->status();
            if (!decided.contains(id)
                && (status == OrderStatusEnum::ORDER_PENDING
                    || status == OrderStatusEnum::ORDER_TOPUP_PENDING)) {
                const Decision d = Decision::forOrder(id, status == OrderStatusEnum::ORDER_TOPUP_PENDING);
                decided.insert(id, d);
                take(p, { id, d.kind, d.eta, d.reason, {} });
            } else if (status == OrderStatusEnum::ORDER_ACCEPTED && decided.value(id).thenReady
                && !readied.contains(id)) {
                readied << id;
                take(p, { id, QStringLiteral("ready"), -1, {}, {} });
            }
        }
    }

    // Nothing the client shows is left for staff to do.
    bool done() const
    {
        for (OrderPresenter *p : AppModel::getInstance()->ordersListPresenter()->orders()) {
            const QString status = p->order()->status();
            if (!decided.contains(p->so_id()))
                return false;
            if (status == OrderStatusEnum::ORDER_ACCEPTED && decided.value(p->so_id()).thenReady
                && !readied.contains(p->so_id()))
                return false;
        }
        return true;
    }

    QMap<QString, Decision> decided;
    QStringList readied;
    QList<StaffAction> actions;

private:
    void take(OrderPresenter *p, StaffAction a)
    {
        a.tapped = QDateTime::currentDateTimeUtc();
        actions << a;
        if (a.kind == "accept")
            p->sendOrderAccept(a.eta);
        else if (a.kind == "reject")
            p->sendOrderReject(a.reason);
        else if (a.kind == "ready")
            p->sendOrderReady();
        else
            p->sendTopupAccept();
    }
};

// The service's status after staff's actions on one order.
QString expectedStatus(const QList<StaffAction> &actions, const QString &soId)
{
    QString status;
    for (const StaffAction &a : actions) {
        if (a.soId != soId)
            continue;
        if (a.kind == "accept")
            status = status.isEmpty() ? OrderStatusEnum::ORDER_ACCEPTED : status;
        else if (a.kind == "ready")
            status = OrderStatusEnum::ORDER_READY;
        else if (a.kind == "reject")
            status = OrderStatusEnum::ORDER_REJECTED_VENDOR;
        else
            status = OrderStatusEnum::ORDER_PAYMENT_RECEIVED;
    }
    return status;
}

// Whether the service holds `a` as staff took it.
bool stands(const StaffAction &a, const QJsonObject &order, const QList<StaffAction> &all)
{
    const QString status = order.value("status").toString();
    if (a.kind == "accept")
        return (status == OrderStatusEnum::ORDER_ACCEPTED || status == OrderStatusEnum::ORDER_READY)
            && order.value("eta").toInt() == a.eta && expectedStatus(all, a.soId) == status;
    if (a.kind == "ready")
        return status == OrderStatusEnum::ORDER_READY;
    if (a.kind == "reject")
        return status == OrderStatusEnum::ORDER_REJECTED_VENDOR
            && order.value("reject_reason").toString() == a.reason;
    return status == OrderStatusEnum::ORDER_PAYMENT_RECEIVED;
}

// The request log's view of one action: when the service first carried it out, how often
// it did, and whether it ever refused it as a bad request.
struct Delivery
{
    QDateTime firstCarriedOut;
    int carriedOut = 0;
    bool refused = false;
};

QMap<QString, Delivery> deliveriesByPath(const QList<QJsonObject> &log)
{
    QMap<QString, Delivery> byPath;
    for (const QJsonObject &line : log) {
        if (line.value("method").toString() != "PUT")
            continue;
        const bool faulted = line.contains("fault");
        // A faulted request that was carried out all the same records the real answer's status.
        const int served = faulted ? line.value("served").toInt() : line.value("status").toInt();
        Delivery &d = byPath[line.value("path").toString()];
        if (served == 200) {
            if (!d.carriedOut++)
                d.firstCarriedOut = QDateTime::fromString(line.value("time").toString(), Qt::ISODateWithMs);
        }
        d.refused = d.refused || served == 400;
    }
    return byPath;
}

double percentile(QList<qint64> values, double p)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[qMin(values.size() - 1, qsizetype(p * double(values.size() - 1) + 0.5))] / 1000.0;
}

} // namespace

class Chaos : public QObject
{
    Q_OBJECT
private slots:
    void staffActionsStandThroughChaos();
};

void Chaos::staffActionsStandThroughChaos()
{
    const Run run = Run::fromEnvironment();
    qInfo("chaos seed %llu (CORVELLA_CHAOS_SEED=%llu replays its faults), %d orders, %d s of faults",
        run.seed, run.seed, run.orders, run.faultSeconds);

    ServiceSim sim;
    sim.setExtraArguments(
        { "--control-port", "0", "--chaos", CHAOS_RATES, "--chaos-seed", QString::number(run.seed) });
    QVERIFY2(sim.start(), qPrintable(sim.failure()));
    Client client(sim);
    client.signIn();
    QTRY_VERIFY_WITH_TIMEOUT(client.controller->loggedIn(), SIGN_IN_WAIT_MS);

    Staff staff;
    QTimer staffClock;
    QObject::connect(&staffClock, &QTimer::timeout, [&staff] { staff.tick(); });
    staffClock.start(STAFF_TICK_MS);

    // The orders come in batches over the first two thirds of the faults; the service goes
    // down for a while at a third, and is killed and started again at two thirds.
    const qint64 faultMs = qint64(run.faultSeconds) * 1000;
    const qint64 orderSpanMs = faultMs * 2 / 3;
    const int batches = int(qMax<qint64>(1, orderSpanMs / ORDER_BATCH_MS));
    const int perBatch = (run.orders + batches - 1) / batches;
    const qint64 outageAt = faultMs / 3, outageMs = qMin<qint64>(12000, faultMs / 4);
    const qint64 restartAt = faultMs * 2 / 3;
    int made = 0;
    bool wentDown = false, cameUp = false, restarted = false;
    QElapsedTimer clock;
    clock.start();
    for (qint64 nextBatch = 0; clock.elapsed() < faultMs;) {
        if (made < run.orders && clock.elapsed() >= nextBatch) {
            const int count = qMin(perBatch, run.orders - made);
            const QJsonArray added
                = sim.control("POST", "orders", { { "count", count } }).value("orders").toArray();
            made += int(added.size());
            nextBatch += ORDER_BATCH_MS;
        }
        if (!wentDown && clock.elapsed() >= outageAt) {
            QVERIFY(!sim.control("POST", "down", { { "seconds", 0 } }).isEmpty());
            wentDown = true;
        }
        if (wentDown && !cameUp && clock.elapsed() >= outageAt + outageMs) {
            QVERIFY(!sim.control("POST", "up").isEmpty());
            cameUp = true;
        }
        if (!restarted && clock.elapsed() >= restartAt) {
            sim.stop(); // SIGKILL: whatever it was doing is cut off
            QTest::qWait(2000);
            QVERIFY2(sim.start(sim.port()), qPrintable(sim.failure()));
            restarted = true;
        }
        QTest::qWait(100);
    }
    QCOMPARE(made, run.orders);

    // Faults off: the client now has to bring everything home.
    QCOMPARE(sim.control("DELETE", "chaos").value("on").toBool(true), false);
    QElapsedTimer drain;
    drain.start();
    QStringList mismatched;
    const auto settled = [&] {
        if (!staff.done() || staff.decided.size() < run.orders || client.controller->pendingActionCount() > 0)
            return false;
        mismatched.clear();
        const QJsonArray orders = sim.control("GET", "state").value("orders").toArray();
        QMap<QString, QString> onService;
        for (const auto &v : orders)
            onService.insert(
                v.toObject().value("so_id").toVariant().toString(), v.toObject().value("status").toString());
        for (OrderPresenter *p : AppModel::getInstance()->ordersListPresenter()->orders()) {
            if (p->order()->status() != onService.value(p->so_id()))
                mismatched << QStringLiteral("%1 shows %2, service has %3")
                                  .arg(p->so_id(), p->order()->status(), onService.value(p->so_id()));
        }
        return mismatched.isEmpty();
    };
    // Two poll periods at least, more for the long form's backlog; a bound, not a target.
    const bool drained = QTest::qWaitFor(settled, qMax(120000, run.orders * 1000));
    const double drainSeconds = drain.elapsed() / 1000.0;
    staffClock.stop();

    // The figures of the run, from the service's own request log.
    const QList<QJsonObject> log = sim.requestLog();
    QMap<QString, int> faults;
    for (const QJsonObject &line : log) {
        if (const QString kind = line.value("fault").toObject().value("chaos").toString(); !kind.isEmpty())
            ++faults[kind];
    }
    QMap<QString, QJsonObject> onService;
    for (const auto &v : sim.control("GET", "state").value("orders").toArray())
        onService.insert(v.toObject().value("so_id").toVariant().toString(), v.toObject());
    const QMap<QString, Delivery> deliveries = deliveriesByPath(log);
    QMap<QString, int> actionsByKind;
    QStringList lost, refused;
    int duplicates = 0;
    QList<qint64> tapToService;
    for (const StaffAction &a : staff.actions) {
        ++actionsByKind[a.kind];
        const Delivery d = deliveries.value(a.path());
        duplicates += qMax(0, d.carriedOut - 1);
        if (d.carriedOut)
            tapToService << a.tapped.msecsTo(d.firstCarriedOut);
        if (!stands(a, onService.value(a.soId), staff.actions))
            (d.refused && !d.carriedOut ? refused : lost) << a.kind + ' ' + a.soId;
    }
    QStringList actionText, faultText;
    for (auto it = actionsByKind.begin(); it != actionsByKind.end(); ++it)
        actionText << QStringLiteral("%1 %2").arg(it.key()).arg(it.value());
    for (auto it = faults.begin(); it != faults.end(); ++it)
        faultText << QStringLiteral("%1 %2").arg(it.key()).arg(it.value());
    qInfo().noquote() << QStringLiteral("chaos: %1 orders, %2 actions (%3)")
                             .arg(run.orders)
                             .arg(staff.actions.size())
                             .arg(actionText.join(", "));
    qInfo().noquote() << QStringLiteral("chaos: faults %1; outage %2 s, restart 1")
                             .arg(faultText.join(", "))
                             .arg(outageMs / 1000);
    qInfo().noquote() << QStringLiteral(
        "chaos: lost %1, duplicates %2, refused %3, drain %4 s, tap-to-service p50 %5 s, p95 %6 s")
                             .arg(lost.size())
                             .arg(duplicates)
                             .arg(refused.size())
                             .arg(drainSeconds, 0, 'f', 1)
                             .arg(percentile(tapToService, 0.50), 0, 'f', 1)
                             .arg(percentile(tapToService, 0.95), 0, 'f', 1);

    QVERIFY2(lost.isEmpty(), qPrintable("lost: " + lost.join(", ")));
    QCOMPARE(duplicates, 0);
    QCOMPARE(client.controller->pendingActionCount(), 0);
    QVERIFY2(staff.decided.size() >= run.orders, "staff did not get to see every order");
    QVERIFY2(
        mismatched.isEmpty(), qPrintable("seed " + QString::number(run.seed) + ": " + mismatched.join("; ")));
    QVERIFY(drained);
}

QTEST_GUILESS_MAIN(Chaos)
#include "tst_chaos.moc"
