// Differential: every input goes to the client's reader of the orders answer (simdjson,
// with Qt's reader for what simdjson refuses) and to Qt's reader alone, the way the answer
// was always read. Any difference in what is accepted, refused or read aborts the run. A
// third read takes its texts from a pool kept from input to input, with the last input's
// records still held, as the poller keeps it beside the queue: what the pool carries over
// must never change what is read.
#include "FuzzSupport.h"
#include "OrdersAnswerDump.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSupport::init();
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString fast = dumpOrdersAnswer(OrdersAnswerModel::read(bytes));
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
    return 0;
}
