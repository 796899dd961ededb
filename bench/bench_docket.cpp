// How long an accept spends laying out and writing its docket, which happens on the event
// thread while staff wait for the order to leave the queue.
#include "MemoryPersistenceService.h"
#include "model/OrderModel.h"
#include "service/CorvellaPOSService.h"
#include "settings/VendorSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Builds an order whose size varies only in its product lines; the totals are fixed texts, not
// sums of those lines.
OrderModelPtr bigOrder(int products)
{
    auto order = std::make_shared<OrderModel>();
    order->so_id = QStringLiteral("1000457");
    // The ampersand and angle brackets must be escaped in XML text, so the customer name exercises
    // that too.
    order->customer_name = QStringLiteral("Tom & Jerry <Ltd>");
    order->note = QStringLiteral("Please ring the bell twice and leave the order at the side door");
    order->subtotalString = order->orderTotalString = order->totalIncGstString = QStringLiteral("123.45");
    order->discountTotalString = QStringLiteral("0.00");
    for (int i = 0; i < products; ++i) {
        ProductModel p;
        p.productName = QStringLiteral("Grilled Chicken Burger %1").arg(i);
        p.productOptionsString = QStringLiteral("Extra Cheese, No Pickles, Side Salad");
        p.productCostString = QStringLiteral("18.00");
        order->products.append(p);
    }
    DiscountModel d;
    d.discountMessage = QStringLiteral("Loyalty reward");
    d.discountAmount = QStringLiteral("3.00");
    order->discounts.append(d);
    return order;
}

void BM_AcceptWritesDocket(benchmark::State &state)
{
    MemoryPersistenceService persistence;
    // Installed before the settings are loaded, so that lookups through the global instance find
    // this in-memory store.
    PersistenceService::setInstance(&persistence);
    // Removed with its contents when the function returns, so dockets do not pile up between runs.
    QTemporaryDir output;
    VendorSettings *settings = VendorSettings::loadOrCreate(&persistence);
    settings->setPosIntegrationMode(VendorSettings::VENDOR_SETTINGS_POS_INTEGRATION_MODE_IMPOS);
    settings->setPosIntegrationOutputDir(QDir::toNativeSeparators(output.path()));
    CorvellaPOSService writer;
    const OrderModelPtr order = bigOrder(int(state.range(0)));
    for (auto _ : state)
        writer.onAcceptOrder(order);
    // The store is a local variable, so the global pointer must be cleared before it goes out of
    // scope.
    PersistenceService::setInstance(nullptr);
}
// One, 20 and 200 product lines show how the cost grows with the order.
BENCHMARK(BM_AcceptWritesDocket)->Arg(1)->Arg(20)->Arg(200);

// Times one line's layout without any order or settings; the left text alone has 61 characters
// against the 32 passed.
void BM_GenerateXMLLine(benchmark::State &state)
{
    CorvellaPOSService writer;
    const QString left = QStringLiteral("Grilled Chicken Burger - Extra Cheese, No Pickles, Side Salad");
    const QString right = QStringLiteral("$18.00");
    for (auto _ : state)
        benchmark::DoNotOptimize(writer.generateXMLLine(left, right, 32));
}
BENCHMARK(BM_GenerateXMLLine);

} // namespace

// Unlike runServiceBenchmarks, this leaves Qt's message handler in place.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
