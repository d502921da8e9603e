#include "server/api/service.h"

#include <unistd.h>

#include "common/protocol/document_reader.h"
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
#include "server/pages/page_text.h"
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
            done(store_failure_response(*problem, "the upload could not be stored"));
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

Response store_trouble(const StoreFailure& problem) {
    log_line("store: " + problem.message + "\n");
    return error_response(500, "the store could not be read");
}

}  // namespace

Response error_response(int status, std::string_view message) {
    return json_response(status, error_json(message));
}

Response store_failure_response(const StoreFailure& problem, std::string_view message) {
    if (!problem.unavailable) {
        return error_response(500, message);
    }
    Response answer = error_response(503, "the database cannot be reached, retry later");
    answer.headers.emplace_back("Retry-After", std::to_string(UNAVAILABLE_RETRY_SECONDS));
    return answer;
}

Service::Service(Store& store, const Clock& clock, ServiceOptions options)
    : store_(store),
      clock_(clock),
      options_(std::move(options)),
      limiter_(store.rate_limit(clock, options_.rate_limit_per_minute)),
      results_(CACHED_ANSWERS),
      debug_logs_(CACHED_ANSWERS),
      pages_(CACHED_ANSWERS, &clock, PAGE_MAX_AGE_MS) {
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
    get(HEALTH_PATH, "", &Service::health);
    get(METRICS_PATH, "", &Service::metrics);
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
        answer_added(std::move(done)));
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
    store_.add_debug_log({std::move(*arrival), std::move(payload)}, answer_added(std::move(done)));
}

void Service::get_result(const Request& request, Respond done) const {
    const std::string& id = request.params.at("id");
    if (auto cached = results_.find(id)) {
        return done(json_response(200, std::move(*cached)));
    }
    auto found = looks_like_id(id)
                     ? store_.find_submission(id)
                     : std::variant<StoredSubmission, NotFound, StoreFailure>(NotFound{});
    if (auto* stored = std::get_if<StoredSubmission>(&found)) {
        std::string answer = submission_json(*stored);
        results_.keep(id, answer);
        return done(json_response(200, std::move(answer)));
    }
    if (auto* problem = std::get_if<StoreFailure>(&found)) {
        log_line("store: " + problem->message + "\n");
        return done(store_failure_response(*problem, "the store could not be read"));
    }
    done(error_response(404, "no result has this id"));
}

void Service::get_debug_log(const Request& request, Respond done) const {
    const std::string& id = request.params.at("id");
    if (auto cached = debug_logs_.find(id)) {
        return done(json_response(200, std::move(*cached)));
    }
    auto found = looks_like_id(id)
                     ? store_.find_debug_log(id)
                     : std::variant<StoredDebugLog, NotFound, StoreFailure>(NotFound{});
    if (auto* stored = std::get_if<StoredDebugLog>(&found)) {
        std::string answer = debug_log_json(*stored);
        debug_logs_.keep(id, answer);
        return done(json_response(200, std::move(answer)));
    }
    if (auto* problem = std::get_if<StoreFailure>(&found)) {
        log_line("store: " + problem->message + "\n");
        return done(store_failure_response(*problem, "the store could not be read"));
    }
    done(error_response(404, "no debug log has this id"));
}

void Service::result_page(const Request& request, Respond done) const {
    const std::string& id = request.params.at("id");
    if (auto cached = pages_.find(request.head.path)) {
        return done(html_response(200, std::move(*cached)));
    }
    auto found = looks_like_id(id)
                     ? store_.find_submission(id)
                     : std::variant<StoredSubmission, NotFound, StoreFailure>(NotFound{});
    if (std::holds_alternative<NotFound>(found)) {
        return done(html_response(404, not_found_page("No result has this id.")));
    }
    if (auto* problem = std::get_if<StoreFailure>(&found)) {
        return done(store_trouble(*problem));
    }
    const StoredSubmission& result = std::get<StoredSubmission>(found);
    auto comparison = server::compare(store_, result);
    auto runs = store_.same_machine_runs(id, SAME_MACHINE_RUNS);
    if (auto* problem = std::get_if<StoreFailure>(&comparison)) {
        return done(store_trouble(*problem));
    }
    if (auto* problem = std::get_if<StoreFailure>(&runs)) {
        return done(store_trouble(*problem));
    }
    std::string page = server::result_page(result, std::get<Comparison>(comparison),
                                           std::get<std::vector<SessionRun>>(runs));
    pages_.keep(request.head.path, page);
    done(html_response(200, std::move(page)));
}

void Service::compare(const Request& request, Respond done) const {
    const std::string& id = request.params.at("id");
    if (auto cached = pages_.find(request.head.path)) {
        return done(json_response(200, std::move(*cached)));
    }
    auto found = looks_like_id(id)
                     ? store_.find_submission(id)
                     : std::variant<StoredSubmission, NotFound, StoreFailure>(NotFound{});
    if (std::holds_alternative<NotFound>(found)) {
        return done(error_response(404, "no result has this id"));
    }
    if (auto* problem = std::get_if<StoreFailure>(&found)) {
        return done(store_trouble(*problem));
    }
    const StoredSubmission& result = std::get<StoredSubmission>(found);
    auto comparison = server::compare(store_, result);
    if (auto* problem = std::get_if<StoreFailure>(&comparison)) {
        return done(store_trouble(*problem));
    }
    std::string answer = comparison_json(result, std::get<Comparison>(comparison));
    pages_.keep(request.head.path, answer);
    done(json_response(200, std::move(answer)));
}

void Service::debug_page(const Request& request, Respond done) const {
    const std::string& id = request.params.at("id");
    if (auto cached = pages_.find(request.head.path)) {
        return done(html_response(200, std::move(*cached)));
    }
    auto found = looks_like_id(id)
                     ? store_.find_debug_log(id)
                     : std::variant<StoredDebugLog, NotFound, StoreFailure>(NotFound{});
    if (std::holds_alternative<NotFound>(found)) {
        return done(html_response(404, not_found_page("No debug log has this id.")));
    }
    if (auto* problem = std::get_if<StoreFailure>(&found)) {
        return done(store_trouble(*problem));
    }
    std::string page = server::debug_page(std::get<StoredDebugLog>(found));
    pages_.keep(request.head.path, page);
    done(html_response(200, std::move(page)));
}

void Service::cooler_page(const Request& request, Respond done) const {
    if (auto cached = pages_.find(request.head.path)) {
        return done(html_response(200, std::move(*cached)));
    }
    const auto model = percent_decode(request.params.at("model"));
    if (!model) {
        return done(html_response(404, not_found_page("This is not a CPU model's address.")));
    }
    auto board = cooler_board(store_, *model);
    if (auto* problem = std::get_if<StoreFailure>(&board)) {
        return done(store_trouble(*problem));
    }
    std::string page = server::cooler_page(*model, std::get<CoolerBoard>(board));
    pages_.keep(request.head.path, page);
    done(html_response(200, std::move(page)));
}

void Service::style(const Request&, Respond done) const {
    done(Response{
        200,
        "text/css; charset=utf-8",
        std::string(stylesheet()),
        {{"Cache-Control", "public, max-age=3600"}, {"X-Content-Type-Options", "nosniff"}}});
}

void Service::health(const Request&, Respond done) const {
    if (auto problem = store_.ping()) {
        log_line("store: " + problem->message + "\n");
        return done(error_response(503, "the store cannot be reached"));
    }
    done(json_response(200, R"({"status":"ok"})"));
}

void Service::metrics(const Request&, Respond done) const {
    auto counts = store_.row_counts();
    const RowCounts rows =
        std::holds_alternative<RowCounts>(counts) ? std::get<RowCounts>(counts) : RowCounts{};
    done(Response{200, "text/plain; version=0.0.4", metrics_.render(rows), {}});
}

}  // namespace calorimon::server
