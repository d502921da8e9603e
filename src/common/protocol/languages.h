#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace calorimon {

// Every interface language of the tool and the service, one row each: X(enum value, two-letter
// code, text direction). A new language is a row here and its texts in each program's catalog.
#define CALORIMON_LANGUAGES(X) \
    X(En, "en", Ltr)           \
    X(Fr, "fr", Ltr)           \
    X(Es, "es", Ltr)           \
    X(De, "de", Ltr)           \
    X(Pt, "pt", Ltr)           \
    X(Tr, "tr", Ltr)           \
    X(Ru, "ru", Ltr)           \
    X(Ko, "ko", Ltr)           \
    X(Ar, "ar", Rtl)

// The interface languages.
enum class Lang {
#define CALORIMON_LANGUAGE_ENUM(value, code, direction) value,
    CALORIMON_LANGUAGES(CALORIMON_LANGUAGE_ENUM)
#undef CALORIMON_LANGUAGE_ENUM
};

// Which way a language's text runs.
enum class TextDirection { Ltr, Rtl };

#define CALORIMON_LANGUAGE_ONE(value, code, direction) +1
// How many interface languages there are.
inline constexpr std::size_t LANGUAGE_COUNT = 0 CALORIMON_LANGUAGES(CALORIMON_LANGUAGE_ONE);
#undef CALORIMON_LANGUAGE_ONE

// Every interface language, in the order of the rows.
inline constexpr Lang ALL_LANGUAGES[] = {
#define CALORIMON_LANGUAGE_VALUE(value, code, direction) Lang::value,
    CALORIMON_LANGUAGES(CALORIMON_LANGUAGE_VALUE)
#undef CALORIMON_LANGUAGE_VALUE
};

// Returns the two-letter code of the language ("en", "fr", ...).
std::string_view lang_code(Lang lang);

// Returns which way the language's text runs.
TextDirection text_direction(Lang lang);

// Returns "ltr" or "rtl", as HTML's dir attribute writes the language's direction.
std::string_view direction_code(Lang lang);

// Returns the language whose code is exactly the text ("fr"; not "FR", not "fr-CA"), if any.
std::optional<Lang> exact_language(std::string_view code);

// Returns the language of a language tag's primary subtag, ASCII case ignored ("fr-CA", "FR",
// "pt_BR"), if it is one of ours.
std::optional<Lang> tag_language(std::string_view tag);

// The longest Accept-Language header read; what follows is ignored.
inline constexpr std::size_t ACCEPT_LANGUAGE_LIMIT = 1024;
// The most entries of an Accept-Language header weighed; later ones are ignored.
inline constexpr std::size_t ACCEPT_LANGUAGE_ENTRIES = 32;

// Returns our language an Accept-Language header prefers most ("fr-CA;q=0.8, de;q=0.9" gives de):
// the highest quality wins, the earlier entry among equals; q=0 refuses; "*" names none of ours
// in particular; malformed entries are skipped. Nullopt when it names none of ours.
std::optional<Lang> accepted_language(std::string_view header);

}  // namespace calorimon
