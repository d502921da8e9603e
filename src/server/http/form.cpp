/*
 * Finds one field of a URL-encoded form body by walking its pairs in order and decoding each key
 * before comparing it, so an escaped name matches too.
 */
#include "server/http/form.h"

#include "common/util/encoding.h"

namespace calorimon::server {
namespace {

// Returns the form text decoded: "+" as a space, then %XX.
std::optional<std::string> form_decoded(std::string_view text) {
    // Plus signs must go before the decoding; a %2B decoded first would become a space as well.
    // "a%2Bb+c" gives "a+b c".
    std::string spaced(text);
    for (char& c : spaced) {
        if (c == '+') {
            c = ' ';
        }
    }
    return percent_decode(spaced);
}

}  // namespace

std::optional<std::string> form_field(std::string_view body, std::string_view name) {
    std::size_t start = 0;
    while (start <= body.size()) {
        const std::size_t end = std::min(body.find('&', start), body.size());
        const std::string_view pair = body.substr(start, end - start);
        const std::size_t equals = pair.find('=');
        const auto key = form_decoded(pair.substr(0, equals));
        // A key that does not decode is skipped, but the first match ends the search even when its
        // value is malformed.
        if (key && *key == name) {
            return equals == std::string_view::npos ? std::string()
                                                    : form_decoded(pair.substr(equals + 1));
        }
        start = end + 1;
    }
    return std::nullopt;
}

}  // namespace calorimon::server
