// Differential: every input goes to the client's reader of the orders answer (simdjson,
// with Qt's reader for what simdjson refuses) and to Qt's reader alone, the way the answer
// was always read. Any difference in what is accepted, refused or read aborts the run.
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
    return 0;
}
