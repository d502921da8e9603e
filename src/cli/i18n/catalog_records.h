#pragma once

#include "cli/i18n/messages.h"

namespace calorimon {

// The translated catalogs; English is kEnglish in catalog.h.
extern const Messages kFrench;
extern const Messages kSpanish;
extern const Messages kGerman;
extern const Messages kPortuguese;
extern const Messages kTurkish;
extern const Messages kRussian;
extern const Messages kKorean;
extern const Messages kArabic;

}  // namespace calorimon
