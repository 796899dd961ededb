/*
 * Turns a job into receipt text, a picture or a count of printed lines. All three start from
 * layout(), which wraps the lines into rows of styled characters with an indent, so they agree on
 * where lines break. Cuts and problems pass through it as rows without characters. The paper width
 * in dots is the only state, so calls do not affect each other.
 */
#include "ReceiptRenderer.h"

#include <QFont>
#include <QPainter>

namespace {
// The gap a line leaves below its characters (about 1/6 inch a line in all).
constexpr int LINE_GAP = 6;
constexpr int MARGIN = 24;
constexpr int CUT_HEIGHT = 40;

int cellColumns(quint8 style)
{
    return style & ReceiptStyle::DoubleWidth ? 2 : 1;
}

QString styleTag(quint8 style)
{
    QStringList words;
    const bool tall = style & ReceiptStyle::DoubleHeight;
    const bool wide = style & ReceiptStyle::DoubleWidth;
    if (tall && wide)
        words << QStringLiteral("big");
    else if (tall)
        words << QStringLiteral("tall");
    else if (wide)
        words << QStringLiteral("wide");
    if (style & ReceiptStyle::Bold)
        words << QStringLiteral("bold");
    return '[' + (words.isEmpty() ? QStringLiteral("plain") : words.join(' ')) + ']';
}
}

// 80 gives 576 dots and 48 columns; any other value gives 384 dots and 32 columns.
ReceiptRenderer::ReceiptRenderer(int paperWidthMm)
    : m_dots(paperWidthMm == 80 ? 576 : 384)
{
}

QList<ReceiptRenderer::Row> ReceiptRenderer::layout(const ReceiptJob &job) const
{
    QList<Row> rows;
    for (const ReceiptLine &line : job.lines) {
        if (line.kind != ReceiptLine::Text) {
            rows.append({ line.kind, {}, 0, line.feedDots, line.problem });
            continue;
        }
        // What does not fit goes on to the next line, as the print head wraps it.
        QList<Row> wrapped { Row {} };
        int used = 0;
        // Half the free columns times the alignment: with 10 of 48 used, centre gives 1 * 38 / 2 =
        // 19 and right 2 * 38 / 2 = 38. It works on the last row and `used`, so it must run before
        // either moves on to a new row.
        const auto align = [&] { wrapped.last().indent = line.alignment * (columns() - used) / 2; };
        for (const ReceiptRun &run : line.runs) {
            for (const QChar c : run.text) {
                const int width = cellColumns(run.style);
                // A double-width character is never split: at 47 of 48 columns used it needs 49,
                // so it wraps and leaves one column free. The test for used > 0 keeps a row from
                // being closed while it is empty.
                if (used + width > columns() && used > 0) {
                    align();
                    wrapped.append(Row {});
                    used = 0;
                }
                wrapped.last().cells.append({ c, run.style });
                used += width;
            }
        }
        align();
        rows.append(wrapped);
    }
    return rows;
}

QString ReceiptRenderer::text(const ReceiptJob &job) const
{
    QString out;
    for (const Row &row : layout(job)) {
        switch (row.kind) {
        case ReceiptLine::Cut:
            out += QStringLiteral("--- cut ---");
            break;
        case ReceiptLine::Problem:
            out += "[! " + row.problem + ']';
            break;
        case ReceiptLine::Text: {
            // Each row starts from plain, so a bold line that wraps gets its tag again on the next
            // row, and a style still on at the end of a row is not closed.
            quint8 style = 0;
            QString line(row.indent, ' ');
            for (const Cell &cell : row.cells) {
                // In mid-line the tag goes in without a blank: plain "Total " and a bold 5 give
                // "Total [bold]5".
                if (cell.style != style) {
                    const QString tag = styleTag(cell.style);
                    // A style that begins the line stands before it, where a reader looks.
                    if (line.trimmed().isEmpty())
                        line.prepend(tag + ' ');
                    else
                        line += tag;
                    style = cell.style;
                }
                line += cell.character;
            }
            out += line;
            break;
        }
        }
        out += '\n';
    }
    return out;
}

int ReceiptRenderer::lineCount(const ReceiptJob &job) const
{
    int count = 0;
    for (const Row &row : layout(job))
        count += row.kind == ReceiptLine::Text ? 1 : 0;
    return count;
}

QImage ReceiptRenderer::image(const ReceiptJob &job) const
{
    const QList<Row> rows = layout(job);
    // One double-height character makes the whole row 48 dots high instead of 24.
    const auto band = [](const Row &row) {
        for (const Cell &cell : row.cells) {
            if (cell.style & ReceiptStyle::DoubleHeight)
                return 2 * CELL_HEIGHT;
        }
        return CELL_HEIGHT;
    };
    // Used both for the picture's total height and for each step down while drawing, so the two
    // cannot drift apart. A problem takes no height and is not drawn. One plain line and a cut
    // without feed make 48 + 30 + 40 = 118 dots.
    const auto height = [&band](const Row &row) {
        switch (row.kind) {
        case ReceiptLine::Text:
            return band(row) + LINE_GAP;
        case ReceiptLine::Cut:
            return row.feedDots + CUT_HEIGHT;
        case ReceiptLine::Problem:
            break;
        }
        return 0;
    };
    int total = 2 * MARGIN;
    for (const Row &row : rows)
        total += height(row);

    QImage image(m_dots, total, QImage::Format_RGB32);
    // A new QImage holds undefined pixels until it is filled.
    image.fill(Qt::white);
    QPainter painter(&image);
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setStyleHint(QFont::Monospace);
    // DejaVu Sans Mono is 0.6 em wide: 20 pixels fill a 12-dot cell.
    font.setPixelSize(20);
    QFont bold = font;
    bold.setBold(true);
    painter.setPen(Qt::black);
    int y = MARGIN;
    for (const Row &row : rows) {
        if (row.kind == ReceiptLine::Cut) {
            const int cutY = y + row.feedDots + CUT_HEIGHT / 2;
            QPen dashed(Qt::black, 2, Qt::DashLine);
            painter.setPen(dashed);
            painter.drawLine(0, cutY, m_dots, cutY);
            // The dashes are for the cut line only; the notches, triangles pointing inward from
            // both paper edges, get a solid outline.
            painter.setPen(Qt::black);
            painter.setBrush(Qt::black);
            for (const int edge : { 0, m_dots }) {
                const int toward = edge == 0 ? 10 : -10;
                const QPoint notch[] = { { edge, cutY - 8 }, { edge + toward, cutY }, { edge, cutY + 8 } };
                painter.drawPolygon(notch, 3);
            }
            painter.setBrush(Qt::NoBrush);
        }
        const int rowBand = band(row);
        int x = row.indent * CELL_WIDTH;
        for (const Cell &cell : row.cells) {
            const int sx = cellColumns(cell.style);
            const int sy = cell.style & ReceiptStyle::DoubleHeight ? 2 : 1;
            // Translation and scaling add up in the painter, so each character needs its own save
            // and restore.
            painter.save();
            // Characters of one line stand on one base line, the tall ones reaching up.
            painter.translate(x, y + rowBand - sy * CELL_HEIGHT);
            painter.scale(sx, sy);
            painter.setFont(cell.style & ReceiptStyle::Bold ? bold : font);
            painter.drawText(QRect(0, 0, CELL_WIDTH, CELL_HEIGHT), Qt::AlignCenter, QString(cell.character));
            painter.restore();
            x += sx * CELL_WIDTH;
        }
        y += height(row);
    }
    return image;
}
