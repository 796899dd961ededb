// Paper for every accept: the client's core (a process of its own, with the real settings
// file, keyring, journal and printer thread) prints over raw TCP to the stand-in receipt
// printer on loopback, which is off, then on; and a kill while a job is on its way (a sink
// here that takes the connection and never reads) prints it after the restart, at most once
// more.

#include "LineProcess.h"
#include "ServiceSim.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr int POLL_WAIT_MS = 30000;

class ClientRun : public LineProcess
{
public:
    ClientRun(const ServiceSim &sim, const QString &configDir, quint16 printerPort)
    {
        start(QStringLiteral(JOURNAL_CLIENT_EXECUTABLE),
            { "--config-dir", configDir, "--api-host", sim.apiHost(), "--ca-file", sim.caFile(), "--user",
                DEMO_USER, "--password", DEMO_PASSWORD, "--printer",
                QStringLiteral("tcp://127.0.0.1:%1").arg(printerPort) });
    }
    void send(const QJsonObject &command)
    {
        process().write(QJsonDocument(command).toJson(QJsonDocument::Compact) + '\n');
    }
};

// The stand-in receipt printer, switched on at a port: each job it printed is a text file
// in its folder, and a line on its output.
class StandInPrinter : public LineProcess
{
public:
    void switchOn(quint16 port)
    {
        start(QStringLiteral(RECEIPT_PRINTER_EXECUTABLE),
            { "--port", QString::number(port), "--out-dir", _folder.path(), "--width", "58" });
    }
    int jobsPrinted() const { return int(linesStartingWith(QStringLiteral("printed job ")).size()); }
    // The order number on each job, in the order they printed.
    QStringList orderNumbers() const
    {
        static const QRegularExpression number(QStringLiteral("Order No\\.: (\\d+)"));
        QStringList numbers;
        for (int i = 1; i <= jobsPrinted(); ++i) {
            QFile job(_folder.filePath(QStringLiteral("job-%1.txt").arg(i, 3, 10, QLatin1Char('0'))));
            if (job.open(QIODevice::ReadOnly))
                numbers << number.match(QString::fromUtf8(job.readAll())).captured(1);
        }
        return numbers;
    }

private:
    QTemporaryDir _folder;
};

// An ESC/POS printer on a loopback port: it answers the status queries as a printer with
// nothing to report and takes each connection as one job. A job counts as printed when it
// came whole (it ends with the feed and cut); `printed` holds the order number of each.
// Held, it takes connections but neither answers nor reads, as a printer that hangs.
class ReceiptSink : public QObject
{
public:
    ReceiptSink()
    {
        connect(&_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = _server.nextPendingConnection()) {
                ++connections;
                if (held)
                    continue;
                auto *job = new QByteArray;
                const auto take = [socket, job] {
                    *job += socket->readAll();
                    for (const char which : { '\x01', '\x04' }) {
                        const QByteArray query = QByteArray("\x10\x04") + which;
                        if (job->startsWith(query)) {
                            job->remove(0, query.size());
                            socket->write("\x12", 1);
                        }
                    }
                };
                connect(socket, &QTcpSocket::readyRead, socket, take);
                connect(socket, &QTcpSocket::disconnected, socket, [this, socket, job, take] {
                    take();
                    static const QRegularExpression number(QStringLiteral("Order No\\.: (\\d+)"));
                    if (job->endsWith(QByteArrayLiteral("\x1b"
                                                        "d\x04\x1dV\x42\x00")))
                        printed << number.match(QString::fromLatin1(*job)).captured(1);
                    delete job;
                    socket->deleteLater();
                });
            }
        });
    }
    // Finds a free port to play a printer that is switched off on.
    quint16 reservePort()
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost);
        return probe.serverPort();
    }
    bool switchOn(quint16 port) { return _server.listen(QHostAddress::LocalHost, port); }

    QStringList printed;
    int connections = 0;
    bool held = false;

private:
    QTcpServer _server;
};

QString numberOf(const QString &soId)
{
    return soId.right(3);
}

} // namespace

class PrintingEndToEnd : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void docketsTakenWhileThePrinterIsOffPrintOnceInOrder();
    void jobKilledOnItsWayPrintsAfterTheRestart();
};

void PrintingEndToEnd::init()
{
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        QSKIP("needs a session bus with a keyring (run through scripts/run-tests.sh)");
}

void PrintingEndToEnd::docketsTakenWhileThePrinterIsOffPrintOnceInOrder()
{
    ServiceSim sim;
    QVERIFY2(sim.start(), qPrintable(sim.failure()));
    QStringList ids;
    for (int i = 0; i < 3; ++i)
        ids << sim.addOrder({ { "topup", false } });
    const quint16 port = ReceiptSink().reservePort();
    QTemporaryDir configDir;
    ClientRun client(sim, configDir.path(), port);
    QTRY_VERIFY_WITH_TIMEOUT(client.said("signed-in"), POLL_WAIT_MS);
    QTRY_VERIFY_WITH_TIMEOUT(
        std::any_of(client.lines().begin(), client.lines().end(),
            [&](const QString &line) { return line.startsWith("orders ") && line.contains(ids.last()); }),
        POLL_WAIT_MS);
    for (const QString &id : ids)
        client.send({ { "do", "accept" }, { "id", id }, { "minutes", 5 } });
    QTRY_VERIFY_WITH_TIMEOUT(client.said("print-waiting 3"), POLL_WAIT_MS);

    StandInPrinter printer;
    printer.switchOn(port);
    const qsizetype from = client.lineCount();
    QTRY_VERIFY_WITH_TIMEOUT(client.said("print-waiting 0", from), POLL_WAIT_MS);
    QTRY_COMPARE(printer.jobsPrinted(), 3);
    QCOMPARE(printer.orderNumbers(), (QStringList { numberOf(ids[0]), numberOf(ids[1]), numberOf(ids[2]) }));
    QVERIFY2(printer.linesStartingWith("printed job ").filter("problem").isEmpty(),
        qPrintable(printer.lines().join(" | ")));
    client.send({ { "do", "quit" } });
    QVERIFY(client.process().waitForFinished(10000));
}

void PrintingEndToEnd::jobKilledOnItsWayPrintsAfterTheRestart()
{
    ServiceSim sim;
    QVERIFY2(sim.start(), qPrintable(sim.failure()));
    const QString id = sim.addOrder({ { "topup", false } });
    ReceiptSink printer;
    const quint16 port = printer.reservePort();
    QVERIFY(printer.switchOn(port));
    printer.held = true;
    QTemporaryDir configDir;
    {
        ClientRun client(sim, configDir.path(), port);
        QTRY_VERIFY_WITH_TIMEOUT(client.said("orders " + id), POLL_WAIT_MS);
        client.send({ { "do", "accept" }, { "id", id }, { "minutes", 5 } });
        QTRY_VERIFY_WITH_TIMEOUT(printer.connections > 0, POLL_WAIT_MS);
        client.process().kill();
        QVERIFY(client.process().waitForFinished(10000));
    }
    printer.held = false;
    ClientRun again(sim, configDir.path(), port);
    QTRY_VERIFY_WITH_TIMEOUT(again.said("print-waiting 0", 1), POLL_WAIT_MS);
    QTRY_VERIFY(!printer.printed.isEmpty());
    QVERIFY2(printer.printed.size() <= 2, qPrintable(printer.printed.join(',')));
    QCOMPARE(printer.printed.first(), numberOf(id));
    again.send({ { "do", "quit" } });
    QVERIFY(again.process().waitForFinished(10000));
}

QTEST_GUILESS_MAIN(PrintingEndToEnd)
#include "tst_printing.moc"
