#pragma once

#include "cli/i18n/language.h"
#include "cli/i18n/messages.h"

namespace calorimon {

// Every language's catalog record, each defined in its own catalog file; `messages_for` names
// each language's record, and the compiler checks that it names every language.
extern const Messages kEnglish;
extern const Messages kFrench;
extern const Messages kSpanish;
extern const Messages kGerman;
extern const Messages kPortuguese;
extern const Messages kTurkish;
extern const Messages kRussian;
extern const Messages kKorean;
extern const Messages kArabic;

}  // namespace calorimon
