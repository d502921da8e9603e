#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/platform/environment.h"

namespace calorimon {

// Every interface language, one row each: X(enum value, two-letter code, catalog record). A new
// language is a row here and its catalog file.
#define CALORIMON_LANGUAGES(X) \
    X(En, "en", kEnglish)      \
    X(Fr, "fr", kFrench)       \
    X(Es, "es", kSpanish)      \
    X(De, "de", kGerman)       \
    X(Pt, "pt", kPortuguese)   \
    X(Tr, "tr", kTurkish)      \
    X(Ru, "ru", kRussian)      \
    X(Ko, "ko", kKorean)       \
    X(Ar, "ar", kArabic)

// The interface languages.
enum class Lang {
#define CALORIMON_LANGUAGE_ENUM(value, code, record) value,
    CALORIMON_LANGUAGES(CALORIMON_LANGUAGE_ENUM)
#undef CALORIMON_LANGUAGE_ENUM
};

// Returns the two-letter code of the language ("en", "fr", ...).
std::string_view lang_code(Lang lang);

// Returns the language for a `--lang` value, or from the locale environment when it is absent.
Lang select_language(const std::optional<std::string>& option, const Environment& env);

// Returns the language that a candidate text names; English when it names none.
Lang language_code(std::string_view candidate);

// Returns the language that a candidate text names ("en" included); nullopt when it names none.
std::optional<Lang> named_language(std::string_view candidate);

}  // namespace calorimon
