#pragma once

#include <string>
#include <vector>

#include "server/pages/page_texts.h"
#include "server/store/store.h"

namespace calorimon::server {

// The fewest and the most results one compare page shows side by side.
inline constexpr std::size_t FEWEST_COMPARED = 2;
inline constexpr std::size_t MOST_COMPARED = 4;

// One result's value in a row of the side-by-side table.
struct SideCell {
    std::string text;        // "72.4 °C", "not measured", "not loaded"
    std::string difference;  // to the first result's value: "+3.1 °C"; empty for the first
                             // result and when either value is absent
    bool best = false;       // the row's best value (ties all marked)
};

// One row of the side-by-side table: a fact of each result.
struct SideRow {
    std::string label;      // "CPU rise over room"
    std::string slug;       // "cpu-rise", unique in the table
    std::string best_word;  // what the best value is in words ("lowest"); empty when the row
                            // has no best
    std::vector<SideCell> cells;
};

// Results laid out side by side: one row per fact, one cell per result in the order given.
struct SideBySide {
    std::vector<SideRow> rows;
    std::vector<std::string> cautions;  // why some figures are not measured alike, in words
};

// Returns the table of the results: machine, cooling, test, room temperature, then for each part
// some result loaded its reading, temperature (the plateau or load reading), rise over the room,
// power and thermal resistance. Temperatures, rises and resistances mark their lowest value when
// two or more results have one; rows of figures give each value's difference to the first
// result's.
SideBySide side_by_side(const std::vector<StoredSubmission>& results, const PageTexts& t);

}  // namespace calorimon::server
