#include <algorithm>
#include <array>

#include "cli/i18n/language.h"
#include "common/util/text.h"

namespace calorimon {
namespace {

// The locale variables consulted after LANGUAGE, in order.
constexpr std::array<const char*, 3> kLocaleVariables{"LC_ALL", "LC_MESSAGES", "LANG"};

// U+212A KELVIN SIGN: the one non-ASCII character whose lower case is a plain ASCII letter ("k").
constexpr std::string_view kKelvinSign = "\xE2\x84\xAA";

// Returns the variable's value when it is set, valid UTF-8 and not empty.
std::optional<std::string> usable_variable(const Environment& env, const std::string& name) {
    auto value = env.get(name);
    if (!value || value->empty() || !is_valid_utf8(*value)) {
        return std::nullopt;
    }
    return value;
}

// Returns the locale candidate from the environment, or nullopt when no variable gives one.
std::optional<std::string> environment_candidate(const Environment& env) {
    if (const auto language = usable_variable(env, "LANGUAGE")) {
        return language->substr(0, language->find(':'));
    }
    for (const char* name : kLocaleVariables) {
        if (auto value = usable_variable(env, name)) {
            return value;
        }
    }
    return std::nullopt;
}

// Returns the locale name without code set and modifier, with "_" turned into "-".
std::string reduce_locale(std::string_view candidate) {
    std::string reduced(candidate.substr(0, candidate.find_first_of(".@")));
    std::replace(reduced.begin(), reduced.end(), '_', '-');
    return reduced;
}

// Returns the full lower case of the text when that is plain ASCII, otherwise nullopt. Besides
// ASCII only the Kelvin sign lower-cases to ASCII; every other character (U+0130 included, whose
// lower case carries a combining dot) lower-cases to something non-ASCII.
std::optional<std::string> ascii_lower_case(std::string_view text) {
    std::string lowered;
    while (!text.empty()) {
        const auto byte = static_cast<unsigned char>(text.front());
        if (byte < 0x80) {
            lowered += static_cast<char>(byte >= 'A' && byte <= 'Z' ? byte - 'A' + 'a' : byte);
            text.remove_prefix(1);
        } else if (text.substr(0, kKelvinSign.size()) == kKelvinSign) {
            lowered += 'k';
            text.remove_prefix(kKelvinSign.size());
        } else {
            return std::nullopt;
        }
    }
    return lowered;
}

}  // namespace

std::optional<Lang> named_language(std::string_view candidate) {
    // Lower-casing neither makes nor removes "_" or "-", so the cut can come first.
    const auto primary = ascii_lower_case(candidate.substr(0, candidate.find_first_of("_-")));
    if (!primary || primary->size() != 2) {
        return std::nullopt;
    }
    return exact_language(*primary);
}

Lang language_code(std::string_view candidate) {
    return named_language(candidate).value_or(Lang::En);
}

Lang select_language(const std::optional<std::string>& option, const Environment& env) {
    if (option) {
        return language_code(*option);
    }
    const auto candidate = environment_candidate(env);
    if (!candidate) {
        return Lang::En;
    }
    return language_code(reduce_locale(*candidate));
}

}  // namespace calorimon
