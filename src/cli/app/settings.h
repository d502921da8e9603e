#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "common/protocol/kinds.h"

namespace calorimon {

// What the options and the questions settled for one stress run.
struct RunSettings {
    TestType test_type = TestType::Both;
    std::uint64_t duration_secs = 0;
    bool until_steady = false;  // the load ends once steady; duration_secs is then the time run
    std::optional<std::string> laptop_model;
    std::optional<CoolingType> cooling_type;
    std::optional<std::string> cooler_model;
    std::optional<double> ambient_c;
    std::optional<std::uint64_t> planned_secs;  // set when the load was stopped early: the duration
                                                // asked for (duration_secs is then the time run)
};

}  // namespace calorimon
