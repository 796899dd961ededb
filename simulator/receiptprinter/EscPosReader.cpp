/*
 * Turns an ESC/POS byte stream, arriving in pieces of any size, into jobs made of printed lines,
 * cuts and reported problems. read() puts new bytes behind those still waiting, takes text runs
 * whole and hands control bytes to step(), which picks the parser for ESC, GS or DLE. Text gathers
 * in m_line, endLine() moves it into m_job, and finish(), or a cut when splitting is on, gives the
 * job away. A parser returns the bytes it used, or 0 for an incomplete command, and must change
 * nothing before returning 0, since the same bytes are parsed again later.
 */
#include "EscPosReader.h"

namespace {
constexpr char LF = 0x0A;
constexpr char ESC = 0x1B;
constexpr char GS = 0x1D;
constexpr char DLE = 0x10;
constexpr char EOT = 0x04;
constexpr quint8 PC858 = 19;

// Indexed by the byte itself, so the order matters: entry 10 is LF, entry 27 is ESC.
const char *const CONTROL_NAMES[] = { "NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS", "HT",
    "LF", "VT", "FF", "CR", "SO", "SI", "DLE", "DC1", "DC2", "DC3", "DC4", "NAK", "SYN", "ETB", "CAN", "EM",
    "SUB", "ESC", "FS", "GS", "RS", "US" };

QString hex(quint8 b)
{
    return "0x" + QString::number(b, 16).toUpper().rightJustified(2, '0');
}

QString byteName(quint8 b)
{
    if (b < 0x20)
        return QLatin1String(CONTROL_NAMES[b]);
    if (b < 0x7F)
        return QString(QChar(b));
    return hex(b);
}

// "ESC t 16 (0x1B 0x74 0x10)": the control and the command by name, its parameters as
// numbers, and the bytes as they came.
QString commandName(QByteArrayView command)
{
    QStringList words, bytes;
    for (qsizetype i = 0; i < command.size(); ++i) {
        const auto b = quint8(command[i]);
        words << (i < 2 ? byteName(b) : QString::number(b));
        bytes << hex(b);
    }
    return words.join(' ') + " (" + bytes.join(' ') + ')';
}

// Serves the refusal message alone; 19 has no case because ESC t accepts it.
QString codePageName(quint8 n)
{
    switch (n) {
    case 0:
        return QStringLiteral("PC437");
    case 1:
        return QStringLiteral("Katakana");
    case 2:
        return QStringLiteral("PC850");
    case 3:
        return QStringLiteral("PC860");
    case 4:
        return QStringLiteral("PC863");
    case 5:
        return QStringLiteral("PC865");
    case 16:
        return QStringLiteral("WPC1252");
    case 17:
        return QStringLiteral("PC866");
    case 18:
        return QStringLiteral("PC852");
    default:
        return QStringLiteral("number %1").arg(n);
    }
}
}

EscPosReader::EscPosReader(PrinterCondition condition, bool splitAtCut)
    : m_condition(condition)
    , m_splitAtCut(splitAtCut)
    , m_decoder("IBM858")
{
}

QByteArray EscPosReader::read(QByteArrayView bytes)
{
    // A command may be split between calls: ESC t at the end of one waits here until the next
    // brings its n.
    m_pending.append(bytes);
    const QByteArrayView all(m_pending);
    qsizetype at = 0;
    while (at < all.size()) {
        // A run of text up to the next control byte is taken whole.
        qsizetype end = at;
        while (end < all.size() && quint8(all[end]) >= 0x20)
            ++end;
        if (end > at) {
            text(all.sliced(at, end - at));
            at = end;
            continue;
        }
        const qsizetype taken = step(all.sliced(at));
        if (taken == 0)
            break;
        at += taken;
    }
    // The buffer may change only after the loop, because `all` and the slices given to the parsers
    // point into it.
    m_pending.remove(0, at);
    return std::exchange(m_answers, {});
}

QList<ReceiptJob> EscPosReader::takeFinishedJobs()
{
    return std::exchange(m_finished, {});
}

ReceiptJob EscPosReader::finish()
{
    if (!m_pending.isEmpty())
        refuse("incomplete command at the end of the job: " + commandName(m_pending));
    // Text enters the job as a printed line only through endLine(), so what is left here is
    // reported as a problem instead.
    if (!m_line.isEmpty()) {
        QString text;
        for (const ReceiptRun &run : std::as_const(m_line))
            text += run.text;
        m_line.clear();
        refuse("text without a line feed at the end of the job, not printed: \"" + text + '"');
    }
    m_pending.clear();
    return std::exchange(m_job, {});
}

qsizetype EscPosReader::step(QByteArrayView p)
{
    switch (p[0]) {
    case LF:
        endLine();
        return 1;
    case ESC:
        return escCommand(p);
    case GS:
        return gsCommand(p);
    case DLE:
        return dleCommand(p);
    default:
        unsupported(p.first(1));
        return 1;
    }
}

qsizetype EscPosReader::escCommand(QByteArrayView p)
{
    if (p.size() < 2)
        return 0;
    switch (p[1]) {
    case '@':
        if (!m_line.isEmpty())
            refuse(QStringLiteral("ESC @ dropped text that had no line feed"));
        reset();
        return 2;
    case 't':
    case '!':
    case 'a':
    case 'd':
        break;
    default:
        // Only the two bytes of the command are taken; whatever follows is read as ordinary stream
        // bytes.
        unsupported(p.first(2));
        return 2;
    }
    if (p.size() < 3)
        return 0;
    const auto n = quint8(p[2]);
    switch (p[1]) {
    case 't':
        if (n != PC858)
            refuse("unsupported code page " + codePageName(n) + ": " + commandName(p.first(3)));
        break;
    case '!':
        if (n & 0x01)
            refuse("unsupported print mode font B: " + commandName(p.first(3)));
        if (n & 0x80)
            refuse("unsupported print mode underline: " + commandName(p.first(3)));
        // A refused bit does not void the others: n = 0x39 reports font B (0x01) and still sets
        // 0x38, bold with double height and width.
        m_style = n & (ReceiptStyle::Bold | ReceiptStyle::DoubleHeight | ReceiptStyle::DoubleWidth);
        break;
    case 'a':
        if (n > 2)
            refuse("unsupported alignment " + commandName(p.first(3)));
        else
            m_alignment = n;
        break;
    case 'd':
        // Prints what the line holds and feeds n lines, as n line feeds would.
        for (int i = 0; i < qMax(int(n), m_line.isEmpty() ? 0 : 1); ++i)
            endLine();
        break;
    }
    return 3;
}

qsizetype EscPosReader::gsCommand(QByteArrayView p)
{
    if (p.size() < 2)
        return 0;
    if (p[1] != 'V') {
        unsupported(p.first(2));
        return 2;
    }
    if (p.size() < 3)
        return 0;
    const auto m = quint8(p[2]);
    int feedDots = 0;
    switch (m) {
    case 0:
    case 1:
    case 48:
    case 49:
        break;
    case 65: // feed and full cut: refused, its n with it
    case 66:
        if (p.size() < 4)
            return 0;
        // The refusal waits for the fourth byte too, so that n is not taken for text or a new
        // command.
        if (m == 65) {
            unsupported(p.first(4));
            return 4;
        }
        feedDots = quint8(p[3]);
        break;
    default:
        unsupported(p.first(3));
        return 3;
    }
    // Waiting text must reach the job before the cut does; an empty line is skipped so that a cut
    // adds no blank line.
    if (!m_line.isEmpty())
        endLine();
    ReceiptLine cut;
    cut.kind = ReceiptLine::Cut;
    cut.feedDots = feedDots;
    m_job.lines.append(cut);
    ++m_job.cuts;
    // The cut line and its count are already in the job here, so they leave with the job they end.
    if (m_splitAtCut)
        m_finished.append(std::exchange(m_job, {}));
    return m == 66 ? 4 : 3;
}

qsizetype EscPosReader::dleCommand(QByteArrayView p)
{
    if (p.size() < 2)
        return 0;
    if (p[1] != EOT) {
        unsupported(p.first(2));
        return 2;
    }
    if (p.size() < 3)
        return 0;
    // Paper out changes all three answers, offline alone only the first. A status query adds no
    // line, so a job of nothing but queries stays empty.
    switch (p[2]) {
    case 1:
        m_answers.append(char(m_condition.offline || m_condition.paperOut ? 0x1A : STATUS_OK));
        break;
    case 2:
        m_answers.append(char(m_condition.paperOut ? 0x32 : STATUS_OK));
        break;
    case 4:
        m_answers.append(char(m_condition.paperOut ? 0x72 : STATUS_OK));
        break;
    default:
        unsupported(p.first(3));
    }
    return 3;
}

void EscPosReader::text(QByteArrayView bytes)
{
    const QString decoded = m_decoder.decode(bytes);
    // Neighbouring text of one style is joined, so a line has the same runs however the stream was
    // split between reads.
    if (!m_line.isEmpty() && m_line.last().style == m_style)
        m_line.last().text += decoded;
    else
        m_line.append({ decoded, m_style });
}

// Also makes blank lines, when m_line is empty. Alignment belongs to the whole line and is the one
// in force when the line ends, while style was fixed for each run as its text came in.
void EscPosReader::endLine()
{
    ReceiptLine line;
    line.runs = std::exchange(m_line, {});
    line.alignment = m_alignment;
    m_job.lines.append(line);
}

// The problem is kept twice: among the lines to show where it came, and in the list for reporting.
// Text still waiting in m_line enters the job later, so a problem in mid-line stands above that
// line.
void EscPosReader::refuse(const QString &problem)
{
    ReceiptLine line;
    line.kind = ReceiptLine::Problem;
    line.problem = problem;
    m_job.lines.append(line);
    m_job.problems.append(problem);
}

void EscPosReader::unsupported(QByteArrayView command)
{
    refuse("unsupported command " + commandName(command));
}

// Lines already in the job stay. The waiting text is lost, so ESC @ reports it before calling
// this.
void EscPosReader::reset()
{
    m_line.clear();
    m_style = 0;
    m_alignment = 0;
}
