/*
 * Places a stored result among like results, one part at a time. compare() works out the figures
 * and the reasons against ranking, and stops there if it finds a reason. Otherwise compare_part()
 * builds the cohort key, settles on resistance or rise as the metric, and view_of() turns the
 * store's counts into a standing and a histogram. A store failure is passed up at once in place of
 * a partial comparison.
 */
#include "server/domain/comparison.h"

#include <cmath>

#include "server/domain/figures.h"
#include "server/domain/gpu_name.h"

namespace calorimon::server {
namespace {

const PartFigures& figures_for(const ResultFigures& figures, const std::string& part) {
    return part == "cpu" ? figures.cpu : figures.gpu;
}

// Returns the value the count tables keep for the metric.
double stored_value(Metric metric, double value) {
    // Resistances are counted in scaled whole numbers, so the value must be brought to the same
    // form before it is compared. In hundredths, 0.29 °C/W becomes 29; the rounding removes the
    // error that floating-point multiplication leaves.
    return metric == Metric::Resistance ? std::round(value * RESISTANCE_SCALE) : value;
}

// Returns the cohort's standing and bins of the metric, the bins in the metric's own unit.
std::variant<CohortView, StoreFailure> view_of(Store& store, CohortKey key, Metric metric,
                                               double value, bool counted) {
    auto counts = store.cohort_counts(key, metric, stored_value(metric, value), HISTOGRAM_BIN_C);
    if (auto* problem = std::get_if<StoreFailure>(&counts)) {
        return *problem;
    }
    CohortCounts& c = std::get<CohortCounts>(counts);
    const double scale = metric == Metric::Resistance ? RESISTANCE_SCALE : 1.0;
    for (HistogramBin& bin : c.bins) {
        // The starts and the width returned below are divided by the same scale, so that the bins
        // still adjoin in the metric's own unit.
        bin.start /= scale;
    }
    return CohortView{std::move(key), standing(c.values, counted), std::move(c.bins),
                      HISTOGRAM_BIN_C / scale};
}

// Returns the cohort's view by thermal resistance when this part has one and enough of its cohort
// have one too; nothing when the part is to be ranked by its rise over the room.
std::variant<std::optional<CohortView>, StoreFailure> resistance_view(Store& store,
                                                                      const CohortKey& key,
                                                                      const PartFigures& figures) {
    if (!figures.resistance) {
        return std::nullopt;
    }
    // Passed as counted because compare() turns away implausible results before it looks at a
    // part, so this result is one of the cohort's rows.
    auto view = view_of(store, key, Metric::Resistance, *figures.resistance, true);
    if (auto* problem = std::get_if<StoreFailure>(&view)) {
        return *problem;
    }
    CohortView& by_resistance = std::get<CohortView>(view);
    // Six rows with a resistance leave 5 others and keep this view; five rows leave 4, and the
    // caller ranks by rise instead.
    if (!enough_to_compare(by_resistance.standing.others)) {
        return std::nullopt;
    }
    return std::move(by_resistance);
}

std::variant<std::optional<PartComparison>, StoreFailure> compare_part(
    Store& store, const StoredSubmission& result, const ResultFigures& all_figures,
    const std::string& part) {
    const PartFigures& figures = figures_for(all_figures, part);
    auto key = cohort_of(result.payload, figures, part);
    if (!key) {
        return std::nullopt;
    }
    const SubmissionPayload& p = result.payload;
    // Both values are present here: cohort_of() gives a key only when figures.temp is set, and
    // compare() has already returned for a result without a room temperature.
    PartComparison out{part, figures,     *figures.temp - *p.ambientTemp, Metric::Rise, 0,
                       {},   std::nullopt};
    auto by_resistance = resistance_view(store, *key, figures);
    if (auto* problem = std::get_if<StoreFailure>(&by_resistance)) {
        return *problem;
    }
    if (auto& view = std::get<std::optional<CohortView>>(by_resistance)) {
        out.metric = Metric::Resistance;
        out.value = *figures.resistance;
        out.all = std::move(*view);
    } else {
        out.value = *out.rise;
        auto all = view_of(store, *key, Metric::Rise, out.value, true);
        if (auto* problem = std::get_if<StoreFailure>(&all)) {
            return *problem;
        }
        out.all = std::get<CohortView>(std::move(all));
    }
    // the cooling type the tool asks about is the CPU's: it says nothing of a GPU's cooling
    if (p.coolingType && part == "cpu") {
        // The key is narrowed only after the view of all cooling types is made. The metric chosen
        // there is kept, even if few results with this cooling type have it, so that both views
        // rank the same value.
        key->cooling_type = p.coolingType;
        auto same = view_of(store, *key, out.metric, out.value, true);
        if (auto* problem = std::get_if<StoreFailure>(&same)) {
            return *problem;
        }
        out.same_cooling = std::get<CohortView>(std::move(same));
    }
    return out;
}

}  // namespace

std::optional<CohortKey> cohort_of(const SubmissionPayload& p, const PartFigures& figures,
                                   const std::string& part) {
    std::optional<std::string> model = part == "cpu" ? p.cpuModel : p.gpuModel;
    if (part == "gpu" && model) {
        model = gpu_group_name(*model);
    }
    // A laptop that gives no laptop model falls back to the part's model. One that does uses the
    // same name for its CPU and GPU, and the key's part keeps the two cohorts separate.
    const bool by_laptop = p.deviceType == std::optional<std::string>("laptop") && p.laptopModel;
    const std::optional<std::string>& name = by_laptop ? p.laptopModel : model;
    // The temperature is also empty when the test did not load the part, since part_figures() then
    // returns blank figures. This check is what keeps such parts out of the comparison.
    if (!name || !figures.temp) {
        return std::nullopt;
    }
    return CohortKey{
        part, by_laptop ? "laptop" : "model", *name, p.testType, figures.reading, std::nullopt};
}

std::vector<std::string> not_ranked_reasons(const StoredSubmission& result) {
    std::vector<std::string> reasons = result.implausible_reasons;
    if (!result.payload.ambientTemp) {
        reasons.emplace_back(NO_ROOM_TEMPERATURE);
    }
    return reasons;
}

Standing standing(const ValueCounts& counts, bool counted) {
    // The rows include this result when it is counted, so 12 rows mean 11 others.
    Standing out{counts.rows - (counted ? 1 : 0), std::nullopt};
    // With no others there is no percentage, and cooler_than_percent() would divide by zero.
    if (out.others > 0) {
        out.cooler_than = cooler_than_percent(counts.greater, out.others);
    }
    return out;
}

std::variant<Comparison, StoreFailure> compare(Store& store, const StoredSubmission& result) {
    Comparison out;
    out.figures = figures_of(result.payload);
    out.not_ranked = not_ranked_reasons(result);
    if (!out.not_ranked.empty()) {
        return out;
    }
    // The pointers lead into `out`, so the loop fills its cpu and gpu members in turn. A part
    // without a cohort leaves its member empty, which is not a failure.
    for (const auto& [part, target] :
         {std::pair<const char*, std::optional<PartComparison>*>{"cpu", &out.cpu},
          {"gpu", &out.gpu}}) {
        auto compared = compare_part(store, result, out.figures, part);
        if (auto* problem = std::get_if<StoreFailure>(&compared)) {
            return *problem;
        }
        *target = std::get<std::optional<PartComparison>>(std::move(compared));
    }
    return out;
}

int cooler_than_percent(std::int64_t greater, std::int64_t others) {
    // Adding half of the divisor before the integer division rounds halves up. With 1 of 8 others
    // hotter, (200 + 8) / 16 gives 13 for 12.5%.
    return static_cast<int>((200 * greater + others) / (2 * others));
}

std::string_view confidence_word(std::int64_t others) {
    // The same limit as in enough_to_compare(). If the two differed, a comparison could be called
    // too small and still be given a percentage.
    if (others < 5) {
        return "too few to compare";
    }
    return others <= 20 ? "rough" : "solid";
}

bool enough_to_compare(std::int64_t others) {
    return others >= 5;
}

}  // namespace calorimon::server
