/*
 * Rounds by scaling up and back: 2.25 becomes 22.5, then 23, then 2.3.
 */
#include "common/util/numbers.h"

#include <cmath>

namespace calorimon {

double round_one_decimal(double value) {
    return std::round(value * 10.0) / 10.0;
}

}  // namespace calorimon
