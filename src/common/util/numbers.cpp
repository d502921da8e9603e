#include "common/util/numbers.h"

#include <cmath>

namespace calorimon {

double round_one_decimal(double value) {
    return std::round(value * 10.0) / 10.0;
}

bool plausible_room_temperature(double celsius) {
    return std::isfinite(celsius) && celsius >= -50.0 && celsius <= 60.0;
}

}  // namespace calorimon
