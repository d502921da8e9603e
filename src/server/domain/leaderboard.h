#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "server/store/store.h"

namespace calorimon::server {

// The most coolers each table of a CPU model's board shows: those with the lowest medians.
inline constexpr std::size_t LEADERBOARD_SHOWN = 20;

// A CPU model's coolers, from plausible desktop results that give the room temperature. Steady
// runs are ranked by median thermal resistance among coolers with at least 3 results with power,
// and by median rise over the room among coolers with at least 3 steady results; single readings
// (no record) apart, by median rise.
struct CoolerBoard {
    std::vector<CoolerRank> by_resistance;
    std::vector<CoolerRank> by_rise;
    std::vector<CoolerRank> single_readings;
    // Per cooler a table shows (cooling type, cooler model; "" when not given): its newest
    // plausible desktop result with this CPU model.
    std::map<std::pair<std::string, std::string>, ListedResult> newest;
};

// Returns the CPU model's leaderboard, counting in the store, with the newest result of each
// cooler a table shows (one indexed read per cooler).
std::variant<CoolerBoard, StoreFailure> cooler_board(Store& store, const std::string& cpu_model);

}  // namespace calorimon::server
