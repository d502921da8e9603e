/*
 * Decides whether an answer is sent gzipped and rewrites its body and headers to match.
 * `precompress` may first store a packed copy beside the plain body; `compress_if_worth` later
 * uses that copy or packs the body on the spot, according to the client's Accept-Encoding. Both
 * rely on `worth_compressing`, which measures the plain body. The connection calls
 * `compress_if_worth` before it compares If-None-Match, so the tag compared is that of the form
 * being sent.
 */
#include "server/http/compression.h"

#include <algorithm>
#include <cctype>

#include "server/http/gzip_stream.h"

namespace calorimon::server {
namespace {

std::string lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// The result is a view into the caller's text, so that text must outlive it; a blank text gives an
// empty view.
std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Whether a coding's parameters ("q=0.5") leave it acceptable: any q but zero.
bool acceptable(std::string_view parameters) {
    // Kept in a named local because `q` below is a view into it.
    const std::string p = lower(trimmed(parameters));
    if (p.rfind("q=", 0) != 0) {
        return true;
    }
    const std::string_view q = trimmed(std::string_view(p).substr(2));
    // Any character besides zeros and the point means non-zero: "0.000" is refused, "0.001"
    // accepted.
    return q.find_first_not_of("0.") != std::string_view::npos;
}

// Only the header's own name is lowered, so `name` must be passed in lower case.
bool has_header(const Response& response, std::string_view name) {
    return std::any_of(response.headers.begin(), response.headers.end(),
                       [&](const auto& header) { return lower(header.first) == name; });
}

// Names the header in the answer's one Vary header, adding that header when it has none.
void add_vary(Response& response, std::string_view name) {
    for (auto& [header, value] : response.headers) {
        if (lower(header) == "vary") {
            value += (value.empty() ? "" : ", ") + std::string(name);
            return;
        }
    }
    response.headers.emplace_back("Vary", std::string(name));
}

}  // namespace

bool accepts_gzip(std::string_view accept_encoding) {
    std::size_t start = 0;
    while (start <= accept_encoding.size()) {
        const std::size_t end = std::min(accept_encoding.find(',', start), accept_encoding.size());
        const std::string_view item = accept_encoding.substr(start, end - start);
        // After the last item this is one past the size, which ends the loop.
        start = end + 1;
        const std::size_t semicolon = std::min(item.find(';'), item.size());
        const std::string coding = lower(trimmed(item.substr(0, semicolon)));
        // Without a semicolon the parameters are empty: for "gzip", `semicolon` is 4 and the start
        // is held at 4, as substr(5) would throw.
        if ((coding == "gzip" || coding == "x-gzip" || coding == "*") &&
            acceptable(item.substr(std::min(semicolon + 1, item.size())))) {
            return true;
        }
    }
    return false;
}

bool compressible_type(std::string_view content_type) {
    const std::string type = lower(trimmed(content_type.substr(0, content_type.find(';'))));
    return type.rfind("text/", 0) == 0 || type == "application/json" || type == "image/svg+xml";
}

std::string gzip(std::string_view bytes) {
    std::string out;
    GzipStream stream([&out](std::string_view packed) {
        out += packed;
        return true;
    });
    stream.write(bytes);
    stream.finish();
    return out;
}

bool worth_compressing(const Response& response) {
    const std::size_t size = response.body.size();
    return size >= COMPRESS_FROM && size <= COMPRESS_UP_TO &&
           compressible_type(response.content_type) && !has_header(response, "content-encoding");
}

// "abc" in quotes becomes "abc-gzip" in quotes; a value without a closing quote is returned
// unchanged.
std::string gzip_entity_tag(std::string_view etag) {
    if (etag.size() < 2 || etag.back() != '"') {
        return std::string(etag);
    }
    return std::string(etag.substr(0, etag.size() - 1)) + "-gzip\"";
}

void compress_if_worth(Response& response, std::string_view accept_encoding) {
    const auto gzipped = std::move(response.gzipped);
    response.gzipped = nullptr;
    if (!worth_compressing(response)) {
        return;
    }
    // Done before the client's choice is looked at, since a cache must also know that the plain
    // form depends on Accept-Encoding.
    add_vary(response, "Accept-Encoding");
    if (!accepts_gzip(accept_encoding)) {
        return;
    }
    response.body = gzipped ? *gzipped : gzip(response.body);
    for (auto& [name, value] : response.headers) {
        if (lower(name) == "etag") {
            value = gzip_entity_tag(value);
        }
    }
    response.headers.emplace_back("Content-Encoding", "gzip");
}

void precompress(Response& response) {
    // The plain body stays in place for clients that don't take gzip.
    if (!response.gzipped && worth_compressing(response)) {
        response.gzipped = std::make_shared<const std::string>(gzip(response.body));
    }
}

}  // namespace calorimon::server
