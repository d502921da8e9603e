#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "server/pages/page_texts.h"

namespace calorimon::server {

// One page text: its key and its place in a PageTexts record.
struct PageTextField {
    std::string_view key;
    std::string_view PageTexts::*text;
};

#define CALORIMON_PAGE_TEXT_ONE(key) +1
inline constexpr std::size_t PAGE_TEXT_COUNT = 0 CALORIMON_PAGE_TEXT_KEYS(CALORIMON_PAGE_TEXT_ONE);
#undef CALORIMON_PAGE_TEXT_ONE

// Every field of PageTexts with its key, in declaration order.
inline constexpr std::array<PageTextField, PAGE_TEXT_COUNT> PAGE_TEXT_FIELDS{{
#define CALORIMON_PAGE_TEXT_ENTRY(key) {#key, &PageTexts::key},
    CALORIMON_PAGE_TEXT_KEYS(CALORIMON_PAGE_TEXT_ENTRY)
#undef CALORIMON_PAGE_TEXT_ENTRY
}};

static_assert(sizeof(PageTexts) == PAGE_TEXT_COUNT * sizeof(std::string_view),
              "PageTexts holds exactly the texts of the field table");

// Returns whether every text of the record is non-empty.
constexpr bool all_filled(const PageTexts& texts) {
    for (const PageTextField& field : PAGE_TEXT_FIELDS) {
        if ((texts.*field.text).empty()) {
            return false;
        }
    }
    return true;
}

// Every language's page texts, each defined in its own page_catalog_xx.cpp; `page_texts` names
// each language's record, and the compiler checks that it names every language.
extern const PageTexts kEnglishPages;
extern const PageTexts kFrenchPages;
extern const PageTexts kSpanishPages;
extern const PageTexts kGermanPages;
extern const PageTexts kPortuguesePages;
extern const PageTexts kTurkishPages;
extern const PageTexts kRussianPages;
extern const PageTexts kKoreanPages;
extern const PageTexts kArabicPages;

}  // namespace calorimon::server
