/*
 * Turns a command line into a SimulatorOptions value. Options are declared first, then the
 * arguments are parsed, numbers are range-checked by one shared lambda, and account, fault and
 * chaos texts go to the parsers of their own types. Results gather in a local object that is
 * copied to the caller's only after the last check, so a failed parse leaves the caller's options
 * as they were. The first failing check ends the parse with false.
 */
#include "Simulator.h"

#include <QCommandLineParser>
#include <QStandardPaths>

// The first argument must be the program name, because QCommandLineParser skips it. out and error
// must be valid pointers; helpText may be null.
bool SimulatorOptions::parse(
    const QStringList &arguments, SimulatorOptions *out, QString *error, QString *helpText)
{
    QCommandLineParser p;
    p.setApplicationDescription(
        "Stand-in for the Corvella ordering service: HTTPS JSON API on 127.0.0.1.\n"
        "Without accounts it serves the demo account demo@cafe.example / demo-pass\n"
        "(vendor 57, Demo Caf\u00e9). Control requests: /_control/... on the same port.");
    p.addHelpOption();
    const QCommandLineOption port("port", "Port to listen on (0 or absent: a free port).", "port", "0");
    const QCommandLineOption stateDir("state-dir",
        "Folder for the CA, certificates, state and request log (default: "
        "~/.local/share/corvella-service-sim).",
        "dir");
    const QCommandLineOption plain("plain-http", "Serve plain HTTP instead of HTTPS (tests only).");
    const QCommandLineOption untrusted("untrusted", "Serve a certificate that the CA did not sign.");
    const QCommandLineOption accounts("accounts", "JSON file of accounts.", "file");
    const QCommandLineOption account(
        "account", "An account email:password:vendorId:businessName (repeatable).", "account");
    const QCommandLineOption seed("seed", "Seed of the order generator (default 1).", "n", "1");
    const QCommandLineOption interval("order-interval",
        "Seconds between generated orders per open outlet (0: none; default 30).", "seconds", "30");
    const QCommandLineOption initial(
        "initial-orders", "Pending orders per vendor on a fresh state folder (default 3).", "n", "3");
    const QCommandLineOption history("history-orders",
        "Past orders per vendor for each of the two previous days, on a fresh state folder (default 8).", "n",
        "8");
    const QCommandLineOption topup("topup-share",
        "Share of generated orders that are cash top-ups, 0..1 (default 0.15).", "fraction", "0.15");
    const QCommandLineOption expire("expire-after",
        "Seconds after which an unanswered order becomes REJECTED-TIMEOUT (negative: never; default 180).",
        "seconds", "180");
    const QCommandLineOption closed("closed", "Start with every outlet closed.");
    const QCommandLineOption waitTime(
        "wait-time", "Initial wait time in minutes (default 10).", "minutes", "10");
    const QCommandLineOption log("request-log",
        "File that receives one JSON line per request (default: requests.jsonl in the state folder).",
        "file");
    const QCommandLineOption control("control-port",
        "Also serve the control endpoint over plain HTTP on this loopback port (0: a free one).", "port");
    const QCommandLineOption fault(
        "fault", "A fault rule, e.g. status=503,count=2,path=/1.0/orders/menu (repeatable).", "rule");
    const QCommandLineOption chaos("chaos",
        "Random faults: chances per kind (reset, cut, hang, delay, 500, 429, 401, empty, badjson), "
        "e.g. reset=0.05,500=0.02[,path=P][,apply=0.5][,delay-ms=11000] (repeatable; the first "
        "matching path decides).",
        "rates");
    const QCommandLineOption chaosSeed(
        "chaos-seed", "Seed of the random faults (default: a fresh one, printed at start).", "n");
    p.addOptions({ port, stateDir, plain, untrusted, accounts, account, seed, interval, initial, history,
        topup, expire, closed, waitTime, log, control, fault, chaos, chaosSeed });
    // The help text depends only on the options declared above, so it is filled in before parsing
    // and the caller gets it even when the arguments are bad.
    if (helpText)
        *helpText = p.helpText();
    // parse() only records an error, where process() would print it and end the program; the
    // caller decides what happens.
    if (!p.parse(arguments)) {
        *error = p.errorText();
        return false;
    }
    if (!p.positionalArguments().isEmpty()) {
        *error = "unexpected argument " + p.positionalArguments().first();
        return false;
    }

    SimulatorOptions o;
    // Reads an option's value, or its declared default when absent, and checks it against
    // inclusive bounds. Whole-number options pass through here as doubles too and lose any
    // fraction in the cast that follows: 8080.9 is accepted as a port and becomes 8080.
    const auto number = [&](const QCommandLineOption &opt, double min, double max, double *v) {
        bool ok = false;
        *v = p.value(opt).toDouble(&ok);
        if (!ok || *v < min || *v > max) {
            *error = QStringLiteral("--%1 must be a number from %2 to %3")
                         .arg(opt.names().first())
                         .arg(min)
                         .arg(max);
            return false;
        }
        return true;
    };
    double v = 0;
    if (!number(port, 0, 65535, &v))
        return false;
    o.port = quint16(v);
    // A double holds whole numbers exactly up to 2^53, about 9.007e15; the upper bound stays below
    // that, so no digit of the seed is lost.
    if (!number(seed, 0, 9.0e15, &v))
        return false;
    o.seed = quint64(v);
    if (!number(interval, 0, 86400, &o.orderIntervalSecs))
        return false;
    if (!number(initial, 0, 100, &v))
        return false;
    o.initialOrders = int(v);
    if (!number(history, 0, 200, &v))
        return false;
    o.historyOrders = int(v);
    if (!number(topup, 0, 1, &o.topupShare))
        return false;
    if (!number(expire, -1, 1e7, &v))
        return false;
    // Every negative value becomes -1, so -0.5 also means never expire; a plain cast would turn it
    // into 0.
    o.expireAfterSecs = v < 0 ? -1 : int(v);
    if (!number(waitTime, 0, 999, &v))
        return false;
    o.waitTime = int(v);
    // 0 is a valid choice here (a free port), so absence is told by isSet() and leaves the default
    // of -1, no control port.
    if (p.isSet(control)) {
        if (!number(control, 0, 65535, &v))
            return false;
        o.controlPort = int(v);
    }
    o.plainHttp = p.isSet(plain);
    o.untrusted = p.isSet(untrusted);
    o.startClosed = p.isSet(closed);
    o.requestLog = p.value(log);
    o.stateDir = p.isSet(stateDir)
        ? p.value(stateDir)
        : QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/corvella-service-sim";

    // Both sources feed one store, the file first and then each --account in command-line order,
    // so the list taken from it below covers them together.
    AccountStore store;
    if (p.isSet(accounts) && !store.addFromFile(p.value(accounts), error))
        return false;
    for (const QString &text : p.values(account))
        if (!store.addFromText(text, error))
            return false;
    o.accounts = store.all();
    for (const QString &text : p.values(fault)) {
        const auto rule = FaultRule::fromText(text, error);
        if (!rule)
            return false;
        o.faults.append(*rule);
    }
    // values() keeps command-line order and so does the list, which matters because the first
    // chaos rule with a matching path decides.
    for (const QString &text : p.values(chaos)) {
        const auto rule = ChaosRule::fromText(text, error);
        if (!rule)
            return false;
        o.chaos.append(*rule);
    }
    // Converted straight to 64 bits instead of through number(), so seeds above 2^53 keep every
    // digit. Without the option the optional stays empty, which asks for a drawn seed.
    if (p.isSet(chaosSeed)) {
        bool ok = false;
        o.chaosSeed = p.value(chaosSeed).toULongLong(&ok);
        if (!ok) {
            *error = "--chaos-seed must be a whole number";
            return false;
        }
    }
    *out = o;
    return true;
}
