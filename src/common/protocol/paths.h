#pragma once

#include <string_view>

namespace calorimon {

// Where the service takes result documents.
inline constexpr std::string_view SUBMISSIONS_PATH = "/api/submissions";
// Where the service takes debug-log documents.
inline constexpr std::string_view DEBUG_LOGS_PATH = "/api/debug-logs";
// The result page of an id, below a base.
inline constexpr std::string_view RESULT_PAGE_PATH = "/results/{}";
// The debug-log page of an id, below a base.
inline constexpr std::string_view DEBUG_PAGE_PATH = "/debug/{}";
// The API answer of a stored result, by id.
inline constexpr std::string_view RESULT_API_PATH = "/api/results/{}";
// The API answer of a stored debug log, by id.
inline constexpr std::string_view DEBUG_LOG_API_PATH = "/api/debug-logs/{}";
// A result compared with its cohorts, by id.
inline constexpr std::string_view COMPARE_API_PATH = "/api/compare/{}";
// Results side by side, by two to four ids, each a segment of its own: "/compare/{a}/{b}".
inline constexpr std::string_view COMPARE_PAGE_PATH = "/compare/{}";
// The page where the owner of a result deletes it with its delete token, by id.
inline constexpr std::string_view RESULT_DELETE_PATH = "/results/{}/delete";
// The page where the owner of a debug log deletes it, by id.
inline constexpr std::string_view DEBUG_DELETE_PATH = "/debug/{}/delete";
// A result's badge: a small SVG image of its figure and standing, by id.
inline constexpr std::string_view RESULT_BADGE_PATH = "/results/{}/badge.svg";
// The cooler leaderboard of a CPU model, by its name as one percent-encoded segment.
inline constexpr std::string_view CPU_PAGE_PATH = "/cpus/{}";
// The board of a GPU model (as grouped) and of a laptop model, as CPU_PAGE_PATH.
inline constexpr std::string_view GPU_PAGE_PATH = "/gpus/{}";
inline constexpr std::string_view LAPTOP_PAGE_PATH = "/laptops/{}";
// The site's home: what it is, its search, counts and the latest results.
inline constexpr std::string_view HOME_PATH = "/";
// Every model of a kind with its number of results.
inline constexpr std::string_view CPU_LIST_PATH = "/cpus/";
inline constexpr std::string_view GPU_LIST_PATH = "/gpus/";
inline constexpr std::string_view LAPTOP_LIST_PATH = "/laptops/";
// The lists' query: the order ("name" or "count") and the page (from 1).
inline constexpr std::string_view SORT_QUERY = "sort";
inline constexpr std::string_view PAGE_QUERY = "page";
inline constexpr std::string_view SORT_BY_NAME = "name";
inline constexpr std::string_view SORT_BY_COUNT = "count";
// The search of models of every kind, its text in the query's SEARCH_QUERY.
inline constexpr std::string_view SEARCH_PATH = "/search";
inline constexpr std::string_view SEARCH_QUERY = "q";
// The pages' stylesheet.
inline constexpr std::string_view STYLESHEET_PATH = "/static/style.css";
// The pages' icon, and where browsers look for one unasked.
inline constexpr std::string_view ICON_PATH = "/static/favicon.svg";
inline constexpr std::string_view DEFAULT_ICON_PATH = "/favicon.ico";
// What crawlers may visit.
inline constexpr std::string_view ROBOTS_PATH = "/robots.txt";
// Every plausible result, one JSON object a line, gzip-compressed, released under CC0.
inline constexpr std::string_view EXPORT_PATH = "/data/results.ndjson.gz";
// What the export holds, its licence and how it is made, in plain text.
inline constexpr std::string_view EXPORT_README_PATH = "/data/README";
// The OpenAPI description of every public route.
inline constexpr std::string_view OPENAPI_PATH = "/api/openapi.json";
// Whether the service and its store answer.
inline constexpr std::string_view HEALTH_PATH = "/healthz";
// The service's counters, in Prometheus text.
inline constexpr std::string_view METRICS_PATH = "/metrics";

}  // namespace calorimon
