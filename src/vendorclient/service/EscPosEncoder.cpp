/*
 * Builds a print job as one byte array: printer setup, then the docket's items in order, then the
 * feed and the optional cut. Item text passes through encodeText(), which tries ASCII, the PC858
 * table, a look-alike and the decomposed character in turn before it settles for "?". Each styled
 * item switches its mode back off after its line, so the next item starts from plain, left-aligned
 * print.
 */
#include "EscPosEncoder.h"

#include <QHash>
#include <QStringDecoder>

namespace {

constexpr char ESC = 0x1B;
constexpr char GS = 0x1D;
constexpr char LF = 0x0A;
// ESC ! bits: emphasised, double height, double width.
constexpr char MODE_NUMBER = 0x38;
// 0x18 is 0x08 + 0x10, emphasised and double height. Without the 0x20 for double width, which
// MODE_NUMBER adds, a note takes no more columns than plain text.
constexpr char MODE_ALLERGY = 0x18;
constexpr char LINES_FED_BEFORE_CUT = 4;

// PC858 (code page 850 with the euro sign), taken from Qt's own converter: every printable
// byte decoded once, and the map read backwards.
const QHash<char16_t, char> &pc858()
{
    // Built on the first call and shared by later ones.
    static const QHash<char16_t, char> table = [] {
        QHash<char16_t, char> map;
        QStringDecoder decoder("IBM858");
        for (int byte = 0x20; byte <= 0xFF; ++byte) {
            if (byte == 0x7F)
                continue;
            const char c = char(byte);
            const QString decoded = decoder.decode(QByteArrayView(&c, 1));
            if (decoded.size() == 1 && decoded.at(0).isPrint())
                map.insert(decoded.at(0).unicode(), c);
        }
        return map;
    }();
    return table;
}

// Punctuation that word processors and phones put in names and notes, and the letters of
// European names that no accent takes away.
const char *lookAlike(char32_t c)
{
    switch (c) {
    case U'\u2018':
    case U'\u2019':
    case U'\u201A':
    case U'\u2032':
        return "'";
    case U'\u201C':
    case U'\u201D':
    case U'\u201E':
    case U'\u2033':
        return "\"";
    case U'\u2010':
    case U'\u2011':
    case U'\u2012':
    case U'\u2013':
    case U'\u2014':
    case U'\u2212':
        return "-";
    case U'\u2022':
        return "*";
    case U'\u2009':
    case U'\u202F':
    case U'\u2007':
        return " ";
    case U'\u2026':
        return "...";
    case U'\u0152':
        return "OE";
    case U'\u0153':
        return "oe";
    case U'\u0141':
        return "L";
    case U'\u0142':
        return "l";
    default:
        // Tells encodeText() to go on and try decomposition.
        return nullptr;
    }
}

// ESC ! sets all its bits at once, so mode 0 clears whatever was on.
void setMode(QByteArray &out, char mode)
{
    out.append(ESC).append('!').append(mode);
}

void setAlignment(QByteArray &out, char alignment)
{
    out.append(ESC).append('a').append(alignment);
}

} // namespace

QByteArray EscPosEncoder::encodeText(QStringView text)
{
    const QHash<char16_t, char> &table = pc858();
    QByteArray out;
    out.reserve(text.size());
    // Whole code points, so that an emoji stored as a surrogate pair prints one "?" and not two.
    for (char32_t c : text.toUcs4()) {
        if (c < 0x80) {
            // Control characters would be commands to the printer.
            out.append(c < 0x20 || c == 0x7F ? ' ' : char(c));
            continue;
        }
        if (c <= 0xFFFF) {
            if (const auto it = table.constFind(char16_t(c)); it != table.constEnd()) {
                out.append(*it);
                continue;
            }
        }
        if (const char *similar = lookAlike(c)) {
            out.append(similar);
            continue;
        }
        // A letter with marks PC858 lacks ("ł", "ő") prints as its base letter.
        const QString base = QString::fromUcs4(&c, 1).normalized(QString::NormalizationForm_KD);
        // Collects what is left of the decomposed character: "ő" splits into "o" and a combining
        // mark, which is skipped, and gives "o"; the ligature "ﬁ" gives "fi".
        QByteArray plain;
        for (QChar part : base) {
            if (part.category() == QChar::Mark_NonSpacing)
                continue;
            const auto it = table.constFind(part.unicode());
            // One part that cannot be printed discards the whole character, so no fragment of it
            // reaches the paper. Past this check a part from 0x7F up is in the table, which makes
            // reading `it` below valid.
            if (part.unicode() < 0x20 || (part.unicode() >= 0x7F && it == table.constEnd())) {
                plain.clear();
                break;
            }
            plain.append(part.unicode() < 0x7F ? char(part.unicode()) : *it);
        }
        out.append(plain.isEmpty() ? QByteArray("?") : plain);
    }
    return out;
}

QByteArray EscPosEncoder::encode(const DocketLayout::Docket &docket, const Options &options)
{
    using Item = DocketLayout::DocketItem;
    QByteArray out;
    // Initialising resets the printer's settings, so it has to come before the code page is
    // chosen.
    out.append(ESC).append('@');
    // encodeText() writes PC858 whatever this number is, so it must be the one under which the
    // printer keeps that page.
    out.append(ESC).append('t').append(char(options.codePage));
    for (const Item &item : docket.items) {
        if (item.kind == Item::Hr) {
            out.append(QByteArray(docket.width, '-')).append(LF);
            continue;
        }
        if (item.role == Item::OrderNumber) {
            setAlignment(out, 1);
            setMode(out, MODE_NUMBER);
            // The line feed comes before the resets because the printer takes a change of
            // alignment only at the start of a line.
            out.append(encodeText(item.text)).append(LF);
            setMode(out, 0);
            setAlignment(out, 0);
        } else if (item.role == Item::AllergyNote) {
            setMode(out, MODE_ALLERGY);
            out.append(encodeText(item.text)).append(LF);
            setMode(out, 0);
        } else {
            out.append(encodeText(item.text)).append(LF);
        }
    }
    out.append(ESC).append('d').append(LINES_FED_BEFORE_CUT);
    // The closing zero is a byte of the command itself, appended as a char so that it is not taken
    // for the end of a string.
    if (options.cut)
        out.append(GS).append('V').append(char(66)).append(char(0));
    return out;
}
