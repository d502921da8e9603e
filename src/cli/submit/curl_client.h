#pragma once

#include <chrono>
#include <cstddef>
#include <string>

#include "cli/submit/exchange.h"
#include "common/platform/http_client.h"

namespace calorimon {

// How long one attempt may take and how much reply body it reads.
struct HttpLimits {
    std::chrono::milliseconds connect{10'000};
    std::chrono::milliseconds overall{60'000};
    std::size_t max_body = 1024 * 1024;
};

// Returns the exchange of one JSON POST over HTTP/1.1 to an http or https URL: a redirect is
// returned as it came, never followed; proxy variables honoured, certificates always verified.
HttpExchange post_json(const std::string& url, const std::string& body, const HttpLimits& limits);

// The service client on libcurl; every attempt uses a fresh connection and keeps no state.
class CurlHttpClient final : public HttpClient {
  public:
    explicit CurlHttpClient(HttpLimits limits = {}) : limits_(limits) {}
    SubmitOutcome post_document(const std::string& url, const std::string& body) override;

  private:
    HttpLimits limits_;
};

}  // namespace calorimon
