#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace calorimon::server {

// A query answering how many rows of one count table differ from a recount of the results.
struct DriftQuery {
    std::string table;
    std::string sql;  // one row, one column: rows kept that a recount lacks or counts otherwise,
                      // plus rows a recount has that are not kept
};

// Returns the recount queries of every count table; `bin_of_value` is the store's SQL for the
// number of the bin of `value` (bins of 2 counted from -100).
std::vector<DriftQuery> drift_queries(std::string_view bin_of_value);

}  // namespace calorimon::server
