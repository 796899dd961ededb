#pragma once
// Reads the ESC/POS byte stream a receipt printer gets: the commands the client sends,
// each other command refused by name, real-time status queries answered at once.

#include "Receipt.h"

#include <QByteArray>
#include <QStringDecoder>

// What the printer answers a status query with; either refuses every job.
struct PrinterCondition
{
    bool offline = false;
    bool paperOut = false;
};

class EscPosReader
{
public:
    // With splitAtCut, a cut ends the job (a device file has no connection that closes).
    explicit EscPosReader(PrinterCondition condition = {}, bool splitAtCut = false);

    // Reads the next bytes of the stream; returns the status answers they asked for, which
    // go back to the sender before anything else is read.
    QByteArray read(QByteArrayView bytes);
    // Jobs that ended at a cut since the last call (only with splitAtCut).
    QList<ReceiptJob> takeFinishedJobs();
    // The end of the stream: the job so far, with what was left unfinished reported.
    ReceiptJob finish();

    static constexpr quint8 STATUS_OK = 0x12;

private:
    // How many bytes the command at the front of p takes; 0 when it is not all there yet.
    qsizetype step(QByteArrayView p);
    qsizetype escCommand(QByteArrayView p);
    qsizetype gsCommand(QByteArrayView p);
    qsizetype dleCommand(QByteArrayView p);
    void text(QByteArrayView bytes);
    void endLine();
    void refuse(const QString &problem);
    void unsupported(QByteArrayView command);
    void reset();

    PrinterCondition m_condition;
    bool m_splitAtCut;
    QByteArray m_pending;
    QByteArray m_answers;
    ReceiptJob m_job;
    QList<ReceiptJob> m_finished;
    QList<ReceiptRun> m_line;
    quint8 m_style = 0;
    int m_alignment = 0;
    QStringDecoder m_decoder;
};
