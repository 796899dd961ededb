/*
 * Feeds customer notes to AllergyNote::applies and compares the answer with the one expected in
 * the row. The rows up to "Schalentiere" warn, apart from the null note; the later ones look alike
 * but must stay silent, so a wider word match is held in check from both sides.
 */
#include "model/AllergyNote.h"

#include <QTest>

// Which notes warn of an allergy: each word of the note on its own, in English and German.
class TestAllergyNote : public QObject
{
    Q_OBJECT
private slots:
    void notes_data();
    void notes();
};

void TestAllergyNote::notes_data()
{
    QTest::addColumn<QString>("note");
    QTest::addColumn<bool>("allergy");

    // A null string, not merely an empty one, must give false.
    QTest::newRow("no note") << QString() << false;
    QTest::newRow("allergy") << "Allergy: sesame" << true;
    QTest::newRow("allergic, in capitals") << "SEVERELY ALLERGIC!!" << true;
    QTest::newRow("allergen") << "no allergens please" << true;
    QTest::newRow("nut-free is a warning too") << "nut-free please" << true;
    QTest::newRow("peanuts") << "No peanuts" << true;
    QTest::newRow("a word among others") << "Oat milk, no egg, extra hot" << true;
    QTest::newRow("dairy") << "dairy free" << true;
    QTest::newRow("coeliac") << "I'm coeliac" << true;
    QTest::newRow("shellfish") << "shellfish!" << true;
    QTest::newRow("soy") << "soy" << true;
    // Digits do not belong to the word that follows, so "2eggs" still holds the word "eggs".
    QTest::newRow("after digits") << "2eggs" << true;
    QTest::newRow("Allergie") << "Allergie gegen Sellerie" << true;
    QTest::newRow("allergisch") << "Kind ist allergisch" << true;
    QTest::newRow("a German compound on allergy") << "Erdnussallergie!" << true;
    QTest::newRow("Nuss") << "ohne Nuss" << true;
    QTest::newRow("Haselnüsse, a compound") << "keine Haselnüsse" << true;
    QTest::newRow("Walnuss, a compound") << "Walnuss?" << true;
    QTest::newRow("NÜSSE in capitals") << "KEINE NÜSSE" << true;
    // Here ü is two code points, u and U+0308, so a plain comparison with the one-code-point ü
    // would miss it.
    QTest::newRow("umlaut as a combining mark") << QStringLiteral("keine Nu\u0308sse") << true;
    QTest::newRow("old spelling Erdnuß") << QStringLiteral("Erdnuß") << true;
    QTest::newRow("Zöliakie") << "Zöliakie" << true;
    QTest::newRow("Laktose") << "Laktose, bitte" << true;
    QTest::newRow("Milch") << "ohne Milch" << true;
    QTest::newRow("Ei") << "kein Ei" << true;
    QTest::newRow("Schalentiere") << "Schalentiere" << true;

    QTest::newRow("back in 5 minutes") << "back in 5 minutes" << false;
    QTest::newRow("egg inside veggie") << "veggie wrap" << false;
    QTest::newRow("nut at the start of Nutella") << "extra Nutella" << false;
    QTest::newRow("carry tray") << "Can I get a carry tray?" << false;
    QTest::newRow("Eierlikör is a drink") << "Eierlikör dazu" << false;
    // Compounds are not treated alike: "Haselnüsse" warns through its ending, while "Hafermilch"
    // must not warn although "Milch" alone does.
    QTest::newRow("Hafermilch is a choice of milk") << "mit Hafermilch" << false;
    QTest::newRow("nutmeg") << "nutmeg on top" << false;
    QTest::newRow("Nussecke ends otherwise") << "eine Nussecke" << false;
}

void TestAllergyNote::notes()
{
    QFETCH(QString, note);
    QFETCH(bool, allergy);
    QCOMPARE(AllergyNote::applies(note), allergy);
}

// Builds no application object, which this pure function on strings can do without.
QTEST_APPLESS_MAIN(TestAllergyNote)
#include "tst_allergynote.moc"
