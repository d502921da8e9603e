#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "server/domain/comparison.h"
#include "server/domain/leaderboard.h"
#include "server/store/store.h"

namespace calorimon::server {

// The security policy sent with every page: nothing but this server's stylesheet and images.
inline constexpr std::string_view PAGE_POLICY =
    "default-src 'none'; style-src 'self'; img-src 'self'";

// Returns the HTML page of a result with its comparison and the machine's runs (itself included).
std::string result_page(const StoredSubmission& result, const Comparison& comparison,
                        const std::vector<SessionRun>& runs);

// Returns the HTML page of two or more results side by side, the first the one the others'
// differences are to.
std::string compare_page(const std::vector<StoredSubmission>& results);

// Returns the path of the compare page of the ids, in order.
std::string compare_path(const std::vector<std::string>& ids);

// Returns the HTML page of a debug log.
std::string debug_page(const StoredDebugLog& log);

// The security policy of the delete pages: PAGE_POLICY, and forms post only to this server.
inline constexpr std::string_view DELETE_PAGE_POLICY =
    "default-src 'none'; style-src 'self'; img-src 'self'; form-action 'self'";

// What a delete page deletes: `noun` in words ("result", "debug log"), and whether it counts in
// comparisons.
struct DeleteSubject {
    std::string_view noun;
    bool counted = false;
};

// Returns the page with the form that deletes an upload with its token, posting to `action`;
// `refused` says above the form why the last try failed (empty: nothing to say).
std::string delete_page(const DeleteSubject& subject, std::string_view action,
                        std::string_view refused);

// Returns the page that says the upload was deleted.
std::string deleted_page(const DeleteSubject& subject);

// Returns the HTML cooler leaderboard of a CPU model.
std::string cooler_page(const std::string& cpu_model, const CoolerBoard& board);

// Returns an HTML page saying what was not found.
std::string not_found_page(std::string_view message);

// Returns an HTML page saying that the page asked for cannot be made now, and why.
std::string trouble_page(std::string_view heading, std::string_view message);

// Returns the pages' stylesheet.
std::string_view stylesheet();

// Returns the address the pages link the stylesheet by: its path and a digest of its text, so that
// a changed stylesheet has a new address and the old one may be kept for long.
const std::string& stylesheet_href();

// Returns the pages' icon, an SVG image.
std::string_view icon();

// Returns the robots.txt text: pages may be crawled, the API may not.
std::string_view robots_text();

}  // namespace calorimon::server
