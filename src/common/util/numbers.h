#pragma once

namespace calorimon {

// Returns the value rounded to one decimal, halves away from zero.
double round_one_decimal(double value);

// Returns whether a room temperature in degrees Celsius is believable: finite, -50 to 60.
bool plausible_room_temperature(double celsius);

}  // namespace calorimon
