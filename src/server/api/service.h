#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "common/platform/clock.h"
#include "server/api/answer_cache.h"
#include "server/api/chart_memo.h"
#include "server/api/export_schedule.h"
#include "server/api/metrics.h"
#include "server/api/work_pool.h"
#include "server/http/handler.h"
#include "server/http/router.h"
#include "server/pages/pages.h"
#include "server/store/rate_limiter.h"
#include "server/store/replica_state.h"
#include "server/store/store.h"
#include "server/store/store_watch.h"

namespace calorimon::server {

// The largest result document, in bytes.
inline constexpr std::size_t SUBMISSION_BODY_LIMIT = 256 * 1024;
// The largest debug-log document, in bytes.
inline constexpr std::size_t DEBUG_LOG_BODY_LIMIT = 1024 * 1024;
// The largest answer of a debug log (its JSON or its page) kept in memory; larger ones are made
// again each time, so that a few big logs do not push every other answer out.
inline constexpr std::size_t LARGEST_KEPT_DEBUG_LOG = 256 * 1024;
// The memory for charts of stored records, drawn once per result and language, in bytes.
inline constexpr std::size_t CHART_MEMO_BYTES = 16 * 1024 * 1024;
// How long a page or comparison answer is served from memory: it depends on results stored later.
inline constexpr std::int64_t PAGE_MAX_AGE_MS = 10 * 1000;
// How long the answer of a stored document is served from memory: another instance over the same
// database may delete it meanwhile.
inline constexpr std::int64_t STORED_MAX_AGE_MS = 60 * 1000;
// The largest body of a delete form, in bytes.
inline constexpr std::size_t DELETE_FORM_BODY_LIMIT = 1024;
// How long a client may keep a badge, in seconds.
inline constexpr int BADGE_MAX_AGE_SECONDS = 300;
// How long an equal upload counts as a retry of the first.
inline constexpr std::int64_t SAME_UPLOAD_WINDOW_MS = 10 * 60 * 1000;

// Policies of the service that do not concern the connection.
struct ServiceOptions {
    int rate_limit_per_minute = 60;            // per client address on the upload routes; 0 = off
    std::optional<std::string> trusted_proxy;  // the proxy whose X-Forwarded-For is believed
    bool access_log = true;                    // one line per request on standard error
    std::size_t store_threads = 4;             // threads that run the store's reads
    std::size_t store_queue = 64;  // reads waiting for those threads at most; more get 503
    std::size_t render_slots =
        default_render_slots();                  // of those threads, at most this many at once
    std::size_t cache_bytes = 64 * 1024 * 1024;  // all answers kept in memory together
    std::chrono::milliseconds store_check_every{2000};  // how often rows are read, trouble checked
    std::string export_file;  // the open-data export, written and served; empty: neither
    std::int64_t export_fresh_ms = EXPORT_FRESH_MS;  // written again this old when results changed
    std::function<std::vector<ReplicaState>()> replicas;  // the read replicas' states; none: none
};

// The kinds of answers kept in memory: JSON of a stored document, pages and comparisons.
enum class KeptAnswer {
    Result,
    DebugLog,
    ResultPage,
    Comparison,
    DebugPage,
    ModelPage,  // by kind and model
    HomePage,
    ListPage,    // by kind, order and page
    SearchPage,  // by the text looked for
    ComparePage,
    Badge
};

// A stored result with its comparison.
struct Compared {
    StoredSubmission result;
    Comparison comparison;
};

// The service's routes, their handlers and the request policies, without any sockets.
class Service final : public Handler {
  public:
    // Counts the store's rows (once, now) and starts the store's threads.
    Service(Store& store, const Clock& clock, ServiceOptions options);
    ~Service() override;
    Service(const Service&) = delete;
    Service& operator=(const Service&) = delete;

    // Decides from the head alone: 404, 405, 415, 413 and 429 are answered here.
    Admission admit(const RequestHead& head) override;
    // Serves an admitted request; `done` may be called later, on another thread.
    void handle(const Admission& admission, Request request, Respond done) const override;
    // Counts an answered request and writes its access-log line.
    void finished(const RequestHead& head, std::string_view label, int status,
                  double seconds) override;
    // Returns 413 naming the limit.
    Response body_too_large(std::size_t limit) const override;
    Response unreadable(int status, std::string_view why) const override;
    // Returns the method and pattern of every route, in the order they were added.
    std::vector<std::pair<std::string, std::string>> routes() const;
    // Answers the store's reads already queued, refuses later ones, stops checking the store and
    // gives up an export in progress; call after the HTTP front has stopped and before the store
    // closes.
    void stop();

  private:
    // Answers from memory when the answer is kept, else runs `make` on the store's threads and
    // keeps what it answers with 200; answers 503 at once when those threads' queue is full. A
    // page is kept apart for each language, and for whether its address named the language.
    void serve(KeptAnswer kind, const std::string& name, const Respond& done,
               std::function<Response()> make, const PageLanguage& language = {}) const;
    Response find_result(const std::string& id) const;
    // Reads a result and its comparison: `not_found` when no result has the id, the kind's
    // failure answer when the store fails.
    std::variant<Compared, Response> read_compared(const std::string& id, KeptAnswer kind,
                                                   Response not_found,
                                                   const PageLanguage& language = {}) const;
    Response find_debug_log(const std::string& id) const;
    Response make_result_page(const std::string& id, const PageLanguage& language) const;
    Response make_comparison(const std::string& id) const;
    Response make_debug_page(const std::string& id, const PageLanguage& language) const;
    Response make_compare_page(const std::vector<std::string>& ids,
                               const PageLanguage& language) const;
    Response make_cpu_page(const std::string& model, const PageLanguage& language) const;
    Response make_badge(const std::string& id) const;
    // Runs `make` on the store's threads and answers what it returns, without keeping it.
    void run_page(const Respond& done, std::function<Response()> make,
                  const PageLanguage& language) const;
    // The delete form of an upload, and the delete itself with the token of the form's body.
    void delete_form(Upload kind, const Request& request, Respond done) const;
    void delete_with_token(Upload kind, const Request& request, Respond done) const;
    Response make_delete_form(Upload kind, const std::string& id,
                              const PageLanguage& language) const;
    Response delete_owned(Upload kind, const std::string& id, const std::string& token,
                          const PageLanguage& language) const;
    // Returns which result a delete page deletes, in words; empty for a debug log or when the
    // result cannot be read.
    std::string upload_names(Upload kind, const std::string& id,
                             const PageLanguage& language) const;
    // Forgets every kept answer that may hold the deleted upload.
    void forget_deleted(Upload kind, const std::string& id) const;
    Response make_model_page(ModelKind kind, const std::string& model,
                             const PageLanguage& language) const;
    Response make_home_page(const PageLanguage& language) const;
    Response make_list_page(ModelKind kind, ModelOrder order, std::int64_t page,
                            const PageLanguage& language) const;
    Response make_search_page(const std::string& text, const PageLanguage& language) const;
    // Logs a read's failure, notes it, and returns the answer in the kind's form (a page in the
    // language).
    Response read_failed(KeptAnswer kind, const StoreFailure& problem,
                         const PageLanguage& language = {}) const;

    void post_submission(const Request& request, Respond done) const;
    // Answers a new result's upload with 201: its id, delete token and headline in the language,
    // worked out on the store's threads (left out when they are busy or the read fails).
    void answer_new_result(const std::string& id, const std::string& token, Lang lang,
                           Respond done) const;
    // Returns the first sentence of the result's page in the language; nullopt when it cannot be
    // read.
    std::optional<std::string> headline_sentence(const std::string& id, Lang lang) const;
    void post_debug_log(const Request& request, Respond done) const;
    void get_result(const Request& request, Respond done) const;
    void get_debug_log(const Request& request, Respond done) const;
    void result_page(const Request& request, Respond done) const;
    void compare(const Request& request, Respond done) const;
    void debug_page(const Request& request, Respond done) const;
    void compare_page(const Request& request, Respond done) const;
    void result_delete_form(const Request& request, Respond done) const;
    void debug_delete_form(const Request& request, Respond done) const;
    void delete_result(const Request& request, Respond done) const;
    void delete_debug_log(const Request& request, Respond done) const;
    void badge(const Request& request, Respond done) const;
    void model_board(const Request& request, ModelKind kind, Respond done) const;
    void home(const Request& request, Respond done) const;
    void model_list(const Request& request, ModelKind kind, Respond done) const;
    void search(const Request& request, Respond done) const;
    void style(const Request& request, Respond done) const;
    void favicon(const Request& request, Respond done) const;
    void robots(const Request& request, Respond done) const;
    void open_data(const Request& request, Respond done) const;
    void open_data_readme(const Request& request, Respond done) const;
    void health(const Request& request, Respond done) const;
    void metrics(const Request& request, Respond done) const;
    void openapi(const Request& request, Respond done) const;
    std::optional<Arrival> arrival_of(const Request& request, std::string owner_hash) const;

    Store& store_;
    const Clock& clock_;
    ServiceOptions options_;
    std::unique_ptr<RateLimit> limiter_;
    Metrics metrics_;
    mutable StoreWatch watch_;
    mutable AnswerCache cache_;                // by kind and decoded id or model
    mutable ChartMemo charts_;                 // by result id and language
    mutable Slots renders_;                    // held by a store thread while it makes an answer
    mutable WorkPool pool_;                    // last but the routes: its threads use what is above
    std::unique_ptr<ExportSchedule> exports_;  // none without an export file
    Router router_;
};

// The language a page request asks for, and whether the answer depends on Accept-Language.
struct PageChoice {
    PageLanguage language;
    bool from_header = false;  // no usable ?lang: Accept-Language (or its absence) chose
};

// Returns the language of a page request: a `lang` query value naming one of the languages
// exactly, else the best of Accept-Language, else English.
PageChoice page_choice(const RequestHead& head);

// Returns an answer whose body is {"error": message}.
Response error_response(int status, std::string_view message);

// Seconds a client is asked to wait when the database cannot be reached.
inline constexpr int UNAVAILABLE_RETRY_SECONDS = 5;

// Seconds a client is asked to wait for the first open-data export.
inline constexpr int EXPORT_RETRY_SECONDS = 300;

// Seconds a client may keep the open-data export before asking again (with If-None-Match).
inline constexpr int EXPORT_MAX_AGE_SECONDS = 3600;

// Seconds a client is asked to wait when the store's reads queue is full.
inline constexpr int BUSY_RETRY_SECONDS = 1;

// Returns the answer to a store failure: 503 with Retry-After when the database cannot be
// reached, else 500 with `message`.
Response store_failure_response(const StoreFailure& problem, std::string_view message);

// Returns the answer to an upload the store failed to take: 503 with Retry-After when the
// failure is the store's (unreachable, disk full, read-only), else 500.
Response upload_failure_response(const StoreFailure& problem);

}  // namespace calorimon::server
