// The strict reader of the service against the documents the tool writes.
#include "common/protocol/document_reader.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <limits>

#include "support/documents.h"

namespace calorimon::testing {
namespace {

using Json = nlohmann::ordered_json;

// The sample document with one member set to a value (given as JSON text).
std::string with_member(const std::string& name, const std::string& value_json) {
    // Starting from a complete document keeps the other members valid, so an error can only come
    // from the member set here. A name the sample lacks, such as "extra", is added as a new
    // member.
    Json document = Json::parse(to_json(sample_submission()));
    document[name] = Json::parse(value_json);
    return document.dump();
}

// Folds both outcomes into one string: the message on refusal, an empty string on acceptance.
// Tests can then compare a single value for either result.
std::string error_of(std::string_view body) {
    auto read = read_submission(body);
    return std::holds_alternative<ReadError>(read) ? std::get<ReadError>(read).message : "";
}

// The value is JSON text, so a JSON string needs quotes of its own: "8" is the number and "\"8\""
// the string.
struct MemberCase {
    const char* member;
    const char* value;
    const char* error;  // empty: accepted
};

class MemberValues : public ::testing::TestWithParam<MemberCase> {};

TEST_P(MemberValues, AreReadOrRefusedWithTheMemberNamed) {
    const MemberCase& c = GetParam();
    EXPECT_EQ(error_of(with_member(c.member, c.value)), c.error);
}

INSTANTIATE_TEST_SUITE_P(
    Types, MemberValues,
    ::testing::Values(
        MemberCase{"testType", "null", R"(member "testType": expected a string)"},
        MemberCase{"testType", "1", R"(member "testType": expected a string)"},
        MemberCase{"stressMethod", "null", R"(member "stressMethod": expected a string)"},
        MemberCase{"cpuModel", "null", ""},
        MemberCase{"cpuModel", "true", R"(member "cpuModel": expected a string or null)"},
        MemberCase{"gpuVram", "8", R"(member "gpuVram": expected a string or null)"},
        MemberCase{"sessionId", "[]", R"(member "sessionId": expected a string or null)"},
        MemberCase{"cpuCores", "null", ""}, MemberCase{"cpuCores", "2147483647", ""},
        MemberCase{"cpuCores", "-2147483648", ""},
        MemberCase{"cpuCores", "2147483648",
                   R"(member "cpuCores": expected a 32-bit integer or null)"},
        MemberCase{"cpuThreads", "-2147483649",
                   R"(member "cpuThreads": expected a 32-bit integer or null)"},
        MemberCase{"cpuCores", "8.0", R"(member "cpuCores": expected a 32-bit integer or null)"},
        MemberCase{"cpuCores", "\"8\"", R"(member "cpuCores": expected a 32-bit integer or null)"},
        MemberCase{"testDuration", "9223372036854775807", ""},
        MemberCase{"testDuration", "-9223372036854775808", ""},
        MemberCase{"testDuration", "9223372036854775808",
                   R"(member "testDuration": expected a 64-bit integer or null)"},
        MemberCase{"testDuration", "1.5",
                   R"(member "testDuration": expected a 64-bit integer or null)"},
        MemberCase{"cpuTempLoad", "null", ""}, MemberCase{"cpuTempLoad", "45", ""},
        MemberCase{"cpuTempLoad", "-1e-7", ""},
        MemberCase{"cpuTempLoad", "\"hot\"", R"(member "cpuTempLoad": expected a number or null)"},
        MemberCase{"ambientTemp", "{}", R"(member "ambientTemp": expected a number or null)"},
        MemberCase{"gpuUsageMax", "false", R"(member "gpuUsageMax": expected a number or null)"},
        MemberCase{"sessionKeyed", "true", ""}, MemberCase{"sessionKeyed", "false", ""},
        MemberCase{"sessionKeyed", "null", R"(member "sessionKeyed": expected true or false)"},
        MemberCase{"sessionKeyed", "1", R"(member "sessionKeyed": expected true or false)"},
        MemberCase{"extra", R"({"nested": [1, {"deep": null}]})", ""}));

TEST(DocumentReader, NamesEveryMissingMember) {
    SubmissionPayload sample = sample_submission();
    // The sample only supplies the member names. The document is built afresh for each one, so
    // exactly one member is missing at a time. The visitor must not hand out sessionKeyed, since
    // the next test leaves that out without an error.
    visit_submission_members(sample, [&](std::string_view name, auto&) {
        Json document = Json::parse(to_json(sample_submission()));
        document.erase(std::string(name));
        EXPECT_EQ(error_of(document.dump()), "missing member \"" + std::string(name) + "\"");
    });
}

TEST(DocumentReader, OptionalMembersMayBeLeftOut) {
    SubmissionPayload keyed = sample_submission();
    // Set to true so that the false read back can only be the default for an absent member, not
    // the value that was sent.
    keyed.sessionKeyed = true;
    Json document = Json::parse(to_json(keyed));
    document.erase("sessionKeyed");
    auto read = read_submission(document.dump());
    ASSERT_TRUE(std::holds_alternative<SubmissionPayload>(read));
    EXPECT_FALSE(std::get<SubmissionPayload>(read).sessionKeyed);
}

TEST(DocumentReader, RefusesBrokenBodies) {
    const std::string good = to_json(sample_submission());
    // Drops the closing brace and appends a second "os", which leaves valid JSON whose only fault
    // is the repeated name.
    const std::string twice = good.substr(0, good.size() - 1) + R"(,"os":"Other"})";
    // Byte positions count from 1. The text {"testType": is 12 bytes long, so its missing value is
    // reported at byte 13. In good + " x" the stray x stands two bytes past the end of the
    // document. The UTF-8 cases have six valid bytes before the bad sequence, so they report byte
    // 7, the start of the sequence: a byte that cannot occur, an overlong form, a surrogate, a
    // code point above U+10FFFF and a sequence cut short.
    const struct {
        std::string body;
        std::string error;
    } cases[] = {
        {twice, R"(duplicate member "os")"},
        {"", "body is not valid JSON at byte 1"},
        {R"({"testType":)", "body is not valid JSON at byte 13"},
        {good + " x", "body is not valid JSON at byte " + std::to_string(good.size() + 2)},
        {R"({"cpuTempLoad":1e+16000000017})", "body holds a number too large to read"},
        {"[1,2]", "body is not a JSON object"},
        {"\"text\"", "body is not a JSON object"},
        {"{\"a\":\"\xff\"}", "body is not valid UTF-8 at byte 7"},
        {"{\"a\":\"\xc0\xaf\"}", "body is not valid UTF-8 at byte 7"},
        {"{\"a\":\"\xed\xa0\x80\"}", "body is not valid UTF-8 at byte 7"},
        {"{\"a\":\"\xf4\x90\x80\x80\"}", "body is not valid UTF-8 at byte 7"},
        {"{\"a\":\"\xe2\x82\"}", "body is not valid UTF-8 at byte 7"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(error_of(c.body), c.error) << c.body;
    }
}

TEST(DocumentReader, DuplicatesInsideIgnoredMembersAreRefusedToo) {
    // An unknown member's value is ignored but still searched for repeated names. The duplicate is
    // also reported ahead of the members this body lacks.
    EXPECT_EQ(error_of(R"({"extra":{"k":1,"k":2}})"), R"(duplicate member "k")");
}

// Returns the text repeated until the body holds at least one MiB.
std::string mebibyte_of(const std::string& text) {
    // Appends whole copies, so the result can pass one MiB by less than one copy. The text must
    // not be empty, or the loop would not end.
    std::string out;
    while (out.size() < (1u << 20)) {
        out += text;
    }
    return out;
}

// The sample document with an extra member whose value is the given JSON text.
std::string sample_with_extra(const std::string& value_json) {
    // Replaces the closing brace with a further member. This relies on to_json ending in that
    // brace with nothing after it, and on the object already having a member before the comma.
    const std::string good = to_json(sample_submission());
    return good.substr(0, good.size() - 1) + R"(,"extra":)" + value_json + "}";
}

// A comma-separated list of the item, count times.
std::string listed(const std::string& item, std::size_t count) {
    std::string out;
    for (std::size_t i = 0; i < count; ++i) {
        // The comma goes before each item but the first, so there is no trailing comma to make the
        // JSON invalid. A count of zero gives an empty string.
        out += (i == 0 ? "" : ",") + item;
    }
    return out;
}

// The limits are spelled out in these texts, so a change of either limit has to be made here too.
const std::string kTooDeep = "body nests deeper than 64 levels";
const std::string kTooMany = "body holds more than 32768 values";

TEST(DocumentReader, HostileShapesAreRefusedOrRead) {
    std::string many_keys;
    // The number makes each key different, so this body can only break the limit on values and not
    // the rule against duplicates.
    for (int i = 0; many_keys.size() < (1u << 20); ++i) {
        many_keys += (i == 0 ? "{\"k" : ",\"k") + std::to_string(i) + "\":0";
    }
    const std::string long_text(1u << 20, 'x');
    // A body read whole, its members checked: the first one is missing.
    const std::string read_whole = R"(missing member "testType")";
    // {"extra":[...]} holds two values besides the array's elements.
    const std::size_t room = MAX_BODY_VALUES - 2;
    // The outer object is level 1, so 63 nested arrays reach level 64 and are read, while 64
    // arrays are refused. For values, the object, the array and 32766 zeros make 32768, which
    // passes; one more zero does not. Among duplicates the first repeat met in reading order is
    // named: in a, b, b, a that is "b". A syntax error or too many values takes precedence over an
    // earlier duplicate, so finding one must not end the reading.
    const struct {
        const char* shape;
        std::string body;
        std::string error;
    } cases[] = {
        {"empty objects in an array", "[" + mebibyte_of("{},") + "{}]", kTooMany},
        {"nested arrays", mebibyte_of("[") + mebibyte_of("]"), kTooDeep},
        {"nested objects", mebibyte_of(R"({"a":)") + "0" + mebibyte_of("}"), kTooDeep},
        {"many keys", many_keys + "}", kTooMany},
        {"many duplicates", "{" + mebibyte_of(R"("a":0,)") + R"("a":0})", kTooMany},
        {"a few duplicates", R"({"a":0,"b":0,"b":1,"a":1})", R"(duplicate member "b")"},
        {"the first duplicate met", R"({"b":1,"b":2,"a":{"k":1,"k":2}})",
         R"(duplicate member "b")"},
        {"the first duplicate met, inside", R"({"a":{"k":1,"k":2},"b":1,"b":2})",
         R"(duplicate member "k")"},
        {"a name three times", R"({"c":0,"a":0,"a":1,"a":2})", R"(duplicate member "a")"},
        {"a duplicate deep down", sample_with_extra(R"([[{"x":{"k":1,"k":2}}]])"),
         R"(duplicate member "k")"},
        {"64 levels", R"({"extra":)" + std::string(63, '[') + std::string(63, ']') + "}",
         read_whole},
        {"65 levels", R"({"extra":)" + std::string(64, '[') + std::string(64, ']') + "}", kTooDeep},
        {"values up to the limit", R"({"extra":[)" + listed("0", room) + "]}", read_whole},
        {"one value over", R"({"extra":[)" + listed("0", room + 1) + "]}", kTooMany},
        {"a long text in an extra member", sample_with_extra('"' + long_text + '"'), ""},
        {"a long known member", with_member("laptopModel", '"' + long_text + '"'), ""},
        {"a long key", sample_with_extra("{\"" + long_text + "\":0}"), ""},
        {"a syntax error after a duplicate", R"({"a":0,"a":1,})",
         "body is not valid JSON at byte 14"},
    };
    for (const auto& c : cases) {
        // Names the shape on failure instead of the body, which can be over a MiB long.
        EXPECT_EQ(error_of(c.body), c.error) << c.shape;
    }
}

TEST(DocumentReader, ReadsBackWhatTheToolWrites) {
    // Nearly everything is left unset here, so the unset optional members must come back from null
    // as unset.
    SubmissionPayload empty;
    empty.testType = "gpu";
    // Gathers the values most easily damaged on the way: quotes, a control character, non-ASCII
    // text, a negative zero, numbers written with an exponent in either direction, and the
    // smallest 32-bit integer.
    SubmissionPayload odd = sample_submission();
    odd.laptopModel = std::string("tab\there \"quoted\" \x01 ünï 한국어");
    odd.cpuTempIdle = -0.0;
    odd.gpuTempLoad = 1e16;
    odd.gpuUsageMax = 1.5e-7;
    odd.cpuThreads = std::numeric_limits<std::int32_t>::min();
    odd.sessionKeyed = true;
    for (const SubmissionPayload& sent : {sample_submission(), empty, odd}) {
        auto read = read_submission(to_json(sent));
        ASSERT_TRUE(std::holds_alternative<SubmissionPayload>(read)) << to_json(sent);
        EXPECT_TRUE(same_members(std::get<SubmissionPayload>(read), sent)) << to_json(sent);
    }
}

TEST(DocumentReader, ReadsBackTheToolsDebugLog) {
    DebugLogPayload sent = sample_debug_log();
    // Clears one optional member so that a null is read back as well as strings.
    sent.gpuModel.reset();
    auto read = read_debug_log(to_json(sent));
    ASSERT_TRUE(std::holds_alternative<DebugLogPayload>(read));
    EXPECT_TRUE(same_members(std::get<DebugLogPayload>(read), sent));
}

TEST(DocumentReader, DebugLogMembersFollowTheSameRules) {
    // Each body has one faulty member. An empty log is still a string, which is why the last two
    // bodies are refused for another member. Unlike the model and system names, cliVersion may not
    // be null.
    const struct {
        std::string body;
        std::string error;
    } cases[] = {
        {R"({"cpuModel":null,"gpuModel":null,"os":null,"cliVersion":"1.2.6"})",
         R"(missing member "log")"},
        {R"({"log":null,"cpuModel":null,"gpuModel":null,"os":null,"cliVersion":"1.2.6"})",
         R"(member "log": expected a string)"},
        {R"({"log":"","cpuModel":null,"gpuModel":null,"os":null,"cliVersion":null})",
         R"(member "cliVersion": expected a string)"},
        {R"({"log":"","cpuModel":1,"gpuModel":null,"os":null,"cliVersion":"1"})",
         R"(member "cpuModel": expected a string or null)"},
    };
    for (const auto& c : cases) {
        auto read = read_debug_log(c.body);
        // Stops here if the body was accepted, because std::get on the wrong alternative would
        // throw.
        ASSERT_TRUE(std::holds_alternative<ReadError>(read)) << c.body;
        EXPECT_EQ(std::get<ReadError>(read).message, c.error);
    }
}

}  // namespace
}  // namespace calorimon::testing
