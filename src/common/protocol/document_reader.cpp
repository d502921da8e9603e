#include "common/protocol/document_reader.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace calorimon {
namespace {

using Json = nlohmann::json;

ReadError member_error(std::string_view name, std::string_view expected) {
    return {"member \"" + std::string(name) + "\": expected " + std::string(expected)};
}

// The top-level members of a body as one SAX pass saw them: scalars as read, containers as an
// empty one of their kind (so that a type check names them), nested values left out.
struct ParsedBody {
    bool is_object = false;
    std::map<std::string, Json, std::less<>> members;
};

// Why a SAX pass stopped early.
enum class Stop { None, Syntax, NumberTooLarge, TooDeep, TooManyValues };

// Receives the parser's events: keeps a key set per open object so that a member given twice is
// found as it is read, counts values and depth, and keeps the top-level members.
class StrictHandler {
  public:
    bool null() {
        return value([] { return Json(nullptr); });
    }
    bool boolean(bool b) {
        return value([b] { return Json(b); });
    }
    bool number_integer(std::int64_t n) {
        return value([n] { return Json(n); });
    }
    bool number_unsigned(std::uint64_t n) {
        return value([n] { return Json(n); });
    }
    bool number_float(double n, const std::string&) {
        return value([n] { return Json(n); });
    }
    bool string(std::string& s) {
        return value([&s] { return Json(std::move(s)); });
    }
    bool binary(Json::binary_t&) {
        return value([] { return Json(); });
    }
    bool start_object(std::size_t) { return open(Json::value_t::object); }
    bool end_object() { return close(); }
    bool start_array(std::size_t) { return open(Json::value_t::array); }
    bool end_array() { return close(); }

    bool key(std::string& name) {
        if (duplicate_) {
            return true;
        }
        if (open_.size() == 1) {
            member_ = name;
        }
        if (!open_.back().keys.insert(name).second) {
            duplicate_ = std::move(name);
        }
        return true;
    }

    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception& problem) {
        stop_ = problem.id == kNumberOverflow ? Stop::NumberTooLarge : Stop::Syntax;
        error_byte_ = position;
        return false;
    }

    // Returns the parsed body, or the first problem the pass found.
    std::variant<ParsedBody, ReadError> result() {
        switch (stop_) {
            case Stop::Syntax:
                return ReadError{"body is not valid JSON at byte " + std::to_string(error_byte_)};
            case Stop::NumberTooLarge:
                return ReadError{"body holds a number too large to read"};
            case Stop::TooDeep:
                return ReadError{"body nests deeper than " + std::to_string(MAX_BODY_DEPTH) +
                                 " levels"};
            case Stop::TooManyValues:
                return ReadError{"body holds more than " + std::to_string(MAX_BODY_VALUES) +
                                 " values"};
            case Stop::None:
                break;
        }
        if (duplicate_) {
            return ReadError{"duplicate member \"" + *duplicate_ + "\""};
        }
        return std::move(body_);
    }

  private:
    // The parser's error number for a number outside the range of a double.
    static constexpr int kNumberOverflow = 406;

    // One open object or array; arrays leave their key set empty.
    struct Open {
        std::set<std::string> keys;
    };

    // Counts one value and keeps it when it is a top-level member; make() builds it.
    template <class Make>
    bool value(Make make) {
        if (++values_ > MAX_BODY_VALUES) {
            stop_ = Stop::TooManyValues;
            return false;
        }
        if (open_.size() == 1 && body_.is_object && !duplicate_) {
            body_.members[member_] = make();
        }
        return true;
    }

    bool open(Json::value_t kind) {
        if (open_.empty()) {
            body_.is_object = kind == Json::value_t::object;
        }
        if (!value([kind] { return Json(kind); })) {
            return false;
        }
        if (open_.size() == MAX_BODY_DEPTH) {
            stop_ = Stop::TooDeep;
            return false;
        }
        open_.emplace_back();
        return true;
    }

    bool close() {
        open_.pop_back();
        return true;
    }

    std::vector<Open> open_;
    std::string member_;
    std::optional<std::string> duplicate_;
    std::size_t values_ = 0;
    Stop stop_ = Stop::None;
    std::size_t error_byte_ = 0;
    ParsedBody body_;
};

// Parses the body in one pass, refusing invalid UTF-8, any object with a member twice, nesting
// deeper than MAX_BODY_DEPTH and more than MAX_BODY_VALUES values.
std::variant<ParsedBody, ReadError> parse_strict(std::string_view body) {
    const std::size_t bad = utf8_error_offset(body);
    if (bad != body.size()) {
        return ReadError{"body is not valid UTF-8 at byte " + std::to_string(bad + 1)};
    }
    StrictHandler handler;
    Json::sax_parse(body.begin(), body.end(), &handler);
    return handler.result();
}

std::optional<ReadError> read_value(const Json& v, std::string_view name, std::string& out) {
    if (!v.is_string()) {
        return member_error(name, "a string");
    }
    out = v.get<std::string>();
    return std::nullopt;
}

std::optional<ReadError> read_value(const Json& v, std::string_view name,
                                    std::optional<std::string>& out) {
    if (v.is_null()) {
        out.reset();
        return std::nullopt;
    }
    if (!v.is_string()) {
        return member_error(name, "a string or null");
    }
    out = v.get<std::string>();
    return std::nullopt;
}

template <class Int>
std::optional<ReadError> read_integer(const Json& v, std::string_view name, std::optional<Int>& out,
                                      std::string_view expected) {
    if (v.is_null()) {
        out.reset();
        return std::nullopt;
    }
    constexpr auto low = static_cast<std::int64_t>(std::numeric_limits<Int>::min());
    constexpr auto high = static_cast<std::uint64_t>(std::numeric_limits<Int>::max());
    if (v.is_number_unsigned() && v.get<std::uint64_t>() <= high) {
        out = static_cast<Int>(v.get<std::uint64_t>());
        return std::nullopt;
    }
    if (v.is_number_integer() && !v.is_number_unsigned() && v.get<std::int64_t>() >= low &&
        v.get<std::int64_t>() <= static_cast<std::int64_t>(high)) {
        out = static_cast<Int>(v.get<std::int64_t>());
        return std::nullopt;
    }
    return member_error(name, expected);
}

std::optional<ReadError> read_value(const Json& v, std::string_view name,
                                    std::optional<std::int32_t>& out) {
    return read_integer(v, name, out, "a 32-bit integer or null");
}

std::optional<ReadError> read_value(const Json& v, std::string_view name,
                                    std::optional<std::int64_t>& out) {
    return read_integer(v, name, out, "a 64-bit integer or null");
}

std::optional<ReadError> read_value(const Json& v, std::string_view name,
                                    std::optional<double>& out) {
    if (v.is_null()) {
        out.reset();
        return std::nullopt;
    }
    if (!v.is_number() || !std::isfinite(v.get<double>())) {
        return member_error(name, "a number or null");
    }
    out = v.get<double>();
    return std::nullopt;
}

// Fills the document through its member visitor; the first problem found is the answer.
template <class Document, class VisitMembers>
std::variant<Document, ReadError> read_document(std::string_view body, VisitMembers visit_members) {
    auto parsed = parse_strict(body);
    if (auto* error = std::get_if<ReadError>(&parsed)) {
        return *error;
    }
    const ParsedBody& object = std::get<ParsedBody>(parsed);
    if (!object.is_object) {
        return ReadError{"body is not a JSON object"};
    }
    Document document;
    std::optional<ReadError> problem;
    visit_members(document, [&](std::string_view name, auto& field) {
        if (problem) {
            return;
        }
        const auto found = object.members.find(name);
        if (found == object.members.end()) {
            problem = ReadError{"missing member \"" + std::string(name) + "\""};
            return;
        }
        problem = read_value(found->second, name, field);
    });
    if (problem) {
        return *problem;
    }
    return document;
}

// Returns the length of the UTF-8 sequence at text[i], or 0 when it is not a valid one.
std::size_t sequence_length(std::string_view text, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) {
        return 1;
    }
    std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (length == 0 || lead > 0xF4 || i + length > text.size()) {
        return 0;
    }
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            return 0;
        }
    }
    const unsigned char second = byte(i + 1);
    const bool overlong_or_out_of_range =
        (lead == 0xE0 && second < 0xA0) || (lead == 0xED && second >= 0xA0) ||
        (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second >= 0x90);
    return overlong_or_out_of_range ? 0 : length;
}

}  // namespace

std::size_t utf8_error_offset(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t length = sequence_length(text, i);
        if (length == 0) {
            return i;
        }
        i += length;
    }
    return text.size();
}

std::variant<SubmissionPayload, ReadError> read_submission(std::string_view body) {
    return read_document<SubmissionPayload>(
        body, [](SubmissionPayload& p, auto&& visit) { visit_submission_members(p, visit); });
}

std::variant<DebugLogPayload, ReadError> read_debug_log(std::string_view body) {
    return read_document<DebugLogPayload>(
        body, [](DebugLogPayload& p, auto&& visit) { visit_debug_log_members(p, visit); });
}

}  // namespace calorimon
