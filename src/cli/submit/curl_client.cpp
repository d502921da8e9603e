/*
 * Sends one JSON document by HTTP POST through libcurl and sorts what happened into one of the
 * four kinds of HttpExchange. post_json checks the URL, builds the handle and the header list, and
 * lends the callbacks a Transfer on its own stack. While curl runs, the callbacks note in it how
 * far the reply got; afterwards post_json weighs those notes together with curl's result code.
 * post_document hands the exchange on to outcome_from_exchange, so no caller of the client sees
 * curl's own codes.
 */
#include "cli/submit/curl_client.h"

#include <curl/curl.h>

#include <memory>
#include <optional>
#include <string_view>

#include "cli/submit/endpoints.h"
#include "common/util/text.h"

namespace calorimon {
namespace {

constexpr const char* kCaBundle = "/etc/ssl/certs/ca-certificates.crt";

struct EasyDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct ListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
struct UrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
struct TextDeleter {
    void operator()(char* text) const { curl_free(text); }
};
using Easy = std::unique_ptr<CURL, EasyDeleter>;
using HeaderList = std::unique_ptr<curl_slist, ListDeleter>;
using Url = std::unique_ptr<CURLU, UrlDeleter>;
using CurlText = std::unique_ptr<char, TextDeleter>;

// The static runs curl's global set-up once per process, on first use. A failure is remembered
// too: it is not tried again, and each later post_json ends in a SendFailure.
bool curl_ready() {
    static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return ready;
}

// nullopt stands for any error curl reports, including a part the URL does not have.
std::optional<std::string> url_part(CURLU* url, CURLUPart part) {
    char* raw = nullptr;
    if (curl_url_get(url, part, &raw, 0) != CURLUE_OK) {
        return std::nullopt;
    }
    // curl allocated the text, so it must go back through curl_free; owning it before the copy
    // frees it even if the copy throws.
    const CurlText owned(raw);
    return std::string(raw);
}

// Returns why the text is not an absolute http or https URL with a host; nullopt when it is one.
std::optional<std::string> url_problem(const std::string& text) {
    const Url url(curl_url());
    if (!url) {
        return "out of memory";
    }
    // Without flags curl does not guess a missing scheme, so "example.com/api" is rejected here.
    const CURLUcode rc = curl_url_set(url.get(), CURLUPART_URL, text.c_str(), 0);
    if (rc != CURLUE_OK) {
        return std::string("URL rejected: ") + curl_url_strerror(rc);
    }
    const auto scheme = url_part(url.get(), CURLUPART_SCHEME);
    // curl may parse other schemes it supports, such as ftp, so parsing alone is not enough.
    if (!scheme || (*scheme != "http" && *scheme != "https")) {
        return "URL rejected: unsupported scheme \"" + scheme.value_or("") + "\"";
    }
    const auto host = url_part(url.get(), CURLUPART_HOST);
    if (!host || host->empty()) {
        return std::string("URL rejected: ") + curl_url_strerror(CURLUE_NO_HOST);
    }
    return std::nullopt;
}

// What the callbacks learn while the transfer runs.
struct Transfer {
    std::size_t max_body = 0;
    std::string body;
    // Set by on_body just before it stops the transfer, to tell that stop from other failures.
    bool too_large = false;
    // Whether the latest reply head has ended; it separates a broken body from a reply that never
    // came.
    bool head_done = false;
};

// curl calls this once per head line. One transfer can bring several heads, such as an interim 100
// reply or a proxy's CONNECT answer, so each status line clears the flag and each blank line sets
// it again. Returning the full size tells curl to carry on.
std::size_t on_header(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const std::string_view line(data, size * count);
    if (line.substr(0, 5) == "HTTP/") {
        transfer->head_done = false;
    } else if (line == "\r\n" || line == "\n") {
        transfer->head_done = true;
    }
    return size * count;
}

// A return value other than the length makes curl abort with a write error. A body of exactly
// max_body bytes still passes: with a limit of 10 and 8 bytes held, a chunk of 2 is kept and a
// chunk of 3 ends the transfer.
std::size_t on_body(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const std::size_t length = size * count;
    if (transfer->body.size() + length > transfer->max_body) {
        transfer->too_large = true;
        return 0;
    }
    transfer->body.append(data, length);
    return length;
}

// curl_slist_append copies each text, so user_agent may end with this function. "Expect:" without
// a value removes that header, so curl does not wait for a 100 reply before it sends a larger
// body.
HeaderList request_headers() {
    const std::string user_agent = "user-agent: " + std::string(USER_AGENT);
    curl_slist* list = nullptr;
    for (const char* header :
         {"content-type: application/json", user_agent.c_str(), "accept: */*", "Expect:"}) {
        curl_slist* grown = curl_slist_append(list, header);
        if (grown == nullptr) {
            // A failed append leaves the old list untouched and still ours to free.
            curl_slist_free_all(list);
            return HeaderList(nullptr);
        }
        list = grown;
    }
    return HeaderList(list);
}

// curl copies the URL but keeps plain pointers to the body, headers, transfer and error buffer, so
// these must outlive curl_easy_perform. The option call is variadic, which is why numbers are cast
// to the exact type curl reads.
void set_options(CURL* h, const std::string& url, const std::string& body, const HttpLimits& limits,
                 curl_slist* headers, Transfer* transfer, char* error_buffer) {
    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, error_buffer);
    // Keeps curl from using signals for its time-outs, which would affect the whole process.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
#if LIBCURL_VERSION_NUM >= 0x075500
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
#else
    curl_easy_setopt(h, CURLOPT_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
#endif
    // A redirect is an answer, never followed: following one would report a document as stored
    // on the word of another address, or send it again to a host the user never named.
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    // 2 demands that the certificate names the host being contacted.
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(h, CURLOPT_CAINFO, kCaBundle);
    // Clears any certificate directory built into curl, leaving kCaBundle as the configured
    // source.
    curl_easy_setopt(h, CURLOPT_CAPATH, static_cast<char*>(nullptr));
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connect.count()));
    // The overall limit includes connecting: with the defaults, 10 s spent there leaves 50 s for
    // the rest.
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.overall.count()));
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(h, CURLOPT_POST, 1L);
    // With the size given, curl does not look for a terminating zero to find the end of the body.
    curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(h, CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, on_header);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, transfer);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, on_body);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, transfer);
}

// curl does not fill the buffer for every error; the general text for the code then takes its
// place.
std::string failure_description(CURLcode rc, const char* error_buffer) {
    const std::string_view text = error_buffer[0] != '\0' ? error_buffer : curl_easy_strerror(rc);
    return std::string(trim(text));
}

// Gives 0 when no status was received. The range check keeps a larger code from wrapping into a
// plausible one when narrowed to 16 bits.
std::uint16_t response_status(CURL* h) {
    long code = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &code);
    return code >= 0 && code <= 0xFFFF ? static_cast<std::uint16_t>(code) : 0;
}

bool is_redirect(std::uint16_t status) {
    return status >= 300 && status <= 399;
}

// The absolute URL a redirect reply points to; empty when it named none.
std::string redirect_target(CURL* h) {
    // The text belongs to the handle, so it is copied before the handle goes.
    char* target = nullptr;
    curl_easy_getinfo(h, CURLINFO_REDIRECT_URL, &target);
    return target != nullptr ? std::string(target) : std::string();
}

}  // namespace

HttpExchange post_json(const std::string& url, const std::string& body, const HttpLimits& limits) {
    if (auto problem = url_problem(url)) {
        return SendFailure{std::move(*problem)};
    }
    const Easy handle(curl_ready() ? curl_easy_init() : nullptr);
    const HeaderList headers = request_headers();
    if (!handle || !headers) {
        return SendFailure{"could not set up the HTTP client"};
    }
    Transfer transfer;
    transfer.max_body = limits.max_body;
    char error_buffer[CURL_ERROR_SIZE] = {};
    set_options(handle.get(), url, body, limits, headers.get(), &transfer, error_buffer);

    const CURLcode rc = curl_easy_perform(handle.get());
    const std::uint16_t status = response_status(handle.get());
    // This comes before the look at rc, so a 302 whose body was cut off or too large still counts
    // as a redirect.
    if (transfer.head_done && is_redirect(status)) {
        return Redirect{status, redirect_target(handle.get())};
    }
    if (rc == CURLE_OK) {
        return Reply{status, std::move(transfer.body)};
    }
    // Must precede the head_done test, which also holds here and would report curl's general write
    // error instead of the limit.
    if (transfer.too_large) {
        return BodyFailure{status,
                           "reply body larger than " + std::to_string(limits.max_body) + " bytes"};
    }
    if (transfer.head_done) {
        return BodyFailure{status, failure_description(rc, error_buffer)};
    }
    return SendFailure{failure_description(rc, error_buffer)};
}

SubmitOutcome CurlHttpClient::post_document(const std::string& url, const std::string& body) {
    return outcome_from_exchange(post_json(url, body, limits_));
}

}  // namespace calorimon
