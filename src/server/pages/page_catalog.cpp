/*
 * Maps a language to its constant record; callers get a reference to a namespace-scope object, so
 * they may keep it.
 */
#include "server/pages/page_catalog.h"

namespace calorimon::server {

const PageTexts& page_texts(Lang lang) {
    switch (lang) {
        case Lang::En:
            return kEnglishPages;
        case Lang::Fr:
            return kFrenchPages;
        case Lang::Es:
            return kSpanishPages;
        case Lang::De:
            return kGermanPages;
        case Lang::Pt:
            return kPortuguesePages;
        case Lang::Tr:
            return kTurkishPages;
        case Lang::Ru:
            return kRussianPages;
        case Lang::Ko:
            return kKoreanPages;
        case Lang::Ar:
            return kArabicPages;
    }
    // A value outside the enumerators falls back to English, so a caller has a valid record in
    // that case too.
    return kEnglishPages;
}

}  // namespace calorimon::server
