#include "common/protocol/document_reader.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <set>
#include <vector>

namespace calorimon {
namespace {

using Json = nlohmann::json;

ReadError member_error(std::string_view name, std::string_view expected) {
    return {"member \"" + std::string(name) + "\": expected " + std::string(expected)};
}

// Parses the body into a JSON value, refusing invalid UTF-8 and any object with a member twice.
std::variant<Json, ReadError> parse_strict(std::string_view body) {
    const std::size_t bad = utf8_error_offset(body);
    if (bad != body.size()) {
        return ReadError{"body is not valid UTF-8 at byte " + std::to_string(bad + 1)};
    }
    std::vector<std::set<std::string>> open_objects;
    std::optional<std::string> duplicate;
    const auto watch = [&](int, Json::parse_event_t event, Json& parsed) {
        if (event == Json::parse_event_t::object_start) {
            open_objects.emplace_back();
        } else if (event == Json::parse_event_t::object_end) {
            open_objects.pop_back();
        } else if (event == Json::parse_event_t::key && !duplicate &&
                   !open_objects.back().insert(parsed.get<std::string>()).second) {
            duplicate = parsed.get<std::string>();
        }
        return true;
    };
    try {
        Json value = Json::parse(body.begin(), body.end(), watch);
        if (duplicate) {
            return ReadError{"duplicate member \"" + *duplicate + "\""};
        }
        return value;
    } catch (const Json::parse_error& e) {
        return ReadError{"body is not valid JSON at byte " + std::to_string(e.byte)};
    } catch (const Json::out_of_range&) {
        return ReadError{"body holds a number too large to read"};
    }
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

std::optional<ReadError> read_channel(const Json& v, std::string_view name, RecordChannel& out) {
    const std::string where = "record." + std::string(name);
    if (v.is_null()) {
        out.reset();
        return std::nullopt;
    }
    if (!v.is_array() || v.size() > RECORD_MAX_POINTS) {
        return member_error(where, "null or an array of at most 1800 numbers or nulls");
    }
    out.emplace();
    for (const Json& point : v) {
        std::optional<double> value;
        if (auto problem = read_value(point, where, value)) {
            return problem;
        }
        out->push_back(value);
    }
    return std::nullopt;
}

std::optional<ReadError> read_value(const Json& v, std::string_view name,
                                    std::optional<LoadRecord>& out) {
    if (v.is_null()) {
        out.reset();
        return std::nullopt;
    }
    if (!v.is_object()) {
        return member_error(name, "an object or null");
    }
    LoadRecord record;
    const auto interval = v.find("interval");
    std::optional<std::int64_t> seconds;
    if (interval == v.end() || read_value(*interval, "record.interval", seconds) || !seconds ||
        *seconds < 1) {
        return member_error("record.interval", "a whole number of seconds from 1");
    }
    record.interval = *seconds;
    std::optional<ReadError> problem;
    std::optional<std::size_t> length;
    visit_record_channels(record, [&](std::string_view channel, RecordChannel& field) {
        const auto found = v.find(std::string(channel));
        if (problem) {
            return;
        }
        if (found == v.end()) {
            problem = ReadError{"missing member \"record." + std::string(channel) + "\""};
            return;
        }
        problem = read_channel(*found, channel, field);
        if (!problem && field) {
            if (length && *length != field->size()) {
                problem = member_error("record." + std::string(channel),
                                       "as many points as the other channels");
            }
            length = field->size();
        }
    });
    if (problem) {
        return problem;
    }
    out = std::move(record);
    return std::nullopt;
}

// Fills the members a document may leave out: absent unless given, and then read as strictly.
template <class Document, class VisitMembers>
std::optional<ReadError> read_optional_members(const Json& object, Document& document,
                                               VisitMembers visit_members) {
    std::optional<ReadError> problem;
    visit_members(document, [&](std::string_view name, auto& field) {
        const auto found = object.find(std::string(name));
        if (!problem && found != object.end()) {
            problem = read_value(*found, name, field);
        }
    });
    return problem;
}

// Fills the document through its member visitor; the first problem found is the answer.
template <class Document, class VisitMembers, class VisitOptional>
std::variant<Document, ReadError> read_document(std::string_view body, VisitMembers visit_members,
                                                VisitOptional visit_optional) {
    auto parsed = parse_strict(body);
    if (auto* error = std::get_if<ReadError>(&parsed)) {
        return *error;
    }
    const Json& object = std::get<Json>(parsed);
    if (!object.is_object()) {
        return ReadError{"body is not a JSON object"};
    }
    Document document;
    std::optional<ReadError> problem;
    visit_members(document, [&](std::string_view name, auto& field) {
        if (problem) {
            return;
        }
        const auto found = object.find(std::string(name));
        if (found == object.end()) {
            problem = ReadError{"missing member \"" + std::string(name) + "\""};
            return;
        }
        problem = read_value(*found, name, field);
    });
    if (!problem) {
        problem = read_optional_members(object, document, visit_optional);
    }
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
        body, [](SubmissionPayload& p, auto&& visit) { visit_submission_members(p, visit); },
        [](SubmissionPayload& p, auto&& visit) { visit_appended_submission_members(p, visit); });
}

std::variant<DebugLogPayload, ReadError> read_debug_log(std::string_view body) {
    return read_document<DebugLogPayload>(
        body, [](DebugLogPayload& p, auto&& visit) { visit_debug_log_members(p, visit); },
        [](DebugLogPayload&, auto&&) {});
}

}  // namespace calorimon
