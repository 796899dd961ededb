// corvella-docket-print: the stand-in for the point-of-sale printer integration. Prints
// each docket dropped into the folder as receipt text on standard output.

#include "DocketWatcher.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

// With --once a single scan decides the exit code; otherwise the watcher runs under the event
// loop. Exit code 2 stands for a bad command line, 1 for a rejected docket under --once or a
// failed start.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("corvella-docket-print");
    QCoreApplication::setApplicationVersion(CORVELLA_VERSION);
    QCommandLineParser p;
    p.setApplicationDescription(
        "Prints docket files (receipt_*.xml) from a folder, then moves them to printed/.");
    p.addHelpOption();
    p.addVersionOption();
    const QCommandLineOption dir("dir", "The docket folder to watch.", "folder");
    const QCommandLineOption once("once", "Print what is there now, then exit.");
    const QCommandLineOption width("width", "Least width of the rules in characters.", "n", "32");
    p.addOptions({ dir, once, width });
    QTextStream out(stdout), err(stderr);
    // A mistaken option ends with 2, as in the other commands.
    if (!p.parse(app.arguments())) {
        err << "corvella-docket-print: " << p.errorText() << "\n";
        return 2;
    }
    // showHelp() and showVersion() end the program, so both work without --dir, which is checked
    // after them.
    if (p.isSet("help"))
        p.showHelp(0);
    if (p.isSet("version"))
        p.showVersion();
    if (!p.isSet(dir)) {
        err << "corvella-docket-print: --dir is required\n";
        return 2;
    }
    // toInt() gives 0 for text that is not a number, and qMax lifts that and negative values to 1.
    DocketWatcher watcher(p.value(dir), qMax(1, p.value(width).toInt()));
    int rejectedCount = 0;
    QObject::connect(
        &watcher, &DocketWatcher::printed, &app, [&out](const QString &name, const QString &text) {
            out << "=== " << name << " ===\n" << text << "\n";
            // Without the flush the text could stay in the stream's buffer while the event loop
            // waits for the next docket.
            out.flush();
        });
    QObject::connect(&watcher, &DocketWatcher::rejected, &app,
        [&err, &rejectedCount, &watcher](const QString &name, const QString &reason) {
            ++rejectedCount;
            err << "corvella-docket-print: rejected " << name << ": " << reason << " (moved to "
                << watcher.rejectedDir() << ")\n";
            err.flush();
        });
    if (p.isSet(once)) {
        QString error;
        // start() is not called in this mode, so the folders are made here; a rename into a
        // missing folder would fail.
        QDir().mkpath(p.value(dir));
        QDir(p.value(dir)).mkpath("printed");
        QDir(p.value(dir)).mkpath("rejected");
        // The connected lambdas run before scan() returns, so the count is final without an event
        // loop. Passing false also takes files written moments ago, as no later scan follows.
        watcher.scan(false);
        return rejectedCount ? 1 : 0;
    }
    QString error;
    if (!watcher.start(&error)) {
        err << "corvella-docket-print: " << error << "\n";
        return 1;
    }
    out << "watching " << QDir(p.value(dir)).absolutePath() << " for receipt_*.xml\n";
    out.flush();
    return app.exec();
}
