#pragma once

#include <optional>
#include <string>

namespace calorimon::testing {

// Returns the bytes a gzip file of one member holds (as the service writes them), whatever its
// size; nothing when it is no such file or its CRC-32 or size disagree with what it holds.
std::optional<std::string> gunzip(const std::string& packed);

}  // namespace calorimon::testing
