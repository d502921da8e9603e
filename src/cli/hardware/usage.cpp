/*
 * Turns the cumulative per-CPU ticks of /proc/stat into percentages, and asks the vendor tools for
 * GPU usage. UsageSampler keeps the two latest counter sets of each CPU; a read refreshes them and
 * then averages the stored usages. Sums saturate and differences stop at 0, so odd counters cannot
 * wrap into huge values.
 */
#include "cli/hardware/usage.h"

#include <algorithm>
#include <limits>

#include "cli/hardware/vendor_tools.h"
#include "common/util/number_text.h"
#include "common/util/text.h"

namespace calorimon {
namespace {

// A tick is commonly 10 ms, so over a much shorter gap a few ticks would swing the percentage.
constexpr auto kMinRefreshGap = std::chrono::milliseconds(200);

// The order is that of the /proc/stat columns, since the values index CpuCounters.
enum Field { User, Nice, System, Idle, IoWait, Irq, SoftIrq, Steal, Guest, GuestNice };

std::uint64_t add(std::uint64_t a, std::uint64_t b) {
    return a > std::numeric_limits<std::uint64_t>::max() - b
               ? std::numeric_limits<std::uint64_t>::max()
               : a + b;
}

// Returns a - b, or 0 when that would be negative.
std::uint64_t sub_or_zero(std::uint64_t a, std::uint64_t b) {
    return a > b ? a - b : 0;
}

// The kernel also counts guest time in user and nice, so it is taken out here and added once in
// total_of: user 100 with guest 30 gives work 70 and total 100.
std::uint64_t work_of(const CpuCounters& c) {
    std::uint64_t work = add(sub_or_zero(c[User], c[Guest]), sub_or_zero(c[Nice], c[GuestNice]));
    for (const Field f : {System, Irq, SoftIrq}) {
        work = add(work, c[f]);
    }
    return work;
}

std::uint64_t total_of(const CpuCounters& c) {
    std::uint64_t total = work_of(c);
    for (const Field f : {Idle, IoWait, Steal, Guest, GuestNice}) {
        total = add(total, c[f]);
    }
    return total;
}

bool starts_with_cpu(std::string_view line) {
    return line.substr(0, 3) == "cpu";
}

}  // namespace

std::vector<CpuCounters> parse_proc_stat(std::string_view text) {
    const std::vector<std::string_view> lines = split_lines(text);
    std::vector<CpuCounters> cpus;
    for (std::size_t i = 1; i < lines.size() && starts_with_cpu(lines[i]); ++i) {
        const std::vector<std::string_view> words = split_words(lines[i]);
        CpuCounters counters{};
        for (std::size_t f = 0; f < counters.size() && f + 1 < words.size(); ++f) {
            counters[f] = parse_u64(words[f + 1], PlusSign::Refused).value_or(0);
        }
        cpus.push_back(counters);
    }
    return cpus;
}

float cpu_usage_between(const CpuCounters& before, const CpuCounters& after) {
    const std::uint64_t work = sub_or_zero(work_of(after), work_of(before));
    const std::uint64_t total_diff = sub_or_zero(total_of(after), total_of(before));
    // A total of 1 avoids 0/0, which would give NaN.
    const std::uint64_t total = total_diff > 0 ? total_diff : 1;
    const float usage = static_cast<float>(work) / static_cast<float>(total) * 100.0F;
    // Work can outgrow the total when idle falls: work +50 and idle -10 give 50/40, or 125%,
    // capped to 100.
    return std::min(usage, 100.0F);
}

UsageSampler::UsageSampler(const Filesystem& fs, const Clock& clock) : fs_(fs), clock_(clock) {}

void UsageSampler::refresh() {
    const SteadyTime now = clock_.now();
    if (last_refresh_ && now - *last_refresh_ <= kMinRefreshGap) {
        return;
    }
    // Set before the read, so a failed read also waits out the gap.
    last_refresh_ = now;
    const auto text = fs_.read("/proc/stat");
    if (!text) {
        return;
    }
    const std::vector<CpuCounters> counters = parse_proc_stat(*text);
    if (cpus_.empty()) {
        for (const CpuCounters& c : counters) {
            // Both sets start equal with usage 0; the next refresh that reads the file gives the
            // first real difference.
            cpus_.push_back(Cpu{c, c, 0.0F});
        }
        return;
    }
    // CPUs are matched by position; one that appeared after the first refresh is ignored.
    for (std::size_t i = 0; i < cpus_.size() && i < counters.size(); ++i) {
        Cpu& cpu = cpus_[i];
        cpu.previous = cpu.current;
        cpu.current = counters[i];
        cpu.usage = cpu_usage_between(cpu.previous, cpu.current);
    }
}

double UsageSampler::read_cpu_usage() {
    refresh();
    if (cpus_.empty()) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    double sum = 0.0;
    for (const Cpu& cpu : cpus_) {
        sum += static_cast<double>(cpu.usage);
    }
    return sum / static_cast<double>(cpus_.size());
}

std::optional<double> read_gpu_usage(CommandRunner& commands) {
    if (const auto out = tool_output(commands, vendor_tools::kNvidiaUtilisation)) {
        if (const auto usage = first_line_number(*out)) {
            return usage;
        }
    }
    if (const auto out = tool_output(commands, vendor_tools::kRocmUse)) {
        return rocm_gpu_use(*out);
    }
    return std::nullopt;
}

}  // namespace calorimon
