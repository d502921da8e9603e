/*
 * Reads single string members out of a service reply without building a JSON tree. The parser
 * calls StringMemberFinder for each token; the finder tracks the nesting depth and whether the
 * wanted key was just seen, and returns false to stop the parse. A finder looks for one name and
 * keeps its state, so each member needs a new finder and another pass over the body.
 * read_submission_response requires "id" and tolerates problems with the other two members, while
 * refusal_message falls back to the raw body.
 */
#include "cli/submit/reply.h"

#include <nlohmann/json.hpp>

#include <optional>

namespace calorimon {
namespace {

using Json = nlohmann::json;

// Looks for one top-level string member of a JSON object and skips everything else. Stops the
// reader (returns false) as soon as the body cannot fit; an optional member that is no string or
// comes twice is taken as absent instead.
class StringMemberFinder final : public nlohmann::json_sax<Json> {
  public:
    explicit StringMemberFinder(std::string_view name, bool optional = false)
        : name_(name), optional_(optional) {}

    bool null() override { return scalar("null"); }
    bool boolean(bool) override { return scalar("boolean"); }
    bool number_integer(number_integer_t) override { return scalar("integer"); }
    bool number_unsigned(number_unsigned_t) override { return scalar("integer"); }
    bool number_float(number_float_t, const string_t&) override { return scalar("number"); }
    bool binary(binary_t&) override { return scalar("binary"); }

    bool string(string_t& value) override {
        // Only a string that directly follows the wanted key at the top level is kept; clearing
        // the flag ends the wait for a value.
        if (depth_ == 1 && at_member_) {
            at_member_ = false;
            found_ = value;
            return true;
        }
        return scalar("string");
    }

    bool start_object(std::size_t) override { return open("map"); }
    bool start_array(std::size_t) override { return open("sequence"); }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }

    bool key(string_t& key) override {
        // Keys of nested objects arrive here too: in {"x":{"id":"a"},"id":"b"} the first "id"
        // comes at depth 2 and is passed over, so "b" is found.
        if (depth_ != 1 || key != name_) {
            return true;
        }
        // at_member_ stays false here, so the second value is skipped like that of an unrelated
        // member.
        if (found_ && optional_) {
            spoiled_ = true;
            return true;
        }
        if (found_) {
            return fail("duplicate field \"" + name_ + "\"");
        }
        at_member_ = true;
        return true;
    }

    bool parse_error(std::size_t, const std::string&,
                     const nlohmann::detail::exception& error) override {
        const std::string what = error.what();
        // The library's messages start with a bracketed tag such as
        // "[json.exception.parse_error.101] "; the text after it is kept, or the whole message
        // when there is no tag.
        const auto prefix_end = what.find("] ");
        return fail(prefix_end == std::string::npos ? what : what.substr(prefix_end + 2));
    }

    // spoiled_ outranks found_: a string read before or after the spoiling value is not returned.
    std::optional<std::string> found() const { return spoiled_ ? std::nullopt : found_; }
    const std::string& error() const { return error_; }

  private:
    // Depth 0 means that the whole body is this one value, which is refused since an object is
    // required.
    bool scalar(const char* kind) {
        if (depth_ == 0) {
            return fail(std::string("invalid type: ") + kind + ", expected an object");
        }
        return member_kind_ok(kind);
    }

    bool open(const char* kind) {
        if (depth_ == 0 && std::string_view(kind) != "map") {
            return fail(std::string("invalid type: ") + kind + ", expected an object");
        }
        // Checked before the depth grows, because the object or array is itself the value of a
        // member at the current level.
        if (!member_kind_ok(kind)) {
            return false;
        }
        ++depth_;
        return true;
    }

    bool close() {
        --depth_;
        return true;
    }

    // Decides what a value that is not the wanted string means: an optional member is marked
    // spoiled and the parse goes on, a required one fails it, and values elsewhere are let
    // through.
    bool member_kind_ok(const char* kind) {
        if (depth_ == 1 && at_member_ && optional_) {
            at_member_ = false;
            spoiled_ = true;
            return true;
        }
        if (depth_ == 1 && at_member_) {
            return fail(std::string("invalid type: ") + kind + ", expected a string for field \"" +
                        name_ + "\"");
        }
        return true;
    }

    bool fail(std::string description) {
        error_ = std::move(description);
        return false;
    }

    std::string name_;
    bool optional_ = false;
    // Never reset once set, so one bad or repeated occurrence makes the optional member absent for
    // good.
    bool spoiled_ = false;
    // 0 outside the top-level value, 1 directly inside it.
    int depth_ = 0;
    // True only between the wanted key and its value.
    bool at_member_ = false;
    std::optional<std::string> found_;
    std::string error_;
};

// Reads the body with the finder; returns false with the finder's error when it does not fit.
bool read_with(StringMemberFinder& finder, std::string_view body) {
    // The last two arguments make the parse strict, so text after the object is an error, and make
    // comments in the body errors too.
    return Json::sax_parse(body.begin(), body.end(), &finder, nlohmann::json::input_format_t::json,
                           true, false);
}

}  // namespace

std::variant<SubmissionResponse, ReplyError> read_submission_response(std::string_view body) {
    StringMemberFinder finder("id");
    if (!read_with(finder, body)) {
        return ReplyError{finder.error()};
    }
    // The body can be a valid object without the member, as "{}" is; the parse then succeeds and
    // only the empty result shows it.
    if (!finder.found()) {
        return ReplyError{"missing field \"id\""};
    }
    // The body was read above: nothing below can fail.
    StringMemberFinder token("deleteToken", true);
    // The result can be ignored: an optional finder stops only on bad JSON or a top level that is
    // no object, and the first pass has ruled out both.
    read_with(token, body);
    StringMemberFinder headline("headline", true);
    read_with(headline, body);
    return SubmissionResponse{*finder.found(), token.found(), headline.found()};
}

std::string refusal_message(std::string_view body_text) {
    StringMemberFinder finder("error");
    // {"error":"busy"} gives "busy"; {"error":5}, a repeated "error", an object without it and a
    // body that is no JSON all give the body as it came.
    if (read_with(finder, body_text) && finder.found()) {
        return *finder.found();
    }
    return std::string(body_text);
}

}  // namespace calorimon
