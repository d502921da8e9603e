/*
 * Builds the cooler tables of a CPU model and finds the newest result of the coolers they show.
 * cooler_board() has the store rank the coolers for one table at a time, then reads results for
 * the top of that ranking. A store failure is returned in place of the board.
 */
#include "server/domain/leaderboard.h"

#include <algorithm>

#include "server/domain/comparison.h"

namespace calorimon::server {

std::variant<CoolerBoard, StoreFailure> cooler_board(Store& store, const std::string& cpu_model) {
    CoolerBoard board;
    const struct {
        Reading reading;
        Metric metric;
        std::vector<CoolerRank>* target;
    } tables[] = {{Reading::Steady, Metric::Resistance, &board.by_resistance},
                  {Reading::Steady, Metric::Rise, &board.by_rise},
                  {Reading::Single, Metric::Rise, &board.single_readings}};
    for (const auto& table : tables) {
        auto ranks =
            store.cooler_ranking(cpu_model, table.reading, table.metric, LEADERBOARD_MIN_RESULTS);
        if (auto* problem = std::get_if<StoreFailure>(&ranks)) {
            return *problem;
        }
        *table.target = std::get<std::vector<CoolerRank>>(std::move(ranks));
        // The table keeps its full ranking; only the shown part gets results looked up. Of 35
        // coolers 20 are, of 7 all.
        const std::size_t listed = std::min(table.target->size(), LEADERBOARD_SHOWN);
        for (auto rank = table.target->begin(); rank != table.target->begin() + listed; ++rank) {
            const std::pair<std::string, std::string> cooler{rank->cooling_type,
                                                             rank->cooling_model};
            // A cooler can stand in several tables, and its newest result does not depend on the
            // table, so one read is enough.
            if (board.newest.count(cooler) != 0) {
                continue;
            }
            auto newest = store.latest_results({ModelKind::Cpu, cpu_model, cooler}, 1);
            if (auto* problem = std::get_if<StoreFailure>(&newest)) {
                return *problem;
            }
            // Runs at most once, given the limit of 1. When the store finds nothing, `newest` has
            // no entry for the cooler, so readers must allow for that.
            for (ListedResult& result : std::get<std::vector<ListedResult>>(newest)) {
                board.newest.emplace(cooler, std::move(result));
            }
        }
    }
    return board;
}

}  // namespace calorimon::server
