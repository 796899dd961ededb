/*
 * Sends print jobs through ThreadedPrinterPort, both to a small TCP server on loopback that plays
 * the printer and to plain files in the place of a device, and checks how printer addresses are
 * parsed. send() takes a job number, and the result comes later in the finished signal with that
 * number and an Outcome. The tests wait for it with a signal spy, which also keeps the event loop
 * running that the loopback printer needs to answer.
 */
#include "PrinterPort.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

// Lets an Outcome be used as a test column and be read back out of the spy's QVariant.
Q_DECLARE_METATYPE(PrinterPort::Outcome)

namespace {

// A printer on loopback that answers the status queries with `status` and keeps the rest.
class LoopbackPrinter : public QObject
{
public:
    // Both defaults give a printer that accepts the job. A test changes one of them to make it
    // refuse.
    explicit LoopbackPrinter(char printerStatus = 0x12, char paperStatus = 0x12)
    {
        // The two answers are captured by value because connections arrive long after the
        // constructor's parameters are gone.
        connect(&server, &QTcpServer::newConnection, this, [this, printerStatus, paperStatus] {
            QTcpSocket *socket = server.nextPendingConnection();
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket, printerStatus, paperStatus] {
                QByteArray data = socket->readAll();
                // The queries are taken off the front in this order, so both are answered even
                // when they arrive in one read. "Printer query, paper query, job" gives two
                // one-byte answers and leaves just the job.
                for (const auto &[query, answer] : { std::pair { QByteArray("\x10\x04\x01"), printerStatus },
                         std::pair { QByteArray("\x10\x04\x04"), paperStatus } }) {
                    if (data.startsWith(query)) {
                        data.remove(0, query.size());
                        socket->write(&answer, 1);
                    }
                }
                // A long job arrives over several reads, so the pieces are joined here.
                received += data;
            });
        });
        // No port is given, so the system picks a free one, which address() then reads from the
        // server.
        server.listen(QHostAddress::LocalHost);
    }
    PrinterAddress address() const
    {
        return PrinterAddress { PrinterAddress::Kind::Tcp, QStringLiteral("127.0.0.1"), server.serverPort(),
            {} };
    }
    QTcpServer server;
    QByteArray received;
};

} // namespace

class TestPrinterPort : public QObject
{
    Q_OBJECT
private slots:
    void addresses_data();
    void addresses();
    void tcpPrinterTakesTheJob();
    void printerThatRefusesKeepsIt_data();
    void printerThatRefusesKeepsIt();
    void deviceFileIsWrittenAndClosed();
};

void TestPrinterPort::addresses_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("where");
    // Port 9100 is filled in when the text names none.
    QTest::newRow("host, default port") << "tcp://printer.lan" << true << "printer.lan:9100";
    QTest::newRow("address and port") << "tcp://192.168.1.40:9101" << true << "192.168.1.40:9101";
    QTest::newRow("device") << "file:///dev/usb/lp0" << true << "/dev/usb/lp0";
    QTest::newRow("other scheme") << "http://printer.lan" << false << "";
    QTest::newRow("path after host") << "tcp://printer.lan/x" << false << "";
    QTest::newRow("credentials") << "tcp://u:p@printer.lan" << false << "";
    QTest::newRow("port out of range") << "tcp://printer.lan:70000" << false << "";
    // The slash at the end makes it a folder, which can't be written to as a device.
    QTest::newRow("device folder") << "file:///dev/usb/" << false << "";
    QTest::newRow("bare name") << "lp0" << false << "";
}

void TestPrinterPort::addresses()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(QString, where);
    QString why;
    const std::optional<PrinterAddress> address = PrinterAddress::parse(text, &why);
    QCOMPARE(address.has_value(), valid);
    if (!address) {
        // A refused address has to come with a reason.
        QVERIFY(!why.isEmpty());
        return;
    }
    // Network addresses are compared with their port, which makes the default one visible.
    QCOMPARE(address->kind == PrinterAddress::Kind::Device
            ? address->devicePath
            : address->host + ':' + QString::number(address->port),
        where);
}

void TestPrinterPort::tcpPrinterTakesTheJob()
{
    LoopbackPrinter printer;
    ThreadedPrinterPort port;
    QSignalSpy finished(&port, &PrinterPort::finished);
    // 200003 bytes, far more than one network packet holds, so the job has to survive being sent
    // and received in pieces.
    const QByteArray job = QByteArray("\x1b@") + QByteArray(200000, 'x') + "\n";
    port.send(7, printer.address(), job);
    QVERIFY(finished.wait(10000));
    QCOMPARE(finished.first().at(0).toLongLong(), 7);
    QCOMPARE(finished.first().at(1).value<PrinterPort::Outcome>(), PrinterPort::Outcome::Taken);
    // The port may report the job as taken while the last bytes are still on their way to the
    // loopback printer, so this keeps the event loop going until they are in.
    QTRY_COMPARE(printer.received.size(), job.size());
    QCOMPARE(printer.received, job);
}

void TestPrinterPort::printerThatRefusesKeepsIt_data()
{
    QTest::addColumn<char>("printerStatus");
    QTest::addColumn<char>("paperStatus");
    QTest::addColumn<PrinterPort::Outcome>("outcome");
    // Each row spoils just one of the two answers, so the outcome shows which of them was looked
    // at.
    QTest::newRow("offline") << char(0x1A) << char(0x12) << PrinterPort::Outcome::Offline;
    QTest::newRow("paper out") << char(0x12) << char(0x72) << PrinterPort::Outcome::PaperOut;
}

void TestPrinterPort::printerThatRefusesKeepsIt()
{
    QFETCH(char, printerStatus);
    QFETCH(char, paperStatus);
    QFETCH(PrinterPort::Outcome, outcome);
    LoopbackPrinter printer(printerStatus, paperStatus);
    ThreadedPrinterPort port;
    QSignalSpy finished(&port, &PrinterPort::finished);
    port.send(1, printer.address(), "job");
    QVERIFY(finished.wait(10000));
    QCOMPARE(finished.first().at(1).value<PrinterPort::Outcome>(), outcome);
    // The status queries are not kept, so an empty buffer means that no byte of the job was sent.
    QVERIFY(printer.received.isEmpty());

    // No one listening: unreachable.
    const PrinterAddress gone = printer.address();
    printer.server.close();
    // Emptied so that first() below is the result of the new job.
    finished.clear();
    port.send(2, gone, "job");
    QVERIFY(finished.wait(10000));
    QCOMPARE(finished.first().at(1).value<PrinterPort::Outcome>(), PrinterPort::Outcome::Unreachable);
}

void TestPrinterPort::deviceFileIsWrittenAndClosed()
{
    QTemporaryDir dir;
    ThreadedPrinterPort port;
    QSignalSpy finished(&port, &PrinterPort::finished);
    const QString path = dir.filePath("lp0");
    QFile plugged(path);
    // The file is made beforehand because the port only writes to a device that is there, as the
    // last case below shows.
    QVERIFY(plugged.open(QIODevice::WriteOnly));
    plugged.close();
    // Host and port stay empty, as a device is reached by its path alone.
    port.send(3, PrinterAddress { PrinterAddress::Kind::Device, {}, 0, path }, "docket");
    QVERIFY(finished.wait(10000));
    QCOMPARE(finished.first().at(1).value<PrinterPort::Outcome>(), PrinterPort::Outcome::Taken);
    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), QByteArray("docket"));

    finished.clear();
    // Here even the folder is missing. The outcome is the same as for a network printer that
    // doesn't answer.
    port.send(4, PrinterAddress { PrinterAddress::Kind::Device, {}, 0, dir.filePath("no/such/lp0") }, "x");
    QVERIFY(finished.wait(10000));
    QCOMPARE(finished.first().at(1).value<PrinterPort::Outcome>(), PrinterPort::Outcome::Unreachable);

    // Unplugged: the device is gone from a folder that is there; nothing takes its place.
    finished.clear();
    port.send(5, PrinterAddress { PrinterAddress::Kind::Device, {}, 0, dir.filePath("lp1") }, "x");
    QVERIFY(finished.wait(10000));
    QCOMPARE(finished.first().at(1).value<PrinterPort::Outcome>(), PrinterPort::Outcome::Unreachable);
    QVERIFY(!QFile::exists(dir.filePath("lp1")));
}

QTEST_GUILESS_MAIN(TestPrinterPort)
#include "tst_printerport.moc"
