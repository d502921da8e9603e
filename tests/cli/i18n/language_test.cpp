/*
 * Checks which interface language is chosen from a command-line option and a set of environment
 * variables, and how language codes translate to and from languages. The choice is tested with a
 * table in which a row gives the inputs and the expected language, and a loop feeds it to
 * select_language through a map-backed environment, so the real process environment plays no part.
 * Two smaller tests cover the code lookup underneath: a round trip through the codes, and the
 * stricter lookup that reports an unknown name instead of falling back to English.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "cli/i18n/catalog.h"
#include "common/platform/environment.h"
#include "support/map_environment.h"

namespace calorimon {
namespace {

// The rows below fill these fields by position, so their order matters. An absent option lets the
// environment decide, whereas an empty one still counts as given.
struct SelectionCase {
    const char* name;
    std::optional<std::string> option;
    std::map<std::string, std::string> env;
    Lang expected;
};

// "K" here takes three bytes, so kKelvin + "o" is four bytes long and still has to give Korean:
// length can only be judged after lower-casing.
const std::string kKelvin = "\xE2\x84\xAA";     // U+212A, lower-cases to "k"
const std::string kDottedI = "\xC4\xB0";        // U+0130, lower-cases to "i" + U+0307
const std::string kInvalidUtf8 = "fr_FR.\xFF";  // a stray byte: the variable counts as unset

TEST(SelectLanguage, ChoosesFromOptionThenEnvironment) {
    // An empty or invalid variable is passed over, but a usable value that names no supported
    // language ends the search: LC_ALL=C gives English although LANG is de_DE.UTF-8. In LANGUAGE
    // just the first piece counts, so ":de" gives English too. Code set and modifier are cut from
    // variables but not from the option: "de@euro" is German in LANG and English as an option.
    const SelectionCase cases[] = {
        {"option upper case", "FR", {}, Lang::Fr},
        {"option with region", "fr_FR", {}, Lang::Fr},
        {"option with hyphen", "pt-br", {}, Lang::Pt},
        {"option every code", "ar", {}, Lang::Ar},
        {"option not reduced at dot", "pt.UTF-8", {}, Lang::En},
        {"option not reduced at at-sign", "de@euro", {}, Lang::En},
        {"option unknown code", "xx", {}, Lang::En},
        {"option language name", "english", {}, Lang::En},
        {"option empty", "", {}, Lang::En},
        {"option three letters", "fra", {}, Lang::En},
        {"option beats environment", "ko", {{"LANG", "de_DE.UTF-8"}}, Lang::Ko},
        {"option english beats environment", "en", {{"LANGUAGE", "ru"}}, Lang::En},
        {"option Kelvin sign", kKelvin + "o", {}, Lang::Ko},
        {"option Kelvin sign with region", kKelvin + "O_KR", {}, Lang::Ko},
        {"option dotted capital I", kDottedI + "t", {}, Lang::En},
        {"option non-ASCII two bytes", "\xC3\xA9", {}, Lang::En},
        {"LANGUAGE first piece", std::nullopt, {{"LANGUAGE", "fr:de"}}, Lang::Fr},
        {"LANGUAGE first piece only", std::nullopt, {{"LANGUAGE", "en_US:de"}}, Lang::En},
        {"LANGUAGE empty first piece",
         std::nullopt,
         {{"LANGUAGE", ":de"}, {"LANG", "de_DE.UTF-8"}},
         Lang::En},
        {"LANGUAGE beats LANG", std::nullopt, {{"LANGUAGE", "es"}, {"LANG", "de_DE"}}, Lang::Es},
        {"LANGUAGE empty, LC_ALL decides",
         std::nullopt,
         {{"LANGUAGE", ""}, {"LC_ALL", "tr_TR.UTF-8"}, {"LANG", "de_DE.UTF-8"}},
         Lang::Tr},
        {"LC_ALL beats LANG",
         std::nullopt,
         {{"LC_ALL", "tr_TR.UTF-8"}, {"LANG", "de_DE.UTF-8"}},
         Lang::Tr},
        {"empty LC_ALL passed over",
         std::nullopt,
         {{"LC_ALL", ""}, {"LANG", "de_DE.UTF-8"}},
         Lang::De},
        {"LC_MESSAGES before LANG",
         std::nullopt,
         {{"LC_MESSAGES", "ru_RU.UTF-8"}, {"LANG", "de_DE.UTF-8"}},
         Lang::Ru},
        {"English candidate ends the search",
         std::nullopt,
         {{"LC_ALL", "C"}, {"LANG", "de_DE.UTF-8"}},
         Lang::En},
        {"LANG C", std::nullopt, {{"LANG", "C"}}, Lang::En},
        {"LANG C.UTF-8", std::nullopt, {{"LANG", "C.UTF-8"}}, Lang::En},
        {"LANG POSIX", std::nullopt, {{"LANG", "POSIX"}}, Lang::En},
        {"LANG Arabic", std::nullopt, {{"LANG", "ar_EG.UTF-8"}}, Lang::Ar},
        {"LANG Korean code set", std::nullopt, {{"LANG", "ko_KR.eucKR"}}, Lang::Ko},
        {"LANG with code set", std::nullopt, {{"LANG", "pt_BR.UTF-8"}}, Lang::Pt},
        {"LANG with modifier", std::nullopt, {{"LANG", "de_DE@euro"}}, Lang::De},
        {"LANG bare code with modifier", std::nullopt, {{"LANG", "de@euro"}}, Lang::De},
        {"LANG upper case", std::nullopt, {{"LANG", "FR_CA.UTF-8"}}, Lang::Fr},
        {"LANG Kelvin sign", std::nullopt, {{"LANG", kKelvin + "o_KR.UTF-8"}}, Lang::Ko},
        {"invalid LANGUAGE passed over",
         std::nullopt,
         {{"LANGUAGE", kInvalidUtf8}, {"LANG", "es_ES.UTF-8"}},
         Lang::Es},
        {"invalid LC_ALL passed over",
         std::nullopt,
         {{"LC_ALL", kInvalidUtf8}, {"LANG", "de_DE.UTF-8"}},
         Lang::De},
        {"only invalid values", std::nullopt, {{"LANG", kInvalidUtf8}}, Lang::En},
        {"nothing set", std::nullopt, {}, Lang::En},
        {"all empty",
         std::nullopt,
         {{"LANGUAGE", ""}, {"LC_ALL", ""}, {"LC_MESSAGES", ""}, {"LANG", ""}},
         Lang::En},
    };
    for (const auto& c : cases) {
        const MapEnvironment env(c.env);
        // Codes are compared instead of enum values so that a failure prints readable text.
        EXPECT_EQ(lang_code(select_language(c.option, env)), lang_code(c.expected)) << c.name;
    }
}

// Two languages sharing a code would fail here, as one code can lead back to one language only.
// The list is kept by hand: a new language must be added to be covered.
TEST(SelectLanguage, EveryCodeNamesItsOwnLanguage) {
    const Lang all[] = {Lang::En, Lang::Fr, Lang::Es, Lang::De, Lang::Pt,
                        Lang::Tr, Lang::Ru, Lang::Ko, Lang::Ar};
    for (const Lang lang : all) {
        EXPECT_EQ(language_code(lang_code(lang)), lang) << lang_code(lang);
    }
}

TEST(NamedLanguage, OnlyCodesOfTheNineLanguagesAreNamed) {
    // Case and region are still tolerated, as "EN_us" shows, but "xx" yields no value where
    // select_language answers English.
    const std::vector<std::pair<std::string, std::optional<Lang>>> cases = {
        {"en", Lang::En},    {"EN_us", Lang::En},        {"fr", Lang::Fr},
        {"pt-br", Lang::Pt}, {"xx", std::nullopt},       {"english", std::nullopt},
        {"", std::nullopt},  {"pt.UTF-8", std::nullopt},
    };
    for (const auto& [candidate, lang] : cases) {
        EXPECT_EQ(named_language(candidate), lang) << candidate;
    }
}

}  // namespace
}  // namespace calorimon
