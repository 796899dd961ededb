/*
 * Gives the benchmark programs a common main body and synthetic input. One function sets up Qt and
 * the API host before handing control to Google Benchmark; the other builds a JSON orders answer
 * that depends only on the count, so runs can be compared.
 */
#include "BenchSupport.h"

#include "RuntimeConfig.h"

#include <QCoreApplication>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <benchmark/benchmark.h>

namespace {

void quietLog(QtMsgType, const QMessageLogContext &, const QString &) { }

} // namespace

int runServiceBenchmarks(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    qInstallMessageHandler(quietLog);
    RuntimeConfig::setApiHost(QStringLiteral("api.bench.example"));
    // Takes the library's own flags out of argc and argv, so it has to come before the run.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

QByteArray ordersAnswer(int count)
{
    QJsonArray orders;
    for (int i = 0; i < count; ++i) {
        // Seven digits keep ids distinct once an item digit is appended: order 1000003 holds items
        // 10000031 and 10000032.
        const QString id = QString::number(1000000 + i);
        // Indexes 0, 4, 8 are pending, and ages run from 5 to 604, then restart at index 600.
        // BM_Tick repeats both formulas for its floor, so change them together.
        orders.append(QJsonObject {
            { "so_id", id },
            { "status", i % 4 == 0 ? "PENDING" : "ACCEPTED" },
            { "age", 5 + i % 600 },
            { "age_human", "00:00:05" },
            { "customer_name", QStringLiteral("Customer %1 Example").arg(i) },
            { "note", "Please bring it to the window seat, thanks" },
            { "submitted", "2026-12-24 09:15:02" },
            { "subtotal", "14.50" },
            { "discount_total", "1.50" },
            { "order_total", "13.00" },
            { "total_inc_gst", "13.00" },
            { "is_ready", false },
            { "items",
                QJsonArray { QJsonObject { { "soi_id", id + "1" }, { "product", "Flat white" },
                                 { "options", "Large,Oat milk,Extra shot" }, { "item_total", "6.50" } },
                    QJsonObject { { "soi_id", id + "2" }, { "product", "Banana bread" },
                        { "options", "Toasted" }, { "item_total", "8.00" } } } },
            { "discounts",
                QJsonArray {
                    QJsonObject { { "discount_message", "Loyalty card" }, { "discount_amount", "1.50" } } } },
        });
    }
    // Compact form keeps whitespace out of the bytes-per-order figure that BM_HeapPerOrder derives
    // from this answer's size.
    return QJsonDocument(QJsonObject { { "user_id", "9" }, { "vendor_id", "57" },
                             { "business_name", "Corner Café" }, { "is_open", "true" }, { "order", orders } })
        .toJson(QJsonDocument::Compact);
}
