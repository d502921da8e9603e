/*
 * Builds the JSON texts of the API's answers and of the export's lines. Small helpers turn parts
 * of a result into ordered JSON values, the public functions join them, and dumped() makes the
 * final text. Submissions and export lines share add_public_members(), which keeps the session id
 * out of both. exported_members() runs that same helper on an empty payload, so the readme's list
 * of members follows what the lines hold.
 */
#include "server/api/result_json.h"

#include <nlohmann/json.hpp>

#include <type_traits>

#include "common/protocol/paths.h"
#include "common/util/text.h"
#include "common/util/utc_time.h"

namespace calorimon::server {
namespace {

using Json = nlohmann::ordered_json;

// An absent value becomes null instead of being left out, so the member's name is there either
// way.
template <class Value>
Json json_value(const std::optional<Value>& value) {
    return value ? Json(*value) : Json(nullptr);
}

Json json_value(const std::string& value) {
    return Json(value);
}

// Compact output with non-ASCII text kept as it is. Bytes that are not valid UTF-8 become the
// replacement character; with the library's default handler they would make dump() throw, and text
// sent by clients could then fail an answer.
std::string dumped(const Json& json) {
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Being no template, this overload is preferred to the general one for a load record, which the
// library could not convert by itself.
Json json_value(const std::optional<LoadRecord>& record) {
    if (!record) {
        return nullptr;
    }
    Json out{{"interval", record->interval}};
    visit_record_channels(*record, [&](std::string_view name, const RecordChannel& channel) {
        // Null stands for two things: a whole channel that is absent, or one interval without a
        // sample. A channel of 50, nothing, 52 becomes [50.0,null,52.0], which keeps positions in
        // step with the intervals.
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
    // Bins carry just their start, so the end is worked out from the shared width: start 60 and
    // width 5 give "from" 60 and "to" 65.
    for (const HistogramBin& bin : view.bins) {
        bins.push_back(
            {{"from", bin.start}, {"to", bin.start + view.bin_width}, {"count", bin.count}});
    }
    return Json{
        {"coolingType", view.key.cooling_type ? Json(*view.key.cooling_type) : Json(nullptr)},
        {"standing", standing_json(view.standing)},
        {"histogram", bins}};
}

// The names and the reading are taken from the key of the `all` cohort. The cohort of the same
// cooling type is optional and becomes null when there is none.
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

// Adds the document's members but those that stay with the service: the session id and
// sessionKeyed.
void add_public_members(Json& out, const SubmissionPayload& p) {
    visit_submission_members(p, [&](std::string_view name, const auto& field) {
        // Compares addresses, not names, so the session id stays out even if its JSON name
        // changes. The casts are needed because the visited fields differ in type. This relies on
        // the visitor passing the payload's own fields, not copies.
        if (static_cast<const void*>(&field) != static_cast<const void*>(&p.sessionId)) {
            out[std::string(name)] = json_value(field);
        }
    });
    visit_appended_submission_members(p, [&](std::string_view name, const auto& field) {
        // Leaves out by type, not by name: a further bool among the appended members would be
        // dropped as well. The test is made at compile time, because json_value() has no overload
        // for bool.
        if constexpr (!std::is_same_v<std::decay_t<decltype(field)>, bool>) {
            out[std::string(name)] = json_value(field);
        }
    });
}

// A part's figures as the export writes them; null when the part was not loaded.
Json part_figures_json(const PartFigures& part) {
    // The temperature decides whether the part counts as loaded; without it, power and resistance
    // are not written either.
    if (!part.temp) {
        return nullptr;
    }
    return Json{{"reading", std::string(text_of(part.reading))},
                {"temperature", *part.temp},
                {"power", json_value(part.power)},
                {"thermalResistance", json_value(part.resistance)}};
}

}  // namespace

std::string id_json(std::string_view id) {
    return dumped(Json{{"id", std::string(id)}});
}

std::string accepted_json(std::string_view id, std::string_view delete_token,
                          const std::optional<std::string>& headline) {
    Json answer{{"id", std::string(id)}, {"deleteToken", std::string(delete_token)}};
    // Without a headline the member is left out, not set to null.
    if (headline) {
        answer["headline"] = *headline;
    }
    return dumped(answer);
}

std::string error_json(std::string_view message) {
    return dumped(Json{{"error", std::string(message)}});
}

std::string health_json(const std::optional<std::string>& trouble,
                        const std::vector<ReplicaState>& replicas) {
    // The status depends on `trouble` alone. A replica that is down shows in the list below but
    // does not make the service unhealthy.
    Json out{{"status", trouble ? "unhealthy" : "ok"}};
    if (trouble) {
        out["reason"] = *trouble;
    }
    if (!replicas.empty()) {
        out["replicas"] = Json::array();
        for (const ReplicaState& replica : replicas) {
            // Stays null while the lag is unknown; otherwise milliseconds become seconds, 250
            // giving 0.25.
            Json lag = nullptr;
            if (replica.lag_ms) {
                lag = static_cast<double>(*replica.lag_ms) / 1000.0;
            }
            out["replicas"].push_back(
                {{"name", replica.name}, {"state", text_of(replica.health)}, {"lagSeconds", lag}});
        }
    }
    return dumped(out);
}

std::string submission_json(const StoredSubmission& stored) {
    Json out{{"id", stored.id}};
    add_public_members(out, stored.payload);
    out["receivedAt"] = utc_time_text(stored.received_ms);
    // Derived from the list of reasons, so the flag and the reasons cannot disagree.
    out["implausible"] = !stored.implausible_reasons.empty();
    out["implausibleReasons"] = stored.implausible_reasons;
    return dumped(out);
}

// The members go out in the order they are added here, and the readme promises that order. A
// member added by hand in this function needs its entry at the same place in exported_members().
std::string exported_json(const ExportedResult& row) {
    Json out{{"schemaVersion", EXPORT_SCHEMA_VERSION},
             {"id", row.result.id},
             {"receivedAt", utc_time_text(row.result.received_ms)}};
    add_public_members(out, row.result.payload);
    out["figures"] = Json{{"cpu", part_figures_json(row.figures.cpu)},
                          {"gpu", part_figures_json(row.figures.gpu)},
                          {"gpuGroup", json_value(row.figures.gpu_group)}};
    return dumped(out);
}

std::vector<std::pair<std::string, std::string>> exported_members() {
    std::vector<std::pair<std::string, std::string>> out = {
        {"schemaVersion", "the version of this layout, " + std::to_string(EXPORT_SCHEMA_VERSION)},
        {"id", "the result's id, as in " + fill_first(RESULT_API_PATH, "{id}") + " and " +
                   fill_first(RESULT_PAGE_PATH, "{id}")},
        {"receivedAt", "when the service received it, UTC (ISO 8601)"}};
    std::string readings;
    for (const auto& [reading, text] : kReadingTexts) {
        readings += (readings.empty() ? "" : ", ") + std::string(text);
    }
    std::string channels;
    // An empty record is enough, as just the channel names passed to the visitor are used.
    LoadRecord record;
    visit_record_channels(record, [&](std::string_view name, const RecordChannel&) {
        channels += (channels.empty() ? "" : ", ") + std::string(name);
    });
    // Starts as null and turns into an object when the first member is set. Its values are
    // ignored; the keys give the names and their order.
    Json sample;
    add_public_members(sample, SubmissionPayload{});
    for (const auto& member : sample.items()) {
        out.emplace_back(member.key(),
                         member.key() == "record"
                             ? "the load record (null when none was sent): \"interval\" in "
                               "seconds, then for each channel (" +
                                   channels +
                                   ") one value per interval, null where no sample was taken, "
                                   "or null for the whole channel"
                             : "as the tool sent it (null when it sent none)");
    }
    out.emplace_back("figures",
                     "what the service worked out: for \"cpu\" and \"gpu\" (null when the test "
                     "did not load it) the \"reading\" (" +
                         readings +
                         "), the \"temperature\" compared in degrees Celsius, the \"power\" in "
                         "watts and the \"thermalResistance\" in degrees Celsius per watt (null "
                         "when unknown); \"gpuGroup\", the name the GPU model is grouped under");
    return out;
}

// Unlike a submission, the payload is written with no member filtered out, so whatever the visitor
// passes ends up in the answer.
std::string debug_log_json(const StoredDebugLog& stored) {
    Json out{{"id", stored.id}};
    visit_debug_log_members(stored.payload, [&](std::string_view name, const auto& field) {
        out[std::string(name)] = json_value(field);
    });
    out["receivedAt"] = utc_time_text(stored.received_ms);
    return dumped(out);
}

std::string comparison_json(const StoredSubmission& result, const Comparison& comparison) {
    // An empty list of reasons is what makes a result plausible, the same test submission_json()
    // uses. A part without a comparison becomes null through part_json().
    Json out{{"id", result.id},
             {"plausible", result.implausible_reasons.empty()},
             {"notRanked", comparison.not_ranked},
             {"cpu", part_json(comparison.cpu)},
             {"gpu", part_json(comparison.gpu)}};
    return dumped(out);
}

}  // namespace calorimon::server
