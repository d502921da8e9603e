#pragma once

namespace calorimon {

// Returns the value rounded to one decimal, halves away from zero.
double round_one_decimal(double value);

}  // namespace calorimon
