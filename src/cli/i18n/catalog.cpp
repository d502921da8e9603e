/*
 * Maps a language to its message record and hands out a reference, so nothing is copied.
 */
#include "cli/i18n/catalog.h"

#include "cli/i18n/catalog_records.h"

namespace calorimon {

const Messages& messages_for(Lang lang) {
    switch (lang) {
        case Lang::En:
            return kEnglish;
        case Lang::Fr:
            return kFrench;
        case Lang::Es:
            return kSpanish;
        case Lang::De:
            return kGerman;
        case Lang::Pt:
            return kPortuguese;
        case Lang::Tr:
            return kTurkish;
        case Lang::Ru:
            return kRussian;
        case Lang::Ko:
            return kKorean;
        case Lang::Ar:
            return kArabic;
    }
    // The switch has no default, so compilers that check enum switches can report a missing
    // language; a value outside the enum gets English.
    return kEnglish;
}

}  // namespace calorimon
