#include "AllergyNote.h"

#include <QString>
#include <algorithm>
#include <array>

namespace {

// Each word on its own: "veggie" holds "egg" and "Nutella" begins with "nut", and neither
// is a warning.
constexpr std::array ENGLISH_WORDS { u"nut", u"nuts", u"peanut", u"peanuts", u"gluten", u"coeliac", u"celiac",
    u"lactose", u"dairy", u"egg", u"eggs", u"soy", u"soya", u"sesame", u"shellfish" };
// "Allergie" and "allergisch" are the prefix's, "Nuss", "Nüsse" and their compounds the
// endings'.
constexpr std::array GERMAN_WORDS { u"zöliakie", u"laktose", u"milch", u"ei", u"eier", u"soja", u"sesam",
    u"schalentiere" };

} // namespace

bool AllergyNote::applies(QStringView note)
{
    // Composed, so that an umlaut typed as a letter and a combining mark is one letter.
    QString text = note.toString().normalized(QString::NormalizationForm_C).toLower();
    text.replace(u'ß', QLatin1String("ss"));
    const QStringView all(text);
    qsizetype start = -1;
    for (qsizetype i = 0; i <= all.size(); ++i) {
        const bool letter = i < all.size() && all.at(i).isLetter();
        if (letter && start < 0)
            start = i;
        if (!letter && start >= 0) {
            if (isAllergyWord(all.mid(start, i - start)))
                return true;
            start = -1;
        }
    }
    return false;
}

bool AllergyNote::isAllergyWord(QStringView word)
{
    // German joins the allergen to the word: "Nussallergie", "Erdnussallergiker".
    if (word.contains(u"allerg") || word.endsWith(u"nuss") || word.endsWith(u"nüsse"))
        return true;
    const auto known = [word](const char16_t *listed) { return word == QStringView(listed); };
    return std::any_of(ENGLISH_WORDS.cbegin(), ENGLISH_WORDS.cend(), known)
        || std::any_of(GERMAN_WORDS.cbegin(), GERMAN_WORDS.cend(), known);
}
