#include "server/api/service.h"

#include <unistd.h>

#include <cstdint>
#include <map>

#include "common/protocol/document_reader.h"
#include "common/protocol/languages.h"
#include "common/protocol/paths.h"
#include "common/util/encoding.h"
#include "common/util/sha256.h"
#include "common/util/text.h"
#include "server/api/result_json.h"
#include "server/domain/comparison.h"
#include "server/domain/figures.h"
#include "server/domain/ids.h"
#include "server/domain/leaderboard.h"
#include "server/domain/validation.h"
#include "server/http/request_rules.h"
#include "server/pages/page_texts.h"
#include "server/pages/pages.h"

namespace calorimon::server {
namespace {

Response json_response(int status, std::string body) {
    return Response{status, "application/json", std::move(body), {}};
}

// Writes a line to standard error in one call, so lines of several threads do not mix.
void log_line(const std::string& line) {
    const ssize_t written = ::write(STDERR_FILENO, line.data(), line.size());
    static_cast<void>(written);
}

// Turns the store's answer to an upload into the HTTP answer.
AddDone answer_added(Respond done) {
    return [done = std::move(done)](AddOutcome outcome) {
        if (auto* problem = std::get_if<StoreFailure>(&outcome)) {
            log_line("store: " + problem->message + "\n");
            done(upload_failure_response(*problem));
            return;
        }
        const Added& added = std::get<Added>(outcome);
        done(json_response(added.duplicate ? 200 : 201, id_json(added.id)));
    };
}

Response html_response(int status, std::string body) {
    return Response{status,
                    "text/html; charset=utf-8",
                    std::move(body),
                    {{"Content-Security-Policy", std::string(PAGE_POLICY)},
                     {"X-Content-Type-Options", "nosniff"},
                     {"Referrer-Policy", "no-referrer"}}};
}

Response with_retry_after(Response answer, int seconds) {
    answer.headers.emplace_back("Retry-After", std::to_string(seconds));
    return answer;
}

// How an answer of a kind is kept: under which key prefix, for how long (nothing: for good, the
// stored document does not change), up to what size, and whether it is a page.
struct KeptRule {
    const char* prefix;
    std::optional<std::int64_t> max_age_ms;
    std::size_t largest;
    bool page;
};

const KeptRule& rule_of(KeptAnswer kind) {
    constexpr std::size_t ANY = SIZE_MAX;
    static const std::map<KeptAnswer, KeptRule> rules = {
        {KeptAnswer::Result, {"result:", std::nullopt, ANY, false}},
        {KeptAnswer::DebugLog, {"debug-log:", std::nullopt, LARGEST_KEPT_DEBUG_LOG, false}},
        {KeptAnswer::ResultPage, {"result-page:", PAGE_MAX_AGE_MS, ANY, true}},
        {KeptAnswer::Comparison, {"comparison:", PAGE_MAX_AGE_MS, ANY, false}},
        {KeptAnswer::DebugPage, {"debug-page:", PAGE_MAX_AGE_MS, LARGEST_KEPT_DEBUG_LOG, true}},
        {KeptAnswer::CpuPage, {"cpu-page:", PAGE_MAX_AGE_MS, ANY, true}},
    };
    return rules.at(kind);
}

// Returns a 200 answer of the kind's form.
Response answer_of(KeptAnswer kind, std::string body) {
    return rule_of(kind).page ? html_response(200, std::move(body))
                              : json_response(200, std::move(body));
}

// Returns the id a route's {id} segment spells (%XX decoded), or nothing when it is none.
std::optional<std::string> id_param(const Request& request) {
    auto id = percent_decode(request.params.at("id"));
    if (!id || !looks_like_id(*id)) {
        return std::nullopt;
    }
    return id;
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
    if (!choice.from_header) {
        return done;
    }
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

// Returns a file of the site itself, cacheable for an hour.
Response asset_response(std::string content_type, std::string_view body) {
    return Response{
        200,
        std::move(content_type),
        std::string(body),
        {{"Cache-Control", "public, max-age=3600"}, {"X-Content-Type-Options", "nosniff"}}};
}

}  // namespace

PageChoice page_choice(const RequestHead& head) {
    if (const auto named = query_value(head.query, "lang")) {
        if (const auto lang = exact_language(*named)) {
            return {{*lang, true}, false};
        }
    }
    return {{accepted_language(head.accept_language).value_or(Lang::En), false}, true};
}

Response error_response(int status, std::string_view message) {
    return json_response(status, error_json(message));
}

Response store_failure_response(const StoreFailure& problem, std::string_view message) {
    if (!problem.unavailable) {
        return error_response(500, message);
    }
    return with_retry_after(error_response(503, "the database cannot be reached, retry later"),
                            UNAVAILABLE_RETRY_SECONDS);
}

Response upload_failure_response(const StoreFailure& problem) {
    if (problem.refuses_writes && !problem.unavailable) {
        return with_retry_after(
            error_response(503, "the store cannot take uploads just now, retry later"),
            UNAVAILABLE_RETRY_SECONDS);
    }
    return store_failure_response(problem, "the upload could not be stored");
}

Service::Service(Store& store, const Clock& clock, ServiceOptions options)
    : store_(store),
      clock_(clock),
      options_(std::move(options)),
      limiter_(store.rate_limit(clock, options_.rate_limit_per_minute)),
      watch_(store, options_.store_check_every),
      cache_(options_.cache_bytes, clock),
      pool_(options_.store_threads, options_.store_queue) {
    const auto bind = [this](void (Service::*handler)(const Request&, Respond) const) {
        return [this, handler](const Request& r, Respond done) { (this->*handler)(r, done); };
    };
    router_.add({"POST", std::string(SUBMISSIONS_PATH), SUBMISSION_BODY_LIMIT, true, true,
                 bind(&Service::post_submission)});
    router_.add({"POST", std::string(DEBUG_LOGS_PATH), DEBUG_LOG_BODY_LIMIT, true, true,
                 bind(&Service::post_debug_log)});
    const auto get = [&](std::string_view path, std::string_view segment,
                         void (Service::*handler)(const Request&, Respond) const) {
        router_.add({"GET", fill_first(path, segment), 0, false, false, bind(handler)});
    };
    get(RESULT_API_PATH, "{id}", &Service::get_result);
    get(DEBUG_LOG_API_PATH, "{id}", &Service::get_debug_log);
    get(RESULT_PAGE_PATH, "{id}", &Service::result_page);
    get(COMPARE_API_PATH, "{id}", &Service::compare);
    get(DEBUG_PAGE_PATH, "{id}", &Service::debug_page);
    get(CPU_PAGE_PATH, "{model}", &Service::cooler_page);
    get(STYLESHEET_PATH, "", &Service::style);
    get(ICON_PATH, "", &Service::favicon);
    get(DEFAULT_ICON_PATH, "", &Service::favicon);
    get(ROBOTS_PATH, "", &Service::robots);
    get(HEALTH_PATH, "", &Service::health);
    get(METRICS_PATH, "", &Service::metrics);
}

Service::~Service() {
    stop();
}

void Service::stop() {
    pool_.stop();
    watch_.stop();
}

Admission Service::admit(const RequestHead& head) {
    Admission admission;
    auto found = router_.match(head.method, head.path);
    if (std::holds_alternative<NoRoute>(found)) {
        admission.early = error_response(404, "no such path");
        return admission;
    }
    if (auto* wrong = std::get_if<MethodNotAllowed>(&found)) {
        admission.early = error_response(405, "method not allowed, use " + wrong->allow);
        admission.early->headers.emplace_back("Allow", wrong->allow);
        return admission;
    }
    admission.match = std::get<RouteMatch>(std::move(found));
    const Route& route = *admission.match.route;
    admission.label = route.pattern;
    admission.body_limit = route.body_limit;
    if (route.json_body && !head.content_length && !head.chunked) {
        admission.early = error_response(411, "a Content-Length is required");
    } else if (route.json_body && !is_json_content_type(head.content_type)) {
        admission.early = error_response(415, "content type must be application/json");
    } else if (head.content_length && *head.content_length > route.body_limit) {
        admission.early = body_too_large(route.body_limit);
    } else if (route.rate_limited) {
        const std::string client =
            client_address(head.peer, head.forwarded_for, options_.trusted_proxy);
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
    request.params = admission.match.params;
    admission.match.route->handler(request, std::move(done));
}

void Service::finished(const RequestHead& head, std::string_view label, int status,
                       double seconds) {
    metrics_.record(label, status, seconds);
    if (options_.access_log) {
        log_line(access_line(clock_.now_ms(),
                             client_address(head.peer, head.forwarded_for, options_.trusted_proxy),
                             head.method, head.path, status, seconds));
    }
}

std::optional<Arrival> Service::arrival_of(const Request& request) const {
    auto id = new_id();
    if (!id) {
        return std::nullopt;
    }
    const std::int64_t now = clock_.now_ms();
    return Arrival{*id, sha256_hex(request.body), now, now - SAME_UPLOAD_WINDOW_MS};
}

void Service::post_submission(const Request& request, Respond done) const {
    auto read = read_submission(request.body);
    if (auto* problem = std::get_if<ReadError>(&read)) {
        return done(error_response(400, problem->message));
    }
    SubmissionPayload& payload = std::get<SubmissionPayload>(read);
    if (auto problem = range_error(payload)) {
        return done(error_response(400, *problem));
    }
    auto arrival = arrival_of(request);
    if (!arrival) {
        return done(error_response(500, "no random id could be made"));
    }
    std::vector<std::string> reasons = implausibility(payload);
    ResultFigures figures = figures_of(payload);
    store_.add_submission(
        {std::move(*arrival), std::move(reasons), std::move(payload), std::move(figures)},
        watch_.watch(SUBMISSIONS_TABLE, answer_added(std::move(done))));
}

void Service::post_debug_log(const Request& request, Respond done) const {
    auto read = read_debug_log(request.body);
    if (auto* problem = std::get_if<ReadError>(&read)) {
        return done(error_response(400, problem->message));
    }
    DebugLogPayload& payload = std::get<DebugLogPayload>(read);
    if (auto problem = range_error(payload)) {
        return done(error_response(400, *problem));
    }
    auto arrival = arrival_of(request);
    if (!arrival) {
        return done(error_response(500, "no random id could be made"));
    }
    store_.add_debug_log({std::move(*arrival), std::move(payload)},
                         watch_.watch(DEBUG_LOGS_TABLE, answer_added(std::move(done))));
}

void Service::serve(KeptAnswer kind, const std::string& name, const Respond& done,
                    std::function<Response()> make, const PageLanguage& language) const {
    const KeptRule& rule = rule_of(kind);
    std::string key =
        rule.page ? rule.prefix + language_key(language) + ":" + name : rule.prefix + name;
    if (auto kept = cache_.find(key)) {
        return done(answer_of(kind, std::move(*kept)));
    }
    const bool queued =
        pool_.post([this, &rule, key = std::move(key), done, make = std::move(make)] {
            Response answer = make();
            if (answer.status == 200 && answer.body.size() <= rule.largest) {
                cache_.keep(key, answer.body, rule.max_age_ms);
            }
            done(std::move(answer));
        });
    if (!queued) {
        done(busy_response(rule.page, language));
    }
}

Response Service::read_failed(KeptAnswer kind, const StoreFailure& problem,
                              const PageLanguage& language) const {
    log_line("store: " + problem.message + "\n");
    watch_.note_read(problem);
    if (!rule_of(kind).page) {
        return store_failure_response(problem, "the store could not be read");
    }
    if (problem.unavailable) {
        return with_retry_after(
            html_response(503, trouble_page(&PageTexts::unavailable_heading,
                                            &PageTexts::unavailable_message, language)),
            UNAVAILABLE_RETRY_SECONDS);
    }
    return html_response(
        500, trouble_page(&PageTexts::failed_heading, &PageTexts::failed_message, language));
}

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

Response Service::make_result_page(const std::string& id, const PageLanguage& language) const {
    auto found = store_.find_submission(id);
    if (std::holds_alternative<NotFound>(found)) {
        return html_response(404, not_found_page(&PageTexts::no_result, language));
    }
    if (auto* problem = std::get_if<StoreFailure>(&found)) {
        return read_failed(KeptAnswer::ResultPage, *problem, language);
    }
    const StoredSubmission& result = std::get<StoredSubmission>(found);
    auto comparison = server::compare(store_, result);
    if (auto* problem = std::get_if<StoreFailure>(&comparison)) {
        return read_failed(KeptAnswer::ResultPage, *problem, language);
    }
    auto runs = store_.same_machine_runs(id, SAME_MACHINE_RUNS);
    if (auto* problem = std::get_if<StoreFailure>(&runs)) {
        return read_failed(KeptAnswer::ResultPage, *problem, language);
    }
    return html_response(200,
                         server::result_page(result, std::get<Comparison>(comparison),
                                             std::get<std::vector<SessionRun>>(runs), language));
}

void Service::compare(const Request& request, Respond done) const {
    const auto id = id_param(request);
    if (!id) {
        return done(error_response(404, "no result has this id"));
    }
    serve(KeptAnswer::Comparison, *id, done, [this, id = *id] { return make_comparison(id); });
}

Response Service::make_comparison(const std::string& id) const {
    auto found = store_.find_submission(id);
    if (std::holds_alternative<NotFound>(found)) {
        return error_response(404, "no result has this id");
    }
    if (auto* problem = std::get_if<StoreFailure>(&found)) {
        return read_failed(KeptAnswer::Comparison, *problem);
    }
    const StoredSubmission& result = std::get<StoredSubmission>(found);
    auto comparison = server::compare(store_, result);
    if (auto* problem = std::get_if<StoreFailure>(&comparison)) {
        return read_failed(KeptAnswer::Comparison, *problem);
    }
    return json_response(200, comparison_json(result, std::get<Comparison>(comparison)));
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

void Service::cooler_page(const Request& request, Respond done) const {
    const PageChoice choice = page_choice(request.head);
    done = varying(std::move(done), choice);
    const auto model = percent_decode(request.params.at("model"));
    if (!model) {
        return done(html_response(404, not_found_page(&PageTexts::not_a_cpu, choice.language)));
    }
    serve(
        KeptAnswer::CpuPage, *model, done,
        [this, model = *model, language = choice.language] {
            return make_cpu_page(model, language);
        },
        choice.language);
}

Response Service::make_cpu_page(const std::string& model, const PageLanguage& language) const {
    auto board = cooler_board(store_, model);
    if (auto* problem = std::get_if<StoreFailure>(&board)) {
        return read_failed(KeptAnswer::CpuPage, *problem, language);
    }
    return html_response(200, server::cooler_page(model, std::get<CoolerBoard>(board), language));
}

void Service::style(const Request&, Respond done) const {
    done(asset_response("text/css; charset=utf-8", stylesheet()));
}

void Service::favicon(const Request&, Respond done) const {
    done(asset_response("image/svg+xml", icon()));
}

void Service::robots(const Request&, Respond done) const {
    done(asset_response("text/plain; charset=utf-8", robots_text()));
}

void Service::health(const Request&, Respond done) const {
    const auto trouble = watch_.trouble();
    done(json_response(trouble ? 503 : 200, health_json(trouble)));
}

void Service::metrics(const Request&, Respond done) const {
    done(Response{200, "text/plain; version=0.0.4", metrics_.render(watch_.rows()), {}});
}

}  // namespace calorimon::server
