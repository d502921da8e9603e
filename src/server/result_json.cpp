/*
 * Writes ids, errors, stored results and stored debug logs as JSON text. Documents are walked by
 * their member visitors, and the json_value overloads turn an absent optional into null, so its
 * key still appears. Keys keep the order in which they are added.
 */
#include "server/result_json.h"

#include <nlohmann/json.hpp>

#include "common/util/utc_time.h"

namespace calorimon::server {
namespace {

using Json = nlohmann::ordered_json;

template <class Value>
Json json_value(const std::optional<Value>& value) {
    return value ? Json(*value) : Json(nullptr);
}

Json json_value(const std::string& value) {
    return Json(value);
}

std::string dumped(const Json& json) {
    // The replace handler writes a replacement character for invalid UTF-8, where the default
    // would throw. An indent of -1 keeps the output on one line.
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace

std::string id_json(std::string_view id) {
    return dumped(Json{{"id", std::string(id)}});
}

std::string error_json(std::string_view message) {
    return dumped(Json{{"error", std::string(message)}});
}

std::string submission_json(const StoredSubmission& stored) {
    Json out{{"id", stored.id}};
    const SubmissionPayload& p = stored.payload;
    visit_submission_members(p, [&](std::string_view name, const auto& field) {
        // Leaves the session id out of the output. Addresses are compared as void pointers because
        // the fields differ in type.
        if (static_cast<const void*>(&field) != static_cast<const void*>(&p.sessionId)) {
            out[std::string(name)] = json_value(field);
        }
    });
    out["receivedAt"] = utc_time_text(stored.received_ms);
    out["implausible"] = !stored.implausible_reasons.empty();
    out["implausibleReasons"] = stored.implausible_reasons;
    return dumped(out);
}

std::string debug_log_json(const StoredDebugLog& stored) {
    Json out{{"id", stored.id}};
    visit_debug_log_members(stored.payload, [&](std::string_view name, const auto& field) {
        out[std::string(name)] = json_value(field);
    });
    out["receivedAt"] = utc_time_text(stored.received_ms);
    return dumped(out);
}

}  // namespace calorimon::server
