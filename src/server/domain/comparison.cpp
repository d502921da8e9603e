#include "server/domain/comparison.h"

namespace calorimon::server {
namespace {

struct PartValues {
    const std::optional<std::string>& model;
    std::optional<double> load;
};

PartValues part_values(const SubmissionPayload& p, const std::string& part) {
    if (part == "cpu") {
        return {p.cpuModel, p.cpuTempLoad};
    }
    return {p.gpuModel, p.gpuTempLoad};
}

std::variant<CohortView, StoreFailure> view_of(Store& store, CohortKey key, double load,
                                               std::optional<double> rise, bool counted) {
    auto counts = store.cohort_counts(key, load, rise, HISTOGRAM_BIN_C);
    if (auto* problem = std::get_if<StoreFailure>(&counts)) {
        return *problem;
    }
    CohortCounts& c = std::get<CohortCounts>(counts);
    CohortView view{std::move(key), standing(c.load, counted), std::nullopt, std::move(c.bins)};
    if (c.rise) {
        view.rise = standing(*c.rise, counted);
    }
    return view;
}

std::variant<std::optional<PartComparison>, StoreFailure> compare_part(
    Store& store, const StoredSubmission& result, const std::string& part) {
    auto key = cohort_of(result.payload, part);
    if (!key) {
        return std::nullopt;
    }
    const SubmissionPayload& p = result.payload;
    const double load = *part_values(p, part).load;
    const std::optional<double> rise =
        p.ambientTemp ? std::optional<double>(load - *p.ambientTemp) : std::nullopt;
    const bool counted = result.implausible_reasons.empty();
    PartComparison out{part, load, rise, {}, std::nullopt};
    auto all = view_of(store, *key, load, rise, counted);
    if (auto* problem = std::get_if<StoreFailure>(&all)) {
        return *problem;
    }
    out.all = std::get<CohortView>(std::move(all));
    if (p.coolingType) {
        key->cooling_type = p.coolingType;
        auto same = view_of(store, *key, load, rise, counted);
        if (auto* problem = std::get_if<StoreFailure>(&same)) {
            return *problem;
        }
        out.same_cooling = std::get<CohortView>(std::move(same));
    }
    return out;
}

}  // namespace

std::optional<CohortKey> cohort_of(const SubmissionPayload& p, const std::string& part) {
    const PartValues values = part_values(p, part);
    const bool by_laptop = p.deviceType == std::optional<std::string>("laptop") && p.laptopModel;
    const std::optional<std::string>& name = by_laptop ? p.laptopModel : values.model;
    if (!name || !values.load) {
        return std::nullopt;
    }
    return CohortKey{part, by_laptop ? "laptop" : "model", *name, p.testType, std::nullopt};
}

Standing standing(const ValueCounts& counts, bool counted) {
    Standing out{counts.rows - (counted ? 1 : 0), std::nullopt};
    if (out.others > 0) {
        out.cooler_than = cooler_than_percent(counts.greater, out.others);
    }
    return out;
}

std::variant<Comparison, StoreFailure> compare(Store& store, const StoredSubmission& result) {
    Comparison out;
    for (const auto& [part, target] :
         {std::pair<const char*, std::optional<PartComparison>*>{"cpu", &out.cpu},
          {"gpu", &out.gpu}}) {
        auto compared = compare_part(store, result, part);
        if (auto* problem = std::get_if<StoreFailure>(&compared)) {
            return *problem;
        }
        *target = std::get<std::optional<PartComparison>>(std::move(compared));
    }
    return out;
}

int cooler_than_percent(std::int64_t greater, std::int64_t others) {
    return static_cast<int>((200 * greater + others) / (2 * others));
}

std::string_view confidence_word(std::int64_t others) {
    if (others < 5) {
        return "too few to compare";
    }
    return others <= 20 ? "rough" : "solid";
}

bool enough_to_compare(std::int64_t others) {
    return others >= 5;
}

}  // namespace calorimon::server
