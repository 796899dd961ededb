#pragma once

#include <QStringView>

// Whether a customer's note warns of an allergy or an intolerance, so that the screens mark
// it and the docket can carry it to the kitchen. The words are those customers write in
// English and German; a word is a run of letters between non-letters, compared without case
// (umlauts included). A note that says "nut-free" is an allergy note too: it is the one
// staff must not miss.
class AllergyNote
{
public:
    static bool applies(QStringView note);

private:
    // `word` is in lower case, composed, with "ß" written "ss".
    static bool isAllergyWord(QStringView word);
};
