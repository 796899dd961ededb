// The language of the screens: the built-in translations load by locale, English gives the
// plural forms, a language without a file of its own falls back to English, and numbers
// follow the chosen locale.
#include "Translation.h"
#include "settings/VendorSettings.h"

#include <QCoreApplication>
#include <QTest>

// Each data row and test starts from a known language because Qt Test runs cleanup() after every
// one of them. Without it, a German install would carry over into the next function, as the
// installed language is state of the whole process.
class TestTranslation : public QObject
{
    Q_OBJECT
private slots:
    void languagesAreTheBuiltInFiles();
    void localeChoosesTheTexts_data();
    void localeChoosesTheTexts();
    void numbersFollowTheLocale();
    void storedTextsAreMadeInTheLanguageInUse();
    void cleanup() { Translation::install(QLocale(QLocale::English)); }
};

void TestTranslation::languagesAreTheBuiltInFiles()
{
    // The comparison is order-sensitive, so the codes must come back as "de" before "en".
    QCOMPARE(Translation::languages(), QStringList({ "de", "en" }));
    QVERIFY(Translation::isAvailable("de"));
    QVERIFY(!Translation::isAvailable("fr"));
    QVERIFY(!Translation::isAvailable(""));
    QCOMPARE(Translation::localeFor("de").language(), QLocale::German);
    // An empty code is not an available language, yet localeFor() accepts it and answers with the
    // system's locale.
    QCOMPARE(Translation::localeFor(""), QLocale::system());
}

void TestTranslation::localeChoosesTheTexts_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("note");
    QTest::addColumn<QString>("oneItem");
    QTest::addColumn<QString>("twoItems");
    QTest::newRow("German") << "de_DE"
                            << "HINWEIS: %1"
                            << "1 Artikel"
                            << "2 Artikel";
    // There is no file for Austria: de_AT has to be matched by its language part, de.
    QTest::newRow("German of Austria, by its language") << "de_AT"
                                                        << "HINWEIS: %1"
                                                        << "1 Artikel"
                                                        << "2 Artikel";
    QTest::newRow("English") << "en_GB"
                             << "NOTE: %1"
                             << "1 item"
                             << "2 items";
    // No French file: the English plural forms rather than "1 item(s)".
    QTest::newRow("French falls back to English") << "fr_FR"
                                                  << "NOTE: %1"
                                                  << "1 item"
                                                  << "2 items";
    QTest::newRow("C locale") << "C"
                              << "NOTE: %1"
                              << "1 item"
                              << "2 items";
}

void TestTranslation::localeChoosesTheTexts()
{
    QFETCH(QString, locale);
    // The result is true for the French row too, so it does not tell whether the language has a
    // file of its own.
    QVERIFY(Translation::install(QLocale(locale)));
    QFETCH(QString, note);
    QFETCH(QString, oneItem);
    QFETCH(QString, twoItems);
    QCOMPARE(QCoreApplication::translate("OrderPresenter", "NOTE: %1"), note);
    // The count passed as the last argument picks the plural form and replaces %n, so 1 gives "1
    // Artikel" and 2 gives "2 Artikel".
    QCOMPARE(QCoreApplication::translate("OrderRenderer", "%n item(s)", nullptr, 1), oneItem);
    QCOMPARE(QCoreApplication::translate("OrderRenderer", "%n item(s)", nullptr, 2), twoItems);
}

void TestTranslation::numbersFollowTheLocale()
{
    Translation::install(QLocale("de_DE"));
    // A default-constructed QLocale is the process-wide default, so install() has to set that as
    // well as the texts. In German 1234.5 with two decimals becomes 1.234,50.
    QCOMPARE(QLocale().toString(1234.5, 'f', 2), QString("1.234,50"));
    Translation::install(QLocale("en_US"));
    QCOMPARE(QLocale().toString(1234.5, 'f', 2), QString("1,234.50"));
}

void TestTranslation::storedTextsAreMadeInTheLanguageInUse()
{
    Translation::install(QLocale("de_DE"));
    // The label comes back as finished text, so the language must be installed before the call.
    QCOMPARE(VendorSettings::presetWaitTime(5).value("label").toString(), QString("5 Minuten"));
    // A second install replaces the first rather than stacking under it.
    Translation::install(QLocale("en_US"));
    QCOMPARE(VendorSettings::presetWaitTime(1).value("label").toString(), QString("1 minutes"));
}

// The application object made by this macro is what translators are installed on.
QTEST_GUILESS_MAIN(TestTranslation)
#include "tst_translation.moc"
