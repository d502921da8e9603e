#include "server/domain/leaderboard.h"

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
    }
    return board;
}

}  // namespace calorimon::server
