// The work of each poll and each display tick, side by side with its floor: the least the
// same work can cost. Each benchmark alternates the client and the floor in one run and
// reports both medians and their ratio (the "ratio" counter is what the table shows).
#include "BenchSupport.h"
#include "CountingSoundPlayer.h"
#include "TestPlatform.h"
#include "control/TabletAppController.h"
#include "model/AppModel.h"
#include "model/OrderModel.h"
#include "model/OrdersAnswerModel.h"
#include "presenter/OrdersListPresenter.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <array>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <simdjson.h>

namespace {

void quietLog(QtMsgType, const QMessageLogContext &, const QString &) { }

bool g_failed = false;

void fail(benchmark::State &state, const char *why)
{
    g_failed = true;
    state.SkipWithError(why);
}

// The poll's floor: the answer parsed by Qt's reader and each order's members read into a
// plain struct, with nothing observable, no events and no list.
struct PlainLine
{
    QString id, name, options, total;
};
struct PlainOrder
{
    QString so_id, status, customer_name, note, age_human, submitted;
    QString subtotal, discount_total, order_total, total_inc_gst;
    int age = 0;
    bool is_ready = false;
    QList<PlainLine> lines;
    QList<std::pair<QString, QString>> discounts;
};

std::vector<PlainOrder> floorParse(const QByteArray &answer)
{
    const QJsonDocument doc = QJsonDocument::fromJson(answer);
    const QJsonArray list = doc.object().value(QLatin1String("order")).toArray();
    std::vector<PlainOrder> out;
    out.reserve(list.size());
    for (const QJsonValue &v : list) {
        const QJsonObject o = v.toObject();
        PlainOrder p;
        p.so_id = o.value(QLatin1String("so_id")).toString();
        p.status = o.value(QLatin1String("status")).toString();
        p.customer_name = o.value(QLatin1String("customer_name")).toString();
        p.note = o.value(QLatin1String("note")).toString();
        p.age_human = o.value(QLatin1String("age_human")).toString();
        p.submitted = o.value(QLatin1String("submitted")).toString();
        p.subtotal = o.value(QLatin1String("subtotal")).toString();
        p.discount_total = o.value(QLatin1String("discount_total")).toString();
        p.order_total = o.value(QLatin1String("order_total")).toString();
        p.total_inc_gst = o.value(QLatin1String("total_inc_gst")).toString();
        p.age = o.value(QLatin1String("age")).toInt();
        p.is_ready = o.value(QLatin1String("is_ready")).toBool();
        for (const QJsonValue &l : o.value(QLatin1String("items")).toArray()) {
            const QJsonObject lo = l.toObject();
            p.lines.append({ lo.value(QLatin1String("soi_id")).toString(),
                lo.value(QLatin1String("product")).toString(), lo.value(QLatin1String("options")).toString(),
                lo.value(QLatin1String("item_total")).toString() });
        }
        for (const QJsonValue &d : o.value(QLatin1String("discounts")).toArray()) {
            const QJsonObject dobj = d.toObject();
            p.discounts.append({ dobj.value(QLatin1String("discount_message")).toString(),
                dobj.value(QLatin1String("discount_amount")).toString() });
        }
        out.push_back(std::move(p));
    }
    return out;
}

// The second floor: simdjson's bare parse of the answer, the limit the client's reader
// can approach.
void bareParse(simdjson::dom::parser &parser, const QByteArray &answer)
{
    simdjson::dom::element root;
    const auto error = parser.parse(answer.constData(), size_t(answer.size())).get(root);
    benchmark::DoNotOptimize(error);
    benchmark::DoNotOptimize(root);
}

void report(benchmark::State &state, const SideBySide &times, bool withBare)
{
    state.counters["client_ms"] = times.clientMs();
    state.counters["floor_ms"] = times.floorMs();
    state.counters["ratio"] = times.floorMs() > 0 ? times.clientMs() / times.floorMs() : 0;
    if (withBare) {
        state.counters["bare_ms"] = times.bareMs();
        state.counters["ratio_bare"] = times.bareMs() > 0 ? times.clientMs() / times.bareMs() : 0;
    }
}

void mergeInto(OrdersListPresenter &list, const QList<OrderModelPtr> &records)
{
    list.beginOrderUpdates();
    for (const OrderModelPtr &r : records)
        list.addOrder(r);
    list.endOrderUpdates();
}

} // namespace

// One poll, the whole road an answer takes: the scripted transfer completes with the
// answer's bytes, and the request object, the polling manager, the facade and the
// controller carry it to the parse, the merge, the age refresh, the sort and the list model.
static void BM_Poll(benchmark::State &state)
{
    const QByteArray answer = ordersAnswer(int(state.range(0)));
    TestPlatform platform;
    platform.scheduler.setNow(3'600'000);
    CountingSoundPlayer sound;
    SoundPlayer::setInstance(&sound);
    AppModel::destroyInstance();
    TabletAppController *controller = AppModel::getInstance()->appController();
    controller->initService(QStringLiteral("bench@cafe.example"), QStringLiteral("pass"));

    // Answers the wait-time read at once and hands back the orders transfer.
    auto pollNow = [&platform](auto start) -> ScriptedHttpTransport::Transfer * {
        start();
        ScriptedHttpTransport::Transfer *orders = nullptr;
        for (ScriptedHttpTransport::Transfer *t : platform.transport.open()) {
            if (t->request.url.path().startsWith(QLatin1String("/1.0/vendors/wait-time")))
                t->respond(200, R"({"waittime": 15})");
            else
                orders = t;
        }
        return orders;
    };
    // The first poll fills the queue; the timed ones find every order known.
    if (auto *first = pollNow([controller] { controller->startService(); }))
        first->respond(200, answer);

    simdjson::dom::parser parser;
    SideBySide times;
    for (auto _ : state) {
        state.PauseTiming();
        ScriptedHttpTransport::Transfer *orders
            = pollNow([&platform] { platform.scheduler.advance(10'000); });
        state.ResumeTiming();
        times.timeClient([&] { orders->respond(200, answer); });
        times.timeFloor([&] { benchmark::DoNotOptimize(floorParse(answer)); });
        times.timeBare([&] { bareParse(parser, answer); });
    }
    // A poll that went wrong would time nothing of the real work: the short form in the
    // test suite fails on it.
    OrdersListPresenter *queue = AppModel::getInstance()->ordersListPresenter();
    if (!queue || queue->ordersList()->rowCount() != state.range(0))
        fail(state, "the polls did not fill the queue");
    report(state, times, true);
    controller->stopService();
    AppModel::destroyInstance();
    SoundPlayer::setInstance(nullptr);
}
BENCHMARK(BM_Poll)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Parse and merge alone, steady state: every poll returns all open orders. The answer is
// read from its bytes against the queue, with the texts kept, as the polling manager reads it.
static void BM_ParseMerge(benchmark::State &state)
{
    VirtualScheduler::Installed scheduler(3'600'000);
    const QByteArray answer = ordersAnswer(int(state.range(0)));
    OrdersListPresenter list;
    TextPool texts;
    mergeInto(list, OrdersAnswerModel::read(answer, texts, &list).orders);
    if (list.ordersList()->rowCount() != state.range(0))
        fail(state, "the answer did not fill the queue");
    simdjson::dom::parser parser;
    SideBySide times;
    for (auto _ : state) {
        scheduler.setNow(scheduler.now() + 10'000);
        times.timeClient([&] { mergeInto(list, OrdersAnswerModel::read(answer, texts, &list).orders); });
        times.timeFloor([&] { benchmark::DoNotOptimize(floorParse(answer)); });
        times.timeBare([&] { bareParse(parser, answer); });
    }
    report(state, times, true);
}
BENCHMARK(BM_ParseMerge)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// One display tick over the queue. Its floor is the tick's own arithmetic in place over plain
// records: the age from the clock, its "HH:mm:ss" characters written over the record's own,
// the display state by the thresholds; no text is built.
namespace {
struct PlainAge
{
    qint64 received = 0;
    int age = 0;
    int state = 0;
    bool pending = false;
    std::array<char, 8> text {};
};

void floorTick(std::vector<PlainAge> &queue, qint64 now)
{
    for (PlainAge &o : queue) {
        o.age = int((now - o.received) / 1000);
        const int s = ((o.age % 86400) + 86400) % 86400;
        o.text = { char('0' + s / 36000), char('0' + s / 3600 % 10), ':', char('0' + s / 600 % 6),
            char('0' + s / 60 % 10), ':', char('0' + s % 60 / 10), char('0' + s % 10) };
        o.state = !o.pending ? 0 : o.age >= 90 ? 3 : o.age >= 30 ? 2 : 1;
    }
    benchmark::ClobberMemory();
}
} // namespace

static void BM_Tick(benchmark::State &state)
{
    VirtualScheduler::Installed scheduler(3'600'000);
    const int count = int(state.range(0));
    OrdersListPresenter list;
    mergeInto(list, OrdersAnswerModel::read(ordersAnswer(count)).orders);
    std::vector<PlainAge> plain(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        plain[size_t(i)] = { 3'600'000 - qint64(5 + i % 600) * 1000, 0, 0, i % 4 == 0, {} };
    SideBySide times;
    for (auto _ : state) {
        // The display timer's period: exactly one tick falls due.
        times.timeClient([&] { scheduler.advance(5'000); });
        times.timeFloor([&] { floorTick(plain, scheduler.now()); });
    }
    report(state, times, false);
}
BENCHMARK(BM_Tick)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Heap held per queued order, against the size of that order in the answer.
static void BM_HeapPerOrder(benchmark::State &state)
{
    VirtualScheduler::Installed scheduler(3'600'000);
    const int count = int(state.range(0));
    const QByteArray answer = ordersAnswer(count);
    double perOrder = 0;
    double recordsPerOrder = 0;
    // The reader keeps its parser from answer to answer, sized for the answers: the poll's
    // room, not the orders'. Grown here first, so the count is of what each order holds.
    benchmark::DoNotOptimize(OrdersAnswerModel::read(answer).isRead());
    for (auto _ : state) {
        auto list = std::make_unique<OrdersListPresenter>();
        const size_t before = mallinfo2().uordblks;
        // Kept as the poller keeps it, so what it holds counts too.
        TextPool texts;
        QList<OrderModelPtr> records = OrdersAnswerModel::read(answer, texts).orders;
        // The records alone, then the presenters, subscriptions and rows the queue adds.
        recordsPerOrder = double(mallinfo2().uordblks - before) / count;
        mergeInto(*list, records);
        records.clear();
        const size_t after = mallinfo2().uordblks;
        perOrder = double(after - before) / count;
    }
    state.counters["records_per_order_B"] = recordsPerOrder;
    const double answerPerOrder = double(answer.size()) / count;
    state.counters["heap_per_order_B"] = perOrder;
    state.counters["answer_per_order_B"] = answerPerOrder;
    state.counters["ratio"] = perOrder / answerPerOrder;
}
BENCHMARK(BM_HeapPerOrder)->Arg(1000)->Arg(10000)->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    qInstallMessageHandler(quietLog);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return g_failed ? 1 : 0;
}
