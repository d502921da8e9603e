#pragma once

#include "cli/i18n/language.h"
#include "cli/i18n/messages.h"

namespace calorimon {

// Every language's catalog record, each defined in its own catalog file.
#define CALORIMON_LANGUAGE_RECORD(value, code, record) extern const Messages record;
CALORIMON_LANGUAGES(CALORIMON_LANGUAGE_RECORD)
#undef CALORIMON_LANGUAGE_RECORD

}  // namespace calorimon
