/*
 * Compares the page texts of the languages with each other, so that a translation cannot lose a
 * placeholder or a tag that the pages count on. One test walks all fields of all languages through
 * the table of member pointers and holds the marks found against those of the English text. The
 * other checks that the languages have records of their own and the expected decimal mark.
 */
#include "server/pages/page_catalog.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "common/util/text.h"

namespace calorimon::testing {
namespace {

using namespace server;

// The placeholders and markup tags a text holds: "{1}", "<code>", ...
std::multiset<std::string> marks_of(std::string_view text) {
    // Finds {1} to {9} and tags without attributes, opening or closing; a tag with an attribute is
    // not seen. Static, so that the pattern is compiled once for the many texts.
    static const std::regex mark(R"(\{[1-9]\}|</?[a-z]+>)");
    std::multiset<std::string> marks;
    // The regex iterators need a std::string and point into it, so the copy has to live as long as
    // the loop.
    const std::string copy(text);
    for (auto it = std::sregex_iterator(copy.begin(), copy.end(), mark);
         it != std::sregex_iterator(); ++it) {
        marks.insert(it->str());
    }
    return marks;
}

TEST(PageCatalog, EveryLanguageKeepsThePlaceholdersAndMarkupOfEachText) {
    const PageTexts& en = page_texts(Lang::En);
    for (const Lang lang : ALL_LANGUAGES) {
        const PageTexts& t = page_texts(lang);
        for (const PageTextField& field : PAGE_TEXT_FIELDS) {
            // Sets drop the repeats: a translation may use {1} twice where English has it once, or
            // in another order, but may neither lose a mark nor add one.
            std::set<std::string> english, translated;
            // field.text is a pointer to a member, so the same table entry picks the matching text
            // out of each language's record.
            for (const std::string& m : marks_of(en.*field.text)) {
                english.insert(m);
            }
            for (const std::string& m : marks_of(t.*field.text)) {
                translated.insert(m);
            }
            EXPECT_EQ(translated, english) << lang_code(lang) << " " << field.key;
            EXPECT_TRUE(is_valid_utf8(t.*field.text)) << lang_code(lang) << " " << field.key;
        }
    }
}

TEST(PageCatalog, EachLanguageHasItsOwnRecordAndDecimalMark) {
    std::set<std::string_view> names;
    for (const Lang lang : ALL_LANGUAGES) {
        names.insert(page_texts(lang).language_name);
        const std::string_view mark = page_texts(lang).decimal_mark;
        const bool comma = lang == Lang::Fr || lang == Lang::Es || lang == Lang::De ||
                           lang == Lang::Pt || lang == Lang::Tr || lang == Lang::Ru;
        EXPECT_EQ(mark, comma ? "," : ".") << lang_code(lang);
    }
    // Two languages sharing one record, or one language name, would leave the set smaller than the
    // count.
    EXPECT_EQ(names.size(), LANGUAGE_COUNT);
}

}  // namespace
}  // namespace calorimon::testing
