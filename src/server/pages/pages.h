#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/domain/comparison.h"
#include "server/domain/leaderboard.h"
#include "server/pages/chart.h"
#include "server/pages/page_texts.h"
#include "server/store/store.h"

namespace calorimon::server {

// The security policy sent with every page: nothing but this server's stylesheet and images, and
// fetches of its own addresses (pages run no script; tools that audit a page fetch its robots.txt
// from within it).
inline constexpr std::string_view PAGE_POLICY =
    "default-src 'none'; style-src 'self'; img-src 'self'; connect-src 'self'";

// The language a page is made in, and whether its address named it (`?lang=`): then the page's
// links to other pages name it too.
struct PageLanguage {
    Lang lang = Lang::En;
    bool in_address = false;
};

// Returns the page path with the language named when the page's own address named it.
std::string page_link(std::string path, const PageLanguage& language);

// Returns the chart of a result's record in the page's language; none when it has no record or
// the record draws nothing.
std::optional<RecordChart> result_chart(const StoredSubmission& result,
                                        const PageLanguage& language);

// Returns the HTML page of a result with its comparison, the machine's runs (itself included) and
// its record's chart as result_chart draws it.
std::string result_page(const StoredSubmission& result, const Comparison& comparison,
                        const std::vector<SessionRun>& runs,
                        const std::optional<RecordChart>& chart, const PageLanguage& language);

// Returns the HTML page of two or more results side by side, the first the one the others'
// differences are to.
std::string compare_page(const std::vector<StoredSubmission>& results,
                         const PageLanguage& language);

// Returns the path of the compare page of the ids, in order.
std::string compare_path(const std::vector<std::string>& ids);

// Returns the HTML page of a debug log.
std::string debug_page(const StoredDebugLog& log, const PageLanguage& language);

// A text of the pages, named by its field: &PageTexts::no_result.
using PageText = std::string_view PageTexts::*;

// The most results the home page lists, and the most-tested models of each kind it names.
inline constexpr std::int64_t HOME_LATEST = 10;
inline constexpr std::int64_t HOME_MOST_TESTED = 5;
// The models on one page of a kind's list.
inline constexpr std::int64_t MODELS_PER_PAGE = 200;
// The last page of a list that is answered; later ones are not found.
inline constexpr std::int64_t LAST_LIST_PAGE = 10000;
// The newest results a model's board lists.
inline constexpr std::int64_t BOARD_LATEST = 20;
// The most models a search lists, and the bytes of its text looked for (the rest is dropped).
inline constexpr std::int64_t SEARCH_HITS = 50;
inline constexpr std::size_t SEARCH_TEXT_BYTES = 100;

// The security policy of the delete pages: PAGE_POLICY, and forms post only to this server.
inline constexpr std::string_view DELETE_PAGE_POLICY =
    "default-src 'none'; style-src 'self'; img-src 'self'; connect-src 'self'; form-action 'self'";

// What a delete page deletes: the texts that name it, and whether it counts in comparisons.
struct DeleteSubject {
    PageText title;        // the delete page's heading
    PageText description;  // the delete page's description
    PageText permanent;    // what deleting does
    PageText token_note;   // where the token comes from
    PageText wrong_token;  // why a delete with another token did nothing
    PageText deleted;      // that it was deleted
    bool counted = false;
};

// The subjects of the two delete pages: a result, and a debug log.
inline constexpr DeleteSubject RESULT_DELETE_SUBJECT = {&PageTexts::delete_result_title,
                                                        &PageTexts::delete_result_description,
                                                        &PageTexts::delete_result_permanent,
                                                        &PageTexts::delete_result_token_note,
                                                        &PageTexts::delete_result_wrong_token,
                                                        &PageTexts::deleted_result,
                                                        true};
inline constexpr DeleteSubject DEBUG_LOG_DELETE_SUBJECT = {&PageTexts::delete_debug_title,
                                                           &PageTexts::delete_debug_description,
                                                           &PageTexts::delete_debug_permanent,
                                                           &PageTexts::delete_debug_token_note,
                                                           &PageTexts::delete_debug_wrong_token,
                                                           &PageTexts::deleted_debug,
                                                           false};

// Returns the page with the form that deletes an upload with its token, posting to `action`;
// `refused` says above the form why the last try failed and `names` which upload it deletes
// (empty: nothing to say).
std::string delete_page(const DeleteSubject& subject, std::string_view action,
                        std::string_view refused, const PageLanguage& language,
                        std::string_view names = {});

// Returns which result a delete page deletes, in words: its model, test, time and cooling.
std::string result_names(const StoredSubmission& result, const PageTexts& t);

// Returns the page that says the upload was deleted.
std::string deleted_page(const DeleteSubject& subject, const PageLanguage& language);

// What the home page shows: results per kind of model, the most-tested models of each kind, the
// latest results.
struct HomeView {
    std::map<ModelKind, std::int64_t> results;
    std::map<ModelKind, std::vector<ModelCount>> most_tested;
    std::vector<ListedResult> latest;
};

// One page of the models of a kind.
struct ModelListView {
    ModelKind kind = ModelKind::Cpu;
    ModelOrder order = ModelOrder::Count;
    std::int64_t page = 1;  // from 1
    std::vector<ModelCount> models;
    bool more = false;  // a later page has models
};

// Returns the address of a model's board.
std::string model_href(ModelKind kind, std::string_view name);

// Returns the address of a page of a kind's list; the first page in the default order (by
// results) is the list's own path.
std::string model_list_href(ModelKind kind, ModelOrder order, std::int64_t page);

// Returns the HTML home page.
std::string home_page(const HomeView& view, const PageLanguage& language);

// Returns the HTML page of a kind's list.
std::string model_list_page(const ModelListView& view, const PageLanguage& language);

// Returns the HTML search page: the form with the text, and when `found` is given the models
// found (at most SEARCH_HITS).
std::string search_page(std::string_view text, const std::optional<std::vector<ModelCount>>& found,
                        const PageLanguage& language);

// Returns the HTML board of a GPU or laptop model: its results, their figures per part, test type
// and reading (each group linking to its newest result among `latest`), and the newest results.
std::string model_page(ModelKind kind, const std::string& name, std::int64_t results,
                       const std::vector<ModelGroup>& groups,
                       const std::vector<ListedResult>& latest, const PageLanguage& language);

// Returns the HTML cooler leaderboard of a CPU model, with its results and the newest of them.
std::string cooler_page(const std::string& cpu_model, const CoolerBoard& board,
                        std::int64_t results, const std::vector<ListedResult>& latest,
                        const PageLanguage& language);

// Returns an HTML page saying what was not found, with links home, to the lists and the search.
std::string not_found_page(PageText message, const PageLanguage& language);

// Returns the not-found page with a message already in the language.
std::string not_found_page(std::string_view message, const PageLanguage& language);

// Returns the not-found page of a model of the kind without results.
std::string model_not_found_page(ModelKind kind, const PageLanguage& language);

// Returns an HTML page saying that the page asked for cannot be made now, and why.
std::string trouble_page(PageText heading, PageText message, const PageLanguage& language);

// Returns an HTML page with the heading and the message, both already in the language.
std::string trouble_page(std::string_view heading, std::string_view message,
                         const PageLanguage& language);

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
