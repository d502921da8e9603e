/*
 * Checks how typed answers turn into settings and what the question screens print. The earlier
 * tests call the answer parsers directly with tables of input and expected result, including the
 * distinction between an empty answer and one that cannot be used. The later tests run whole
 * prompts against a RecordingConsole: lines queued with add_input are consumed in order, and
 * everything printed collects in out_text(). Many expected screens are compared as full strings,
 * so a change to an English message, a space or a line break has to be repeated here.
 */
#include "cli/app/prompts.h"

#include <gtest/gtest.h>

#include <cmath>

#include "cli/app/cli.h"
#include "cli/app/duration.h"
#include "cli/app/menu.h"
#include "cli/i18n/catalog.h"
#include "cli/i18n/catalog_records.h"
#include "common/steady/steady.h"
#include "common/util/text.h"
#include "support/recording_console.h"

namespace calorimon {
namespace {

// White space goes from both ends only: the double space inside "Dell  XPS 15" survives. A line
// that is not valid UTF-8 comes back as an empty string, the same value that end of input gives,
// so callers cannot tell the two apart.
TEST(ReadAnswer, TrimsUnicodeWhiteSpaceAndRejectsInvalidUtf8) {
    RecordingConsole console;
    console.add_input("  2 \t\r");
    console.add_input("\xE2\x80\x83gpu\xC2\xA0");  // em space and no-break space
    console.add_input("ab\xFF");
    console.add_input("  Dell  XPS 15 ");
    EXPECT_EQ(read_answer(console), "2");
    EXPECT_EQ(read_answer(console), "gpu");
    EXPECT_EQ(read_answer(console), "");
    EXPECT_EQ(read_answer(console), "Dell  XPS 15");
    EXPECT_EQ(read_answer(console), "");  // end of input
}

// The second argument is a comma-separated list of whole words, accepted next to English y and
// yes. The answer must equal one entry: "ye" and "yes!" fail, and "oui,o" and "," show that the
// list is split rather than searched as text.
TEST(YesAnswer, TheLanguagesWordsOrEnglishYesAnyAsciiCase) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"y", true},     {"Y", true},      {"yes", true}, {"YES", true},  {"o", true},
        {"Oui", true},   {"", false},      {"n", false},  {"no", false},  {"ye", false},
        {"yes!", false}, {"oui,o", false}, {",", false},  {"non", false},
    };
    for (const auto& [answer, yes] : cases) {
        EXPECT_EQ(yes_answer(answer, "o,oui"), yes) << answer;
    }
    // The Cyrillic list spells out each accepted case form, because the case-insensitive
    // comparison covers ASCII letters only.
    EXPECT_TRUE(yes_answer("да", "д,да,Д,Да,ДА"));
    EXPECT_TRUE(yes_answer("Да", "д,да,Д,Да,ДА"));
    EXPECT_FALSE(yes_answer("нет", "д,да,Д,Да,ДА"));
    // An empty answer must stay a no with each of these catalog lists, so a stray empty entry in a
    // translation must not turn Enter into consent.
    for (const Lang lang : {Lang::En, Lang::Fr, Lang::Es, Lang::De, Lang::Pt, Lang::Tr, Lang::Ru,
                            Lang::Ko, Lang::Ar}) {
        EXPECT_TRUE(yes_answer("y", messages_for(lang).preview_yes_words));
        EXPECT_FALSE(yes_answer("", messages_for(lang).preview_yes_words));
        EXPECT_FALSE(yes_answer("n", messages_for(lang).preview_yes_words));
    }
}

// Each call prints the question once and reads one line. An unclear answer such as "maybe" is a no
// straight away, with no second try, and so is end of input.
TEST(SendConsent, AsksOnceAndTakesNoAnswerAsNo) {
    RecordingConsole console;
    console.add_input("  yes ");
    console.add_input("maybe");
    EXPECT_TRUE(prompt_send_consent(console, kEnglish));
    EXPECT_FALSE(prompt_send_consent(console, kEnglish));
    EXPECT_FALSE(prompt_send_consent(console, kEnglish));  // end of input
    EXPECT_EQ(console.out_text(),
              "\n  Send this document? [y/N]: \n  Send this document? [y/N]: "
              "\n  Send this document? [y/N]: ");
}

// The answer has to be exactly one byte that occurs in the list. "22" is therefore not read as 2,
// and the Arabic-Indic digit fails because it takes two bytes in UTF-8.
TEST(SingleKeyChoice, OnlyOneListedByteSelects) {
    EXPECT_EQ(single_key_choice("2", "123"), 2);
    EXPECT_EQ(single_key_choice("", "123"), std::nullopt);
    EXPECT_EQ(single_key_choice("22", "123"), std::nullopt);
    EXPECT_EQ(single_key_choice("4", "123"), std::nullopt);
    EXPECT_EQ(single_key_choice("\xD9\xA2", "123"), std::nullopt);  // Arabic-Indic two
}

// Covers the three ways to answer: number, word, or the start of a label. "cpu" is a full word and
// wins although two English labels begin with it, while "c" fits both "CPU only" and "CPU + GPU"
// and is refused. "cpu +" fits only the combined entry.
TEST(TestChoiceAnswer, Table) {
    const std::optional<TestChoice> both = TestType::Both;
    // An empty optional means the answer was not understood. That differs from an empty answer,
    // which selects Both.
    const std::optional<TestChoice> unusable;
    const std::vector<std::pair<std::string, std::optional<TestChoice>>> cases = {
        {"1", TestType::Cpu},
        {"2", TestType::Gpu},
        {"3", both},
        {"4", DebugRun{}},
        {"", both},
        {"cpu", TestType::Cpu},
        {"GPU", TestType::Gpu},
        {"Both", both},
        {"debug", DebugRun{}},
        {"22", unusable},
        {"5", unusable},
        {"0", unusable},
        {"+1", unusable},
        {"cpu gpu", unusable},
        {"c", unusable},
        {"GPU only", TestType::Gpu},
        {"g", TestType::Gpu},
        {"cpu +", both},
    };
    for (const auto& [answer, choice] : cases) {
        EXPECT_EQ(test_choice_for_answer(answer, kEnglish), choice) << answer;
    }
}

// Unlike the menu, this parser takes the exact lower-case word only: "CPU", "cpu " and the empty
// string all give nullopt, with no default.
TEST(TestChoiceOption, NamesEachTestTypeAndTheDiagnosticRun) {
    const std::vector<std::pair<std::string, std::optional<TestChoice>>> cases = {
        {"cpu", TestType::Cpu}, {"gpu", TestType::Gpu},  {"both", TestType::Both},
        {"debug", DebugRun{}},  {"CPU", std::nullopt},   {"", std::nullopt},
        {"cpu ", std::nullopt}, {"stock", std::nullopt},
    };
    for (const auto& [text, choice] : cases) {
        EXPECT_EQ(parse_test_choice(text), choice) << text;
    }
}

// Entry numbers take precedence over seconds: "5" opens the custom entry and does not mean five
// seconds, whereas "45" is no entry and is read as 45 seconds. The accepted range ends at 86400,
// so "86401" is refused. A custom choice carries 120, the same value as the empty answer.
TEST(DurationAnswer, Table) {
    struct Case {
        std::string answer;
        std::optional<std::uint64_t> seconds;  // nullopt: unusable
        bool custom;
    };
    const std::vector<Case> cases = {
        {"1", 60, false},
        {"2", 120, false},
        {"3", 180, false},
        {"4", 300, false},
        {"5", 120, true},
        {"", 120, false},
        {"6", 1800, false},
        {"45", 45, false},
        {"86400", 86400, false},
        {"2m", 120, false},
        {"86401", std::nullopt, false},
        {"Custom", 120, true},
        {"180 seconds  (thorough)", 180, false},
        {"cus", 120, true},
        {"one", std::nullopt, false},
        {"-60", std::nullopt, false},
        {"0", std::nullopt, false},
    };
    // The sixth entry and the word "steady" load until steady, for at most 30 minutes.
    for (const char* steady : {"6", "steady", "Steady", "until"}) {
        // "until" works because it is the start of the sixth English label, "Until steady".
        const std::optional<DurationChoice> choice = duration_for_answer(steady, kEnglish);
        ASSERT_TRUE(choice) << steady;
        EXPECT_TRUE(choice->until_steady && !choice->custom) << steady;
        EXPECT_EQ(choice->seconds, kUntilSteadyMostSecs) << steady;
    }
    // A plain number of seconds must not switch on the steady mode. The custom entry accepts
    // durations only, so "steady" is refused there although the menu takes it.
    EXPECT_FALSE(duration_for_answer("45", kEnglish)->until_steady);
    EXPECT_FALSE(custom_duration_for_answer("steady"));
    for (const Case& c : cases) {
        const std::optional<DurationChoice> choice = duration_for_answer(c.answer, kEnglish);
        // Once this holds, a present choice implies a present c.seconds, which makes the
        // dereference below valid.
        ASSERT_EQ(choice.has_value(), c.seconds.has_value()) << c.answer;
        if (choice) {
            EXPECT_EQ(choice->seconds, *c.seconds) << c.answer;
            EXPECT_EQ(choice->custom, c.custom) << c.answer;
        }
    }
}

// The option, the menu and the custom entry read a duration by one rule.
TEST(DurationAnswer, OptionMenuAndCustomEntryAgree) {
    // The texts leave out 1 to 6, which the menu would take as entry numbers instead of seconds.
    // "25h" is 90000 seconds, above the limit of 86400, and the row of nines does not fit in 64
    // bits.
    for (const char* text : {"29", "45", "120s", "2m", "2 min", "1h", "+45", "86400", "0", "86401",
                             "45x", "4.5", "-45", "25h", "99999999999999999999"}) {
        // read_duration serves as the reference: DurationAsked gives the expected seconds and its
        // other result becomes nullopt. This loop proves agreement between the readers, while the
        // table test above pins down actual values.
        const auto read = read_duration(text);
        const std::optional<std::uint64_t> expected =
            std::holds_alternative<DurationAsked>(read)
                ? std::optional<std::uint64_t>(std::get<DurationAsked>(read).seconds)
                : std::nullopt;
        EXPECT_EQ(custom_duration_for_answer(text), expected) << text;
        const std::optional<DurationChoice> menu = duration_for_answer(text, kEnglish);
        EXPECT_EQ(menu ? std::optional<std::uint64_t>(menu->seconds) : std::nullopt, expected)
            << text;
        // A refused option yields something other than Cli, which is mapped to nullopt so that all
        // three readers can be compared with the same expected value.
        const auto option = parse_command_line({"--duration", text});
        EXPECT_EQ(
            std::holds_alternative<Cli>(option) ? std::get<Cli>(option).duration : std::nullopt,
            expected)
            << text;
    }
}

// Two levels of absence are kept apart: an empty outer optional is an answer that was not
// understood, while a present but empty CoolingAnswer is a deliberate skip.
TEST(CoolingAnswer, Table) {
    const std::optional<CoolingAnswer> unusable;
    const std::optional<CoolingAnswer> skipped = CoolingAnswer{};
    const auto type = [](CoolingType t) { return std::optional<CoolingAnswer>({t}); };
    // Space, underscore and hyphen are interchangeable in "custom loop". A partial answer has to
    // match from the start of a label, so "pass" finds the passive entry but "water" is refused
    // although "Custom Water Loop" contains it. "11" is not shortened to 1.
    const std::vector<std::pair<std::string, std::optional<CoolingAnswer>>> cases = {
        {"1", type(CoolingType::Stock)},
        {"2", type(CoolingType::Air)},
        {"3", type(CoolingType::Aio)},
        {"4", type(CoolingType::CustomLoop)},
        {"5", type(CoolingType::Passive)},
        {"6", type(CoolingType::Other)},
        {"", skipped},
        {"aio", type(CoolingType::Aio)},
        {"AIR", type(CoolingType::Air)},
        {"custom_loop", type(CoolingType::CustomLoop)},
        {"custom loop", type(CoolingType::CustomLoop)},
        {"Custom-Loop", type(CoolingType::CustomLoop)},
        {"stock", type(CoolingType::Stock)},
        {"passive", type(CoolingType::Passive)},
        {"other", type(CoolingType::Other)},
        {"7", unusable},
        {"11", unusable},
        {"water", unusable},
        {"Aftermarket Air Cooler", type(CoolingType::Air)},
        {"custom water loop", type(CoolingType::CustomLoop)},
        {"pass", type(CoolingType::Passive)},
        {"skip", skipped},
        {"a", unusable},  // aftermarket, aio
    };
    for (const auto& [answer, expected] : cases) {
        EXPECT_EQ(cooling_type_for_answer(answer, kEnglish), expected) << answer;
    }
}

// Every menu takes, in every language, each item's text as shown (also in other letter case or
// without its accents), its number and its word.
TEST(Menus, TakeWhatTheyShowInEveryLanguage) {
    // Returns the trimmed label as it stands, with ASCII letters raised, and folded. The loop
    // changes only a to z, so the bytes of other UTF-8 letters stay intact: "Kühler" becomes
    // "KüHLER", a mixed form that must match too.
    const auto forms = [](std::string_view shown) {
        const std::string whole(trim(shown));
        std::string upper = whole;
        for (char& c : upper) {
            c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
        }
        return std::vector<std::string>{whole, upper, fold_for_matching(whole)};
    };
    // A language added to ALL_LANGUAGES is tested here without further edits. Its labels must each
    // lead to their own entry once folded, or one of the checks below fails.
    for (const Lang lang : ALL_LANGUAGES) {
        const Messages& m = messages_for(lang);
        const std::string where(lang_code(lang));
        const std::vector<std::pair<std::string_view, TestChoice>> tests = {
            {m.test_cpu_only, TestType::Cpu},
            {m.test_gpu_only, TestType::Gpu},
            {m.test_cpu_gpu, TestType::Both},
            {m.test_debug_mode, DebugRun{}}};
        // The position in the vector plus one is the menu number, so the vector must keep the
        // order in which the menu lists its entries.
        for (std::size_t i = 0; i < tests.size(); ++i) {
            for (const std::string& answer : forms(tests[i].first)) {
                EXPECT_EQ(test_choice_for_answer(answer, m), tests[i].second) << where << answer;
            }
            EXPECT_EQ(test_choice_for_answer(std::to_string(i + 1), m), tests[i].second);
        }
        EXPECT_EQ(test_choice_for_answer("debug", m), TestChoice{DebugRun{}}) << where;
        // The label has two places to fill, and each fill_first call takes the first one left. The
        // inner call must therefore supply the lower bound and the outer one the upper, giving "3
        // to 30 min" in English.
        const std::string until_steady = fill_first(
            fill_first(m.duration_until_steady, std::to_string(kUntilSteadyLeastSecs / 60)),
            std::to_string(kUntilSteadyMostSecs / 60));
        // The fields are seconds, custom and until_steady. The last entry is a view into the
        // until_steady string, which must therefore outlive this vector.
        const std::vector<std::pair<std::string_view, DurationChoice>> durations = {
            {m.duration_60, {60, false}},     {m.duration_120, {120, false}},
            {m.duration_180, {180, false}},   {m.duration_300, {300, false}},
            {m.duration_custom, {120, true}}, {until_steady, {kUntilSteadyMostSecs, false, true}}};
        for (const auto& [shown, expected] : durations) {
            for (const std::string& answer : forms(shown)) {
                const auto choice = duration_for_answer(answer, m);
                // Stops the test before an empty choice is dereferenced in the checks below.
                ASSERT_TRUE(choice.has_value()) << where << answer;
                EXPECT_EQ(choice->seconds, expected.seconds) << where << answer;
                EXPECT_EQ(choice->custom, expected.custom) << where << answer;
                EXPECT_EQ(choice->until_steady, expected.until_steady) << where << answer;
            }
        }
        const std::vector<std::pair<std::string_view, CoolingType>> coolers = {
            {m.cooling_stock, CoolingType::Stock},
            {m.cooling_air, CoolingType::Air},
            {m.cooling_aio, CoolingType::Aio},
            {m.cooling_custom_loop, CoolingType::CustomLoop},
            {m.cooling_passive, CoolingType::Passive},
            {m.cooling_other, CoolingType::Other}};
        for (std::size_t i = 0; i < coolers.size(); ++i) {
            const std::optional<CoolingAnswer> expected = CoolingAnswer{coolers[i].second};
            for (const std::string& answer : forms(coolers[i].first)) {
                EXPECT_EQ(cooling_type_for_answer(answer, m), expected) << where << answer;
            }
            // The fixed word from text_of must be accepted whatever language the menu is shown in,
            // as "debug" is for the test type.
            EXPECT_EQ(cooling_type_for_answer(std::string(text_of(coolers[i].second)), m), expected)
                << where;
        }
        // Typing the skip label counts as an understood answer without a type, the same result as
        // pressing Enter, and not as an unusable one.
        EXPECT_EQ(cooling_type_for_answer(m.cooling_skip, m), CoolingAnswer{}) << where;
    }
    // A start no other item shares is enough.
    EXPECT_EQ(cooling_type_for_answer("andere", kGerman), CoolingAnswer{CoolingType::Other});
    EXPECT_EQ(cooling_type_for_answer("and", kGerman), CoolingAnswer{CoolingType::Other});
    EXPECT_EQ(duration_for_answer("benutzer", kGerman)->custom, true);
}

// Folding also trims the ends and reduces runs of spaces to one. Some letters need more than
// losing an accent: ß becomes ss, Turkish İ and ı both become i, and ё becomes е. Arabic vowel
// marks are dropped and alef with hamza becomes plain alef, while Hangul stays unchanged.
TEST(FoldForMatching, FoldsCaseAccentsAndSpaces) {
    EXPECT_EQ(fold_for_matching("  Ventirad  d'ORIGINE "), "ventirad d'origine");
    EXPECT_EQ(fold_for_matching("Refroidissement à l'Éther"), "refroidissement a l'ether");
    EXPECT_EQ(fold_for_matching("Große Kühler"), "grosse kuhler");
    EXPECT_EQ(fold_for_matching("Özel İŞLEMCİ ığ"), "ozel islemci ig");
    EXPECT_EQ(fold_for_matching("Стоковый КУЛЕР Ёж"), "стоковый кулер еж");
    EXPECT_EQ(fold_for_matching("مُبرّد أصلي"), "مبرد اصلي");
    EXPECT_EQ(fold_for_matching("기본 쿨러"), "기본 쿨러");
}

// Inner spacing and letter case are kept. Invisible characters at the ends, such as a byte order
// mark or zero width space, are removed, and text made up only of direction controls counts as
// absent.
TEST(FreeText, EmptyIsAbsentElseKeptAsTyped) {
    EXPECT_EQ(free_text(""), std::nullopt);
    EXPECT_EQ(free_text("ASUS ROG  Zephyrus g14"), "ASUS ROG  Zephyrus g14");
    EXPECT_EQ(free_text("\uFEFFNH-D15\u200B \u061C\u2028"), "NH-D15");
    EXPECT_EQ(free_text("\u202E\u2066"), std::nullopt);
}

TEST(AmbientAnswer, Table) {
    using Kind = AmbientAnswer::Kind;
    struct Case {
        std::string answer;
        Kind kind;
        // Set for OutOfRange as well, so that the prompt can show the refused value; empty for
        // Skipped and Unreadable.
        std::optional<double> celsius;
    };
    // Results are in Celsius with one decimal: 72f is (72 - 32) * 5 / 9 = 22.22, giving 22.2. The
    // accepted range of 0 to 50 applies to the Celsius value, so 122f just fits. A bare 72 is not
    // guessed to be Fahrenheit but reported as out of range. Only one decimal separator is
    // allowed, and forms such as "inf", "nan" and "0x16" are unreadable.
    const std::vector<Case> cases = {
        {"", Kind::Skipped, std::nullopt},
        {"22", Kind::Celsius, 22.0},
        {"22.5", Kind::Celsius, 22.5},
        {"22,5", Kind::Celsius, 22.5},
        {"21.75", Kind::Celsius, 21.8},
        {"21.25", Kind::Celsius, 21.3},
        {"22°C", Kind::Celsius, 22.0},
        {"22 C", Kind::Celsius, 22.0},
        {"22c", Kind::Celsius, 22.0},
        {"22,5 °c", Kind::Celsius, 22.5},
        {"22°", Kind::Celsius, 22.0},
        {"72f", Kind::Fahrenheit, 22.2},
        {"72F", Kind::Fahrenheit, 22.2},
        {"72 f", Kind::Fahrenheit, 22.2},
        {"72 °F", Kind::Fahrenheit, 22.2},
        {"71,6°F", Kind::Fahrenheit, 22.0},
        {"122f", Kind::Fahrenheit, 50.0},
        {"0", Kind::Celsius, 0.0},
        {"50", Kind::Celsius, 50.0},
        {"-0.25", Kind::OutOfRange, -0.3},
        {"50.1", Kind::OutOfRange, 50.1},
        {"72", Kind::OutOfRange, 72.0},
        {"-40f", Kind::OutOfRange, -40.0},
        {"1000", Kind::OutOfRange, 1000.0},
        {"f", Kind::Unreadable, std::nullopt},
        {"c", Kind::Unreadable, std::nullopt},
        {"inf", Kind::Unreadable, std::nullopt},
        {"nan", Kind::Unreadable, std::nullopt},
        {"nanf", Kind::Unreadable, std::nullopt},
        {"twenty", Kind::Unreadable, std::nullopt},
        {"0x16", Kind::Unreadable, std::nullopt},
        {"2,2,5", Kind::Unreadable, std::nullopt},
        {"22,5.1", Kind::Unreadable, std::nullopt},
        {"22 K", Kind::Unreadable, std::nullopt},
    };
    for (const Case& c : cases) {
        const AmbientAnswer a = ambient_for_answer(c.answer);
        EXPECT_EQ(a.kind, c.kind) << c.answer;
        EXPECT_EQ(a.celsius, c.celsius) << c.answer;
    }
    // The Fahrenheit value is kept next to the Celsius one, because the prompt prints both.
    EXPECT_EQ(ambient_for_answer("72f").fahrenheit, 72.0);
}

TEST(AmbientAnswer, HalvesRoundAwayFromZero) {
    // 0.05 * 10 is exactly 0.5 in binary arithmetic.
    EXPECT_EQ(ambient_for_answer("0.05").celsius, 0.1);
    // -0.05 * 10 is -0.5, which goes to -1 and gives -0.1, mirroring the positive case.
    EXPECT_EQ(ambient_for_answer("-0.05").celsius, -0.1);
    // 2.25 * 10 is exactly 22.5. Rounding halves to the even neighbour would give 2.2 here.
    EXPECT_EQ(ambient_for_answer("2.25").celsius, 2.3);
}

// The duration question in English, up to its choice prompt.
constexpr std::string_view kDurationMenu =
    "\n▸ How long should the stress test run?\n"
    "  ℹ We recommend at least 120 seconds so cooling systems have time to\n"
    "    fully engage and give realistic sustained temperatures.\n"
    "\n"
    "  [1]  60 seconds  (quick)\n"
    "  [2] 120 seconds  (recommended)\n"
    "  [3] 180 seconds  (thorough)\n"
    "  [4] 300 seconds  (extended)\n"
    "  [5] Custom\n"
    "  [6] Until steady  (recommended, 3 to 30 min)\n"
    "\n  Enter choice (1-6) [2]: ";

// GoogleTest builds a new fixture object for each test, so queued input and recorded output never
// carry over from one test to the next.
class PromptOutput : public ::testing::Test {
  protected:
    RecordingConsole console;
    const Messages& en = messages_for(Lang::En);
};

// The surrounding spaces in " 4 " do not matter. The expected text ends right after the question,
// since the typed line is not part of the recorded output.
TEST_F(PromptOutput, TestTypeQuestion) {
    console.add_input(" 4 ");
    EXPECT_EQ(prompt_test_choice(console, en), TestChoice{DebugRun{}});
    EXPECT_EQ(console.out_text(),
              "\n▸ What would you like to test?\n"
              "  [1] CPU only\n"
              "  [2] GPU only\n"
              "  [3] CPU + GPU (recommended)\n"
              "  [4] Debug Mode (diagnostics only, 30s)\n"
              "\n  Enter choice (1/2/3/4) [3]: ");
}

TEST_F(PromptOutput, TestTypeQuestionInColour) {
    console.colour_out = true;
    // No input is queued, so this is also the end-of-input case, which takes the default.
    EXPECT_EQ(prompt_test_choice(console, en), TestChoice{TestType::Both});
    const std::string& out = console.out_text();
    EXPECT_NE(out.find("\x1b[1m\x1b[36m▸ What would you like to test?\x1b[0m"), std::string::npos)
        << out;
    // In the list the brackets are coloured together with the number, whereas in the question line
    // below only the default number inside the brackets is.
    EXPECT_NE(out.find("  \x1b[33m[1]\x1b[0m CPU only\n"), std::string::npos) << out;
    EXPECT_NE(out.find("Enter choice (1/2/3/4) [\x1b[33m3\x1b[0m]: "), std::string::npos) << out;
}

// The first line picks the custom entry and the second answers it. Units work here too, although
// the question asks for seconds.
TEST_F(PromptOutput, DurationCustomEntryTakesUnits) {
    console.add_input("5");
    console.add_input("2 min");
    EXPECT_EQ(prompt_duration(console, en), DurationAsked{120});
    EXPECT_EQ(console.out_text(), std::string(kDurationMenu) + "  Enter duration in seconds: ");
}

// A bad custom duration repeats only the custom question. The menu is not printed again and its
// choice stands.
TEST_F(PromptOutput, DurationCustomUnusableIsAskedAgain) {
    console.add_input("5");
    console.add_input("45x");
    console.add_input("90");
    EXPECT_EQ(prompt_duration(console, en), DurationAsked{90});
    EXPECT_EQ(console.out_text(), std::string(kDurationMenu) + "  Enter duration in seconds: " +
                                      "  ⚠ '45x' is not a duration from 1 to 86400 seconds.\n" +
                                      "  Enter duration in seconds: ");
}

// The first line selects the custom entry and the other four use up its tries: one question and
// three repeats. The last refusal is still explained before the default of 120 is taken. "1e3" is
// refused although it could be read as 1000.
TEST_F(PromptOutput, DurationCustomWithoutAUsableAnswerTakesTheDefault) {
    for (const char* answer : {"5", "soon", "1e3", "-1", "86401"}) {
        console.add_input(answer);
    }
    EXPECT_EQ(prompt_duration(console, en), DurationAsked{120});
    const std::string& out = console.out_text();
    EXPECT_NE(out.find("  ⚠ '86401' is not a duration from 1 to 86400 seconds.\n"
                       "  ⚠ No usable answer; using the default.\n"),
              std::string::npos)
        << out;
}

// The menu question accepts seconds directly. A number that is too large gets the message about
// the duration range, not the one about unknown choices, and only the choice line is repeated.
TEST_F(PromptOutput, DurationMenuTakesSecondsAndRefusesTooLong) {
    console.add_input("86401");
    console.add_input("600");
    EXPECT_EQ(prompt_duration(console, en), DurationAsked{600});
    EXPECT_EQ(console.out_text(), std::string(kDurationMenu) +
                                      "  ⚠ '86401' is not a duration from 1 to 86400 seconds.\n" +
                                      "  Enter choice (1-6) [2]: ");
}

TEST_F(PromptOutput, DurationChoiceAsksNothingMore) {
    console.add_input("4");
    console.add_input("999");
    EXPECT_EQ(prompt_duration(console, en), DurationAsked{300});
    // The second queued line must still be there, which proves that a fixed choice reads no custom
    // duration.
    EXPECT_EQ(console.read_line(), "999");
}

TEST_F(PromptOutput, DurationSixthChoiceRunsUntilSteady) {
    console.add_input("6");
    // The extra parentheses are needed because the preprocessor would otherwise split the macro
    // argument at the comma inside the braces.
    EXPECT_EQ(prompt_duration(console, en), (DurationAsked{kUntilSteadyMostSecs, true}));
    EXPECT_EQ(console.out_text(), kDurationMenu);
}

TEST_F(PromptOutput, LaptopModel) {
    console.add_input("  ASUS ROG Zephyrus G14 ");
    EXPECT_EQ(prompt_laptop_model(console, en), "ASUS ROG Zephyrus G14");
    EXPECT_EQ(console.out_text(),
              "\n▸ What laptop model do you have? (optional)\n"
              "  e.g. ASUS ROG Zephyrus G14, Dell XPS 15, Lenovo Legion 5 Pro\n"
              "  Laptop model (Enter to skip): ");
}

TEST_F(PromptOutput, CoolingType) {
    console.add_input("4");
    EXPECT_EQ(prompt_cooling_type(console, en), CoolingType::CustomLoop);
    EXPECT_EQ(console.out_text(),
              "\n▸ What type of CPU cooling do you use?\n"
              "  [1] Stock Cooler\n"
              "  [2] Aftermarket Air Cooler\n"
              "  [3] AIO Liquid Cooler\n"
              "  [4] Custom Water Loop\n"
              "  [5] Passive / Fanless\n"
              "  [6] Other\n"
              "  [Enter] Skip\n"
              "\n  Enter choice (1-6) or Enter to skip: ");
}

// [Enter] is a key and not a numbered choice, so it carries the dim code where the numbers have
// yellow.
TEST_F(PromptOutput, CoolingSkipMarkerIsDimNotYellow) {
    console.colour_out = true;
    prompt_cooling_type(console, en);
    EXPECT_NE(console.out_text().find("  \x1b[2m[Enter]\x1b[0m Skip\n"), std::string::npos);
}

// End of input counts as leaving an optional question blank: the result is nullopt and the
// question is printed once.
TEST_F(PromptOutput, CoolerModel) {
    EXPECT_EQ(prompt_cooler_model(console, en), std::nullopt);
    EXPECT_EQ(console.out_text(),
              "\n▸ What cooler model do you have? (optional)\n"
              "  e.g. Noctua NH-D15, Corsair H150i, be quiet! Dark Rock Pro 4\n"
              "  Cooler model (Enter to skip): ");
}

// The conversion line appears only for Fahrenheit answers and shows the same rounded value that is
// returned.
TEST_F(PromptOutput, AmbientFahrenheitPrintsTheConversion) {
    console.add_input("72F");
    EXPECT_EQ(prompt_ambient_temp(console, en), 22.2);
    EXPECT_EQ(console.out_text(),
              "\n▸ What’s your ambient room temperature? (optional)\n"
              "  Enter a number in °C or add 'f' for Fahrenheit (e.g. 22, 72f)\n"
              "  Room temp (Enter to skip): "
              "  → 72.0°F → 22.2°C\n");
}

// Unreadable and out-of-range answers count towards the same limit of four tries, each with its
// own message. When they run out, the temperature is skipped rather than given a default.
TEST_F(PromptOutput, AmbientUnusableIsAskedAgainThenSkipped) {
    // The third answer is a terminal sequence that clears the screen. The warning must show its
    // escape byte as the visible text \x1b instead of sending it to the terminal.
    for (const char* answer : {"warm", "72", "\x1b[2J", "-5"}) {
        console.add_input(answer);
    }
    EXPECT_EQ(prompt_ambient_temp(console, en), std::nullopt);
    const std::string again = "  Room temp (Enter to skip): ";
    // Cuts off the question text: the searched piece is five characters long, so the comparison
    // starts at the first input line.
    EXPECT_EQ(console.out_text().substr(console.out_text().find("72f)\n") + 5),
              again + "  ⚠ 'warm' is not a temperature. Type e.g. 22, 22.5, 22°C or 72F.\n" +
                  again + "  ⚠ 72.0°C is outside the accepted range of 0 to 50°C.\n" + again +
                  "  ⚠ '\\x1b[2J' is not a temperature. Type e.g. 22, 22.5, 22°C or 72F.\n" +
                  again + "  ⚠ -5.0°C is outside the accepted range of 0 to 50°C.\n" +
                  "  ⚠ Couldn't parse temperature, skipping.\n");
}

TEST_F(PromptOutput, AmbientAskedAgainTakesTheNextAnswer) {
    console.add_input("72");
    console.add_input("72 °F");
    EXPECT_EQ(prompt_ambient_temp(console, en), 22.2);
    EXPECT_NE(console.out_text().find("  → 72.0°F → 22.2°C\n"), std::string::npos);
}

// One question and three repeats make four tries. "cpu+gpu" is refused because the label has
// spaces around the plus sign and folding does not add them.
TEST_F(PromptOutput, TestTypeAskedAgainUpToThreeTimesThenDefault) {
    for (const char* answer : {"x", "x", "5", "cpu+gpu", "gpu"}) {
        console.add_input(answer);
    }
    EXPECT_EQ(prompt_test_choice(console, en), TestChoice{TestType::Both});
    const std::string again = "  Enter choice (1/2/3/4) [3]: ";
    const std::string out = console.out_text();
    EXPECT_EQ(out.substr(out.find("30s)\n") + 5),
              "\n" + again + "  ⚠ 'x' is not one of the choices. Type its number or its name.\n" +
                  again + "  ⚠ 'x' is not one of the choices. Type its number or its name.\n" +
                  again + "  ⚠ '5' is not one of the choices. Type its number or its name.\n" +
                  again +
                  "  ⚠ 'cpu+gpu' is not one of the choices. Type its number or its name.\n" +
                  "  ⚠ No usable answer; using the default.\n");
    // The fifth line must remain unread, since the default is taken after the fourth refusal.
    EXPECT_EQ(console.read_line(), "gpu");
}

TEST_F(PromptOutput, TestTypeAskedAgainTakesAWord) {
    console.add_input("cpu only");
    console.add_input("CPU");
    EXPECT_EQ(prompt_test_choice(console, en), TestChoice{TestType::Cpu});
}

// "liquid" occurs inside "AIO Liquid Cooler" but does not start it, so the question is repeated.
TEST_F(PromptOutput, CoolingAskedAgainTakesAWord) {
    console.add_input("liquid");
    console.add_input("aio");
    EXPECT_EQ(prompt_cooling_type(console, en), CoolingType::Aio);
    EXPECT_NE(console.out_text().find(
                  "  ⚠ 'liquid' is not one of the choices. Type its number or its name.\n"
                  "  Enter choice (1-6) or Enter to skip: "),
              std::string::npos);
}

// After the refusal of "7" the input ends, and the skip is taken silently. The "No usable answer"
// warning belongs to the case where all tries were used up.
TEST_F(PromptOutput, EndOfInputWhileAskedAgainTakesTheDefault) {
    console.add_input("7");
    EXPECT_EQ(prompt_cooling_type(console, en), std::nullopt);
    EXPECT_EQ(console.out_text().find("No usable answer"), std::string::npos);
}

TEST_F(PromptOutput, AmbientCelsiusPrintsNothingAfterTheQuestion) {
    console.add_input("21.75");
    EXPECT_EQ(prompt_ambient_temp(console, en), 21.8);
    const std::string& out = console.out_text();
    // Compares only the tail of the output: nothing, not even a line break, may follow the
    // question when the answer was in Celsius.
    EXPECT_EQ(out.substr(out.size() - std::string("(Enter to skip): ").size()),
              "(Enter to skip): ");
}

// The decimal comma works whatever the menu language is, English included. Each language gets its
// own console, so a line left unread in one round could not be taken as the answer in the next.
TEST_F(PromptOutput, DecimalCommaInEveryLanguage) {
    for (const Lang lang : {Lang::En, Lang::Fr, Lang::Es, Lang::De, Lang::Pt, Lang::Tr, Lang::Ru,
                            Lang::Ko, Lang::Ar}) {
        RecordingConsole typed;
        typed.add_input("22,5");
        EXPECT_EQ(prompt_ambient_temp(typed, messages_for(lang)), 22.5) << lang_code(lang);
    }
}

}  // namespace
}  // namespace calorimon
