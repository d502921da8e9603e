#pragma once

#include <string>
#include <string_view>

#include "common/platform/console.h"
#include "common/platform/http_client.h"

namespace calorimon {

// The lines that report a delivery. Texts from the service (links, messages, errors) are shown
// as terminal_text: control characters made visible, cut after 300 characters.

// Returns "  ✓ {label}\n" and the link on a line of its own, "    {link}\n", for standard output,
// the link in cyan.
std::string success_line(const Console& console, std::string_view label, std::string_view link);

// Returns the service's verdict on a result for standard output, after its success line: its
// words on lines indented by four spaces that fit the terminal's width.
std::string headline_lines(const Console& console, std::string_view headline);

// Returns how to delete a result, for standard output after its success line: `open_page` wrapped
// to the terminal's width, the delete page's link (in cyan) on a line of its own, `enter_token`
// wrapped, and the token on a line of its own; neither the link nor the token is ever broken.
std::string delete_lines(const Console& console, std::string_view open_page, std::string_view link,
                         std::string_view enter_token, std::string_view token);

// Returns "  ✗ {label} {text}\n" for standard error.
std::string failure_line(const Console& console, std::string_view label, std::string_view text);

// Returns "  ✗ {label} {message} (HTTP {status})\n" for standard error.
std::string rejected_line(const Console& console, std::string_view label, const Rejected& rejected);

// Returns "  ⚠ {text}\n" for standard output.
std::string fallback_line(const Console& console, std::string_view text);

// Returns "  {text}\n" dim, for standard error.
std::string not_saved_line(const Console& console, std::string_view text);

}  // namespace calorimon
