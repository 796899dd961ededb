#pragma once

#include <QStringView>
#include <optional>

// Numbers read from the start of a text that may carry more after them, as the service's
// loose clients and the counter's staff write them: white space first, then an optional sign,
// then the number up to the first character that cannot continue it (" 42.9 min" gives the
// integer 42). The order's age, the docket's sizes, the preset minutes and the report's rows
// all read through here, so that they agree on what a leading number is.
namespace LeadingNumber {

// The leading whole number; NaN without a digit. A real, so that a long run of digits reads as
// the large number it names instead of overflowing.
double integer(QStringView text);

// The leading whole number held to the int range (out of range clamps rather than wraps);
// nothing without a digit.
std::optional<int> clampedInt(QStringView text);

// A leading decimal real: whole digits, a fraction, or both, then an exponent only when digits
// follow it ("2e" gives 2); NaN without a digit, a signed infinity past the double range.
double real(QStringView text);

} // namespace LeadingNumber
