#pragma once

#include "PrinterAddress.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QThread>

// Hands print jobs to a receipt printer. Only the byte stream runs away from the event
// thread: `send` returns at once and `finished` comes back, queued, on the thread that
// asked, one job at a time in the order they were sent.
class PrinterPort : public QObject
{
    Q_OBJECT
public:
    enum class Outcome {
        Taken, // every byte went to the printer and the connection closed cleanly
        Offline, // the printer said it is offline (cover open, error)
        PaperOut,
        Unreachable, // no connection, no device, or the stream broke off
    };
    Q_ENUM(Outcome)

    using QObject::QObject;
    virtual void send(qint64 job, const PrinterAddress &address, const QByteArray &bytes) = 0;

signals:
    // `detail` says why, for the log, when the job was not taken.
    void finished(qint64 job, PrinterPort::Outcome outcome, const QString &detail);
};

// The real one: a worker object on a thread of its own, which writes each job over raw TCP
// (asking the printer's status first, where it answers) or into the printer's device file.
class ThreadedPrinterPort : public PrinterPort
{
    Q_OBJECT
public:
    explicit ThreadedPrinterPort(QObject *parent = nullptr);
    ~ThreadedPrinterPort() override;
    void send(qint64 job, const PrinterAddress &address, const QByteArray &bytes) override;

signals:
    void sendOnWorker(qint64 job, const PrinterAddress &address, const QByteArray &bytes);

private:
    QThread _thread;
};
