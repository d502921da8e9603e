/*
 * Turns HTTP requests into answers: uploads are checked and stored, and results, logs, pages,
 * badges and deletes are answered from the store. The constructor fills the router; admit then
 * matches a request and either answers early or leaves a matched route, which handle runs;
 * finished records the outcome. Handlers check the address and hand store reads to a worker pool
 * through serve, which looks in the memory cache first, or run_page, which keeps nothing. Workers
 * share the cache, the chart memo and the render slots. A delete drops kept answers that may show
 * the upload, and stop ends the background work in a fixed order.
 */
#include "server/api/service.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <tuple>

#include "common/protocol/document_reader.h"
#include "common/protocol/languages.h"
#include "common/protocol/paths.h"
#include "common/util/encoding.h"
#include "common/util/sha256.h"
#include "common/util/text.h"
#include "server/api/open_data.h"
#include "server/api/openapi.h"
#include "server/api/result_json.h"
#include "server/domain/comparison.h"
#include "server/domain/figures.h"
#include "server/domain/ids.h"
#include "server/domain/leaderboard.h"
#include "server/domain/ownership.h"
#include "server/domain/validation.h"
#include "server/http/compression.h"
#include "server/http/form.h"
#include "server/http/request_rules.h"
#include "server/pages/badge.h"
#include "server/pages/headline.h"
#include "server/pages/page_text.h"
#include "server/pages/page_texts.h"
#include "server/pages/pages.h"
#include "server/pages/side_by_side.h"

namespace calorimon::server {
namespace {

// Sets no headers of its own, so a JSON answer gets an entity tag or a retry hint only where a
// caller adds it.
Response json_response(int status, std::string body) {
    return Response{status, "application/json", std::move(body), {}};
}

// Writes a line to standard error in one call, so lines of several threads do not mix.
void log_line(const std::string& line) {
    // A short or failed write is dropped: a line that cannot be logged must not change the answer
    // to the request it tells of. The cast marks the result as ignored on purpose.
    const ssize_t written = ::write(STDERR_FILENO, line.data(), line.size());
    static_cast<void>(written);
}

// Turns the store's answer to an upload into the HTTP answer: a new upload's from `answer_new`
// (with its delete token), an equal earlier upload's id alone (its token was answered to its
// first sender).
AddDone answer_added(Respond done, std::function<void(const std::string&, Respond)> answer_new) {
    // The store may call back after the handler has returned, so both functions are owned by the
    // lambda. The lambda is not mutable, which makes its captures const: done is copied into
    // answer_new below, not moved out.
    return [done = std::move(done), answer_new = std::move(answer_new)](AddOutcome outcome) {
        if (auto* problem = std::get_if<StoreFailure>(&outcome)) {
            log_line("store: " + problem->message + "\n");
            done(upload_failure_response(*problem));
            return;
        }
        const Added& added = std::get<Added>(outcome);
        // Answers 200 for an upload already held and 201, from the callers' answer_new, for a new
        // one. The token made for this request is not sent here, as its hash does not belong to
        // the earlier upload.
        if (added.duplicate) {
            done(json_response(200, id_json(added.id)));
            return;
        }
        answer_new(added.id, done);
    };
}

// Gives a page its common headers whatever its status, so error pages carry them too.
// delete_page_response looks up Content-Security-Policy by name to replace it, so that header has
// to stay in this list.
Response html_response(int status, std::string body) {
    return Response{status,
                    "text/html; charset=utf-8",
                    std::move(body),
                    {{"Content-Security-Policy", std::string(PAGE_POLICY)},
                     {"X-Content-Type-Options", "nosniff"},
                     {"Referrer-Policy", "no-referrer"}}};
}

// Takes the answer by value and returns it changed, so it can wrap a freshly built one.
// Retry-After is written in its whole-seconds form.
Response with_retry_after(Response answer, int seconds) {
    answer.headers.emplace_back("Retry-After", std::to_string(seconds));
    return answer;
}

// How an answer of a kind is kept: under which key prefix, for how long (nothing: for good), up
// to what size, whether it is a page, and whether it shows one stored upload alone (else it may
// count any result, and a deleted result makes every answer of its kind forgotten).
struct KeptRule {
    // The trailing colon is part of each prefix and keeps kinds apart: without it "result" would
    // also match the start of "result-page". may_hold relies on no prefix being the start of
    // another.
    const char* prefix;
    std::optional<std::int64_t> max_age_ms;
    // A larger body is still sent, but not kept, so one big debug log cannot push many small
    // answers out of the cache.
    std::size_t largest;
    bool page;
    // Stays false for a result's page, comparison and badge although each is named by one id: they
    // also rest on a comparison with other results, so deleting another result can make them
    // stale.
    bool one_upload = false;
};

// Built once, on first use, and never changed after, so threads may read it without a lock.
// References into it last as long as the program runs, which serve needs when it hands a rule to a
// queued task. A new KeptAnswer needs an entry here, or rule_of throws.
const std::map<KeptAnswer, KeptRule>& kept_rules() {
    // The largest value a size can have, so the size test in serve passes for these kinds.
    constexpr std::size_t ANY = SIZE_MAX;
    static const std::map<KeptAnswer, KeptRule> rules = {
        {KeptAnswer::Result, {"result:", STORED_MAX_AGE_MS, ANY, false, true}},
        {KeptAnswer::DebugLog,
         {"debug-log:", STORED_MAX_AGE_MS, LARGEST_KEPT_DEBUG_LOG, false, true}},
        {KeptAnswer::ResultPage, {"result-page:", PAGE_MAX_AGE_MS, ANY, true}},
        {KeptAnswer::Comparison, {"comparison:", PAGE_MAX_AGE_MS, ANY, false}},
        {KeptAnswer::DebugPage,
         {"debug-page:", PAGE_MAX_AGE_MS, LARGEST_KEPT_DEBUG_LOG, true, true}},
        {KeptAnswer::ModelPage, {"model-page:", PAGE_MAX_AGE_MS, ANY, true}},
        {KeptAnswer::HomePage, {"home-page:", PAGE_MAX_AGE_MS, ANY, true}},
        {KeptAnswer::ListPage, {"list-page:", PAGE_MAX_AGE_MS, ANY, true}},
        {KeptAnswer::SearchPage, {"search-page:", PAGE_MAX_AGE_MS, ANY, true}},
        {KeptAnswer::ComparePage, {"compare-page:", PAGE_MAX_AGE_MS, ANY, true}},
        {KeptAnswer::Badge, {"badge:", PAGE_MAX_AGE_MS, ANY, false}},
    };
    return rules;
}

// Uses at, which throws std::out_of_range for a kind without a rule, where operator[] could not be
// used on a const map.
const KeptRule& rule_of(KeptAnswer kind) {
    return kept_rules().at(kind);
}

// Whether a kept answer may hold a deleted upload: the upload's own answers, and after a result
// every answer that may count results.
bool may_hold(std::string_view key, Upload kind, const std::string& id) {
    // Finds the one rule whose prefix starts the key, then decides from the rest. For the key
    // "result-page:fr?:abc" the prefix leaves "fr?:abc", and cutting the language leaves "abc".
    // Deleting result abc matches by name; deleting result xyz matches too, since a result page is
    // not a one_upload kind; deleting debug log xyz does not.
    for (const auto& [each, rule] : kept_rules()) {
        const std::string_view prefix = rule.prefix;
        if (key.substr(0, prefix.size()) != prefix) {
            continue;
        }
        std::string_view name = key.substr(prefix.size());
        if (rule.page) {  // a page's key names its language before its name
            // When there is no colon, find returns npos and adding 1 wraps to 0, so nothing is
            // cut. The min keeps the cut within the name.
            name.remove_prefix(std::min(name.find(':') + 1, name.size()));
        }
        // A debug log's delete matches only keys named by its id, because no other kept answer
        // counts debug logs.
        return name == id || (kind == Upload::Result && !rule.one_upload);
    }
    return false;
}

// Returns the strong entity tag of a body: a digest of its bytes.
std::string entity_tag(std::string_view body) {
    // Keeps 32 hex digits, 128 bits, of the digest. The double quotes belong to the tag: HTTP
    // writes entity tags quoted, and If-None-Match is compared with this form.
    return "\"" + sha256_hex(body).substr(0, 32) + "\"";
}

// Returns a badge: an SVG image that clients may keep a while, that runs nothing when opened.
Response badge_response(std::string body, std::string tag) {
    return Response{200,
                    "image/svg+xml",
                    std::move(body),
                    {{"Cache-Control", "public, max-age=" + std::to_string(BADGE_MAX_AGE_SECONDS)},
                     {"ETag", std::move(tag)},
                     {"Content-Security-Policy", "default-src 'none'"},
                     {"X-Content-Type-Options", "nosniff"}}};
}

// Returns a 200 answer of the kind's form; a badge's and a page's carry `tag` (a badge's made
// from its body when empty).
Response answer_of(KeptAnswer kind, std::string body, std::string tag = {}) {
    // Badges come first because their rule has page set to false: the next test would send them as
    // JSON. A badge made afresh arrives without a tag and gets one here; one from the cache brings
    // the tag worked out earlier, so its body is not hashed again.
    if (kind == KeptAnswer::Badge) {
        if (tag.empty()) {
            tag = entity_tag(body);
        }
        return badge_response(std::move(body), std::move(tag));
    }
    if (!rule_of(kind).page) {
        return json_response(200, std::move(body));
    }
    // The tag is added even when empty, so a page must come here with its tag known, as it does
    // from the cache. Fresh pages do not pass through here: their tag is added by kept_of.
    Response answer = html_response(200, std::move(body));
    answer.headers.emplace_back("ETag", std::move(tag));
    return answer;
}

// Returns the answer kept in memory, with its gzip form.
Response answer_of(KeptAnswer kind, const KeptBody& kept) {
    // Copies the kept body, since the cache's entry serves later requests too.
    Response answer = answer_of(kind, kept.plain, kept.etag);
    answer.gzipped = kept.gzipped;
    return answer;
}

// Returns what to keep of a 200 answer of the kind: a page gets its entity tag here, and every
// answer its gzip form, both once, for every later request.
KeptBody kept_of(KeptAnswer kind, Response& answer) {
    // Changes the answer as well as returning what to keep: the request that made the answer is
    // sent the same tag and gzip form as the requests later served from memory.
    KeptBody kept{answer.body};
    if (rule_of(kind).page) {
        kept.etag = entity_tag(answer.body);
        answer.headers.emplace_back("ETag", kept.etag);
    }
    // Picks up the tag a badge already carries from badge_response. A JSON answer has no ETag
    // header, so its kept tag stays empty, and answer_of does not look at it for that kind.
    for (const auto& [name, value] : answer.headers) {
        if (name == "ETag") {
            kept.etag = value;
        }
    }
    // Must come before the copy of the gzip form on the next line, which reads what precompress
    // left in the answer.
    precompress(answer);
    kept.gzipped = answer.gzipped;
    return kept;
}

// Returns a delete page: forms post only here, and nothing of it is kept by the browser.
Response delete_page_response(int status, std::string body) {
    Response answer = html_response(status, std::move(body));
    // Replaces the value in place instead of adding a second header: browsers apply each policy
    // they receive, so with two the stricter page policy would still hold and could block the
    // form.
    for (auto& [name, value] : answer.headers) {
        if (name == "Content-Security-Policy") {
            value = std::string(DELETE_PAGE_POLICY);
        }
    }
    answer.headers.emplace_back("Cache-Control", "no-store");
    return answer;
}

DeleteSubject subject_of(Upload kind) {
    return kind == Upload::Result ? RESULT_DELETE_SUBJECT : DEBUG_LOG_DELETE_SUBJECT;
}

// The page kind a delete of the upload answers like, for its failures.
KeptAnswer page_of(Upload kind) {
    // Only a failure's form is taken from this kind: read_failed sees that it is a page and writes
    // an HTML answer. Delete pages themselves are not kept under it.
    return kind == Upload::Result ? KeptAnswer::ResultPage : KeptAnswer::DebugPage;
}

Response no_such_upload(Upload kind, const PageLanguage& language) {
    return html_response(404, not_found_page(kind == Upload::Result ? &PageTexts::no_result
                                                                    : &PageTexts::no_debug_log,
                                             language));
}

std::string delete_action(Upload kind, const std::string& id, const PageLanguage& language) {
    // The id is encoded again for the address, as id_param handed it on decoded. The form posts to
    // the same path it is shown at, where the router tells the two apart by method.
    return page_link(fill_first(kind == Upload::Result ? RESULT_DELETE_PATH : DEBUG_DELETE_PATH,
                                percent_encode_segment(id)),
                     language);
}

// Returns the id a route's {id} segment spells (%XX decoded), or nothing when it is none.
std::optional<std::string> id_param(const Request& request) {
    // Decoding first means one upload has one cache key however its address was spelled. A broken
    // escape and text that is no id end alike, in nothing, so no store read is spent on them. Only
    // routes with an {id} segment may call this, as at throws for a missing parameter.
    auto id = percent_decode(request.params.at("id"));
    if (!id || !looks_like_id(*id)) {
        return std::nullopt;
    }
    return id;
}

// Returns the ids of a compare page's address (its {ids*}, %XX decoded, in order), or why they
// cannot be compared.
std::variant<std::vector<std::string>, std::string> compared_ids(std::string_view rest,
                                                                 const PageTexts& t) {
    std::vector<std::string_view> segments;
    // Splits at slashes and keeps empty segments. "a/b" gives start 0, end 1, then start 2, end 3,
    // and stops at start 4, past size 3. "a/" gives "a" and then an empty segment, because start 2
    // still equals the size. An empty rest gives no segments at all.
    for (std::size_t start = 0; !rest.empty() && start <= rest.size();) {
        const std::size_t end = std::min(rest.find('/', start), rest.size());
        segments.push_back(rest.substr(start, end - start));
        start = end + 1;
    }
    // The count is checked before any segment is decoded, so a very long address is refused
    // without looking at its ids.
    if (segments.size() < FEWEST_COMPARED || segments.size() > MOST_COMPARED) {
        return std::string(t.compare_count_refused);
    }
    std::vector<std::string> ids;
    for (const std::string_view segment : segments) {
        auto id = percent_decode(segment);
        if (!id || !looks_like_id(*id)) {
            // Each earlier segment was either added to ids or ended the function, so ids.size() +
            // 1 is this segment's place counted from 1: with two ids accepted, a bad third segment
            // is reported as 3.
            return fill_numbered(t.compare_segment_not_id, {std::to_string(ids.size() + 1)});
        }
        // Compares the decoded ids, so the same id spelled once plainly and once with %XX still
        // counts as named twice. The list is short, bounded by MOST_COMPARED, so a plain search is
        // enough.
        if (std::find(ids.begin(), ids.end(), *id) != ids.end()) {
            return fill_numbered(t.compare_named_twice, {*id});
        }
        ids.push_back(std::move(*id));
    }
    return ids;
}

// Returns the answer to a request that found the store's reads queue full.
Response busy_response(bool page, const PageLanguage& language) {
    return with_retry_after(
        page ? html_response(
                   503, trouble_page(&PageTexts::busy_heading, &PageTexts::busy_message, language))
             : error_response(503, "the service is busy, retry later"),
        BUSY_RETRY_SECONDS);
}

// Returns `done` adding "Vary: Accept-Language" to the answer when the header chose its language.
Respond varying(Respond done, const PageChoice& choice) {
    // An address that names its language gives the same answer whatever the header says, so it
    // needs no Vary, and shared caches can keep one copy of it.
    if (!choice.from_header) {
        return done;
    }
    // The header is added when the answer is sent, after serve has made its cache copy. Answers
    // from memory pass through the same wrapper, so they carry it too.
    return [done = std::move(done)](Response answer) {
        answer.headers.emplace_back("Vary", "Accept-Language");
        done(std::move(answer));
    };
}

// The part of a kept page's key that names its language: "fr" or, when its address named the
// language (its links name it too), "fr?".
std::string language_key(const PageLanguage& language) {
    return std::string(lang_code(language.lang)) + (language.in_address ? "?" : "");
}

// What the not-found page says of a path no route has.
constexpr PageText NO_PAGE = &PageTexts::no_page;

// Whether the path is one of the API's, answered in JSON even when not found.
bool is_api_path(std::string_view path) {
    // The slash in the second test matters: "/api/x" is the API's, while "/apix" is not and gets
    // an HTML page.
    return path == "/api" || path.rfind("/api/", 0) == 0;
}

// Returns the order a list's query asks for: by name when it says so, else by count.
ModelOrder order_param(const Request& request) {
    return query_value(request.head.query, SORT_QUERY) == std::optional<std::string>(SORT_BY_NAME)
               ? ModelOrder::Name
               : ModelOrder::Count;
}

// Returns the page a list's query asks for: 1 when it names none, nothing when it names no page
// from 1 to LAST_LIST_PAGE.
std::optional<std::int64_t> page_param(const Request& request) {
    const auto text = query_value(request.head.query, PAGE_QUERY);
    if (!text) {
        return 1;
    }
    // Five digits at most keep stoll from overflowing, and digits only rule out signs and blanks
    // that it would accept. "00012" passes and means 12; "-1", "1x" and an empty value are
    // refused.
    if (text->empty() || text->size() > 5 ||
        text->find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    const std::int64_t page = std::stoll(*text);
    // Zero gets past the digit test, so the lower bound is needed here: the offset worked out from
    // page 0 would be negative.
    if (page < 1 || page > LAST_LIST_PAGE) {
        return std::nullopt;
    }
    return page;
}

// Returns the text a search looks for: the query's, trimmed and cut to SEARCH_TEXT_BYTES (at a
// character's start); empty when there is none.
std::string search_text(const Request& request) {
    // The std::string takes its copy within this statement, while the temporary query value is
    // still alive.
    std::string text(trim(query_value(request.head.query, SEARCH_QUERY).value_or("")));
    if (text.size() > SEARCH_TEXT_BYTES) {
        std::size_t cut = SEARCH_TEXT_BYTES;
        // In UTF-8 the bytes after a character's first have the form 10xxxxxx, so masking with
        // 0xC0 gives 0x80. If the limit falls on the second byte of é (C3 A9), A9 matches and cut
        // steps back to C3, which the resize then drops with it. text[cut] exists because the text
        // is longer than the limit.
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
            --cut;
        }
        text.resize(cut);
    }
    return text;
}

// How long browsers keep a file of the site: the stylesheet, linked by an address that changes
// with its text, for a year; the others, whose addresses never change, for an hour.
constexpr const char* KEEP_AN_HOUR = "public, max-age=3600";
// immutable tells browsers not to ask again even on a reload, so it fits only an address that
// changes with its content.
constexpr const char* KEEP_A_YEAR = "public, max-age=31536000, immutable";
// For text that tells when the export was last written and so goes stale quickly.
constexpr const char* KEEP_A_MINUTE = "public, max-age=60";

// Returns a file of the site itself, cacheable as `cache_control` says.
Response asset_response(std::string content_type, std::string_view body,
                        const char* cache_control = KEEP_AN_HOUR) {
    return Response{200,
                    std::move(content_type),
                    std::string(body),
                    {{"Cache-Control", cache_control}, {"X-Content-Type-Options", "nosniff"}}};
}

}  // namespace

// Reads the address first, then the header, then falls back to English. A lang value that is no
// known language is ignored, not refused. from_header is true for the English fallback as well:
// another Accept-Language would have changed the answer, so Vary is still due.
PageChoice page_choice(const RequestHead& head) {
    if (const auto named = query_value(head.query, "lang")) {
        if (const auto lang = exact_language(*named)) {
            return {{*lang, true}, false};
        }
    }
    return {{accepted_language(head.accept_language).value_or(Lang::En), false}, true};
}

// The message reaches the client, so callers pass fixed texts, their own limits or what is wrong
// with the request; the store's own wording goes to the log instead.
Response error_response(int status, std::string_view message) {
    return json_response(status, error_json(message));
}

// Separates a database that cannot be reached, where trying again may help, from other failures.
// In the first case `message` is not used and the client gets 503 with a wait; otherwise it gets
// 500 with `message` and no hint to retry.
Response store_failure_response(const StoreFailure& problem, std::string_view message) {
    if (!problem.unavailable) {
        return error_response(500, message);
    }
    return with_retry_after(error_response(503, "the database cannot be reached, retry later"),
                            UNAVAILABLE_RETRY_SECONDS);
}

Response upload_failure_response(const StoreFailure& problem) {
    // Only a store that can be reached but refuses writes is answered here. When it is also
    // unavailable the more general answer below applies, with the same status and wait but a text
    // about the database.
    if (problem.refuses_writes && !problem.unavailable) {
        return with_retry_after(
            error_response(503, "the store cannot take uploads just now, retry later"),
            UNAVAILABLE_RETRY_SECONDS);
    }
    return store_failure_response(problem, "the upload could not be stored");
}

// The later members read options_, not the parameter, which has been moved from. Members are set
// up in the order the class declares them, so options_ has to be declared before the ones that use
// it. The routes hold `this`, so a Service must stay at one address while requests run.
Service::Service(Store& store, const Clock& clock, ServiceOptions options)
    : store_(store),
      clock_(clock),
      options_(std::move(options)),
      limiter_(store.rate_limit(clock, options_.rate_limit_per_minute)),
      watch_(store, options_.store_check_every),
      cache_(options_.cache_bytes, clock),
      charts_(CHART_MEMO_BYTES),
      renders_(options_.render_slots),
      pool_(options_.store_threads, options_.store_queue) {
    // Turns a member function into the plain handler a route stores. The member pointer is
    // captured by value, so it outlives the constructor; only `this` has to last.
    const auto bind = [this](void (Service::*handler)(const Request&, Respond) const) {
        return [this, handler](const Request& r, Respond done) { (this->*handler)(r, done); };
    };
    router_.add({"POST", std::string(SUBMISSIONS_PATH), SUBMISSION_BODY_LIMIT, true, true,
                 bind(&Service::post_submission)});
    router_.add({"POST", std::string(DEBUG_LOGS_PATH), DEBUG_LOG_BODY_LIMIT, true, true,
                 bind(&Service::post_debug_log)});
    // Adds a route that only reads: its body limit is 0. fill_first puts the segment's pattern
    // into the same path constants that links are built from, so a route and its links cannot
    // drift apart.
    const auto get = [&](std::string_view path, std::string_view segment,
                         void (Service::*handler)(const Request&, Respond) const) {
        router_.add({"GET", fill_first(path, segment), 0, false, false, bind(handler)});
    };
    get(RESULT_API_PATH, "{id}", &Service::get_result);
    get(DEBUG_LOG_API_PATH, "{id}", &Service::get_debug_log);
    get(RESULT_PAGE_PATH, "{id}", &Service::result_page);
    get(COMPARE_API_PATH, "{id}", &Service::compare);
    get(DEBUG_PAGE_PATH, "{id}", &Service::debug_page);
    get(COMPARE_PAGE_PATH, "{ids*}", &Service::compare_page);
    get(RESULT_BADGE_PATH, "{id}", &Service::badge);
    get(RESULT_DELETE_PATH, "{id}", &Service::result_delete_form);
    get(DEBUG_DELETE_PATH, "{id}", &Service::debug_delete_form);
    // A delete shares its path with the form's GET route and differs by method. Its body is a
    // form, not JSON, and it draws on the same rate limiter as the uploads, which also slows down
    // guessing at tokens.
    const auto post_form = [&](std::string_view path,
                               void (Service::*handler)(const Request&, Respond) const) {
        router_.add({"POST", fill_first(path, "{id}"), DELETE_FORM_BODY_LIMIT, false, true,
                     bind(handler), true});
    };
    post_form(RESULT_DELETE_PATH, &Service::delete_result);
    post_form(DEBUG_DELETE_PATH, &Service::delete_debug_log);
    // One handler serves three kinds of model: the kind is bound into the route here, so it comes
    // from the path that matched and never has to be read from the request. It is captured by
    // value because the loop variables below are gone when a request arrives.
    const auto per_kind = [&](std::string_view path, std::string_view segment, ModelKind kind,
                              void (Service::*handler)(const Request&, ModelKind, Respond) const) {
        router_.add({"GET", fill_first(path, segment), 0, false, false,
                     [this, kind, handler](const Request& r, Respond done) {
                         (this->*handler)(r, kind, std::move(done));
                     }});
    };
    for (const auto& [kind, list, board] :
         {std::tuple{ModelKind::Cpu, CPU_LIST_PATH, CPU_PAGE_PATH},
          std::tuple{ModelKind::Gpu, GPU_LIST_PATH, GPU_PAGE_PATH},
          std::tuple{ModelKind::Laptop, LAPTOP_LIST_PATH, LAPTOP_PAGE_PATH}}) {
        per_kind(list, "", kind, &Service::model_list);
        per_kind(board, "{model}", kind, &Service::model_board);
    }
    get(HOME_PATH, "", &Service::home);
    get(SEARCH_PATH, "", &Service::search);
    get(STYLESHEET_PATH, "", &Service::style);
    get(ICON_PATH, "", &Service::favicon);
    get(DEFAULT_ICON_PATH, "", &Service::favicon);
    get(ROBOTS_PATH, "", &Service::robots);
    get(EXPORT_README_PATH, "", &Service::open_data_readme);
    // Without an export file neither the route nor the schedule exists, and a request for the
    // export gets the usual not-found answer. exports_ then stays null, which stop checks for.
    if (!options_.export_file.empty()) {
        get(EXPORT_PATH, "", &Service::open_data);
        exports_ = std::make_unique<ExportSchedule>(
            store_, clock_, options_.export_file, log_line,
            ExportTiming{options_.export_fresh_ms, EXPORT_LOOK_MS});
    }
    get(HEALTH_PATH, "", &Service::health);
    get(METRICS_PATH, "", &Service::metrics);
    get(OPENAPI_PATH, "", &Service::openapi);
}

// Lists method and pattern in the order the routes were added, with patterns such as {id} left
// unfilled.
std::vector<std::pair<std::string, std::string>> Service::routes() const {
    std::vector<std::pair<std::string, std::string>> out;
    for (const Route& route : router_.routes()) {
        out.emplace_back(route.method, route.pattern);
    }
    return out;
}

// Stops the background work before any member is destroyed, since its tasks use the store, the
// cache and the watch through `this`.
Service::~Service() {
    stop();
}

// The pool stops before the watch because pool tasks report to the watch, through read_failed and
// after a delete. The destructor calls this again after an explicit stop, so each part has to bear
// being stopped twice.
void Service::stop() {
    if (exports_) {
        exports_->stop();
    }
    pool_.stop();
    watch_.stop();
}

// Decides from the head alone, before a body is read. When `early` is set it is the whole answer;
// otherwise the match is ready for handle. The checks run from the general to the costly: path,
// method, presence of a length, content type, size, and the rate limit last.
Admission Service::admit(const RequestHead& head) {
    Admission admission;
    auto found = router_.match(head.method, head.path);
    if (std::holds_alternative<NoRoute>(found)) {
        admission.early =
            is_api_path(head.path)
                ? error_response(404, "no such path")
                : html_response(404, not_found_page(NO_PAGE, page_choice(head).language));
        return admission;
    }
    // This answer is JSON on page paths too. The Allow header repeats the methods, as HTTP asks of
    // a 405.
    if (auto* wrong = std::get_if<MethodNotAllowed>(&found)) {
        admission.early = error_response(405, "method not allowed, use " + wrong->allow);
        admission.early->headers.emplace_back("Allow", wrong->allow);
        return admission;
    }
    // The match points at a route inside the router and handle follows that pointer later, so
    // routes may be added only in the constructor, before requests come in.
    admission.match = std::get<RouteMatch>(std::move(found));
    const Route& route = *admission.match.route;
    // The pattern is the label, not the path, so requests for a thousand results count under one
    // name in the metrics instead of a thousand.
    admission.label = route.pattern;
    // Handed on because a chunked body announces no length: for it the size test below does not
    // apply, and the limit has to be held while the body is read.
    admission.body_limit = route.body_limit;
    // A body must either state its length or come in chunks; with neither there is no telling
    // where it ends.
    if ((route.json_body || route.form_body) && !head.content_length && !head.chunked) {
        admission.early = error_response(411, "a Content-Length is required");
    } else if (route.json_body && !is_json_content_type(head.content_type)) {
        admission.early = error_response(415, "content type must be application/json");
    } else if (route.form_body && !is_form_content_type(head.content_type)) {
        admission.early =
            error_response(415, "content type must be application/x-www-form-urlencoded");
    } else if (head.content_length && *head.content_length > route.body_limit) {
        admission.early = body_too_large(route.body_limit);
    } else if (route.rate_limited) {
        const std::string client =
            client_address(head.peer, head.forwarded_for, options_.trusted_proxy);
        // Last on purpose: a request refused for its type or size does not use up the sender's
        // allowance. take gives the seconds to wait, or nothing when the request may pass. The
        // allowance belongs to an address group, so neighbouring addresses can share one.
        if (auto wait = limiter_->take(address_group(client))) {
            admission.early =
                error_response(429, "too many uploads, retry in " + std::to_string(*wait) + " s");
            admission.early->headers.emplace_back("Retry-After", std::to_string(*wait));
        }
    }
    return admission;
}

Response Service::body_too_large(std::size_t limit) const {
    return error_response(413, "body larger than " + std::to_string(limit) + " bytes");
}

Response Service::unreadable(int status, std::string_view why) const {
    return error_response(status, why);
}

void Service::handle(const Admission& admission, Request request, Respond done) const {
    // Needs an admission without an early answer: after a 404 or 405 no route was matched and
    // there is nothing to call. The path parameters move into the request because handlers see
    // only the request.
    request.params = admission.match.params;
    admission.match.route->handler(request, std::move(done));
}

void Service::finished(const RequestHead& head, std::string_view label, int status,
                       double seconds) {
    // Counts the request whether or not the access log is on. The log line holds the path as sent,
    // while the metrics get the label.
    metrics_.record(label, status, seconds);
    if (options_.access_log) {
        log_line(access_line(clock_.now_ms(),
                             client_address(head.peer, head.forwarded_for, options_.trusted_proxy),
                             head.method, head.path, status, seconds));
    }
}

// Gathers what an upload is stored with: a new id, a digest of the body, the time, the start of
// the window in which an equal body counts as the same upload, and the hash of the delete token.
// Gives nothing when no id could be made.
std::optional<Arrival> Service::arrival_of(const Request& request, std::string owner_hash) const {
    auto id = new_id();
    if (!id) {
        return std::nullopt;
    }
    const std::int64_t now = clock_.now_ms();
    // The digest covers the raw bytes, so two documents that differ only in spacing count as
    // different uploads. The clock is read once, so the window's start lies exactly
    // SAME_UPLOAD_WINDOW_MS before the arrival time.
    return Arrival{*id, sha256_hex(request.body), now, now - SAME_UPLOAD_WINDOW_MS,
                   std::move(owner_hash)};
}

// Goes from the cheap checks to the store: parse, then ranges, then a token and id, then the
// derived figures. Only the first two can blame the client with a 400. The answer is sent later,
// from the store's callback.
void Service::post_submission(const Request& request, Respond done) const {
    auto read = read_submission(request.body);
    if (auto* problem = std::get_if<ReadError>(&read)) {
        return done(error_response(400, problem->message));
    }
    SubmissionPayload& payload = std::get<SubmissionPayload>(read);
    if (auto problem = range_error(payload)) {
        return done(error_response(400, *problem));
    }
    auto token = new_delete_token();
    // The store gets only the token's hash; the token itself lives on in the callback below, for
    // the one answer that tells it to the sender. A missing token and a missing id end in the same
    // 500.
    auto arrival = token ? arrival_of(request, owner_hash_of(*token)) : std::nullopt;
    if (!arrival) {
        return done(error_response(500, "no random id could be made"));
    }
    // Values out of range were refused above; values that are possible but hard to believe are
    // stored along with the reasons. Reasons and figures are worked out before the payload is
    // moved into the store's record, as both read it.
    std::vector<std::string> reasons = implausibility(payload);
    ResultFigures figures = figures_of(payload);
    // The language is read while the callback is being built, not when it runs: request is only a
    // reference and may be gone by the time the store answers. watch_ wraps the callback under the
    // table's name, so it learns how writes to that table go.
    store_.add_submission(
        {std::move(*arrival), std::move(reasons), std::move(payload), std::move(figures)},
        watch_.watch(SUBMISSIONS_TABLE,
                     answer_added(std::move(done), [this, token = std::move(*token),
                                                    lang = page_choice(request.head).language.lang](
                                                       const std::string& id, Respond respond) {
                         answer_new_result(id, token, lang, std::move(respond));
                     })));
}

// The headline needs more store reads, so it is made on the pool and not on the thread that brings
// the store's answer.
void Service::answer_new_result(const std::string& id, const std::string& token, Lang lang,
                                Respond done) const {
    const auto answer = [this, id, token, lang, done] {
        done(json_response(201, accepted_json(id, token, headline_sentence(id, lang))));
    };
    // The upload is already stored when the queue turns out to be full, so the sender still gets
    // 201 with the id and token, just without a headline. A 503 here would lose the token. post is
    // given a copy and `done` was copied into the lambda, so it can still be called below.
    if (!pool_.post(answer)) {
        done(json_response(201, accepted_json(id, token, std::nullopt)));
    }
}

std::optional<std::string> Service::headline_sentence(const std::string& id, Lang lang) const {
    const PageLanguage language{lang, false};
    // The empty Response stands in for a not-found answer, since whatever response comes back is
    // dropped. The kind only picks the form of a failure; the failure is still logged and noted by
    // read_failed.
    auto read = read_compared(id, KeptAnswer::ResultPage, Response{}, language);
    const auto* compared = std::get_if<Compared>(&read);
    if (compared == nullptr) {
        return std::nullopt;
    }
    const Comparison& comparison = compared->comparison;
    // The sentence goes into a JSON string, which has to be valid UTF-8.
    return to_valid_utf8(
        headline_of(compared->result, comparison, comparison.figures, page_texts(lang)).sentence);
}

// Takes the same steps as post_submission, without reasons, figures or a headline. The answer
// therefore needs no more store reads and is sent straight from the store's callback.
void Service::post_debug_log(const Request& request, Respond done) const {
    auto read = read_debug_log(request.body);
    if (auto* problem = std::get_if<ReadError>(&read)) {
        return done(error_response(400, problem->message));
    }
    DebugLogPayload& payload = std::get<DebugLogPayload>(read);
    if (auto problem = range_error(payload)) {
        return done(error_response(400, *problem));
    }
    auto token = new_delete_token();
    auto arrival = token ? arrival_of(request, owner_hash_of(*token)) : std::nullopt;
    if (!arrival) {
        return done(error_response(500, "no random id could be made"));
    }
    store_.add_debug_log(
        {std::move(*arrival), std::move(payload)},
        watch_.watch(DEBUG_LOGS_TABLE,
                     answer_added(std::move(done), [token = std::move(*token)](
                                                       const std::string& id, Respond respond) {
                         respond(json_response(201, accepted_json(id, token)));
                     })));
}

// Answers from memory or makes the answer on the pool. `make` runs on another thread after the
// handler has returned, so it must own what it needs, as the handlers' lambdas do by copying id
// and language. Two requests that miss at the same time each make their own answer.
void Service::serve(KeptAnswer kind, const std::string& name, const Respond& done,
                    std::function<Response()> make, const PageLanguage& language) const {
    const KeptRule& rule = rule_of(kind);
    // For the name "abc" a result's key is "result:abc"; its page's key is "result-page:fr:abc",
    // or "result-page:fr?:abc" when the address named French. may_hold takes these keys apart
    // again, so the two must change together.
    std::string key =
        rule.page ? rule.prefix + language_key(language) + ":" + name : rule.prefix + name;
    if (const auto kept = cache_.find(key)) {
        return done(answer_of(kind, *kept));
    }
    // `done` is copied into the task because a refused task leaves this function to answer. The
    // rule is captured by reference, which holds because kept_rules lives as long as the program.
    const bool queued =
        pool_.post([this, kind, &rule, key = std::move(key), done, make = std::move(make)] {
            Response answer;
            {
                // Limits how many answers are made at once, apart from the number of pool threads.
                // The inner block gives the slot back before `done` runs, so sending an answer
                // does not hold up the making of another.
                const Slots::Held slot(renders_);
                // Read before `make` touches the store and handed to keep, so the cache can tell
                // that a delete came in between. Read any later, an answer holding an upload just
                // deleted could be kept with a current number.
                const std::uint64_t generation = cache_.generation();
                answer = make();
                // Only 200 answers are kept: a failure or a 404 may be out of date by the next
                // request. An answer over the limit is sent as it is, without the tag and gzip
                // form that kept_of adds.
                if (answer.status == 200 && answer.body.size() <= rule.largest) {
                    cache_.keep(key, kept_of(kind, answer), rule.max_age_ms, generation);
                }
            }
            done(std::move(answer));
        });
    if (!queued) {
        done(busy_response(rule.page, language));
    }
}

// The one way out for failed reads: logs the store's message, tells the watch, and picks JSON or a
// page by the kind. The client sees a general text, never the store's message.
Response Service::read_failed(KeptAnswer kind, const StoreFailure& problem,
                              const PageLanguage& language) const {
    log_line("store: " + problem.message + "\n");
    watch_.note_read(problem);
    if (!rule_of(kind).page) {
        return store_failure_response(problem, "the store could not be read");
    }
    // Mirrors store_failure_response for pages: 503 with a wait when the database cannot be
    // reached, 500 without one otherwise.
    if (problem.unavailable) {
        return with_retry_after(
            html_response(503, trouble_page(&PageTexts::unavailable_heading,
                                            &PageTexts::unavailable_message, language)),
            UNAVAILABLE_RETRY_SECONDS);
    }
    return html_response(
        500, trouble_page(&PageTexts::failed_heading, &PageTexts::failed_message, language));
}

// An address that holds no id is answered like an unknown one, at once, without taking a place in
// the queue.
void Service::get_result(const Request& request, Respond done) const {
    const auto id = id_param(request);
    if (!id) {
        return done(error_response(404, "no result has this id"));
    }
    serve(KeptAnswer::Result, *id, done, [this, id = *id] { return find_result(id); });
}

Response Service::find_result(const std::string& id) const {
    auto found = store_.find_submission(id);
    if (auto* stored = std::get_if<StoredSubmission>(&found)) {
        return json_response(200, submission_json(*stored));
    }
    if (auto* problem = std::get_if<StoreFailure>(&found)) {
        return read_failed(KeptAnswer::Result, *problem);
    }
    return error_response(404, "no result has this id");
}

void Service::get_debug_log(const Request& request, Respond done) const {
    const auto id = id_param(request);
    if (!id) {
        return done(error_response(404, "no debug log has this id"));
    }
    serve(KeptAnswer::DebugLog, *id, done, [this, id = *id] { return find_debug_log(id); });
}

Response Service::find_debug_log(const std::string& id) const {
    auto found = store_.find_debug_log(id);
    if (auto* stored = std::get_if<StoredDebugLog>(&found)) {
        return json_response(200, debug_log_json(*stored));
    }
    if (auto* problem = std::get_if<StoreFailure>(&found)) {
        return read_failed(KeptAnswer::DebugLog, *problem);
    }
    return error_response(404, "no debug log has this id");
}

void Service::result_page(const Request& request, Respond done) const {
    const PageChoice choice = page_choice(request.head);
    // Wraps `done` before its first use, so the not-found page below carries Vary as well.
    done = varying(std::move(done), choice);
    const auto id = id_param(request);
    if (!id) {
        return done(html_response(404, not_found_page(&PageTexts::no_result, choice.language)));
    }
    serve(
        KeptAnswer::ResultPage, *id, done,
        [this, id = *id, language = choice.language] { return make_result_page(id, language); },
        choice.language);
}

// Reads in three steps, any of which can end the page: the result with its comparison, the other
// runs of the same machine, then the chart. The first step brings its own finished answer when it
// fails.
Response Service::make_result_page(const std::string& id, const PageLanguage& language) const {
    auto read = read_compared(id, KeptAnswer::ResultPage,
                              html_response(404, not_found_page(&PageTexts::no_result, language)),
                              language);
    if (auto* answer = std::get_if<Response>(&read)) {
        return std::move(*answer);
    }
    const Compared& compared = std::get<Compared>(read);
    auto runs = store_.same_machine_runs(id, SAME_MACHINE_RUNS);
    if (auto* problem = std::get_if<StoreFailure>(&runs)) {
        return read_failed(KeptAnswer::ResultPage, *problem, language);
    }
    // The memo is keyed by id and language and is separate from the page cache, so a page made
    // again after its entry ran out can reuse its chart. A deleted result does not get this far:
    // read_compared has answered 404 by then.
    const auto chart = charts_.get(id + ":" + std::string(lang_code(language.lang)),
                                   [&] { return result_chart(compared.result, language); });
    // The server:: prefix is needed: inside the class, plain result_page means the member
    // function, which hides the free one.
    return html_response(
        200, server::result_page(compared.result, compared.comparison,
                                 std::get<std::vector<SessionRun>>(runs), *chart, language));
}

// Shared by the result page, the comparison, the badge and the headline. Callers pass their own
// not-found answer, as some need JSON and some a page, and `kind` does the same for failures. A
// caller checks for a Response first and passes it on unchanged.
std::variant<Compared, Response> Service::read_compared(const std::string& id, KeptAnswer kind,
                                                        Response not_found,
                                                        const PageLanguage& language) const {
    auto found = store_.find_submission(id);
    if (std::holds_alternative<NotFound>(found)) {
        return not_found;
    }
    if (auto* problem = std::get_if<StoreFailure>(&found)) {
        return read_failed(kind, *problem, language);
    }
    StoredSubmission& result = std::get<StoredSubmission>(found);
    auto comparison = server::compare(store_, result);
    if (auto* problem = std::get_if<StoreFailure>(&comparison)) {
        return read_failed(kind, *problem, language);
    }
    // The result is moved out only now, after compare has read it.
    return Compared{std::move(result), std::get<Comparison>(std::move(comparison))};
}

void Service::compare(const Request& request, Respond done) const {
    const auto id = id_param(request);
    if (!id) {
        return done(error_response(404, "no result has this id"));
    }
    serve(KeptAnswer::Comparison, *id, done, [this, id = *id] { return make_comparison(id); });
}

Response Service::make_comparison(const std::string& id) const {
    auto read =
        read_compared(id, KeptAnswer::Comparison, error_response(404, "no result has this id"));
    if (auto* answer = std::get_if<Response>(&read)) {
        return std::move(*answer);
    }
    const Compared& compared = std::get<Compared>(read);
    return json_response(200, comparison_json(compared.result, compared.comparison));
}

void Service::debug_page(const Request& request, Respond done) const {
    const PageChoice choice = page_choice(request.head);
    done = varying(std::move(done), choice);
    const auto id = id_param(request);
    if (!id) {
        return done(html_response(404, not_found_page(&PageTexts::no_debug_log, choice.language)));
    }
    serve(
        KeptAnswer::DebugPage, *id, done,
        [this, id = *id, language = choice.language] { return make_debug_page(id, language); },
        choice.language);
}

Response Service::make_debug_page(const std::string& id, const PageLanguage& language) const {
    auto found = store_.find_debug_log(id);
    if (std::holds_alternative<NotFound>(found)) {
        return html_response(404, not_found_page(&PageTexts::no_debug_log, language));
    }
    if (auto* problem = std::get_if<StoreFailure>(&found)) {
        return read_failed(KeptAnswer::DebugPage, *problem, language);
    }
    return html_response(200, server::debug_page(std::get<StoredDebugLog>(found), language));
}

void Service::compare_page(const Request& request, Respond done) const {
    const PageChoice choice = page_choice(request.head);
    done = varying(std::move(done), choice);
    const PageTexts& t = page_texts(choice.language.lang);
    // The texts are chosen before the ids are read, because compared_ids words its refusals in the
    // reader's language.
    auto ids = compared_ids(request.params.at("ids"), t);
    if (auto* refused = std::get_if<std::string>(&ids)) {
        return done(
            html_response(400, trouble_page(t.not_a_comparison, *refused, choice.language)));
    }
    std::string key;
    // Joins the decoded ids in the order given, so "a/b" and "b/a" are kept as two pages. Using
    // the ids and not the raw address lets different spellings of one comparison share an entry.
    for (const std::string& id : std::get<std::vector<std::string>>(ids)) {
        key += (key.empty() ? "" : "/") + id;
    }
    serve(
        KeptAnswer::ComparePage, key, done,
        [this, ids = std::get<std::vector<std::string>>(std::move(ids)),
         language = choice.language] { return make_compare_page(ids, language); },
        choice.language);
}

Response Service::make_compare_page(const std::vector<std::string>& ids,
                                    const PageLanguage& language) const {
    // Goes through all ids before saying that some are unknown, so one 404 names each of them and
    // the reader need not try again for the next. A store failure ends the loop at once, since an
    // id not read is not the same as an id not found.
    std::vector<StoredSubmission> results;
    std::vector<std::string> unknown;
    for (const std::string& id : ids) {
        auto found = store_.find_submission(id);
        if (auto* problem = std::get_if<StoreFailure>(&found)) {
            return read_failed(KeptAnswer::ComparePage, *problem, language);
        }
        if (std::holds_alternative<NotFound>(found)) {
            unknown.push_back(id);
        } else {
            results.push_back(std::get<StoredSubmission>(std::move(found)));
        }
    }
    if (!unknown.empty()) {
        std::string named;
        for (const std::string& id : unknown) {
            named += (named.empty() ? "" : ", ") + id;
        }
        const PageTexts& t = page_texts(language.lang);
        // The unknown ids are joined with commas into a single value for the text, and the wording
        // follows whether there is one or more.
        return html_response(
            404, not_found_page(
                     fill_numbered(unknown.size() == 1 ? t.no_result_with_id : t.no_result_with_ids,
                                   {named}),
                     language));
    }
    return html_response(200, server::compare_page(results, language));
}

void Service::model_board(const Request& request, ModelKind kind, Respond done) const {
    const PageChoice choice = page_choice(request.head);
    done = varying(std::move(done), choice);
    // A model's name has no fixed shape to check, so only a broken escape is refused here. Whether
    // the model exists is found out by counting its results on the pool.
    const auto model = percent_decode(request.params.at("model"));
    if (!model) {
        return done(html_response(404, model_not_found_page(kind, choice.language)));
    }
    // The kind is part of the name, so a CPU and a GPU spelled alike do not share a page. The
    // model comes last, so colons in it do no harm: may_hold cuts only up to the first one, after
    // the language.
    serve(
        KeptAnswer::ModelPage, std::string(text_of(kind)) + ":" + *model, done,
        [this, kind, model = *model, language = choice.language] {
            return kind == ModelKind::Cpu ? make_cpu_page(model, language)
                                          : make_model_page(kind, model, language);
        },
        choice.language);
}

Response Service::make_cpu_page(const std::string& model, const PageLanguage& language) const {
    auto results = store_.model_results(ModelKind::Cpu, model);
    if (auto* problem = std::get_if<StoreFailure>(&results)) {
        return read_failed(KeptAnswer::ModelPage, *problem, language);
    }
    // A model is known only through its results, so a count of zero means not found. Asking for
    // the count first spares the two larger reads for names that do not exist.
    if (std::get<std::int64_t>(results) == 0) {
        return html_response(404, model_not_found_page(ModelKind::Cpu, language));
    }
    // The CPU page ranks coolers, which is why it has its own function; GPUs and laptops go
    // through make_model_page with their groups instead.
    auto board = cooler_board(store_, model);
    if (auto* problem = std::get_if<StoreFailure>(&board)) {
        return read_failed(KeptAnswer::ModelPage, *problem, language);
    }
    auto latest = store_.latest_results({ModelKind::Cpu, model, std::nullopt}, BOARD_LATEST);
    if (auto* problem = std::get_if<StoreFailure>(&latest)) {
        return read_failed(KeptAnswer::ModelPage, *problem, language);
    }
    return html_response(
        200,
        server::cooler_page(model, std::get<CoolerBoard>(board), std::get<std::int64_t>(results),
                            std::get<std::vector<ListedResult>>(latest), language));
}

Response Service::make_model_page(ModelKind kind, const std::string& model,
                                  const PageLanguage& language) const {
    auto results = store_.model_results(kind, model);
    if (auto* problem = std::get_if<StoreFailure>(&results)) {
        return read_failed(KeptAnswer::ModelPage, *problem, language);
    }
    if (std::get<std::int64_t>(results) == 0) {
        return html_response(404, model_not_found_page(kind, language));
    }
    auto groups = store_.model_groups(kind, model);
    if (auto* problem = std::get_if<StoreFailure>(&groups)) {
        return read_failed(KeptAnswer::ModelPage, *problem, language);
    }
    // The third member of the filter is left empty, so the latest results are narrowed by kind and
    // model alone.
    auto latest = store_.latest_results({kind, model, std::nullopt}, BOARD_LATEST);
    if (auto* problem = std::get_if<StoreFailure>(&latest)) {
        return read_failed(KeptAnswer::ModelPage, *problem, language);
    }
    return html_response(200,
                         server::model_page(kind, model, std::get<std::int64_t>(results),
                                            std::get<std::vector<ModelGroup>>(groups),
                                            std::get<std::vector<ListedResult>>(latest), language));
}

void Service::home(const Request& request, Respond done) const {
    const PageChoice choice = page_choice(request.head);
    done = varying(std::move(done), choice);
    // There is one home page per language, so the name is empty and the language in the key tells
    // the entries apart.
    serve(
        KeptAnswer::HomePage, "", done,
        [this, language = choice.language] { return make_home_page(language); }, choice.language);
}

Response Service::make_home_page(const PageLanguage& language) const {
    // Collects counts, the most tested models of each kind and the latest results by separate
    // reads. One failed read fails the whole page; a page with a part missing is not shown, and so
    // cannot be kept.
    HomeView view;
    auto counts = store_.kind_counts();
    if (auto* problem = std::get_if<StoreFailure>(&counts)) {
        return read_failed(KeptAnswer::HomePage, *problem, language);
    }
    view.results = std::get<std::map<ModelKind, std::int64_t>>(std::move(counts));
    for (ModelKind kind : {ModelKind::Cpu, ModelKind::Gpu, ModelKind::Laptop}) {
        auto top = store_.models(kind, ModelOrder::Count, 0, HOME_MOST_TESTED);
        if (auto* problem = std::get_if<StoreFailure>(&top)) {
            return read_failed(KeptAnswer::HomePage, *problem, language);
        }
        view.most_tested[kind] = std::get<std::vector<ModelCount>>(std::move(top));
    }
    auto latest = store_.latest_results({}, HOME_LATEST);
    if (auto* problem = std::get_if<StoreFailure>(&latest)) {
        return read_failed(KeptAnswer::HomePage, *problem, language);
    }
    view.latest = std::get<std::vector<ListedResult>>(std::move(latest));
    return html_response(200, home_page(view, language));
}

void Service::model_list(const Request& request, ModelKind kind, Respond done) const {
    const PageChoice choice = page_choice(request.head);
    done = varying(std::move(done), choice);
    const ModelOrder order = order_param(request);
    const auto page = page_param(request);
    if (!page) {
        return done(html_response(404, not_found_page(&PageTexts::no_list_page, choice.language)));
    }
    // Uses the parsed page number, so "page 2" and "page 02" share an entry, and an unknown sort
    // order shares the one for sorting by count.
    const std::string key = std::string(text_of(kind)) +
                            (order == ModelOrder::Name ? ":name:" : ":count:") +
                            std::to_string(*page);
    serve(
        KeptAnswer::ListPage, key, done,
        [this, kind, order, page = *page, language = choice.language] {
            return make_list_page(kind, order, page, language);
        },
        choice.language);
}

Response Service::make_list_page(ModelKind kind, ModelOrder order, std::int64_t page,
                                 const PageLanguage& language) const {
    // one more than a page, to know whether a next page has any
    auto models = store_.models(kind, order, (page - 1) * MODELS_PER_PAGE, MODELS_PER_PAGE + 1);
    if (auto* problem = std::get_if<StoreFailure>(&models)) {
        return read_failed(KeptAnswer::ListPage, *problem, language);
    }
    // The last member, `more`, starts false and is set only when the extra model came back. With
    // 50 to a page, page 3 skips 100 and asks for 51: 51 rows mean a next page exists and the last
    // row is cut off, 50 or fewer mean this is the last page.
    ModelListView view{kind, order, page, std::get<std::vector<ModelCount>>(std::move(models)),
                       false};
    if (static_cast<std::int64_t>(view.models.size()) > MODELS_PER_PAGE) {
        view.models.resize(MODELS_PER_PAGE);
        view.more = true;
    }
    // An empty first page is a valid answer for a kind without results yet; an empty later page is
    // an address past the end of the list.
    if (view.models.empty() && page > 1) {
        return html_response(404, not_found_page(&PageTexts::no_list_page, language));
    }
    return html_response(200, model_list_page(view, language));
}

void Service::search(const Request& request, Respond done) const {
    const PageChoice choice = page_choice(request.head);
    done = varying(std::move(done), choice);
    std::string text = search_text(request);
    // A search for nothing shows the bare form, without a store read or a cache entry. The nullopt
    // tells the page that no search was made, as opposed to one that found nothing.
    if (text.empty()) {
        return done(html_response(200, search_page("", std::nullopt, choice.language)));
    }
    // The trimmed and cut text is the key, so the length limit also bounds the size of the keys a
    // visitor can put in the cache.
    serve(
        KeptAnswer::SearchPage, text, done,
        [this, text, language = choice.language] { return make_search_page(text, language); },
        choice.language);
}

Response Service::make_search_page(const std::string& text, const PageLanguage& language) const {
    auto found = store_.find_models(text, SEARCH_HITS);
    if (auto* problem = std::get_if<StoreFailure>(&found)) {
        return read_failed(KeptAnswer::SearchPage, *problem, language);
    }
    return html_response(200,
                         search_page(text, std::get<std::vector<ModelCount>>(found), language));
}

void Service::badge(const Request& request, Respond done) const {
    const auto id = id_param(request);
    if (!id) {
        return done(error_response(404, "no result has this id"));
    }
    serve(KeptAnswer::Badge, *id, done, [this, id = *id] { return make_badge(id); });
}

Response Service::make_badge(const std::string& id) const {
    auto read = read_compared(id, KeptAnswer::Badge, error_response(404, "no result has this id"));
    if (auto* answer = std::get_if<Response>(&read)) {
        return std::move(*answer);
    }
    const Compared& compared = std::get<Compared>(read);
    // Goes through answer_of so that the badge gets its type, caching headers and tag; kept_of
    // then reads the tag from the headers. A failure leaves as JSON above, since the badge's rule
    // does not mark it as a page.
    return answer_of(KeptAnswer::Badge,
                     badge_svg(badge_text(compared.result, compared.comparison)));
}

// Like serve but without the cache, for delete pages: they must show the store as it is now, and
// what they answer depends on the token sent. They share the queue and the render slots with the
// other pages, and free the slot before answering.
void Service::run_page(const Respond& done, std::function<Response()> make,
                       const PageLanguage& language) const {
    if (!pool_.post([this, done, make = std::move(make)] {
            Response answer;
            {
                const Slots::Held slot(renders_);
                answer = make();
            }
            done(std::move(answer));
        })) {
        done(busy_response(true, language));
    }
}

// This and the three handlers after it only fix the kind of upload, because a route's handler
// takes no such argument.
void Service::result_delete_form(const Request& request, Respond done) const {
    delete_form(Upload::Result, request, std::move(done));
}

void Service::debug_delete_form(const Request& request, Respond done) const {
    delete_form(Upload::DebugLog, request, std::move(done));
}

void Service::delete_result(const Request& request, Respond done) const {
    delete_with_token(Upload::Result, request, std::move(done));
}

void Service::delete_debug_log(const Request& request, Respond done) const {
    delete_with_token(Upload::DebugLog, request, std::move(done));
}

void Service::delete_form(Upload kind, const Request& request, Respond done) const {
    const PageChoice choice = page_choice(request.head);
    done = varying(std::move(done), choice);
    const auto id = id_param(request);
    if (!id) {
        return done(no_such_upload(kind, choice.language));
    }
    run_page(
        done,
        [this, kind, id = *id, language = choice.language] {
            return make_delete_form(kind, id, language);
        },
        choice.language);
}

Response Service::make_delete_form(Upload kind, const std::string& id,
                                   const PageLanguage& language) const {
    // The form does not use the hash; the read only tells whether the upload still exists, so that
    // no form is offered for one that is gone.
    auto owner = store_.owner_hash(kind, id);
    if (std::holds_alternative<NotFound>(owner)) {
        return no_such_upload(kind, language);
    }
    if (auto* problem = std::get_if<StoreFailure>(&owner)) {
        return read_failed(page_of(kind), *problem, language);
    }
    return delete_page_response(
        200, delete_page(subject_of(kind), delete_action(kind, id, language), "", language,
                         upload_names(kind, id, language)));
}

void Service::delete_with_token(Upload kind, const Request& request, Respond done) const {
    const PageChoice choice = page_choice(request.head);
    done = varying(std::move(done), choice);
    const auto id = id_param(request);
    if (!id) {
        return done(no_such_upload(kind, choice.language));
    }
    // pasted tokens often bring a blank or a line break along
    std::string token(trim(form_field(request.body, "token").value_or("")));
    // The id and token are copied into the task, as the request itself may be gone when a worker
    // gets to it. A missing token field becomes an empty text and takes the same way as a wrong
    // token.
    run_page(
        done,
        [this, kind, id = *id, token = std::move(token), language = choice.language] {
            return delete_owned(kind, id, token, language);
        },
        choice.language);
}

// Reads the owner's hash, checks the token against it, deletes, and only then clears the memory.
// Each step can find the upload gone, and then the answer is the same not-found page.
Response Service::delete_owned(Upload kind, const std::string& id, const std::string& token,
                               const PageLanguage& language) const {
    auto owner = store_.owner_hash(kind, id);
    if (std::holds_alternative<NotFound>(owner)) {
        return no_such_upload(kind, language);
    }
    if (auto* problem = std::get_if<StoreFailure>(&owner)) {
        return read_failed(page_of(kind), *problem, language);
    }
    const std::string& hash = std::get<OwnerHash>(owner).hash;
    const DeleteSubject subject = subject_of(kind);
    // A wrong token shows the form again with a message, so the sender can correct it without
    // going back. The status is 403, and nothing has been changed.
    if (!token_matches(token, hash)) {
        const PageTexts& t = page_texts(language.lang);
        return delete_page_response(403, delete_page(subject, delete_action(kind, id, language),
                                                     std::string(t.*subject.wrong_token), language,
                                                     upload_names(kind, id, language)));
    }
    auto deleted = store_.delete_upload(kind, id, hash);
    if (std::holds_alternative<NotFound>(deleted)) {
        return no_such_upload(kind, language);  // deleted meanwhile, here or by another instance
    }
    if (auto* problem = std::get_if<StoreFailure>(&deleted)) {
        return read_failed(page_of(kind), *problem, language);
    }
    // Has to follow the delete: cleared earlier, the cache could be filled again from a store that
    // still held the upload. It comes before the answer, so a sender told of the delete does not
    // meet the old page from this cache.
    forget_deleted(kind, id);
    watch_.note_deleted(kind == Upload::Result ? SUBMISSIONS_TABLE : DEBUG_LOGS_TABLE);
    return delete_page_response(200, deleted_page(subject, language));
}

std::string Service::upload_names(Upload kind, const std::string& id,
                                  const PageLanguage& language) const {
    // The names are an extra on the delete page, shown so the owner can recognise the result. A
    // failed or empty read gives no names instead of an error page, and debug logs have none to
    // show.
    if (kind != Upload::Result) {
        return {};
    }
    auto found = store_.find_submission(id);
    const auto* result = std::get_if<StoredSubmission>(&found);
    return result != nullptr ? result_names(*result, page_texts(language.lang)) : std::string();
}

void Service::forget_deleted(Upload kind, const std::string& id) const {
    // After a result's delete this clears the home, list, search, model and compare pages too, as
    // their counts may include it. Entries that show one other upload alone stay.
    cache_.forget([kind, &id](std::string_view key) { return may_hold(key, kind, id); });
}

void Service::style(const Request&, Respond done) const {
    done(asset_response("text/css; charset=utf-8", stylesheet(), KEEP_A_YEAR));
}

void Service::favicon(const Request&, Respond done) const {
    done(asset_response("image/svg+xml", icon()));
}

void Service::robots(const Request&, Respond done) const {
    done(asset_response("text/plain; charset=utf-8", robots_text()));
}

void Service::open_data(const Request& request, Respond done) const {
    // Opened afresh for each request and on the calling thread, not the pool. Tag, time, size and
    // descriptor all come from this one opening, so they describe the same file.
    auto opened = open_export(options_.export_file);
    if (std::holds_alternative<NoExport>(opened)) {
        // 503 rather than 404: the route exists and its file is on its way (the schedule writes
        // it at start); a 404 would tell clients and caches there is no such thing.
        return done(
            with_retry_after(error_response(503, "the first export is being written, retry later"),
                             EXPORT_RETRY_SECONDS));
    }
    if (auto* problem = std::get_if<ExportFailure>(&opened)) {
        log_line("export: " + problem->message + "\n");
        return done(with_retry_after(error_response(503, "the export cannot be read just now"),
                                     BUSY_RETRY_SECONDS));
    }
    OpenExport& file = std::get<OpenExport>(opened);
    Response answer{
        200,
        "application/gzip",
        {},
        {{"ETag", file.etag},
         {"Last-Modified", http_date(file.modified_s)},
         {"Cache-Control", "public, max-age=" + std::to_string(EXPORT_MAX_AGE_SECONDS)}}};
    // A client that already holds this export gets 304 with the same headers and no file, which
    // saves sending the whole archive. Otherwise the descriptor moves into the answer, which owns
    // it from here on.
    if (names_entity_tag(request.head.if_none_match, file.etag)) {
        answer.status = 304;
    } else {
        answer.file = FileBody{std::move(file.fd), file.size};
    }
    done(std::move(answer));
}

void Service::open_data_readme(const Request&, Respond done) const {
    // Looked up on each request, because the text says when the export was last written; hence
    // also the short caching time.
    const auto written = export_modified_ms(options_.export_file);
    done(asset_response("text/plain; charset=utf-8",
                        export_readme(options_.export_fresh_ms, written), KEEP_A_MINUTE));
}

void Service::health(const Request&, Respond done) const {
    // Read once, so the status and the text cannot disagree: 503 with a reason when there is
    // trouble, else 200. `replicas` is an optional callback; without one the list is empty.
    // Replica states are reported but do not change the status here.
    const auto trouble = watch_.trouble();
    done(json_response(trouble ? 503 : 200,
                       health_json(trouble, options_.replicas ? options_.replicas()
                                                              : std::vector<ReplicaState>{})));
}

void Service::openapi(const Request&, Respond done) const {
    // Made on the first request and then shared: the language guarantees that a local static is
    // set up once even when threads arrive together. The tag is set up after the body it is taken
    // from, in the same form as entity_tag.
    static const std::string body = openapi_json();
    static const std::string tag = "\"" + sha256_hex(body).substr(0, 32) + "\"";
    Response answer = asset_response("application/json", body);
    answer.headers.emplace_back("ETag", tag);
    done(std::move(answer));
}

void Service::metrics(const Request&, Respond done) const {
    std::string text = metrics_.render(watch_.rows());
    // The replicas' lines are appended to the service's own, and only when a callback was given.
    if (options_.replicas) {
        text += replica_metrics(options_.replicas());
    }
    // The content type is that of the Prometheus text format, which scrapers use to choose their
    // parser.
    done(Response{200, "text/plain; version=0.0.4", std::move(text), {}});
}

}  // namespace calorimon::server
