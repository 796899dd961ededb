#include "ReceiptPrinter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSocketNotifier>
#include <QTcpSocket>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

ReceiptPrinter::ReceiptPrinter(const Options &options, QObject *parent)
    : QObject(parent)
    , m_options(options)
    , m_renderer(options.paperWidthMm)
    , m_out(stdout)
    , m_err(stderr)
    , m_deviceReader(options.condition, true)
{
    m_writerPoll.setInterval(100);
    connect(&m_writerPoll, &QTimer::timeout, this, &ReceiptPrinter::readDeviceBytes);
    QDir().mkpath(m_options.outDir);
    // Numbering goes on after the jobs already in the folder, so a second run keeps the first's.
    static const QRegularExpression jobFile(QStringLiteral("^job-(\\d+)\\.txt$"));
    for (const QString &name :
        QDir(m_options.outDir).entryList({ QStringLiteral("job-*.txt") }, QDir::Files)) {
        const auto match = jobFile.match(name);
        if (match.hasMatch())
            m_lastJob = qMax(m_lastJob, match.captured(1).toInt());
    }
    connect(&m_server, &QTcpServer::newConnection, this, &ReceiptPrinter::takeConnection);
}

ReceiptPrinter::~ReceiptPrinter()
{
    closeDevice();
}

bool ReceiptPrinter::listen(quint16 port, QString *error)
{
    if (m_server.listen(QHostAddress::LocalHost, port))
        return true;
    *error = QStringLiteral("cannot listen on 127.0.0.1:%1: %2").arg(port).arg(m_server.errorString());
    return false;
}

void ReceiptPrinter::takeConnection()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        auto reader = std::make_shared<EscPosReader>(m_options.condition);
        const auto readAll = [socket, reader] {
            const QByteArray answers = reader->read(socket->readAll());
            if (!answers.isEmpty() && socket->state() == QAbstractSocket::ConnectedState) {
                socket->write(answers);
                socket->flush();
            }
        };
        connect(socket, &QTcpSocket::readyRead, this, readAll);
        connect(socket, &QTcpSocket::disconnected, this, [this, socket, reader, readAll] {
            readAll();
            jobEnded(reader->finish());
            socket->deleteLater();
        });
    }
}

bool ReceiptPrinter::readDevice(const QString &path, QString *error)
{
    m_devicePath = path;
    struct stat info
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) {
        if (::mkfifo(QFile::encodeName(path).constData(), 0600) != 0) {
            *error = QStringLiteral("cannot make the FIFO %1: %2")
                         .arg(path, QString::fromLocal8Bit(std::strerror(errno)));
            return false;
        }
    } else if (!S_ISFIFO(info.st_mode)) {
        *error = QStringLiteral("%1 is not a FIFO").arg(path);
        return false;
    }
    return openDevice(error);
}

bool ReceiptPrinter::openDevice(QString *error)
{
    // Without a writer a non-blocking open succeeds and the notifier waits for one; when the
    // writer closes, the end of the file ends the job.
    const int fresh = ::open(QFile::encodeName(m_devicePath).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fresh < 0) {
        *error = QStringLiteral("cannot open %1: %2")
                     .arg(m_devicePath, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    // The next descriptor is open before the last one closes, so a writer that comes in
    // between still finds a reader and nothing it writes is lost.
    closeDevice();
    m_device = fresh;
    m_deviceNotifier = new QSocketNotifier(m_device, QSocketNotifier::Read, this);
    connect(m_deviceNotifier, &QSocketNotifier::activated, this, &ReceiptPrinter::readDeviceBytes);
    return true;
}

// 0 at the writer's close, -1 when there is nothing to read now.
qint64 ReceiptPrinter::readDeviceOnce()
{
    char buffer[4096];
    ssize_t got = 0;
    do
        got = ::read(m_device, buffer, sizeof buffer);
    while (got < 0 && errno == EINTR);
    if (got > 0) {
        // A FIFO has no way back: status answers go nowhere.
        m_deviceReader.read(QByteArrayView(buffer, got));
        for (const ReceiptJob &job : m_deviceReader.takeFinishedJobs())
            jobEnded(job);
    }
    return got;
}

void ReceiptPrinter::readDeviceBytes()
{
    qint64 got = 0;
    while ((got = readDeviceOnce()) > 0) { }
    if (got < 0)
        return;
    m_writerPoll.stop();
    jobEnded(m_deviceReader.finish());
    QString error;
    if (!openDevice(&error)) {
        m_err << "corvella-receipt-printer: " << error << Qt::endl;
        QCoreApplication::exit(1);
        return;
    }
    // A writer that came in while the last descriptor was open is not one the fresh
    // descriptor sees close (Linux wakes a FIFO's reader only for writers that came after
    // it): while one is there, it is looked at until it goes.
    if (readDeviceOnce() != 0)
        m_writerPoll.start();
}

void ReceiptPrinter::closeDevice()
{
    // It may be the notifier whose signal is being handled.
    if (m_deviceNotifier) {
        m_deviceNotifier->setEnabled(false);
        m_deviceNotifier->deleteLater();
    }
    m_deviceNotifier = nullptr;
    if (m_device >= 0)
        ::close(m_device);
    m_device = -1;
}

void ReceiptPrinter::jobEnded(const ReceiptJob &job)
{
    if (job.isEmpty())
        return;
    if (m_options.condition.offline || m_options.condition.paperOut) {
        m_out << "refused a job: " << (m_options.condition.paperOut ? "paper out" : "printer offline")
              << ", nothing printed" << Qt::endl;
        return;
    }
    const int number = ++m_lastJob;
    const QString base
        = QDir(m_options.outDir).filePath(QStringLiteral("job-%1").arg(number, 3, 10, QChar('0')));
    const QString text = m_renderer.text(job);
    QSaveFile textFile(base + ".txt");
    if (!textFile.open(QIODevice::WriteOnly) || textFile.write(text.toUtf8()) < 0 || !textFile.commit())
        m_err << "corvella-receipt-printer: cannot write " << textFile.fileName() << Qt::endl;
    if (!m_renderer.image(job).save(base + ".png"))
        m_err << "corvella-receipt-printer: cannot write " << base << ".png" << Qt::endl;
    for (const QString &problem : job.problems)
        m_err << "corvella-receipt-printer: job " << number << ": " << problem << Qt::endl;

    const int lines = m_renderer.lineCount(job);
    m_out << "printed job " << number << ": " << lines << (lines == 1 ? " line, " : " lines, ");
    if (job.cuts == 0)
        m_out << "no cut";
    else if (job.cuts == 1)
        m_out << "cut";
    else
        m_out << job.cuts << " cuts";
    if (!job.problems.isEmpty())
        m_out << ", " << job.problems.size() << (job.problems.size() == 1 ? " problem" : " problems");
    m_out << Qt::endl;
    if (m_options.echo)
        m_out << text << Qt::flush;
}
