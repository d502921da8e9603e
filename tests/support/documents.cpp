/*
 * Provides fixed sample documents and compares documents through the protocol's member visitors. A
 * comparison flattens both documents into lists of variants in visiting order, so members are
 * compared without being named here.
 */
#include "support/documents.h"

#include <variant>
#include <vector>

namespace calorimon::testing {
namespace {

using MemberValue =
    std::variant<std::string, std::optional<std::string>, std::optional<std::int32_t>,
                 std::optional<std::int64_t>, std::optional<double>, bool>;

// Returns the document's member values in member order.
template <class Document, class Visit>
std::vector<MemberValue> member_values(const Document& document, Visit visit_members) {
    std::vector<MemberValue> out;
    visit_members(document, [&](std::string_view, const auto& field) {
        // Naming the alternative stores each field under its own type, so an optional<int32_t> is
        // not widened to 64 bits. A field whose type is missing from MemberValue fails to compile.
        out.emplace_back(std::in_place_type<std::decay_t<decltype(field)>>, field);
    });
    return out;
}

// Submissions are visited in two groups; leaving out the second would hide differences in those
// members.
const auto SUBMISSION = [](const auto& p, auto&& visit) {
    visit_submission_members(p, visit);
    visit_submission_optional_members(p, visit);
};
const auto DEBUG_LOG = [](const auto& p, auto&& visit) { visit_debug_log_members(p, visit); };

}  // namespace

SubmissionPayload sample_submission() {
    SubmissionPayload p;
    p.testType = "cpu";
    p.cpuModel = "AMD Ryzen 7 5800X 8-Core Processor";
    p.cpuCores = 8;
    p.gpuModel = "NVIDIA GeForce RTX 3070";
    p.gpuVram = "8 GB";
    p.os = "Debian GNU/Linux 12";
    p.deviceType = "desktop";
    p.coolingType = "air";
    // The quotes, backslash and non-ASCII letter are characters that an encoder must escape or
    // carry as several bytes.
    p.coolingModel = "Noctua \"NH-D15\" \\ Ü";
    p.ambientTemp = 21.75;
    p.cpuTempIdle = 38.5;
    p.cpuTempLoad = 81.0;
    p.cpuUsageMax = 99.8;
    p.testDuration = 120;
    p.cliVersion = "1.2.6";
    p.sessionId = "cli-000000017c93ee25";
    return p;
}

DebugLogPayload sample_debug_log() {
    DebugLogPayload p;
    p.log = "Calorimon CLI Debug Log — v1.2.6\nTimestamp: 2025-03-14 09:26:53\n\nCPU: 45°C\n";
    p.cpuModel = "AMD Ryzen 7 5800X 8-Core Processor";
    p.os = "Debian GNU/Linux 12";
    return p;
}

bool same_members(const SubmissionPayload& a, const SubmissionPayload& b) {
    // Doubles are compared exactly, without a tolerance, and an empty optional equals only another
    // empty one.
    return member_values(a, SUBMISSION) == member_values(b, SUBMISSION);
}

bool same_members(const DebugLogPayload& a, const DebugLogPayload& b) {
    return member_values(a, DEBUG_LOG) == member_values(b, DEBUG_LOG);
}

}  // namespace calorimon::testing
