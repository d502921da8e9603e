#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "server/store/store.h"

namespace calorimon::server {

// Width of a histogram bin of temperatures, in degrees Celsius (resistances: hundredths of a
// degree per watt, see RESISTANCE_SCALE).
inline constexpr double HISTOGRAM_BIN_C = STORED_BIN_WIDTH;
// The fewest results a cooler needs to be on a CPU model's leaderboard, and the fewest with power
// for the leaderboard to rank it by thermal resistance.
inline constexpr std::int64_t LEADERBOARD_MIN_RESULTS = 3;
// The most runs of the same machine listed on a result page.
inline constexpr std::int64_t SAME_MACHINE_RUNS = 20;

// Where a result stands in one cohort. "Others" are the cohort's results except this one;
// "cooler than N%" is 100 * (others strictly hotter) / others, rounded to the nearest integer,
// halves up, and is given whenever there is at least one other.
struct Standing {
    std::int64_t others = 0;
    std::optional<int> cooler_than;  // percent
};

// One cohort of a result's comparison, ranked by one metric.
struct CohortView {
    CohortKey key;
    Standing standing;
    std::vector<HistogramBin> bins;  // the cohort's values in the metric's own unit
    double bin_width = HISTOGRAM_BIN_C;
};

// A part of a result as compared: what it was ranked by and where it stands.
struct PartComparison {
    std::string part;                        // "cpu" or "gpu"
    PartFigures figures;                     // the temperature compared, power and resistance
    std::optional<double> rise;              // the temperature compared minus the room temperature
    Metric metric = Metric::Rise;            // what it is ranked by: resistance, else rise
    double value = 0;                        // its value of the metric, in the metric's own unit
    CohortView all;                          // every cooling type
    std::optional<CohortView> same_cooling;  // the CPU's, when the result names a cooling type
};

// A result compared with like results: for each part its test loaded. A result is not ranked
// when it looks implausible or gives no room temperature; `not_ranked` then says why in words
// and no part is compared.
struct Comparison {
    ResultFigures figures;  // what the result's document says, worked out once
    std::vector<std::string> not_ranked;
    std::optional<PartComparison> cpu;
    std::optional<PartComparison> gpu;
};

// Returns the cohort a result's part is compared in: laptops that name their model by that model,
// everything else by the part's model (a GPU's as gpu_group_name groups it), of the same test type
// and reading; nothing when the test did not load the part or the result lacks its model or
// temperature.
std::optional<CohortKey> cohort_of(const SubmissionPayload& payload, const PartFigures& figures,
                                   const std::string& part);

// The reason a result without a room temperature is not ranked.
inline constexpr std::string_view NO_ROOM_TEMPERATURE =
    "no room temperature was given, and without it no two machines can be compared fairly";

// Returns why a result cannot be ranked, in plain words; empty when it can.
std::vector<std::string> not_ranked_reasons(const StoredSubmission& result);

// Returns where the value stands among the cohort's counts; `counted` when this result is one
// of them (it is plausible).
Standing standing(const ValueCounts& counts, bool counted);

// Returns the share of other results that are strictly hotter, in percent:
// 100 * greater / others rounded to the nearest integer, halves up. `others` must be positive.
int cooler_than_percent(std::int64_t greater, std::int64_t others);

// Returns how far a comparison with that many other results can be trusted: "too few to
// compare" below 5, "rough" from 5 to 20, "solid" above 20.
std::string_view confidence_word(std::int64_t others);

// Whether a comparison with that many other results is worth a percentage.
bool enough_to_compare(std::int64_t others);

// Compares a stored result with its cohorts, counting in the store: by thermal resistance when
// this result has one and at least 5 others of its cohort have one too, else by rise over room.
std::variant<Comparison, StoreFailure> compare(Store& store, const StoredSubmission& result);

}  // namespace calorimon::server
