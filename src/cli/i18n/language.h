#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/platform/environment.h"
#include "common/protocol/languages.h"

namespace calorimon {

// Returns the language for a `--lang` value, or from the locale environment when it is absent.
Lang select_language(const std::optional<std::string>& option, const Environment& env);

// Returns the language that a candidate text names; English when it names none.
Lang language_code(std::string_view candidate);

// Returns the language that a candidate text names ("en" included); nullopt when it names none.
std::optional<Lang> named_language(std::string_view candidate);

}  // namespace calorimon
