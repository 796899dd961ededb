// corvella-receipt-printer: the stand-in for a thermal receipt printer that speaks ESC/POS.
// Writes each job it gets as receipt text and as a picture of the paper.

#include "ReceiptPrinter.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTextStream>

// Options are checked first and the printer is started last, so a refused option opens no port and
// touches no device. A mistaken option ends with 2, a port or device that cannot be opened ends
// with 1, and otherwise the result is that of the event loop.
int main(int argc, char *argv[])
{
    // The pictures need fonts, never a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform plugin is picked in this constructor, so the variable has to be in the
    // environment before it.
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName("corvella-receipt-printer");
    QCoreApplication::setApplicationVersion(CORVELLA_VERSION);
    QCommandLineParser p;
    p.setApplicationDescription(
        "A stand-in ESC/POS receipt printer. Each job it gets is written to the output folder as\n"
        "job-NNN.txt (the receipt's text) and job-NNN.png (the paper), and announced on standard\n"
        "output as \"printed job N: L lines, cut\". Over TCP a job is what one connection sends;\n"
        "from a device file (a FIFO) a job ends at each cut or when the writer closes it.\n"
        "Status queries (DLE EOT) are answered at once over TCP; a FIFO cannot answer them.\n"
        "A command it does not understand is named on standard error and in the job's text.");
    p.addHelpOption();
    p.addVersionOption();
    const QCommandLineOption port("port", "Listen on 127.0.0.1 at this TCP port (0: a free one).", "n");
    const QCommandLineOption device(
        "device", "Read jobs from this FIFO (made when it is not there).", "file");
    const QCommandLineOption outDir(
        "out-dir", "Folder for the jobs' files (default: ./receipts).", "dir", "receipts");
    const QCommandLineOption width("width", "Paper width in mm: 58 (32 characters) or 80 (48).", "mm", "80");
    const QCommandLineOption offline("offline", "Play a printer that is offline: print nothing.");
    const QCommandLineOption paperOut("paper-out", "Play a printer out of paper: print nothing.");
    const QCommandLineOption echo("echo", "Also write each job's text to standard output.");
    p.addOptions({ port, device, outDir, width, offline, paperOut, echo });
    QTextStream out(stdout), err(stderr);
    // Hands back the exit code, so that a check can report and leave main in one statement.
    const auto usage = [&err](const QString &message) {
        err << "corvella-receipt-printer: " << message << "\n";
        return 2;
    };
    // A mistaken option ends with 2, as in the other commands.
    if (!p.parse(app.arguments()))
        return usage(p.errorText());
    // parse() only records these two options, unlike process(). They are looked at before the
    // check for a source, so that --help works without --port or --device.
    if (p.isSet("help"))
        p.showHelp(0);
    if (p.isSet("version"))
        p.showVersion();
    // One source is enough, but both may be given: they then feed the same printer.
    if (!p.isSet(port) && !p.isSet(device))
        return usage("--port or --device is required");
    bool ok = true;
    const uint portNumber = p.isSet(port) ? p.value(port).toUInt(&ok) : 0;
    // The limit keeps the later cast to quint16 exact: 70000 would otherwise turn into port 4464.
    // Without --port, ok keeps its initial true and the check passes.
    if (!ok || portNumber > 65535)
        return usage("--port wants a number from 0 to 65535");
    const int widthMm = p.value(width).toInt(&ok);
    if (!ok || !ReceiptRenderer::isPaperWidth(widthMm))
        return usage("--width is 58 or 80");

    ReceiptPrinter::Options options;
    options.paperWidthMm = widthMm;
    options.outDir = p.value(outDir);
    options.condition.offline = p.isSet(offline);
    options.condition.paperOut = p.isSet(paperOut);
    options.echo = p.isSet(echo);
    ReceiptPrinter printer(options);
    QString error;
    if (p.isSet(port)) {
        if (!printer.listen(quint16(portNumber), &error)) {
            err << "corvella-receipt-printer: " << error << "\n";
            return 1;
        }
        // The printer is asked for its port, since with --port 0 the number on the command line is
        // not the one in use.
        out << "listening on tcp://127.0.0.1:" << printer.port() << "\n";
    }
    if (p.isSet(device)) {
        if (!printer.readDevice(p.value(device), &error)) {
            err << "corvella-receipt-printer: " << error << "\n";
            return 1;
        }
        out << "reading " << QFileInfo(p.value(device)).absoluteFilePath() << "\n";
    }
    out << "jobs go to " << QDir(options.outDir).absolutePath() << "\n";
    // exec() does not return while the printer runs, so without this flush a program waiting for
    // these lines on a pipe could wait forever.
    out.flush();
    return app.exec();
}
