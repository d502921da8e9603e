#include "server/api/result_json.h"

#include <nlohmann/json.hpp>

#include <type_traits>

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
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

Json json_value(const std::optional<LoadRecord>& record) {
    if (!record) {
        return nullptr;
    }
    Json out{{"interval", record->interval}};
    visit_record_channels(*record, [&](std::string_view name, const RecordChannel& channel) {
        Json values = nullptr;
        if (channel) {
            values = Json::array();
            for (const std::optional<double>& value : *channel) {
                values.push_back(json_value(value));
            }
        }
        out[std::string(name)] = std::move(values);
    });
    return out;
}

Json standing_json(const Standing& s) {
    return Json{{"others", s.others},
                {"confidence", std::string(confidence_word(s.others))},
                {"coolerThanPercent", s.cooler_than ? Json(*s.cooler_than) : Json(nullptr)}};
}

Json cohort_json(const CohortView& view) {
    Json bins = Json::array();
    for (const HistogramBin& bin : view.bins) {
        bins.push_back(
            {{"from", bin.start}, {"to", bin.start + view.bin_width}, {"count", bin.count}});
    }
    return Json{
        {"coolingType", view.key.cooling_type ? Json(*view.key.cooling_type) : Json(nullptr)},
        {"standing", standing_json(view.standing)},
        {"histogram", bins}};
}

Json part_json(const std::optional<PartComparison>& part) {
    if (!part) {
        return nullptr;
    }
    return Json{
        {"groupedBy", part->all.key.grouping == "laptop" ? "laptopModel" : "model"},
        {"name", part->all.key.name},
        {"testType", part->all.key.test_type},
        {"reading", std::string(text_of(part->all.key.reading))},
        {"temperature", json_value(part->figures.temp)},
        {"riseOverRoom", json_value(part->rise)},
        {"power", json_value(part->figures.power)},
        {"thermalResistance", json_value(part->figures.resistance)},
        {"rankedBy", std::string(text_of(part->metric))},
        {"value", part->value},
        {"all", cohort_json(part->all)},
        {"sameCoolingType", part->same_cooling ? cohort_json(*part->same_cooling) : Json(nullptr)}};
}

}  // namespace

std::string id_json(std::string_view id) {
    return dumped(Json{{"id", std::string(id)}});
}

std::string accepted_json(std::string_view id, std::string_view delete_token) {
    return dumped(Json{{"id", std::string(id)}, {"deleteToken", std::string(delete_token)}});
}

std::string error_json(std::string_view message) {
    return dumped(Json{{"error", std::string(message)}});
}

std::string health_json(const std::optional<std::string>& trouble) {
    if (!trouble) {
        return dumped(Json{{"status", "ok"}});
    }
    return dumped(Json{{"status", "unhealthy"}, {"reason", *trouble}});
}

std::string submission_json(const StoredSubmission& stored) {
    Json out{{"id", stored.id}};
    const SubmissionPayload& p = stored.payload;
    visit_submission_members(p, [&](std::string_view name, const auto& field) {
        if (static_cast<const void*>(&field) != static_cast<const void*>(&p.sessionId)) {
            out[std::string(name)] = json_value(field);
        }
    });
    // sessionKeyed, like the session id, stays with the service
    visit_appended_submission_members(p, [&](std::string_view name, const auto& field) {
        if constexpr (!std::is_same_v<std::decay_t<decltype(field)>, bool>) {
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

std::string comparison_json(const StoredSubmission& result, const Comparison& comparison) {
    Json out{{"id", result.id},
             {"plausible", result.implausible_reasons.empty()},
             {"notRanked", comparison.not_ranked},
             {"cpu", part_json(comparison.cpu)},
             {"gpu", part_json(comparison.gpu)}};
    return dumped(out);
}

}  // namespace calorimon::server
