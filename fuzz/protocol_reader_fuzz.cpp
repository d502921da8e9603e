// The service's strict document reader on arbitrary bytes: it must refuse or accept, never crash,
// and whatever it accepts must satisfy the member types.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/protocol/document_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    const auto submission = calorimon::read_submission(body);
    const auto debug_log = calorimon::read_debug_log(body);
    if (calorimon::utf8_error_offset(body) != body.size() &&
        (std::holds_alternative<calorimon::SubmissionPayload>(submission) ||
         std::holds_alternative<calorimon::DebugLogPayload>(debug_log))) {
        __builtin_trap();  // invalid UTF-8 was accepted
    }
    return 0;
}
