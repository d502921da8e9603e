/*
 * Turns the text printed by GPU vendor tools into numbers, and limits the cost of a tool that
 * hangs. tool_output runs a command through a CommandRunner, which may be a GiveUpAfterTimeout,
 * and the text it returns can then go to one of the parsers, which answer nullopt when they find
 * no number. GiveUpAfterTimeout keeps its set of given-up programs under a mutex, since threads
 * share it.
 */
#include "cli/hardware/vendor_tools.h"

#include <fmt/color.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

#include "common/util/number_text.h"
#include "common/util/text.h"

namespace calorimon {
std::optional<double> first_line_number(std::string_view output) {
    // Trimming the whole output first keeps leading blank lines from counting as the first line:
    // "\n 71 \n40" gives 71.
    const std::vector<std::string_view> lines = split_lines(trim(output));
    if (lines.empty()) {
        return std::nullopt;
    }
    return parse_decimal(trim(lines.front()));
}

namespace {

std::string_view after_last_colon(std::string_view line) {
    // The last colon counts because the label can hold colons too: "GPU[0] : GPU use (%): 35"
    // gives "35". A line without a colon is used whole.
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

GiveUpAfterTimeout::GiveUpAfterTimeout(CommandRunner& inner, Console& console,
                                       std::string_view notice)
    : inner_(inner), console_(console), notice_(notice) {}

CommandResult GiveUpAfterTimeout::run(const std::vector<std::string>& argv) {
    // The key is the program alone, without its arguments, so a timeout of one query also ends the
    // other queries to that tool.
    const std::string program = argv.empty() ? std::string() : argv.front();
    {
        // The lock ends with this block, before the command runs, so a slow tool does not hold up
        // other threads.
        const std::lock_guard<std::mutex> lock(mutex_);
        if (given_up_.count(program) > 0) {
            return {};
        }
    }
    CommandResult result = inner_.run(argv);
    if (result.status != CommandResult::Status::TimedOut) {
        return result;
    }
    bool first = false;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        // Two threads may time out on the same program at once; insert reports true to just one of
        // them, so the notice appears once.
        first = given_up_.insert(program).second;
    }
    if (first) {
        console_.out("  " + console_.paint(Stream::Out, "⚠", fmt::fg(fmt::terminal_color::yellow)) +
                     " " + fill_all(notice_, program) + "\n");
    }
    return result;
}

bool GiveUpAfterTimeout::start_detached(const std::vector<std::string>& argv) {
    return inner_.start_detached(argv);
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
