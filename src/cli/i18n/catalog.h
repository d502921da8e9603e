#pragma once

#include "cli/i18n/language.h"
#include "cli/i18n/messages.h"

namespace calorimon {

// Returns the catalog record of the language.
const Messages& messages_for(Lang lang);

// The English record, the reference the others are checked against.
extern const Messages kEnglish;

}  // namespace calorimon
