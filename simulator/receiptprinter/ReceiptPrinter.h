#pragma once
// The stand-in receipt printer: takes jobs over TCP (one connection, one job) and from a
// device file (a FIFO: a job ends at each cut or when the writer closes), and puts each
// down in the output folder as job-NNN.txt and job-NNN.png, with one line on standard output.

#include "EscPosReader.h"
#include "ReceiptRenderer.h"

#include <QObject>
#include <QTcpServer>
#include <QTextStream>
#include <QTimer>

class QSocketNotifier;

class ReceiptPrinter : public QObject
{
    Q_OBJECT

public:
    struct Options
    {
        int paperWidthMm = 80;
        QString outDir;
        PrinterCondition condition;
        bool echo = false; // each job's text on standard output too
    };

    explicit ReceiptPrinter(const Options &options, QObject *parent = nullptr);
    ~ReceiptPrinter() override;

    bool listen(quint16 port, QString *error);
    quint16 port() const { return m_server.serverPort(); }
    // Makes the FIFO when there is none.
    bool readDevice(const QString &path, QString *error);

private:
    void takeConnection();
    bool openDevice(QString *error);
    qint64 readDeviceOnce();
    void readDeviceBytes();
    void closeDevice();
    void jobEnded(const ReceiptJob &job);

    Options m_options;
    ReceiptRenderer m_renderer;
    QTextStream m_out;
    QTextStream m_err;
    QTcpServer m_server;
    int m_lastJob = 0;

    QString m_devicePath;
    int m_device = -1;
    QSocketNotifier *m_deviceNotifier = nullptr;
    EscPosReader m_deviceReader;
    QTimer m_writerPoll;
};
