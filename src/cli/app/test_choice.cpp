/*
 * Turns an option text into a choice, testing for the diagnostic run first because it is not a
 * TestType.
 */
#include "cli/app/test_choice.h"

namespace calorimon {

std::optional<TestChoice> parse_test_choice(std::string_view text) {
    std::optional<TestChoice> choice;
    if (text == kDebugRunText) {
        choice.emplace(DebugRun{});
    } else if (const std::optional<TestType> type = parse_test_type(text)) {
        choice.emplace(*type);
    }
    return choice;
}

}  // namespace calorimon
