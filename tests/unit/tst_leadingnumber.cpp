/*
 * Pins how a number is read from the start of a text, by tables of input and expected result. Each
 * data function fills rows that its test then runs once apiece. The integer table checks two
 * readings of the same text, the unbounded value and the one clamped to int, and the real table
 * checks fractions and exponents. Values are compared as text, with "nan" standing for no number.
 */
#include "model/LeadingNumber.h"

#include <QLocale>
#include <QTest>
#include <cmath>
#include <limits>

namespace {

// Gives the shortest text that reads back as the same double, so the comparison is exact, where
// QCOMPARE on two doubles would be fuzzy. 1e20 becomes "1e+20" and 12.50 becomes "12.5".
QString num(double v)
{
    return std::isnan(v) ? QStringLiteral("nan") : QString::number(v, 'g', QLocale::FloatingPointShortest);
}

} // namespace

class TestLeadingNumber : public QObject
{
    Q_OBJECT
private slots:
    void integer_data();
    void integer();
    void real_data();
    void real();
};

void TestLeadingNumber::integer_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QVariant>("clamped"); // null: no number
    constexpr int max = std::numeric_limits<int>::max();
    constexpr int min = std::numeric_limits<int>::min();
    QTest::newRow("fraction ends it") << "42.9"
                                      << "42" << QVariant(42);
    QTest::newRow("blanks, sign, trailing words") << " \t-7 apples"
                                                  << "-7" << QVariant(-7);
    QTest::newRow("plus sign") << "+3"
                               << "3" << QVariant(3);
    // Far beyond int, yet below 2^53, so the double holds every digit while the clamped reading
    // stops at the int maximum.
    QTest::newRow("fifteen digits") << "123456789012345"
                                    << "123456789012345" << QVariant(max);
    // Twenty nines have no exact double; the nearest one prints as 1e+20.
    QTest::newRow("long run, no overflow") << "99999999999999999999"
                                           << "1e+20" << QVariant(max);
    QTest::newRow("int maximum") << "2147483647"
                                 << "2147483647" << QVariant(max);
    QTest::newRow("one past it clamps") << "2147483648"
                                        << "2147483648" << QVariant(max);
    QTest::newRow("below the int range clamps") << "-99999999999"
                                                << "-99999999999" << QVariant(min);
    QTest::newRow("sign alone") << "-"
                                << "nan" << QVariant();
    QTest::newRow("point first") << ".5"
                                 << "nan" << QVariant();
    // The blanks before the sign are skipped, but the one between sign and digit ends the reading
    // before a digit is found.
    QTest::newRow("sign after blanks only") << "  + 4"
                                            << "nan" << QVariant();
    QTest::newRow("empty") << ""
                           << "nan" << QVariant();
}

void TestLeadingNumber::integer()
{
    QFETCH(QString, text);
    QFETCH(QString, value);
    QFETCH(QVariant, clamped);
    QCOMPARE(num(LeadingNumber::integer(text)), value);
    const std::optional<int> asInt = LeadingNumber::clampedInt(text);
    QCOMPARE(asInt.has_value(), clamped.isValid());
    // A row without a number leaves the optional empty, and dereferencing it would be undefined.
    if (asInt)
        QCOMPARE(*asInt, clamped.toInt());
}

void TestLeadingNumber::real_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("value");
    QTest::newRow("plain") << "12.50"
                           << "12.5";
    QTest::newRow("leading blanks, trailing junk") << " \t 4.5kg"
                                                   << "4.5";
    QTest::newRow("sign") << "-3"
                          << "-3";
    QTest::newRow("plus sign") << "+7"
                               << "7";
    // Accepted here, while the integer reading finds no number in the same text.
    QTest::newRow("fraction only") << ".5"
                                   << "0.5";
    QTest::newRow("negative fraction only") << "-.5"
                                            << "-0.5";
    QTest::newRow("exponent") << "1e3x"
                              << "1000";
    // An exponent counts only with digits after it; otherwise the number ends before the "e".
    QTest::newRow("exponent without digits") << "2e"
                                             << "2";
    QTest::newRow("signed exponent without digits") << "2e+"
                                                    << "2";
    QTest::newRow("second point ends it") << "1.2.3"
                                          << "1.2";
    QTest::newRow("comma ends it") << "1,5"
                                   << "1";
    QTest::newRow("point alone") << "."
                                 << "nan";
    QTest::newRow("sign alone") << "-"
                                << "nan";
    QTest::newRow("letters") << "abc"
                             << "nan";
    QTest::newRow("empty") << ""
                           << "nan";
    // Too large for a double, but still a number: infinity, not nan.
    QTest::newRow("overflow") << "1e999"
                              << "inf";
}

void TestLeadingNumber::real()
{
    QFETCH(QString, text);
    QFETCH(QString, value);
    QCOMPARE(num(LeadingNumber::real(text)), value);
}

QTEST_APPLESS_MAIN(TestLeadingNumber)
#include "tst_leadingnumber.moc"
