#pragma once
// What a receipt printer made of one job: the lines as the print head saw them, before
// they are laid out at the paper's width.

#include <QList>
#include <QString>
#include <QStringList>

namespace ReceiptStyle {
// The bits of ESC ! that the stand-in prints.
enum : quint8 {
    Bold = 0x08,
    DoubleHeight = 0x10,
    DoubleWidth = 0x20,
};
}

struct ReceiptRun
{
    QString text;
    quint8 style = 0;

    bool operator==(const ReceiptRun &) const = default;
};

struct ReceiptLine
{
    enum Kind {
        Text, // a printed line; no runs is a blank one (a feed)
        Cut,
        Problem, // a command the printer refused or could not read, where it came
    };
    Kind kind = Text;
    QList<ReceiptRun> runs;
    int alignment = 0; // 0 left, 1 centre, 2 right
    int feedDots = 0; // of a cut: the paper fed before it
    QString problem;
};

struct ReceiptJob
{
    QList<ReceiptLine> lines;
    QStringList problems;
    int cuts = 0;

    // Only status queries and set-up: nothing a printer would put on paper.
    bool isEmpty() const { return lines.isEmpty(); }
};
