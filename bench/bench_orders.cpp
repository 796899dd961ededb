#include "VirtualScheduler.h"
#include "model/OrderModel.h"
#include "presenter/OrdersListPresenter.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <benchmark/benchmark.h>

namespace {

QString payload(int count)
{
    QJsonArray orders;
    for (int i = 0; i < count; ++i) {
        orders.append(QJsonObject { { "so_id", QString::number(100000 + i) },
            { "status", i % 4 == 0 ? "ACCEPTED" : "PENDING" }, { "age", i % 600 },
            { "customer_name", "Customer" },
            { "items",
                QJsonArray {
                    QJsonObject { { "soi_id", "1" }, { "product", "Latte" }, { "options", "Large,Oat" } },
                    QJsonObject { { "soi_id", "2" }, { "product", "Muffin" } } } } });
    }
    return QString::fromUtf8(
        QJsonDocument(QJsonObject { { "order", orders } }).toJson(QJsonDocument::Compact));
}

void mergeInto(OrdersListPresenter &list, const QList<OrderModelPtr> &records)
{
    list.beginOrderUpdates();
    for (const OrderModelPtr &r : records)
        list.addOrder(r);
    list.endOrderUpdates();
}

void quietLog(QtMsgType, const QMessageLogContext &, const QString &) { }

} // namespace

static void BM_ParseOrders(benchmark::State &state)
{
    const QString json = payload(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(OrderModel::fromJSON(json));
}
BENCHMARK(BM_ParseOrders)->Arg(1000);

// The first poll of a full queue: every order is new, the list is rebuilt.
static void BM_FirstMerge(benchmark::State &state)
{
    VirtualScheduler::Installed scheduler(3'600'000);
    const QString json = payload(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        const auto records = *OrderModel::fromJSON(json);
        OrdersListPresenter list;
        state.ResumeTiming();
        mergeInto(list, records);
    }
}
BENCHMARK(BM_FirstMerge)->Arg(1000);

// A steady poll: every order known, ages and colours refreshed, no rebuild.
static void BM_KnownMerge(benchmark::State &state)
{
    VirtualScheduler::Installed scheduler(3'600'000);
    const QString json = payload(int(state.range(0)));
    OrdersListPresenter list;
    mergeInto(list, *OrderModel::fromJSON(json));
    for (auto _ : state) {
        state.PauseTiming();
        const auto records = *OrderModel::fromJSON(json);
        scheduler.setNow(scheduler.now() + 10'000);
        state.ResumeTiming();
        mergeInto(list, records);
    }
}
BENCHMARK(BM_KnownMerge)->Arg(1000);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    qInstallMessageHandler(quietLog);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
