#include "LeadingNumber.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

qsizetype skipSpace(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    return i;
}

qsizetype skipSign(QStringView text, qsizetype i)
{
    return i < text.size() && (text.at(i) == u'+' || text.at(i) == u'-') ? i + 1 : i;
}

// Length of the run of ASCII digits that starts at `i`.
qsizetype digitRun(QStringView text, qsizetype i)
{
    qsizetype n = 0;
    while (i + n < text.size() && text.at(i + n) >= u'0' && text.at(i + n) <= u'9')
        ++n;
    return n;
}

} // namespace

namespace LeadingNumber {

double integer(QStringView text)
{
    const qsizetype start = skipSpace(text);
    const qsizetype first = skipSign(text, start);
    const qsizetype digits = digitRun(text, first);
    if (digits == 0)
        return std::nan("");
    // Fifteen digits always fit a double exactly, and the order's age is read on every poll,
    // so short runs skip the general conversion; longer ones are rounded by it.
    if (digits <= 15) {
        double value = 0;
        for (qsizetype i = first; i < first + digits; ++i)
            value = value * 10 + (text.at(i).unicode() - u'0');
        return first > start && text.at(start) == u'-' ? -value : value;
    }
    return text.sliced(start, first + digits - start).toDouble();
}

std::optional<int> clampedInt(QStringView text)
{
    const double value = integer(text);
    if (std::isnan(value))
        return std::nullopt;
    return int(
        std::clamp(value, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
}

double real(QStringView text)
{
    const qsizetype start = skipSpace(text);
    qsizetype i = skipSign(text, start);
    const qsizetype whole = digitRun(text, i);
    i += whole;
    qsizetype fraction = 0;
    if (i < text.size() && text.at(i) == u'.') {
        fraction = digitRun(text, i + 1);
        if (whole > 0 || fraction > 0)
            i += 1 + fraction;
    }
    if (whole == 0 && fraction == 0)
        return std::nan("");
    if (i < text.size() && (text.at(i) == u'e' || text.at(i) == u'E')) {
        const qsizetype j = skipSign(text, i + 1);
        const qsizetype exponent = digitRun(text, j);
        if (exponent > 0)
            i = j + exponent;
    }
    // Out of range, toDouble still gives the signed infinity or zero that the text names.
    return text.sliced(start, i - start).toDouble();
}

} // namespace LeadingNumber
