#include "cli/hardware/vendor_tools.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

#include "common/util/number_text.h"
#include "common/util/text.h"

namespace calorimon {
std::optional<double> first_line_number(std::string_view output) {
    const std::vector<std::string_view> lines = split_lines(trim(output));
    if (lines.empty()) {
        return std::nullopt;
    }
    return parse_decimal(trim(lines.front()));
}

namespace {

std::string_view after_last_colon(std::string_view line) {
    const std::size_t colon = line.rfind(':');
    return trim(colon == std::string_view::npos ? line : line.substr(colon + 1));
}

}  // namespace

std::optional<double> rocm_gpu_use(std::string_view output) {
    for (const std::string_view line : split_lines(output)) {
        if (!contains(ascii_lower(line), "gpu use")) {
            continue;
        }
        if (const auto value = parse_decimal(after_last_colon(line))) {
            return value;
        }
    }
    return std::nullopt;
}

std::optional<std::uint64_t> rocm_vram_bytes(std::string_view output) {
    for (const std::string_view line : split_lines(output)) {
        const std::string lower = ascii_lower(line);
        if (!contains(lower, "total") || !contains(lower, "vram")) {
            continue;
        }
        if (const auto bytes = parse_u64(after_last_colon(line))) {
            return bytes;
        }
    }
    return std::nullopt;
}

std::optional<std::string> tool_output(CommandRunner& commands,
                                       const std::vector<std::string>& argv) {
    CommandResult result = commands.run(argv);
    if (!result.succeeded()) {
        return std::nullopt;
    }
    return std::move(result.out);
}

}  // namespace calorimon
