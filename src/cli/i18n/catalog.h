#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "cli/i18n/messages.h"
#include "common/platform/environment.h"

namespace calorimon {

// The interface languages.
enum class Lang { En, Fr, Es, De, Pt, Tr, Ru, Ko, Ar };

// Returns the two-letter code of the language ("en", "fr", ...).
std::string_view lang_code(Lang lang);

// Returns the language for a `--lang` value, or from the locale environment when it is absent.
Lang select_language(const std::optional<std::string>& option, const Environment& env);

// Returns the language that a candidate text names; English when it names none.
Lang language_code(std::string_view candidate);

// Returns the catalog record of the language.
const Messages& messages_for(Lang lang);

extern const Messages kEnglish;

}  // namespace calorimon
