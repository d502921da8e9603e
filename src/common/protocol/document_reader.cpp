#include "common/protocol/document_reader.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "common/util/hash.h"

namespace calorimon {
namespace {

using Json = nlohmann::json;

ReadError member_error(std::string_view name, std::string_view expected) {
    return {"member \"" + std::string(name) + "\": expected " + std::string(expected)};
}

// The members a reader asked for, as one SAX pass over a body saw them.
struct ParsedBody {
    bool is_object = false;
    // Each asked-for member: a scalar as read, a container as an empty one of its kind (so that a
    // type check names it), or discarded when the body lacks it.
    std::map<std::string, Json, std::less<>> members;
};

// Why a SAX pass stopped early.
enum class Stop { None, Syntax, NumberTooLarge, TooDeep, TooManyValues };

// One key of an object: a hash of its name, its position among all keys of the body and where
// its name is kept.
struct Key {
    std::uint64_t hash = 0;
    std::size_t ordinal = 0;
    std::size_t name = 0;
};

// Receives the parser's events: collects each open object's keys and checks them for a member
// given twice when the object closes, counts values and depth, and keeps the asked-for top-level
// members. Every step is bounded by the body's size and the limits.
class StrictHandler {
  public:
    explicit StrictHandler(const std::vector<std::string_view>& wanted) {
        for (std::string_view name : wanted) {
            body_.members.emplace(name, Json(Json::value_t::discarded));
        }
    }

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
    bool end_object() {
        note_duplicate(open_.back());
        close();
        return true;
    }
    bool start_array(std::size_t) { return open(Json::value_t::array); }
    bool end_array() {
        close();
        return true;
    }

    bool key(std::string& name) {
        ++keys_;
        if (!build_.empty()) {
            build_key_ = name;
        }
        if (open_.size() == 1 && body_.is_object) {
            const auto found = body_.members.find(name);
            target_ = found == body_.members.end() ? nullptr : &found->second;
        }
        // Keys after a known duplicate cannot be the second key of an earlier one.
        if (!duplicate_) {
            open_.back().push_back(Key{fnv1a_64(name), keys_, names_.size()});
            names_.push_back(std::move(name));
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
            return ReadError{"duplicate member \"" + names_[duplicate_->name] + "\""};
        }
        return std::move(body_);
    }

  private:
    // The parser's error number for a number outside the range of a double.
    static constexpr int kNumberOverflow = 406;

    // Counts one value and keeps it when it is an asked-for top-level member; make() builds it.
    template <class Make>
    bool value(Make make) {
        if (++values_ > MAX_BODY_VALUES) {
            stop_ = Stop::TooManyValues;
            return false;
        }
        place(make);
        return true;
    }

    // Puts the value where it belongs when it is part of an asked-for member: inside the one
    // being built, or as the member itself; returns where it went, or nullptr.
    template <class Make>
    Json* place(Make make) {
        if (!build_.empty()) {
            Json& into = *build_.back();
            if (into.is_array()) {
                into.push_back(make());
                return &into.back();
            }
            Json& slot = into[build_key_];
            slot = make();
            return &slot;
        }
        if (open_.size() == 1 && target_ != nullptr) {
            Json* placed = target_;
            *placed = make();
            target_ = nullptr;
            return placed;
        }
        return nullptr;
    }

    bool open(Json::value_t kind) {
        if (open_.empty()) {
            body_.is_object = kind == Json::value_t::object;
        }
        if (++values_ > MAX_BODY_VALUES) {
            stop_ = Stop::TooManyValues;
            return false;
        }
        if (open_.size() == MAX_BODY_DEPTH) {
            stop_ = Stop::TooDeep;
            return false;
        }
        if (Json* placed = place([kind] { return Json(kind); })) {
            build_.push_back(placed);
        }
        open_.emplace_back();
        return true;
    }

    // Closes the innermost container, and the one being built with it.
    void close() {
        open_.pop_back();
        if (!build_.empty()) {
            build_.pop_back();
        }
    }

    // Groups the closing object's keys by hash, each group in reading order, and keeps the
    // earliest second key of any name: the duplicate met first reading front to back.
    void note_duplicate(std::vector<Key>& keys) {
        std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
            return a.hash != b.hash ? a.hash < b.hash : a.ordinal < b.ordinal;
        });
        auto group = keys.begin();
        while (group != keys.end()) {
            const auto end = std::find_if(group, keys.end(),
                                          [&](const Key& k) { return k.hash != group->hash; });
            note_duplicate_among(group, end);
            group = end;
        }
    }

    // Checks keys of one hash, in reading order: nearly always one name, which is then given
    // twice; names that only share the hash are sorted apart.
    void note_duplicate_among(std::vector<Key>::iterator first, std::vector<Key>::iterator last) {
        if (last - first < 2) {
            return;
        }
        const auto same = [&](const Key& a, const Key& b) {
            return names_[a.name] == names_[b.name];
        };
        if (std::all_of(first + 1, last, [&](const Key& k) { return same(k, *first); })) {
            note(first[1]);
            return;
        }
        std::stable_sort(first, last, [&](const Key& a, const Key& b) {
            return names_[a.name] < names_[b.name];
        });
        for (auto k = first + 1; k != last; ++k) {
            if (same(*k, k[-1]) && (k - 1 == first || !same(k[-1], k[-2]))) {
                note(*k);
            }
        }
    }

    // Keeps the second key of a name when it comes before the one kept so far.
    void note(const Key& second) {
        if (!duplicate_ || second.ordinal < duplicate_->ordinal) {
            duplicate_ = second;
        }
    }

    std::vector<std::vector<Key>> open_;  // the keys of each open object; arrays hold none
    Json* target_ = nullptr;              // the asked-for member the next top-level value fills
    std::vector<Json*> build_;        // the open containers of an asked-for member, innermost last
    std::string build_key_;           // the key of the next value in the innermost one, an object
    std::vector<std::string> names_;  // every key's name, by Key::name
    std::optional<Key> duplicate_;
    std::size_t keys_ = 0;
    std::size_t values_ = 0;
    Stop stop_ = Stop::None;
    std::size_t error_byte_ = 0;
    ParsedBody body_;
};

// Parses the body in one pass, keeping the wanted top-level members and refusing invalid UTF-8,
// any object with a member twice, nesting deeper than MAX_BODY_DEPTH and more than
// MAX_BODY_VALUES values.
std::variant<ParsedBody, ReadError> parse_strict(std::string_view body,
                                                 const std::vector<std::string_view>& wanted) {
    const std::size_t bad = utf8_error_offset(body);
    if (bad != body.size()) {
        return ReadError{"body is not valid UTF-8 at byte " + std::to_string(bad + 1)};
    }
    StrictHandler handler(wanted);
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

std::optional<ReadError> read_value(const Json& v, std::string_view name, bool& out) {
    if (!v.is_boolean()) {
        return member_error(name, "true or false");
    }
    out = v.get<bool>();
    return std::nullopt;
}

// Fills the document through its member visitors, the required members first; the first problem
// found is the answer. Optional members that are missing keep their defaults.
template <class Document, class VisitRequired, class VisitOptional>
std::variant<Document, ReadError> read_document(std::string_view body, VisitRequired visit_required,
                                                VisitOptional visit_optional) {
    Document document;
    std::vector<std::string_view> wanted;
    const auto want = [&](std::string_view name, auto&) { wanted.push_back(name); };
    visit_required(document, want);
    visit_optional(document, want);
    auto parsed = parse_strict(body, wanted);
    if (auto* error = std::get_if<ReadError>(&parsed)) {
        return *error;
    }
    const ParsedBody& object = std::get<ParsedBody>(parsed);
    if (!object.is_object) {
        return ReadError{"body is not a JSON object"};
    }
    std::optional<ReadError> problem;
    const auto reader = [&](bool required) {
        return [&, required](std::string_view name, auto& field) {
            if (problem) {
                return;
            }
            const auto found = object.members.find(name);
            if (!found->second.is_discarded()) {
                problem = read_value(found->second, name, field);
            } else if (required) {
                problem = ReadError{"missing member \"" + std::string(name) + "\""};
            }
        };
    };
    visit_required(document, reader(true));
    visit_optional(document, reader(false));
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

std::variant<LoadRecord, ReadError> read_record(std::string_view text) {
    const Json parsed = Json::parse(text.begin(), text.end(), nullptr, false);
    if (parsed.is_discarded()) {
        return ReadError{"record is not JSON"};
    }
    std::optional<LoadRecord> record;
    if (auto problem = read_value(parsed, "record", record)) {
        return *problem;
    }
    if (!record) {
        return ReadError{"record is null"};
    }
    return *std::move(record);
}

std::variant<DebugLogPayload, ReadError> read_debug_log(std::string_view body) {
    return read_document<DebugLogPayload>(
        body, [](DebugLogPayload& p, auto&& visit) { visit_debug_log_members(p, visit); },
        [](DebugLogPayload&, auto&&) {});
}

}  // namespace calorimon
