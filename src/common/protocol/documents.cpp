/*
 * Turns payload structs into JSON text. Each to_json makes its own JsonObjectWriter, lets the
 * header's visitors hand names and fields to a MemberWriter, and returns what finish gives; the
 * field's type picks the overload, and the visiting order is the order of the writer calls.
 */
#include "common/protocol/documents.h"

#include "common/protocol/json_writer.h"

namespace calorimon {
namespace {

// Writes one member of any document field type.
struct MemberWriter {
    // Held by reference, so copies of the visitor still add to the same document; the writer must
    // outlive them.
    JsonObjectWriter& json;

    void operator()(std::string_view name, const std::string& value) { json.text(name, value); }
    void operator()(std::string_view name, const std::optional<std::string>& value) {
        json.optional_text(name, value);
    }
    void operator()(std::string_view name, const std::optional<std::int32_t>& value) {
        // Widens a present value to 64 bits; an absent one stays absent rather than turning into
        // 0.
        json.integer(name, value ? std::optional<std::int64_t>(*value) : std::nullopt);
    }
    void operator()(std::string_view name, const std::optional<std::int64_t>& value) {
        json.integer(name, value);
    }
    void operator()(std::string_view name, const std::optional<double>& value) {
        json.number(name, value);
    }
    void operator()(std::string_view name, bool value) { json.boolean(name, value); }
};

}  // namespace

std::string to_json(const SubmissionPayload& payload) {
    JsonObjectWriter json;
    visit_submission_members(payload, MemberWriter{json});
    visit_submission_optional_members(payload, MemberWriter{json});
    return json.finish();
}

std::string to_json(const DebugLogPayload& payload) {
    JsonObjectWriter json;
    visit_debug_log_members(payload, MemberWriter{json});
    return json.finish();
}

}  // namespace calorimon
