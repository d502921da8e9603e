/*
 * Builds one query per derived table that recounts its rows from their source and compares them
 * with the rows kept. Each query goes through differing, which takes the recount and the kept rows
 * as two SELECTs and answers with a single number, zero when both agree. Nothing is run here; the
 * caller gets the SQL with the name of the table it checks.
 */
#include "server/store/drift.h"

namespace calorimon::server {
namespace {

// The rows a recount gives that the kept ones lack, and the other way round.
std::string differing(const std::string& fresh, const std::string& kept) {
    // EXCEPT compares whole rows by position and treats NULLs as equal, so both SELECTs must list
    // matching columns in the same order. A row kept with n = 5 but recounted as 4 is missing from
    // either side and so adds 2 to the answer, while a row found on one side only adds 1.
    return "WITH fresh AS (" + fresh + "), kept AS (" + kept +
           ") SELECT (SELECT count(*) FROM (SELECT * FROM fresh EXCEPT SELECT * FROM kept) AS a)"
           " + (SELECT count(*) FROM (SELECT * FROM kept EXCEPT SELECT * FROM fresh) AS b)";
}

}  // namespace

// `bin_of_value` is pasted into the SQL as it stands, so it must be an expression over a column
// called value.
std::vector<DriftQuery> drift_queries(std::string_view bin_of_value) {
    // Each column list is used for the recount, its GROUP BY and the kept rows alike, which keeps
    // the two sides of EXCEPT in step.
    const std::string cohort = "part, grouping, name, test_type, reading, metric";
    const std::string entries =
        " FROM cohort_entries WHERE name IS NOT NULL AND value IS NOT NULL GROUP BY ";
    const std::string bin(bin_of_value);
    const std::string cooler = "cpu_model, reading, metric, cooling_type, cooling_model, value";
    const std::string group = "kind, name, part, test_type, reading, metric";
    const std::string cooler_key = "cpu_model, reading, metric, cooling_type, cooling_model";
    const std::string quartiles = ", n, q1, median, q3 FROM ";
    // The totals in kind_counts are recounted from model_entries and not summed from model_counts,
    // so a wrong row in one table does not carry over into the check of the other.
    return {
        {"cohort_values",
         differing("SELECT " + cohort + ", value, cooling_type, count(*)" + entries + cohort +
                       ", value, cooling_type",
                   "SELECT " + cohort + ", value, cooling_type, n FROM cohort_values")},
        {"cohort_bins", differing("SELECT " + cohort + ", cooling_type, " + bin + ", count(*)" +
                                      entries + cohort + ", cooling_type, " + bin,
                                  "SELECT " + cohort + ", cooling_type, bin, n FROM cohort_bins")},
        {"cooler_values", differing("SELECT " + cooler +
                                        ", count(*) FROM cooler_entries WHERE value IS NOT NULL "
                                        "GROUP BY " +
                                        cooler,
                                    "SELECT " + cooler + ", n FROM cooler_values")},
        {"model_values", differing("SELECT " + group +
                                       ", value, count(*) FROM model_value_entries WHERE name IS "
                                       "NOT NULL AND value IS NOT NULL GROUP BY " +
                                       group + ", value",
                                   "SELECT " + group + ", value, n FROM model_values")},
        // The quartiles kept against those the views work out from the value counts, which the
        // rows above check against the results.
        {"cooler_quartiles",
         differing("SELECT " + cooler_key + quartiles + "cooler_quartiles_counted",
                   "SELECT " + cooler_key + quartiles + "cooler_quartiles")},
        {"model_quartiles", differing("SELECT " + group + quartiles + "model_quartiles_counted",
                                      "SELECT " + group + quartiles + "model_quartiles")},
        {"model_counts",
         differing("SELECT kind, name, count(*) FROM model_entries GROUP BY kind, name",
                   "SELECT kind, name, n FROM model_counts")},
        {"kind_counts", differing("SELECT kind, count(*) FROM model_entries GROUP BY kind",
                                  "SELECT kind, n FROM kind_counts")},
    };
}

}  // namespace calorimon::server
