// Differential: every input goes to the client's reader of the orders answer (simdjson,
// with Qt's reader for what simdjson refuses) and to Qt's reader alone, the way the answer
// was always read. Any difference in what is accepted, refused or read aborts the run. A
// third read takes its texts from a pool kept from input to input, with the last input's
// records still held, as the poller keeps it beside the queue: what the pool carries over
// must never change what is read. A fourth read goes against a queue that holds the first
// read's records: a record it hands on from the queue must agree with the fresh one in all
// that the merge takes of a known order (its status and lines), and every other must be read
// exactly as without the queue.
#include "FuzzSupport.h"
#include "OrdersAnswerDump.h"

#include <QHash>
#include <cstdio>
#include <cstdlib>

namespace {
class Queue : public KeptOrders
{
public:
    OrderModelPtr keptOrder(const QString &soId) const override { return records.value(soId); }
    QHash<QString, OrderModelPtr> records;
};

void readAgainstQueue(const QByteArray &bytes, const OrdersAnswerModel &fresh, const QString &freshDump)
{
    Queue queue;
    for (const OrderModelPtr &record : fresh.orders) {
        if (!queue.records.contains(record->so_id))
            queue.records.insert(record->so_id, record);
    }
    TextPool texts;
    OrdersAnswerModel against = OrdersAnswerModel::read(bytes, texts, &queue);
    if (against.orders.size() != fresh.orders.size()) {
        std::fprintf(stderr, "the queue changes the number of orders read\n");
        std::abort();
    }
    for (qsizetype i = 0; i < against.orders.size(); ++i) {
        const OrderModelPtr &record = against.orders.at(i);
        const OrderModelPtr &reference = fresh.orders.at(i);
        if (record != queue.records.value(record->so_id))
            continue;
        if (record->so_id != reference->so_id || record->status() != reference->status()
            || record->products != reference->products) {
            std::fprintf(
                stderr, "order %lld: the queue's record handed on for a changed order\n", qlonglong(i));
            std::abort();
        }
        against.orders[i] = reference;
    }
    if (dumpOrdersAnswer(against) != freshDump) {
        std::fprintf(stderr, "the queue changes the read\n--- fresh\n%s\n--- against the queue\n%s\n",
            qPrintable(freshDump), qPrintable(dumpOrdersAnswer(against)));
        std::abort();
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSupport::init();
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const OrdersAnswerModel first = OrdersAnswerModel::read(bytes);
    const QString fast = dumpOrdersAnswer(first);
    const QString reference = dumpOrdersAnswer(OrdersAnswerModel::readWithQt(bytes));
    if (fast != reference) {
        std::fprintf(stderr, "readers differ\n--- simdjson\n%s\n--- Qt\n%s\n", qPrintable(fast),
            qPrintable(reference));
        std::abort();
    }
    static TextPool carried;
    static QList<OrderModelPtr> held;
    OrdersAnswerModel pooled = OrdersAnswerModel::read(bytes, carried);
    const QString withCarried = dumpOrdersAnswer(pooled);
    if (withCarried != fast) {
        std::fprintf(stderr, "the carried pool changes the read\n--- fresh\n%s\n--- carried\n%s\n",
            qPrintable(fast), qPrintable(withCarried));
        std::abort();
    }
    held = std::move(pooled.orders);
    readAgainstQueue(bytes, first, fast);
    return 0;
}
