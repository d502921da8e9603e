/*
 * Asks the questions that come before a test and the consent before sending, and turns typed lines
 * into values. Each menu question prints its choices and then runs read_usable, which reads a line
 * with read_answer, hands it to a parser such as duration_for_answer, and on nullopt prints a
 * refusal and asks again up to a limit. The parsers touch no console, so reading an answer is
 * separate from asking for it. Menu order, accepted digits, lookup tables and the default shown in
 * brackets are written in different places and must be changed together.
 */
#include "cli/app/prompts.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <iterator>

#include "cli/app/duration.h"
#include "cli/app/style.h"
#include "common/protocol/ranges.h"
#include "common/util/hidden_characters.h"
#include "common/util/number_text.h"
#include "common/util/numbers.h"
#include "common/util/terminal_text.h"
#include "common/util/text.h"

namespace calorimon {
namespace {

// This is also the second entry of kListed, which is why prompt_duration shows "2" as its default,
// and it has to agree with the initial value of DurationChoice::seconds.
constexpr std::uint64_t kDefaultDuration = 120;

// Numbers the items from 1 in the order given, so a caller's list must follow the digits its
// parser accepts.
void print_choices(Console& console, std::initializer_list<std::string_view> items) {
    std::string text;
    int n = 1;
    for (const std::string_view item : items) {
        text += "  " + choice_number(console, n++) + " " + std::string(item) + "\n";
    }
    console.out(text);
}

std::string warning_line(const Console& console, std::string_view text) {
    return "  " + console.paint(Stream::Out, kWarningSign, styles::yellow) + " " +
           std::string(text) + "\n";
}

std::string dim_line(const Console& console, std::string_view text) {
    return "  " + console.paint(Stream::Out, text, styles::dim) + "\n";
}

}  // namespace

std::string read_answer(Console& console) {
    const std::optional<std::string> line = console.read_line();
    if (!line || !is_valid_utf8(*line)) {
        // End of input and a line of invalid UTF-8 both become the empty answer. The parsers take
        // that as the default or a skip and yes_answer takes it as no, so closed input can't keep
        // a question repeating.
        return {};
    }
    return std::string(trim(*line));
}

std::optional<int> single_key_choice(std::string_view answer, std::string_view digits) {
    // The length is in bytes and must be exactly one: "12" is not choice 1, and
    // duration_for_answer can go on to read it as a duration.
    if (answer.size() != 1) {
        return std::nullopt;
    }
    const std::size_t at = digits.find(answer.front());
    if (at == std::string_view::npos) {
        return std::nullopt;
    }
    // With the digits "123", the answer "3" is found at index 2 and gives 3.
    return static_cast<int>(at) + 1;
}

namespace {

// Returns the answer in lower case with "-" and spaces read as "_", for comparing with a word.
std::string as_word(std::string_view answer) {
    // "Custom Loop" and "custom-loop" both become "custom_loop", the form in which the words are
    // compared.
    std::string word = ascii_lower(answer);
    for (char& c : word) {
        if (c == '-' || c == ' ') {
            c = '_';
        }
    }
    return word;
}

// Returns the seconds of a duration answer; nullopt when it cannot be used.
std::optional<std::uint64_t> duration_seconds(std::string_view answer) {
    const auto read = read_duration(answer);
    // The menu has no entry for a load until steady yet: only the option asks for one.
    if (const auto* asked = std::get_if<DurationAsked>(&read); asked && !asked->until_steady) {
        return asked->seconds;
    }
    return std::nullopt;
}

}  // namespace

std::optional<TestChoice> test_choice_for_answer(std::string_view answer) {
    if (answer.empty()) {
        // Must stay the choice that prompt_test_choice shows as its default, "3".
        return TestType::Both;
    }
    const std::string word = as_word(answer);
    // single_key_choice is used here only for whether it has a value; the position it gives for
    // "4" is 1.
    if (word == kDebugRunText || single_key_choice(answer, "4")) {
        return DebugRun{};
    }
    if (const std::optional<int> n = single_key_choice(answer, "123")) {
        // Digit n takes row n - 1 of the table, so the table's order must be that of the menu:
        // CPU, GPU, both.
        return kTestTypeTexts[static_cast<std::size_t>(*n - 1)].first;
    }
    if (const std::optional<TestType> type = parse_test_type(word)) {
        return *type;
    }
    return std::nullopt;
}

std::optional<DurationChoice> duration_for_answer(std::string_view answer) {
    // These are the menu's first four choices in order, so "3" picks kListed[2], 180 seconds. The
    // fifth choice has no entry because it leads to the custom question.
    constexpr std::uint64_t kListed[] = {60, kDefaultDuration, 180, 300};
    if (answer.empty()) {
        return DurationChoice{};
    }
    // Menu digits are tried before durations, so "5" means the custom entry and not five seconds,
    // while "90" falls through to duration_seconds.
    if (const std::optional<int> n = single_key_choice(answer, "12345")) {
        if (*n == 5) {
            // The seconds are only a filler here: prompt_duration looks at custom first and then
            // asks for the real value.
            return DurationChoice{kDefaultDuration, true};
        }
        return DurationChoice{kListed[*n - 1], false};
    }
    if (const std::optional<std::uint64_t> seconds = duration_seconds(answer)) {
        return DurationChoice{*seconds, false};
    }
    return std::nullopt;
}

// No menu digits apply at this question, so "2" goes to read_duration like any other text instead
// of meaning 120 seconds.
std::optional<std::uint64_t> custom_duration_for_answer(std::string_view answer) {
    if (answer.empty()) {
        return kDefaultDuration;
    }
    return duration_seconds(answer);
}

std::optional<CoolingAnswer> cooling_type_for_answer(std::string_view answer) {
    // The menu lists the cooling types in their table's order.
    static_assert(std::size(kCoolingTypeTexts) == 6);
    // Two levels of optional keep two cases apart: an empty outer value is an unusable answer and
    // makes read_usable ask again, while a CoolingAnswer whose type is empty is a valid skip.
    std::optional<CoolingAnswer> usable;
    if (answer.empty()) {
        usable.emplace();
    } else if (const std::optional<int> n = single_key_choice(answer, "123456")) {
        usable.emplace(CoolingAnswer{kCoolingTypeTexts[static_cast<std::size_t>(*n - 1)].first});
    } else if (const std::optional<CoolingType> type = parse_cooling_type(as_word(answer))) {
        usable.emplace(CoolingAnswer{type});
    }
    return usable;
}

std::optional<std::string> free_text(std::string_view answer) {
    // Hidden characters go first, so that white space they were shielding at either end is trimmed
    // as well. The result is copied within this one expression because trim returns a view, which
    // must not outlive the text it points into.
    std::string text(trim(without_hidden_characters(answer)));
    if (text.empty()) {
        return std::nullopt;
    }
    return text;
}

namespace {

// Returns the number in an answer: "." or a single "," as the decimal point, finite only.
std::optional<double> answer_number(std::string_view text) {
    std::string number(text);
    const std::size_t comma = number.find(',');
    // Only a lone comma with no point anywhere is taken as the decimal sign: "21,5" becomes
    // "21.5", while "1,234.5" and "1,2,3" go to parse_decimal as typed.
    if (comma != std::string::npos && number.find_first_of(",.", comma + 1) == std::string::npos &&
        number.find('.') == std::string::npos) {
        number[comma] = '.';
    }
    const std::optional<double> value = parse_decimal(number);
    // Infinity and NaN are refused here, before they can reach the rounding and the range test.
    if (!value || !std::isfinite(*value)) {
        return std::nullopt;
    }
    return value;
}

// Returns the text without the unit at its end when it has it, trimmed; nullopt otherwise.
std::optional<std::string_view> without_unit(std::string_view text, std::string_view unit) {
    // The size test comes first, because the subtraction after it is unsigned and would wrap for a
    // text shorter than the unit.
    if (text.size() < unit.size() || text.substr(text.size() - unit.size()) != unit) {
        return std::nullopt;
    }
    return trim(text.substr(0, text.size() - unit.size()));
}

// Needs celsius to be set. Only the kind changes for a value outside the range; the number stays
// so that ambient_refusal can show it.
AmbientAnswer in_range(AmbientAnswer answer) {
    if (!AMBIENT_RANGE_C.contains(*answer.celsius)) {
        answer.kind = AmbientAnswer::Kind::OutOfRange;
    }
    return answer;
}

constexpr AmbientAnswer kUnreadable{AmbientAnswer::Kind::Unreadable, std::nullopt, 0.0};

}  // namespace

AmbientAnswer ambient_for_answer(std::string_view answer) {
    // The views taken below point into this string, so it has to live until the function returns.
    // The units are compared in lower case, which is what lets "F" and "C" match.
    const std::string lower = ascii_lower(trim(answer));
    if (lower.empty()) {
        return {};
    }
    // The longer unit must be tried first: for "72°f", taking off just "f" would leave "72°",
    // which still has the sign in front of the unit.
    for (const std::string_view unit : {"°f", "f"}) {
        if (const auto number = without_unit(lower, unit)) {
            const std::optional<double> fahrenheit = answer_number(*number);
            if (!fahrenheit) {
                return kUnreadable;
            }
            // 72°F gives 40 × 5 / 9 = 22.22, rounded to 22.2. The range test then sees the rounded
            // value, the same one that is shown and returned.
            const double celsius = round_one_decimal((*fahrenheit - 32.0) * 5.0 / 9.0);
            return in_range({AmbientAnswer::Kind::Fahrenheit, celsius, *fahrenheit});
        }
    }
    std::string_view number = lower;
    for (const std::string_view unit : {"°c", "c", "°"}) {
        if (const auto bare = without_unit(lower, unit)) {
            number = *bare;
            // Without this break "21°c" would go wrong: "c" matches the full text too and would
            // replace "21" with "21°".
            break;
        }
    }
    const std::optional<double> value = answer_number(number);
    if (!value) {
        return kUnreadable;
    }
    return in_range({AmbientAnswer::Kind::Celsius, round_one_decimal(*value), 0.0});
}

bool yes_answer(std::string_view answer, std::string_view yes_words) {
    const std::string word = ascii_lower(answer);
    if (word == "y" || word == "yes") {
        return true;
    }
    // For "ja,j" the loop tests "ja" from 0 and "j" from 3, and then start is 5, past the size of
    // 4, and it ends. A missing comma counts as one at the end of the list, so the last word is
    // tested as well.
    for (std::size_t start = 0; start <= yes_words.size();) {
        const std::size_t comma = std::min(yes_words.find(',', start), yes_words.size());
        const std::string_view yes = yes_words.substr(start, comma - start);
        // Skipping empty words matters for consent: with an empty list or a stray comma, an empty
        // answer would otherwise count as yes. The words aren't trimmed, so the list must have no
        // spaces around its commas.
        if (!yes.empty() && word == ascii_lower(yes)) {
            return true;
        }
        start = comma + 1;
    }
    return false;
}

bool prompt_send_consent(Console& console, const Messages& messages) {
    console.out("\n  " + std::string(messages.preview_question) + " ");
    return yes_answer(read_answer(console), messages.preview_yes_words);
}

namespace {

// Reads answers to the question until `read` can use one. After an unusable answer the line
// `refusal` gives for it is printed and the prompt shown again, at most kAskAgainLimit times;
// nullopt when no usable answer came.
template <class Read, class Refusal>
auto read_usable(Console& console, std::string_view prompt, Read read, Refusal refusal)
    -> decltype(read(std::string_view())) {
    // The caller has already printed the first prompt. With a limit of 3, up to four answers are
    // read and the prompt is repeated three times.
    for (int asked = 0;; ++asked) {
        const std::string answer = read_answer(console);
        auto value = read(answer);
        if (value) {
            return value;
        }
        // Printed before the limit is tested, so the last unusable answer also gets its reason
        // before the caller announces the default.
        console.out(refusal(answer));
        if (asked == kAskAgainLimit) {
            return std::nullopt;
        }
        console.out(prompt);
    }
}

std::string quoted_answer(std::string_view text, std::string_view answer) {
    return fill_first(text, terminal_text(answer));
}

// Returns why a duration answer cannot be used: not a menu choice, or not seconds in range.
std::string duration_refusal(const Messages& messages, std::string_view answer) {
    // The message needs its placeholders in the order answer, lowest, highest, since each call
    // fills the first one.
    const std::string shown = quoted_answer(messages.duration_out_of_range, answer);
    return fill_first(fill_first(shown, std::to_string(DURATION_RANGE_SECS.low)),
                      std::to_string(DURATION_RANGE_SECS.high));
}

// Returns why a room-temperature answer cannot be used: unreadable, or outside the range.
std::string ambient_refusal(const Messages& messages, std::string_view answer) {
    // The answer is parsed a second time because read_usable passes on just the text, not why it
    // was refused.
    const AmbientAnswer read = ambient_for_answer(answer);
    if (read.kind != AmbientAnswer::Kind::OutOfRange) {
        return quoted_answer(messages.ambient_not_readable, answer);
    }
    // The value shown is in Celsius like the two limits, even when Fahrenheit was typed. The
    // limits use {:g}, which prints a whole number without a decimal part.
    std::string text =
        fill_first(messages.ambient_out_of_range, fmt::format("{:.1f}", *read.celsius));
    text = fill_first(text, fmt::format("{:g}", AMBIENT_RANGE_C.low));
    return fill_first(text, fmt::format("{:g}", AMBIENT_RANGE_C.high));
}

std::string default_prompt(const Console& console, std::string_view text,
                           std::string_view default_choice) {
    return "  " + std::string(text) + " [" +
           console.paint(Stream::Out, default_choice, styles::yellow) + "]: ";
}

}  // namespace

TestChoice prompt_test_choice(Console& console, const Messages& messages) {
    print_section(console, messages.test_question);
    print_choices(console, {messages.test_cpu_only, messages.test_gpu_only, messages.test_cpu_gpu,
                            messages.test_debug_mode});
    const std::string prompt = default_prompt(console, messages.test_choice_prompt, "3");
    console.out("\n" + prompt);
    const std::optional<TestChoice> choice =
        read_usable(console, prompt, test_choice_for_answer, [&](std::string_view answer) {
            return warning_line(console, quoted_answer(messages.answer_not_a_choice, answer));
        });
    if (!choice) {
        console.out(warning_line(console, messages.answer_default_used));
    }
    // Covers the case of too many unusable answers; an empty answer has already become the same
    // choice in test_choice_for_answer.
    return choice.value_or(TestType::Both);
}

std::uint64_t prompt_duration(Console& console, const Messages& messages) {
    print_section(console, messages.duration_question);
    console.out("  " + console.paint(Stream::Out, kInfoSign, styles::cyan) + " " +
                std::string(messages.duration_advice_1) + "\n" + "    " +
                std::string(messages.duration_advice_2) + "\n\n");
    print_choices(console, {messages.duration_60, messages.duration_120, messages.duration_180,
                            messages.duration_300, messages.duration_custom});
    const std::string prompt = default_prompt(console, messages.duration_choice_prompt, "2");
    console.out("\n" + prompt);
    // Shared by the menu and the custom entry below, so both refuse with the same text and limits.
    const auto refusal = [&](std::string_view answer) {
        return warning_line(console, duration_refusal(messages, answer));
    };
    const std::optional<DurationChoice> choice =
        read_usable(console, prompt, duration_for_answer, refusal);
    if (!choice) {
        console.out(warning_line(console, messages.answer_default_used));
        // Returns straight away, so someone who never gave a usable menu answer isn't asked for a
        // custom duration.
        return kDefaultDuration;
    }
    if (!choice->custom) {
        return choice->seconds;
    }
    const std::string entry = "  " + std::string(messages.duration_seconds_prompt) + " ";
    console.out(entry);
    const std::optional<std::uint64_t> entered =
        read_usable(console, entry, custom_duration_for_answer, refusal);
    if (!entered) {
        console.out(warning_line(console, messages.answer_default_used));
        return kDefaultDuration;
    }
    return *entered;
}

std::optional<std::string> prompt_laptop_model(Console& console, const Messages& messages) {
    print_section(console, messages.laptop_model_question);
    console.out(dim_line(console, messages.laptop_model_examples) + "  " +
                std::string(messages.laptop_model_prompt) + " ");
    // There is no retry here: any text that is left is accepted, and an empty answer or end of
    // input means skipped.
    return free_text(read_answer(console));
}

std::optional<CoolingType> prompt_cooling_type(Console& console, const Messages& messages) {
    print_section(console, messages.cooling_question);
    print_choices(console,
                  {messages.cooling_stock, messages.cooling_air, messages.cooling_aio,
                   messages.cooling_custom_loop, messages.cooling_passive, messages.cooling_other});
    // Skipping has no number in the menu, so the key for it gets a line of its own.
    console.out("  " + console.paint(Stream::Out, "[Enter]", styles::dim) + " " +
                std::string(messages.cooling_skip) + "\n");
    const std::string prompt = "  " + std::string(messages.cooling_choice_prompt) + " ";
    console.out("\n" + prompt);
    const std::optional<CoolingAnswer> choice =
        read_usable(console, prompt, cooling_type_for_answer, [&](std::string_view answer) {
            return warning_line(console, quoted_answer(messages.answer_not_a_choice, answer));
        });
    if (!choice) {
        console.out(warning_line(console, messages.answer_default_used));
        return std::nullopt;
    }
    // May be nullopt for a skip, which the caller can't tell from the fallback above.
    return choice->type;
}

std::optional<std::string> prompt_cooler_model(Console& console, const Messages& messages) {
    print_section(console, messages.cooler_model_question);
    console.out(dim_line(console, messages.cooler_model_examples) + "  " +
                std::string(messages.cooler_model_prompt) + " ");
    return free_text(read_answer(console));
}

std::optional<double> prompt_ambient_temp(Console& console, const Messages& messages) {
    print_section(console, messages.ambient_question);
    const std::string prompt = "  " + std::string(messages.ambient_prompt) + " ";
    console.out(dim_line(console, messages.ambient_hint) + prompt);
    // ambient_for_answer reports failure in its kind, while read_usable looks for an empty
    // optional, so this translates one into the other. Skipped passes as usable, so pressing Enter
    // doesn't repeat the question.
    const auto usable = [](std::string_view text) -> std::optional<AmbientAnswer> {
        const AmbientAnswer answer = ambient_for_answer(text);
        if (answer.kind == AmbientAnswer::Kind::Unreadable ||
            answer.kind == AmbientAnswer::Kind::OutOfRange) {
            return std::nullopt;
        }
        return answer;
    };
    const std::optional<AmbientAnswer> answer =
        read_usable(console, prompt, usable, [&](std::string_view text) {
            return warning_line(console, ambient_refusal(messages, text));
        });
    if (!answer) {
        console.out(warning_line(console, messages.ambient_parse_failed));
        return std::nullopt;
    }
    // Shows the conversion, for example "72.0°F → 22.2°C", so that a wrongly typed unit is
    // noticed. An answer of this kind has celsius set, so it can be dereferenced.
    if (answer->kind == AmbientAnswer::Kind::Fahrenheit) {
        console.out(fmt::format("  {} {:.1f}°F → {:.1f}°C\n",
                                console.paint(Stream::Out, kArrow, styles::dim), answer->fahrenheit,
                                *answer->celsius));
    }
    // Empty for a skipped question, because Skipped comes with no celsius value.
    return answer->celsius;
}

}  // namespace calorimon
