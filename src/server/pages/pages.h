#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "server/domain/comparison.h"
#include "server/domain/leaderboard.h"
#include "server/pages/page_texts.h"
#include "server/store/store.h"

namespace calorimon::server {

// The security policy sent with every page: nothing but this server's stylesheet and images.
inline constexpr std::string_view PAGE_POLICY =
    "default-src 'none'; style-src 'self'; img-src 'self'";

// The language a page is made in, and whether its address named it (`?lang=`): then the page's
// links to other pages name it too.
struct PageLanguage {
    Lang lang = Lang::En;
    bool in_address = false;
};

// Returns the page path with the language named when the page's own address named it.
std::string page_link(std::string path, const PageLanguage& language);

// Returns the HTML page of a result with its comparison and the machine's runs (itself included).
std::string result_page(const StoredSubmission& result, const Comparison& comparison,
                        const std::vector<SessionRun>& runs, const PageLanguage& language);

// Returns the HTML page of a debug log.
std::string debug_page(const StoredDebugLog& log, const PageLanguage& language);

// Returns the HTML cooler leaderboard of a CPU model.
std::string cooler_page(const std::string& cpu_model, const CoolerBoard& board,
                        const PageLanguage& language);

// A text of the pages, named by its field: &PageTexts::no_result.
using PageText = std::string_view PageTexts::*;

// Returns an HTML page saying what was not found.
std::string not_found_page(PageText message, const PageLanguage& language);

// Returns an HTML page saying that the page asked for cannot be made now, and why.
std::string trouble_page(PageText heading, PageText message, const PageLanguage& language);

// Returns the pages' stylesheet.
std::string_view stylesheet();

// Returns the pages' icon, an SVG image.
std::string_view icon();

// Returns the robots.txt text: pages may be crawled, the API may not.
std::string_view robots_text();

}  // namespace calorimon::server
