// corvella-service-sim: the stand-in ordering service. Prints the CA file to trust and the
// address it listens on, then one line per notable event (new order, expiry, outage).

#include "Simulator.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("corvella-service-sim");
    QTextStream out(stdout), err(stderr);

    SimulatorOptions options;
    QString error, help;
    const QStringList args = app.arguments();
    if (args.contains("--version")) {
        out << "corvella-service-sim " << CORVELLA_VERSION << "\n";
        return 0;
    }
    if (args.contains("--help") || args.contains("-h")) {
        SimulatorOptions::parse({ args.first() }, &options, &error, &help);
        out << help;
        return 0;
    }
    if (!SimulatorOptions::parse(args, &options, &error)) {
        err << "corvella-service-sim: " << error << "\n";
        return 2;
    }
    Simulator sim(options);
    QObject::connect(&sim, &Simulator::note, &app, [&out](const QString &line) {
        out << line << "\n";
        out.flush();
    });
    if (!sim.start(&error)) {
        err << "corvella-service-sim: " << error << "\n";
        return 1;
    }
    out << "state-dir: " << sim.stateDir() << "\n";
    out << "ca-file: " << sim.caFile() << "\n";
    out << "request-log: " << sim.requestLogFile() << "\n";
    for (const auto &a : sim.accounts().all()) {
        const bool demo = a.email == AccountStore::demoAccount().email
            && a.password == AccountStore::demoAccount().password;
        // Only the built-in demo password is public; others never leave their source.
        out << "account: " << a.email << (demo ? " / " + a.password : QString()) << " vendor " << a.vendorId
            << " \"" << a.businessName << "\"\n";
    }
    if (sim.faults().chaosOn()) // the seed replays the run's random faults
        out << "chaos-seed: " << sim.faults().chaosSeed() << "\n";
    if (sim.controlPort())
        out << "control on http://127.0.0.1:" << sim.controlPort() << "/_control/\n";
    out << "dashboard: " << sim.baseUrl() << "/vendor-dashboard/" << sim.accounts().all().first().vendorId
        << "\n";
    out << "listening on " << sim.baseUrl() << "\n";
    out.flush();
    return app.exec();
}
