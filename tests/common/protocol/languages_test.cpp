/*
 * Checks how an Accept-Language header is turned into one of the supported languages, and how
 * codes and tags map to them. accepted_language picks the entry with the highest quality, the
 * first one on a tie, and returns nothing if no entry fits. Long headers are read only in part.
 * The stricter exact_language and the looser tag_language are tested on single tags.
 */
#include "common/protocol/languages.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace calorimon {
namespace {

struct AcceptCase {
    const char* name;
    std::string header;
    std::optional<Lang> chosen;
};

TEST(AcceptLanguage, ChoosesTheMostWantedOfOurLanguages) {
    // An entry with a malformed quality is dropped, not clamped: "fr;q=1.5, de;q=0.2" gives
    // German. An unexpected parameter drops its entry too. Thousandths count, so 0.501 beats 0.5.
    const AcceptCase cases[] = {
        {"empty", "", std::nullopt},
        {"one language", "fr", Lang::Fr},
        {"region of ours", "fr-CA", Lang::Fr},
        {"region with underscore", "pt_BR", Lang::Pt},
        {"upper case", "DE-de", Lang::De},
        {"first of equals", "ko, ar", Lang::Ko},
        {"higher quality later", "fr;q=0.5, de;q=0.9", Lang::De},
        {"implicit quality 1 wins", "es;q=0.9, tr", Lang::Tr},
        {"not ours skipped", "nl, sv;q=0.9, ru;q=0.1", Lang::Ru},
        {"none of ours", "nl, sv", std::nullopt},
        {"refused with q=0", "ar;q=0, en;q=0.1", Lang::En},
        {"only refused", "fr;q=0", std::nullopt},
        {"three decimals", "de;q=0.501, fr;q=0.5", Lang::De},
        {"spaces around", "  es ; q=0.7 ,ko;q=0.8  ", Lang::Ko},
        {"star names none", "*", std::nullopt},
        {"star then ours", "*;q=1, ar;q=0.5", Lang::Ar},
        {"quality above 1", "fr;q=1.5, de;q=0.2", Lang::De},
        {"quality with four decimals", "fr;q=0.1234, de;q=0.2", Lang::De},
        {"quality not a number", "fr;q=abc, es;q=0.3", Lang::Es},
        {"other parameter", "fr;level=1, ko;q=0.3", Lang::Ko},
        {"three-letter code", "fra, deu", std::nullopt},
        {"bytes of garbage", "\xff\xfe;;,,;q=,=", std::nullopt},
        {"commas only", ",,,,", std::nullopt},
    };
    for (const AcceptCase& c : cases) {
        EXPECT_EQ(accepted_language(c.header), c.chosen) << c.name;
    }
}

TEST(AcceptLanguage, ReadsABoundedPartOfAHostileHeader) {
    // Each filler entry is 10 bytes, so 10000 of them put "fr" far beyond the part that is read. A
    // wanted language at the front must still be found.
    std::string filler;
    while (filler.size() < 100000) {
        filler += "xx;q=0.5, ";
    }
    EXPECT_EQ(accepted_language(filler + "fr"), std::nullopt);
    EXPECT_EQ(accepted_language("de;q=0.2, " + filler + "fr"), Lang::De);
    EXPECT_EQ(accepted_language(std::string(200000, 'a')), std::nullopt);
    std::string entries;
    // Fills the limit exactly, which makes "ko" the first entry past it.
    for (std::size_t i = 0; i < ACCEPT_LANGUAGE_ENTRIES; ++i) {
        entries += "nl,";
    }
    EXPECT_EQ(accepted_language(entries + "ko"), std::nullopt);
}

TEST(Languages, TableGivesCodesDirectionsAndTags) {
    EXPECT_EQ(LANGUAGE_COUNT, 9u);
    for (const Lang lang : ALL_LANGUAGES) {
        // Turning a language into its code and back must give the same language.
        EXPECT_EQ(exact_language(lang_code(lang)), lang);
        EXPECT_EQ(direction_code(lang), lang == Lang::Ar ? "rtl" : "ltr");
    }
    EXPECT_EQ(exact_language("FR"), std::nullopt);
    EXPECT_EQ(exact_language("fr-CA"), std::nullopt);
    EXPECT_EQ(exact_language(""), std::nullopt);
    // Unlike exact_language, this one ignores case and accepts a region.
    EXPECT_EQ(tag_language("Ru-ru"), Lang::Ru);
    EXPECT_EQ(tag_language("x"), std::nullopt);
}

}  // namespace
}  // namespace calorimon
