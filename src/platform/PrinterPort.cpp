#include "PrinterPort.h"

#include <QFile>
#include <QTcpSocket>

namespace {

// Short: a printer on the counter's network answers within milliseconds, and the test
// print must say within 5 s whether the page was taken.
constexpr int CONNECT_MS = 2000;
constexpr int STATUS_MS = 300;
constexpr int WRITE_MS = 3000;

// DLE EOT n: real-time status. Byte 0x12 is a printer with nothing to report.
constexpr char DLE = 0x10;
constexpr char EOT = 0x04;
constexpr char PRINTER_STATUS = 1;
constexpr char PAPER_STATUS = 4;
constexpr char OFFLINE_BIT = 0x08;
constexpr char PAPER_OUT_BITS = 0x60;

// The status byte, or nothing when the printer does not answer (many never do over TCP).
std::optional<char> askStatus(QTcpSocket &socket, char which)
{
    const char query[] = { DLE, EOT, which };
    socket.write(query, sizeof query);
    if (!socket.waitForBytesWritten(STATUS_MS) || !socket.waitForReadyRead(STATUS_MS))
        return std::nullopt;
    char answer = 0;
    if (!socket.getChar(&answer))
        return std::nullopt;
    socket.readAll();
    return answer;
}

} // namespace

// Lives on the port's thread; every call blocks that thread only.
class PrinterWorker : public QObject
{
    Q_OBJECT
public:
    void send(qint64 job, const PrinterAddress &address, const QByteArray &bytes)
    {
        QString detail;
        const PrinterPort::Outcome outcome = address.kind == PrinterAddress::Kind::Device
            ? toDevice(address.devicePath, bytes, &detail)
            : overTcp(address, bytes, &detail);
        emit finished(job, outcome, detail);
    }

signals:
    void finished(qint64 job, PrinterPort::Outcome outcome, const QString &detail);

private:
    static PrinterPort::Outcome toDevice(const QString &path, const QByteArray &bytes, QString *detail)
    {
        QFile device(path);
        // Only a device that is there: an unplugged printer's path must not become a file
        // of ours that swallows the docket and counts as printed.
        if (!device.open(QIODevice::WriteOnly | QIODevice::ExistingOnly | QIODevice::Unbuffered)) {
            *detail = device.errorString();
            return PrinterPort::Outcome::Unreachable;
        }
        const bool written = device.write(bytes) == bytes.size();
        *detail = device.errorString();
        device.close();
        return written ? PrinterPort::Outcome::Taken : PrinterPort::Outcome::Unreachable;
    }

    static PrinterPort::Outcome overTcp(
        const PrinterAddress &address, const QByteArray &bytes, QString *detail)
    {
        QTcpSocket socket;
        socket.connectToHost(address.host, address.port);
        if (!socket.waitForConnected(CONNECT_MS)) {
            *detail = socket.errorString();
            return PrinterPort::Outcome::Unreachable;
        }
        if (const auto status = askStatus(socket, PRINTER_STATUS); status && (*status & OFFLINE_BIT)) {
            *detail = QStringLiteral("the printer reports it is offline");
            return PrinterPort::Outcome::Offline;
        }
        if (const auto status = askStatus(socket, PAPER_STATUS); status && (*status & PAPER_OUT_BITS)) {
            *detail = QStringLiteral("the printer reports it is out of paper");
            return PrinterPort::Outcome::PaperOut;
        }
        socket.write(bytes);
        while (socket.bytesToWrite() > 0) {
            if (!socket.waitForBytesWritten(WRITE_MS)) {
                *detail = socket.errorString();
                return PrinterPort::Outcome::Unreachable;
            }
        }
        // Closed by us after the last byte: a connection the printer broke off is no print.
        socket.disconnectFromHost();
        if (socket.state() != QAbstractSocket::UnconnectedState && !socket.waitForDisconnected(WRITE_MS)) {
            *detail = socket.errorString();
            return PrinterPort::Outcome::Unreachable;
        }
        if (socket.error() != QAbstractSocket::UnknownSocketError
            && socket.error() != QAbstractSocket::RemoteHostClosedError) {
            *detail = socket.errorString();
            return PrinterPort::Outcome::Unreachable;
        }
        return PrinterPort::Outcome::Taken;
    }
};

ThreadedPrinterPort::ThreadedPrinterPort(QObject *parent)
    : PrinterPort(parent)
{
    qRegisterMetaType<PrinterAddress>();
    qRegisterMetaType<PrinterPort::Outcome>();
    auto *worker = new PrinterWorker;
    worker->moveToThread(&_thread);
    connect(&_thread, &QThread::finished, worker, &QObject::deleteLater);
    connect(this, &ThreadedPrinterPort::sendOnWorker, worker, &PrinterWorker::send, Qt::QueuedConnection);
    connect(worker, &PrinterWorker::finished, this, &PrinterPort::finished, Qt::QueuedConnection);
    _thread.setObjectName(QStringLiteral("printer"));
    _thread.start();
}

ThreadedPrinterPort::~ThreadedPrinterPort()
{
    _thread.quit();
    _thread.wait();
}

void ThreadedPrinterPort::send(qint64 job, const PrinterAddress &address, const QByteArray &bytes)
{
    emit sendOnWorker(job, address, bytes);
}

#include "PrinterPort.moc"
