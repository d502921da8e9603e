#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "server/store/store.h"

namespace calorimon::server {

// Width of a histogram bin of load temperatures, in degrees Celsius.
inline constexpr double HISTOGRAM_BIN_C = 2.0;
// The fewest results a cooler needs to be on a CPU model's leaderboard.
inline constexpr std::int64_t LEADERBOARD_MIN_RESULTS = 3;
// The most other runs of the same machine listed on a result page.
inline constexpr std::int64_t SAME_MACHINE_RUNS = 20;

// Where a result stands in one cohort. "Others" are the cohort's results except this one;
// "cooler than N%" is 100 * (others strictly hotter) / others, rounded to the nearest integer,
// halves up, and is given whenever there is at least one other.
struct Standing {
    std::int64_t others = 0;
    std::optional<int> cooler_than;  // percent
};

// One cohort of a result's comparison.
struct CohortView {
    CohortKey key;
    Standing load;                   // by load temperature
    std::optional<Standing> rise;    // by rise over room temperature, when this one has it
    std::vector<HistogramBin> bins;  // the cohort's load temperatures
};

// A result compared for one part ("cpu" or "gpu"): with its whole cohort and with those of its
// cooling type.
struct PartComparison {
    std::string part;
    double load = 0;             // this result's load temperature
    std::optional<double> rise;  // and its rise over room temperature
    CohortView all;
    std::optional<CohortView> same_cooling;  // when the result names a cooling type
};

// A result compared for each part it has a cohort for.
struct Comparison {
    std::optional<PartComparison> cpu;
    std::optional<PartComparison> gpu;
};

// Returns the cohort a result is compared in for the part ("cpu" or "gpu"): laptops that name
// their model by that model, everything else by the part's model; nothing when the result lacks
// the model or the part's load temperature.
std::optional<CohortKey> cohort_of(const SubmissionPayload& payload, const std::string& part);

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

// Compares a stored result with its cohorts, counting in the store.
std::variant<Comparison, StoreFailure> compare(Store& store, const StoredSubmission& result);

}  // namespace calorimon::server
