#include "common/protocol/documents.h"

#include <charconv>
#include <cmath>

#include "common/protocol/json_writer.h"

namespace calorimon {
namespace {

// Returns the value rounded to one decimal, without a trailing ".0"; "null" when not finite.
std::string one_decimal(double value) {
    if (!std::isfinite(value)) {
        return "null";
    }
    char buffer[400];
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 1);
    std::string text(buffer, written.ptr);
    if (text.size() > 2 && text.compare(text.size() - 2, 2, ".0") == 0) {
        text.resize(text.size() - 2);
    }
    return text == "-0" ? "0" : text;
}

std::string channel_json(const RecordChannel& channel) {
    if (!channel) {
        return "null";
    }
    std::string text = "[";
    for (const std::optional<double>& value : *channel) {
        if (text.size() > 1) {
            text.push_back(',');
        }
        text += value ? one_decimal(*value) : "null";
    }
    return text + "]";
}

// Writes one member of any document field type.
struct MemberWriter {
    JsonObjectWriter& json;

    void operator()(std::string_view name, const std::string& value) { json.text(name, value); }
    void operator()(std::string_view name, const std::optional<std::string>& value) {
        json.optional_text(name, value);
    }
    void operator()(std::string_view name, const std::optional<std::int32_t>& value) {
        json.integer(name, value ? std::optional<std::int64_t>(*value) : std::nullopt);
    }
    void operator()(std::string_view name, const std::optional<std::int64_t>& value) {
        json.integer(name, value);
    }
    void operator()(std::string_view name, const std::optional<double>& value) {
        json.number(name, value);
    }
    void operator()(std::string_view name, const std::optional<LoadRecord>& value) {
        json.json(name, value ? record_json(*value) : "null");
    }
    void operator()(std::string_view name, bool value) { json.boolean(name, value); }
};

}  // namespace

std::string record_json(const LoadRecord& record) {
    JsonObjectWriter json;
    json.integer("interval", record.interval);
    visit_record_channels(record, [&json](std::string_view name, const RecordChannel& channel) {
        json.json(name, channel_json(channel));
    });
    return json.finish();
}

std::string to_json(const SubmissionPayload& payload) {
    JsonObjectWriter json;
    visit_submission_members(payload, MemberWriter{json});
    visit_appended_submission_members(payload, MemberWriter{json});
    return json.finish();
}

std::string to_json(const DebugLogPayload& payload) {
    JsonObjectWriter json;
    visit_debug_log_members(payload, MemberWriter{json});
    return json.finish();
}

}  // namespace calorimon
