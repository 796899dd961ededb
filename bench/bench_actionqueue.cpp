#include "BenchSupport.h"
#include "HttpTransport.h"
#include "MemoryPersistenceService.h"
#include "ScriptedHttpTransport.h"
#include "VirtualScheduler.h"
#include "service/OrderActionRequestManager.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace {

// A burst of actions through the queue to their answers, in virtual time: the cost per
// action of the records, the request objects that are replaced after each outcome and the
// events, with every third attempt failing once and going round again.
void BM_ActionBurst(benchmark::State &state)
{
    const int actions = int(state.range(0));
    MemoryPersistenceService persistence; // never the user's own settings
    PersistenceService::setInstance(&persistence);
    for (auto _ : state) {
        VirtualScheduler::Installed scheduler;
        ScriptedHttpTransport transport;
        HttpTransport::setInstance(&transport);
        int attempt = 0;
        transport.setResponder([&attempt](ScriptedHttpTransport::Transfer &t) {
            if (++attempt % 3 == 0)
                t.failIo();
            else
                t.respond(200, R"({"status":"SUCCESS"})");
        });
        {
            OrderActionRequestManager manager(QStringLiteral("u"), QStringLiteral("p"));
            manager.startQueueManager();
            for (int i = 0; i < actions; ++i)
                manager.sendOrderAccepted(QString::number(1000 + i), 5);
            while (manager.pendingActionCount() > 0)
                scheduler.advance(OrderActionRequestManager::REQUEST_QUEUE_CHECK_INTERVAL);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        HttpTransport::setInstance(nullptr);
    }
    PersistenceService::setInstance(nullptr);
    state.SetItemsProcessed(state.iterations() * actions);
}
BENCHMARK(BM_ActionBurst)->Arg(15)->Arg(200);

} // namespace

int main(int argc, char **argv)
{
    return runServiceBenchmarks(argc, argv);
}
