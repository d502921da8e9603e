#pragma once

#include <string>
#include <string_view>

#include "cli/i18n/language.h"
#include "cli/i18n/messages.h"
#include "common/platform/environment.h"
#include "common/platform/platform.h"

namespace calorimon {

// Returns one countdown update: a carriage return, two spaces, "Closing in {n}s..." and two spaces.
std::string countdown_step(const Messages& messages, int seconds_left);

// Prints the closing notice, counts down from 30 once a second and prints "Goodbye!"; blocks for
// 30 seconds of the platform's sleeper.
void closing_countdown(const Messages& messages, const Platform& platform);

// Prints the "Opening results in your browser..." line and starts `xdg-open link` without waiting;
// a failure to start it is ignored.
void open_results_page(std::string_view link, const Messages& messages, const Platform& platform);

// Returns the page link asking for the page in the language: "…/results/abc?lang=fr" ("&lang=fr"
// when the link has a query already).
std::string link_in_language(std::string_view link, Lang lang);

// Starts `xdg-open` with the link in the tool's language when a display is set (DISPLAY or
// WAYLAND_DISPLAY, not empty) and prints the "Opening results in your browser..." line once it
// started; otherwise prints a line asking to open the link in a browser.
void open_results_page(std::string_view link, Lang lang, const Messages& messages,
                       const Platform& platform, const Environment& env);

}  // namespace calorimon
