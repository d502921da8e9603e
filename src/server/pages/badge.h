#pragma once

#include <string>
#include <string_view>

#include "server/domain/comparison.h"

namespace calorimon::server {

// The most characters a badge's text shows; a longer one ends in "…".
inline constexpr std::size_t BADGE_TEXT_CHARACTERS = 90;

// Returns the line a result's badge says about its main part: its figure and where it stands,
// "+52 °C over room · cooler than 52% of 21 Ryzen 7 5800X runs".
std::string badge_text(const StoredSubmission& result, const Comparison& comparison);

// Returns a badge as an SVG image: "Calorimon" and the text beside it, at most
// BADGE_TEXT_CHARACTERS of it, its width following the text's length; every text escaped for
// XML, no script and nothing fetched from elsewhere.
std::string badge_svg(std::string_view text);

// Returns the text as XML character data or attribute value: valid UTF-8, "&", "<", ">", '"' and
// "'" as entities, and the characters XML 1.0 cannot hold left out.
std::string xml_escaped(std::string_view text);

}  // namespace calorimon::server
