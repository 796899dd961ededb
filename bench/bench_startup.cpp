// Process start to the first frame of the login screen, against a bare QML window: both run
// offscreen with the same scene-graph backend, one after the other, and each exits at the
// first frame of its first window. The median of the pair ratios is reported.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <vector>

namespace {

bool g_failed = false;

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Milliseconds from start to exit, or -1 when the program failed.
double runToFirstFrame(const QString &program, const QStringList &arguments, const QProcessEnvironment &env)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProgram(program);
    process.setArguments(arguments);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer t;
    t.start();
    process.start();
    if (!process.waitForFinished(60'000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0)
        return -1;
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

static void BM_StartUp(benchmark::State &state)
{
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
    env.insert(QStringLiteral("CORVELLA_EXIT_AT_FIRST_FRAME"), QStringLiteral("1"));
    env.insert(QStringLiteral("HOME"), home.path());
    const QStringList clientArgs { QStringLiteral("--config-dir"), home.filePath(QStringLiteral("config")) };

    std::vector<double> client, bare, ratios;
    int failures = 0;
    for (auto _ : state) {
        for (int pair = 0; pair < state.range(0); ++pair) {
            // Each run ends at its first frame without the normal exit, which would have
            // taken its lock on the settings folder away: the next start begins as after a
            // normal exit, not with the recovery of a stale lock.
            QFile::remove(home.filePath(QStringLiteral("config/corvella-vendor.lock")));
            const double c = runToFirstFrame(QStringLiteral(CORVELLA_VENDOR_PATH), clientArgs, env);
            const double b = runToFirstFrame(QStringLiteral(STARTUP_FLOOR_PATH), {}, env);
            if (c < 0 || b < 0) {
                ++failures;
                continue;
            }
            client.push_back(c);
            bare.push_back(b);
            ratios.push_back(c / b);
        }
    }
    if (ratios.empty()) {
        // The short form in the test suite fails on it: the client no longer starts.
        g_failed = true;
        state.SkipWithError("neither program reached its first frame");
        return;
    }
    state.counters["client_ms"] = median(client);
    state.counters["floor_ms"] = median(bare);
    state.counters["ratio"] = median(ratios);
    state.counters["failures"] = failures;
}
BENCHMARK(BM_StartUp)->ArgName("pairs")->Arg(3)->Arg(21)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return g_failed ? 1 : 0;
}
