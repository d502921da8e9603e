#include "cli/app/prompts.h"

#include <fmt/format.h>

#include <iterator>

#include "cli/app/style.h"
#include "common/util/number_text.h"
#include "common/util/numbers.h"
#include "common/util/text.h"

namespace calorimon {
namespace {

constexpr std::uint64_t kDefaultDuration = 120;
constexpr std::uint64_t kMinimumDuration = 30;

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
        return {};
    }
    return std::string(trim(*line));
}

std::optional<int> single_key_choice(std::string_view answer, std::string_view digits) {
    if (answer.size() != 1) {
        return std::nullopt;
    }
    const std::size_t at = digits.find(answer.front());
    if (at == std::string_view::npos) {
        return std::nullopt;
    }
    return static_cast<int>(at) + 1;
}

TestChoice test_choice_for_answer(std::string_view answer) {
    switch (single_key_choice(answer, "1234").value_or(3)) {
        case 1:
            return TestType::Cpu;
        case 2:
            return TestType::Gpu;
        case 4:
            return DebugRun{};
        default:
            return TestType::Both;
    }
}

DurationChoice duration_for_answer(std::string_view answer) {
    switch (single_key_choice(answer, "12345").value_or(2)) {
        case 1:
            return {60, false};
        case 3:
            return {180, false};
        case 4:
            return {300, false};
        case 5:
            return {kDefaultDuration, true};
        default:
            return {kDefaultDuration, false};
    }
}

CustomDuration custom_duration_for_answer(std::string_view answer) {
    const std::optional<std::uint64_t> seconds = parse_u64(answer);
    if (!seconds) {
        return {kDefaultDuration, false};
    }
    if (*seconds < kMinimumDuration) {
        return {kMinimumDuration, true};
    }
    return {*seconds, false};
}

std::optional<CoolingType> cooling_type_for_answer(std::string_view answer) {
    // The menu lists the cooling types in their table's order.
    static_assert(std::size(kCoolingTypeTexts) == 6);
    const std::optional<int> choice = single_key_choice(answer, "123456");
    if (!choice) {
        return std::nullopt;
    }
    return kCoolingTypeTexts[static_cast<std::size_t>(*choice - 1)].first;
}

std::optional<std::string> free_text(std::string_view answer) {
    if (answer.empty()) {
        return std::nullopt;
    }
    return std::string(answer);
}

namespace {

// Returns the number in an answer; a single "," counts as the point where the language writes a
// decimal comma.
std::optional<double> answer_number(std::string_view text, std::string_view decimal_separator) {
    std::string number(text);
    const std::size_t comma = number.find(',');
    if (decimal_separator == "," && comma != std::string::npos &&
        number.find(',', comma + 1) == std::string::npos) {
        number[comma] = '.';
    }
    return parse_decimal(number);
}

AmbientAnswer checked(AmbientAnswer answer) {
    if (answer.celsius && !plausible_room_temperature(*answer.celsius)) {
        return {AmbientAnswer::Kind::Unreadable, std::nullopt, 0.0};
    }
    return answer;
}

}  // namespace

AmbientAnswer ambient_for_answer(std::string_view answer, std::string_view decimal_separator) {
    const std::string lower = ascii_lower(answer);
    if (lower.empty()) {
        return {};
    }
    if (lower.back() == 'f') {
        const std::string_view number = trim(std::string_view(lower).substr(0, lower.size() - 1));
        const std::optional<double> fahrenheit = answer_number(number, decimal_separator);
        if (!fahrenheit) {
            return {AmbientAnswer::Kind::Unreadable, std::nullopt, 0.0};
        }
        const double celsius = round_one_decimal((*fahrenheit - 32.0) * 5.0 / 9.0);
        return checked({AmbientAnswer::Kind::Fahrenheit, celsius, *fahrenheit});
    }
    const std::optional<double> value = answer_number(lower, decimal_separator);
    if (!value) {
        return {AmbientAnswer::Kind::Unreadable, std::nullopt, 0.0};
    }
    return checked({AmbientAnswer::Kind::Celsius, round_one_decimal(*value), 0.0});
}

TestChoice prompt_test_choice(Console& console, const Messages& messages) {
    print_section(console, messages.test_question);
    print_choices(console, {messages.test_cpu_only, messages.test_gpu_only, messages.test_cpu_gpu,
                            messages.test_debug_mode});
    console.out("\n  " + std::string(messages.test_choice_prompt) + " [" +
                console.paint(Stream::Out, "3", styles::yellow) + "]: ");
    return test_choice_for_answer(read_answer(console));
}

std::uint64_t prompt_duration(Console& console, const Messages& messages) {
    print_section(console, messages.duration_question);
    console.out("  " + console.paint(Stream::Out, kInfoSign, styles::cyan) + " " +
                std::string(messages.duration_advice_1) + "\n" + "    " +
                std::string(messages.duration_advice_2) + "\n\n");
    print_choices(console, {messages.duration_60, messages.duration_120, messages.duration_180,
                            messages.duration_300, messages.duration_custom});
    console.out("\n  " + std::string(messages.duration_choice_prompt) + " [" +
                console.paint(Stream::Out, "2", styles::yellow) + "]: ");
    const DurationChoice choice = duration_for_answer(read_answer(console));
    if (!choice.custom) {
        return choice.seconds;
    }
    console.out("  " + std::string(messages.duration_seconds_prompt) + " ");
    const CustomDuration custom = custom_duration_for_answer(read_answer(console));
    if (custom.raised_to_minimum) {
        console.out(warning_line(console, messages.duration_minimum));
    }
    return custom.seconds;
}

std::optional<std::string> prompt_laptop_model(Console& console, const Messages& messages) {
    print_section(console, messages.laptop_model_question);
    console.out(dim_line(console, messages.laptop_model_examples) + "  " +
                std::string(messages.laptop_model_prompt) + " ");
    return free_text(read_answer(console));
}

std::optional<CoolingType> prompt_cooling_type(Console& console, const Messages& messages) {
    print_section(console, messages.cooling_question);
    print_choices(console,
                  {messages.cooling_stock, messages.cooling_air, messages.cooling_aio,
                   messages.cooling_custom_loop, messages.cooling_passive, messages.cooling_other});
    console.out("  " + console.paint(Stream::Out, "[Enter]", styles::dim) + " " +
                std::string(messages.cooling_skip) + "\n");
    console.out("\n  " + std::string(messages.cooling_choice_prompt) + " ");
    return cooling_type_for_answer(read_answer(console));
}

std::optional<std::string> prompt_cooler_model(Console& console, const Messages& messages) {
    print_section(console, messages.cooler_model_question);
    console.out(dim_line(console, messages.cooler_model_examples) + "  " +
                std::string(messages.cooler_model_prompt) + " ");
    return free_text(read_answer(console));
}

std::optional<double> prompt_ambient_temp(Console& console, const Messages& messages) {
    print_section(console, messages.ambient_question);
    console.out(dim_line(console, messages.ambient_hint) + "  " +
                std::string(messages.ambient_prompt) + " ");
    const AmbientAnswer answer =
        ambient_for_answer(read_answer(console), messages.decimal_separator);
    switch (answer.kind) {
        case AmbientAnswer::Kind::Unreadable:
            console.out(warning_line(console, messages.ambient_parse_failed));
            break;
        case AmbientAnswer::Kind::Fahrenheit:
            console.out(fmt::format("  {} {:.1f}°F → {:.1f}°C\n",
                                    console.paint(Stream::Out, kArrow, styles::dim),
                                    answer.fahrenheit, *answer.celsius));
            break;
        case AmbientAnswer::Kind::Skipped:
        case AmbientAnswer::Kind::Celsius:
            break;
    }
    return answer.celsius;
}

}  // namespace calorimon
