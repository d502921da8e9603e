#include "server/http/request_rules.h"

#include <boost/asio/ip/address.hpp>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>

#include "common/util/encoding.h"
#include "common/util/utc_time.h"

namespace calorimon::server {
namespace {

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

bool equal_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool is_json_content_type(std::string_view value) {
    return equal_ignoring_case(trimmed(value.substr(0, value.find(';'))), "application/json");
}

bool is_form_content_type(std::string_view value) {
    return equal_ignoring_case(trimmed(value.substr(0, value.find(';'))),
                               "application/x-www-form-urlencoded");
}

std::string client_address(std::string_view peer, std::string_view forwarded_for,
                           const std::optional<std::string>& trusted_proxy) {
    if (!trusted_proxy || peer != *trusted_proxy) {
        return std::string(peer);
    }
    const auto comma = forwarded_for.rfind(',');
    const std::string_view last =
        trimmed(comma == std::string_view::npos ? forwarded_for : forwarded_for.substr(comma + 1));
    return last.empty() ? std::string(peer) : std::string(last);
}

std::string address_group(std::string_view address) {
    boost::system::error_code ec;
    const auto parsed = boost::asio::ip::make_address(std::string(address), ec);
    if (ec || parsed.is_v4()) {
        return std::string(address);
    }
    const auto v6 = parsed.to_v6();
    if (v6.is_v4_mapped()) {
        return boost::asio::ip::make_address_v4(boost::asio::ip::v4_mapped, v6).to_string();
    }
    auto bytes = v6.to_bytes();
    std::fill(bytes.begin() + 8, bytes.end(), 0);
    return boost::asio::ip::address_v6(bytes).to_string() + "/64";
}

std::string log_field(std::string_view text, std::size_t limit) {
    static constexpr std::string_view ESCAPED = " \"'\\<>&`";
    const bool cut = text.size() > limit;
    std::string out;
    for (const char c : text.substr(0, limit)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x21 || byte >= 0x7F || ESCAPED.find(c) != std::string_view::npos) {
            char code[5];
            std::snprintf(code, sizeof code, "\\x%02x", byte);
            out += code;
        } else {
            out.push_back(c);
        }
    }
    return cut ? out + "..." : out;
}

std::string access_line(std::int64_t now_ms, std::string_view client, std::string_view method,
                        std::string_view path, int status, double seconds) {
    char timing[32];
    std::snprintf(timing, sizeof timing, "%.1fms", seconds * 1000.0);
    return utc_time_text(now_ms, TimePrecision::Milliseconds) + " " +
           log_field(client, LOGGED_CLIENT_BYTES) + " " + log_field(method, LOGGED_METHOD_BYTES) +
           " " + log_field(path, LOGGED_PATH_BYTES) + " " + std::to_string(status) + " " + timing +
           "\n";
}

std::string http_date(std::int64_t seconds) {
    static constexpr const char* DAYS[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr const char* MONTHS[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm parts{};
    gmtime_r(&time, &parts);
    char text[40];
    std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d GMT", DAYS[parts.tm_wday],
                  parts.tm_mday, MONTHS[parts.tm_mon], parts.tm_year + 1900, parts.tm_hour,
                  parts.tm_min, parts.tm_sec);
    return text;
}

std::optional<std::string> query_value(std::string_view query, std::string_view name) {
    while (!query.empty()) {
        const std::size_t end = std::min(query.find('&'), query.size());
        const std::string_view pair = query.substr(0, end);
        query.remove_prefix(std::min(end + 1, query.size()));
        const std::size_t equals = pair.find('=');
        if (pair.substr(0, equals) != name) {
            continue;
        }
        if (equals == std::string_view::npos) {
            return std::string();
        }
        std::string value(pair.substr(equals + 1));
        for (char& c : value) {
            c = c == '+' ? ' ' : c;
        }
        return percent_decode(value);
    }
    return std::nullopt;
}

namespace {

// Returns the tag without a weak W/ prefix.
std::string_view opaque_tag(std::string_view tag) {
    return tag.substr(0, 2) == "W/" ? tag.substr(2) : tag;
}

}  // namespace

bool names_entity_tag(std::string_view if_none_match, std::string_view etag) {
    const std::string_view wanted = opaque_tag(etag);
    std::size_t at = 0;
    while (at < if_none_match.size()) {
        const char c = if_none_match[at];
        if (c == ' ' || c == '\t' || c == ',') {
            ++at;
            continue;
        }
        if (c == '*') {
            return true;
        }
        const std::size_t open = if_none_match.substr(at, 2) == "W/" ? at + 2 : at;
        if (open >= if_none_match.size() || if_none_match[open] != '"') {
            return false;
        }
        const std::size_t close = if_none_match.find('"', open + 1);
        if (close == std::string_view::npos) {
            return false;
        }
        if (if_none_match.substr(open, close + 1 - open) == wanted) {
            return true;
        }
        at = close + 1;
    }
    return false;
}

}  // namespace calorimon::server
