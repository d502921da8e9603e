// Range rules and plausibility marks of the service.
#include "server/domain/validation.h"

#include <gtest/gtest.h>

#include <functional>

#include "support/documents.h"

namespace calorimon::testing {
namespace {

using server::implausibility;
using server::range_error;

// One edit to a valid sample submission and the exact message it must produce. The messages are
// compared in full, so rewording one in the validation code means changing it here too.
struct RangeCase {
    const char* what;
    std::function<void(SubmissionPayload&)> change;
    const char* error;  // empty: accepted
};

TEST(Validation, KeepsMembersInTheirRanges) {
    // Both texts hold exactly 200 characters, but in UTF-8 the second takes 400 bytes because each
    // "é" needs two. Accepting it shows that the limit counts characters and not bytes.
    const std::string long_text(200, 'x');
    std::string long_unicode;
    for (int i = 0; i < 200; ++i) {
        long_unicode += "é";
    }
    // Each refused case breaks one rule, so the message can be tied to one member. Limits are
    // tried on both sides: 150 passes and 150.5 fails, 86400 seconds pass and 86401 fail. The
    // upper-case session id has the right prefix and all 16 digits, so only its letter case can
    // refuse it. Emptying an optional member is accepted, as with the cooling type and the thread
    // count.
    const RangeCase cases[] = {
        {"sample", [](auto&) {}, ""},
        {"gpu test", [](auto& p) { p.testType = "both"; }, ""},
        {"debug test", [](auto& p) { p.testType = "debug"; },
         R"(member "testType": expected one of cpu, gpu, both)"},
        {"no cooling", [](auto& p) { p.coolingType.reset(); }, ""},
        {"custom loop", [](auto& p) { p.coolingType = "custom_loop"; }, ""},
        {"water", [](auto& p) { p.coolingType = "water"; },
         R"(member "coolingType": expected one of stock, air, aio, custom_loop, passive, other or null)"},
        {"-50", [](auto& p) { p.cpuTempIdle = -50.0; }, ""},
        {"150", [](auto& p) { p.gpuTempLoad = 150.0; }, ""},
        {"-50.1", [](auto& p) { p.ambientTemp = -50.1; },
         R"(member "ambientTemp": expected a temperature from -50 to 150, or null)"},
        {"150.5", [](auto& p) { p.cpuTempLoad = 150.5; },
         R"(member "cpuTempLoad": expected a temperature from -50 to 150, or null)"},
        {"usage 0", [](auto& p) { p.cpuUsageMax = 0.0; }, ""},
        {"usage 100", [](auto& p) { p.gpuUsageMax = 100.0; }, ""},
        {"usage 100.1", [](auto& p) { p.gpuUsageMax = 100.1; },
         R"(member "gpuUsageMax": expected a usage from 0 to 100, or null)"},
        {"usage -0.1", [](auto& p) { p.cpuUsageMax = -0.1; },
         R"(member "cpuUsageMax": expected a usage from 0 to 100, or null)"},
        {"duration 1", [](auto& p) { p.testDuration = 1; }, ""},
        {"duration 86400", [](auto& p) { p.testDuration = 86'400; }, ""},
        {"duration 0", [](auto& p) { p.testDuration = 0; },
         R"(member "testDuration": expected whole seconds from 1 to 86400, or null)"},
        {"duration 86401", [](auto& p) { p.testDuration = 86'401; },
         R"(member "testDuration": expected whole seconds from 1 to 86400, or null)"},
        {"upper-case session", [](auto& p) { p.sessionId = "cli-000000017C93EE25"; },
         R"(member "sessionId": expected "cli-" and 16 lower-case hex digits, or null)"},
        {"short session", [](auto& p) { p.sessionId = "cli-0123"; },
         R"(member "sessionId": expected "cli-" and 16 lower-case hex digits, or null)"},
        {"200 characters", [&](auto& p) { p.cpuModel = long_unicode; }, ""},
        {"201 characters", [&](auto& p) { p.gpuModel = long_text + "x"; },
         R"(member "gpuModel": expected a text of at most 200 characters or null)"},
        {"long required text", [&](auto& p) { p.stressMethod = long_text + "x"; },
         R"(member "stressMethod": expected a text of at most 200 characters)"},
        {"one core", [](auto& p) { p.cpuCores = 1; }, ""},
        {"no cores", [](auto& p) { p.cpuCores = 0; },
         R"(member "cpuCores": expected a whole number of at least 1, or null)"},
        {"negative threads", [](auto& p) { p.cpuThreads = -5; },
         R"(member "cpuThreads": expected a whole number of at least 1, or null)"},
        {"unknown threads", [](auto& p) { p.cpuThreads.reset(); }, ""},
        {"record", [](auto& p) { p.record = sample_record(1800); }, ""},
        {"record interval 0", [](auto& p) { p.record = sample_record(3, 0); },
         R"(member "record": expected a record whose interval is whole seconds from 1 to 86400)"},
        {"record too hot",
         [](auto& p) {
             // Only the last of three points is out of range, so a check that stops early would
             // miss it. The message names the record as a whole, not the channel or the point.
             p.record = sample_record(3);
             p.record->gpuTemp->at(2) = 150.1;
         },
         R"(member "record": expected a record whose channels hold a temperature from -50 to 150)"},
        {"record negative power",
         [](auto& p) {
             p.record = sample_record(3);
             p.record->cpuPower->at(0) = -1.0;
         },
         R"(member "record": expected a record whose channels hold powers from 0 to 2000 W)"},
        {"record gaps",
         [](auto& p) {
             // Two kinds of gap are allowed: a single point without a value in a channel that is
             // there, and a channel missing altogether.
             p.record = sample_record(3);
             p.record->fan->at(0) = std::nullopt;
             p.record->cpuClock = std::nullopt;
         },
         ""},
        {"sensor name", [](auto& p) { p.cpuSensor = "hwmon:k10temp Tctl"; }, ""},
        {"sensor with a newline", [](auto& p) { p.gpuSensor = "drm:card0\nx"; },
         R"(member "gpuSensor": expected a text without control or text-direction characters or null)"},
        {"long sensor", [&](auto& p) { p.cpuSensor = long_text + "x"; },
         R"(member "cpuSensor": expected a text of at most 200 characters or null)"},
    };
    for (const RangeCase& c : cases) {
        // A fresh sample for each case keeps one edit from leaking into the next.
        SubmissionPayload p = sample_submission();
        c.change(p);
        // An absent error and the empty expected text compare equal, which is how accepted cases
        // pass.
        EXPECT_EQ(range_error(p).value_or(""), c.error) << c.what;
    }
}

// The escapes spell the UTF-8 bytes of the character named beside them. Non-breaking space, en
// dash and right-to-left letters must pass, so the rule cannot simply refuse everything outside
// ASCII. U+0000 cannot be tried in this table, because a text built from a plain character pointer
// ends at the first NUL; it has a test of its own below.
TEST(Validation, RefusesControlAndDirectionCharactersInOneLineTexts) {
    const struct {
        const char* text;
        bool refused;
    } cases[] = {
        {"Ryzen 7 é — 中文 עברית", false},
        {"tab\there", true},
        {"line\nbreak", true},
        {"nul\x01", true},
        {"del\x7F", true},
        {"c1 \xC2\x85", true},                     // U+0085
        {"nbsp \xC2\xA0", false},                  // U+00A0
        {"override \xE2\x80\xAE", true},           // U+202E
        {"embedding \xE2\x80\xAA", true},          // U+202A
        {"isolate \xE2\x81\xA6", true},            // U+2066
        {"pop isolate \xE2\x81\xA9", true},        // U+2069
        {"rtl mark \xE2\x80\x8F", true},           // U+200F
        {"ltr mark \xE2\x80\x8E", true},           // U+200E
        {"zero width joiner \xE2\x80\x8D", true},  // U+200D
        {"zero width space \xE2\x80\x8B", true},   // U+200B
        {"arabic letter mark \xD8\x9C", true},     // U+061C
        {"line separator \xE2\x80\xA8", true},     // U+2028
        {"byte order mark \xEF\xBB\xBF", true},    // U+FEFF
        {"en dash \xE2\x80\x93", false},           // U+2013
    };
    for (const auto& c : cases) {
        SubmissionPayload p = sample_submission();
        p.gpuModel = c.text;
        EXPECT_EQ(range_error(p).value_or(""),
                  c.refused ? R"(member "gpuModel": expected a text without control or )"
                              R"(text-direction characters or null)"
                            : "")
            << c.text;
        p = sample_submission();
        p.stressMethod = c.text;
        // The same texts go through a required member, whose messages lack the "or null" ending,
        // so only the refusal itself is compared.
        EXPECT_EQ(range_error(p).has_value(), c.refused) << c.text;
    }
}

TEST(Validation, DebugLogTakesTheLogAsItCameAndRefusesControlsInOneLineMembers) {
    DebugLogPayload p = sample_debug_log();
    // Tabs, line breaks, terminal colour codes and a direction override all pass in the log,
    // though one-line members refuse such characters. A hex escape takes in every hex digit after
    // it, so the word behind \xAE must not begin with a letter from a to f.
    for (const char* log : {"a\tb\r\nc\n", "a\x1B[31m", "\xE2\x80\xAEreversed"}) {
        p.log = log;
        EXPECT_FALSE(range_error(p)) << log;
    }
    // Starting again from the sample leaves the line break in this member as the only possible
    // cause of the refusal.
    p = sample_debug_log();
    p.os = "Linux\n";
    EXPECT_EQ(range_error(p).value_or(""),
              R"(member "os": expected a text without control or text-direction characters or )"
              R"(null)");
}

TEST(Validation, RefusesNulInEveryText) {
    using namespace std::string_literals;
    // The s suffix keeps the whole literal of 12 characters; without it the string would end at
    // "before" and the test would check nothing.
    const std::string nul = "before\0after"s;
    DebugLogPayload log = sample_debug_log();
    // NUL is refused even in the log, which otherwise takes control characters, and it gets a
    // message of its own. In the one-line members below it falls under the general rule on control
    // characters.
    log.log = nul;
    EXPECT_EQ(range_error(log).value_or(""),
              R"(member "log": expected a text without NUL (U+0000) characters)");
    SubmissionPayload sensor = sample_submission();
    sensor.cpuSensor = nul;
    EXPECT_EQ(range_error(sensor).value_or(""),
              R"(member "cpuSensor": expected a text without control or text-direction )"
              R"(characters or null)");
    SubmissionPayload one_line = sample_submission();
    one_line.coolingModel = nul;
    EXPECT_EQ(range_error(one_line).value_or(""),
              R"(member "coolingModel": expected a text without control or text-direction )"
              R"(characters or null)");
}

TEST(Validation, DebugLogMayBeLongButNotItsOtherTexts) {
    DebugLogPayload p = sample_debug_log();
    p.log = std::string(500'000, 'x');
    EXPECT_FALSE(range_error(p));
    // The long log is still in place, so an error that names this member also shows that the log's
    // 500,000 characters passed. At 201 characters the text is one over the limit.
    p.os = std::string(201, 'o');
    EXPECT_EQ(range_error(p).value_or(""),
              R"(member "os": expected a text of at most 200 characters or null)");
}

// These values lie within the accepted ranges, so the results are marked with reasons and not
// refused by the range rules. The reasons are compared as whole lists, so an extra, missing or
// reordered one fails the test.
TEST(Validation, MarksImplausibleResults) {
    const struct {
        std::function<void(SubmissionPayload&)> change;
        std::vector<std::string> reasons;
    } cases[] = {
        {[](auto&) {}, {}},
        {[](auto& p) { p.cpuTempIdle = 90.0; }, {"CPU idle temperature above load temperature"}},
        {[](auto& p) {
             p.gpuTempIdle = 70.0;
             p.gpuTempLoad = 60.0;
         },
         {"GPU idle temperature above load temperature"}},
        {[](auto& p) { p.ambientTemp = 40.0; }, {"ambient temperature above CPU idle temperature"}},
        {[](auto& p) { p.ambientTemp = -1.0; }, {"ambient temperature outside 0 to 50 °C"}},
        {[](auto& p) {
             // The idle temperature is raised along with the room's; otherwise 55 could also
             // exceed the idle value and add a second reason.
             p.ambientTemp = 55.0;
             p.cpuTempIdle = 60.0;
         },
         {"ambient temperature outside 0 to 50 °C"}},
        {[](auto& p) {
             // A comparison that lacks one of its two temperatures gives no mark: the idle value
             // has no load value to exceed, and the room has none at all.
             p.ambientTemp.reset();
             p.cpuTempLoad.reset();
         },
         {}},
    };
    for (const auto& c : cases) {
        SubmissionPayload p = sample_submission();
        c.change(p);
        EXPECT_EQ(implausibility(p), c.reasons);
    }
}

}  // namespace
}  // namespace calorimon::testing
