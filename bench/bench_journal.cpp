#include "BenchSupport.h"
#include "MemoryPersistenceService.h"
#include "VirtualScheduler.h"
#include "service/ActionJournal.h"
#include "service/CorvellaVendorService.h"
#include "settings/VendorSettings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <unistd.h>

namespace {

// On the disk the settings would be on (the working folder), never a tmpfs, where a flush
// costs nothing.
QString benchFolder()
{
    return QDir::current().filePath(QStringLiteral("bench-journal-XXXXXX"));
}

// What a tap on "accept" costs up to the point where the action waits in the queue: with
// the journal, one durable commit (synchronous=FULL) comes first; without it the action
// goes straight into memory, as before.
void acceptTaps(benchmark::State &state, bool journaled)
{
    MemoryPersistenceService persistence;
    PersistenceService::setInstance(&persistence);
    VendorSettings::registerType();
    VendorSettings::loadOrCreate();
    VirtualScheduler::Installed scheduler;
    QTemporaryDir folder(benchFolder());
    ActionJournal journal;
    if (journaled) {
        if (!journal.open(folder.path())) {
            state.SkipWithError("the journal cannot be opened");
            return;
        }
        ActionJournal::setInstance(&journal);
    }
    {
        CorvellaVendorService service(QStringLiteral("owner@cafe.example"), QStringLiteral("pw"));
        int order = 1000;
        for (auto _ : state)
            benchmark::DoNotOptimize(service.sendOrderAccepted(QString::number(order++), 5));
    }
    ActionJournal::setInstance(nullptr);
    PersistenceService::setInstance(nullptr);
    state.SetItemsProcessed(state.iterations());
}

void BM_AcceptWithoutJournal(benchmark::State &state)
{
    acceptTaps(state, false);
}
BENCHMARK(BM_AcceptWithoutJournal);

void BM_AcceptWithJournal(benchmark::State &state)
{
    acceptTaps(state, true);
}
BENCHMARK(BM_AcceptWithJournal)->UseRealTime();

// The floor under the journal's commit: one small write and fsync on the same disk.
void BM_WriteAndFsync(benchmark::State &state)
{
    QTemporaryDir folder(benchFolder());
    QFile file(QDir(folder.path()).filePath(QStringLiteral("fsync-probe")));
    if (!file.open(QIODevice::WriteOnly)) {
        state.SkipWithError("cannot write the probe file");
        return;
    }
    const QByteArray page(4096, 'x');
    for (auto _ : state) {
        file.write(page);
        file.flush();
        ::fsync(file.handle());
    }
}
BENCHMARK(BM_WriteAndFsync)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return runServiceBenchmarks(argc, argv);
}
