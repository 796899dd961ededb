#pragma once
// Lays a job out on the paper as the print head would (font A, 12 x 24 dots a character,
// lines wrapped at the paper's width) and puts it down as receipt text and as a picture.

#include "Receipt.h"

#include <QImage>

class ReceiptRenderer
{
public:
    // 58 or 80 mm paper: 384 or 576 dots, 32 or 48 characters.
    explicit ReceiptRenderer(int paperWidthMm);

    static bool isPaperWidth(int mm) { return mm == 58 || mm == 80; }

    int columns() const { return m_dots / CELL_WIDTH; }
    int dots() const { return m_dots; }

    // One line per printed line: "[bold tall]" (or "[big]" for double height and width)
    // where a style begins, "[plain]" where it ends, alignment as leading blanks,
    // "--- cut ---" at a cut and "[! problem]" where the printer refused something.
    QString text(const ReceiptJob &job) const;
    QImage image(const ReceiptJob &job) const;
    // The printed lines, blank ones included, after wrapping at the width.
    int lineCount(const ReceiptJob &job) const;

    static constexpr int CELL_WIDTH = 12;
    static constexpr int CELL_HEIGHT = 24;

private:
    struct Cell
    {
        QChar character;
        quint8 style;
    };
    struct Row
    {
        ReceiptLine::Kind kind = ReceiptLine::Text;
        QList<Cell> cells;
        int indent = 0; // in columns
        int feedDots = 0;
        QString problem;
    };
    QList<Row> layout(const ReceiptJob &job) const;

    int m_dots;
};
