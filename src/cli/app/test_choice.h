#pragma once

#include <optional>
#include <string_view>
#include <variant>

#include "common/protocol/kinds.h"

namespace calorimon {

// The diagnostic run, offered beside the test types but never a test type of a document.
struct DebugRun {
    friend bool operator==(DebugRun, DebugRun) { return true; }
};

// What the first question or --test chose: a stress run of one test type, or the diagnostic run.
using TestChoice = std::variant<TestType, DebugRun>;

// The option text that chooses the diagnostic run.
inline constexpr std::string_view kDebugRunText = "debug";

// Returns the choice an option text names exactly ("cpu", "gpu", "both" or "debug"); nullopt for
// any other text.
std::optional<TestChoice> parse_test_choice(std::string_view text);

}  // namespace calorimon
