/*
 * Works out how many CPUs the process can use by combining its control group limit with its
 * affinity mask and the online processor count. The text of /proc/self/cgroup is split into lines,
 * the v2 hierarchy is searched first and v1 only when v2 yields no limit, and the tightest quota
 * between the group and the mount is rounded up to whole CPUs. The parsers let no zero period
 * through, which the divisions further on depend on.
 */
#include "cli/hardware/cpu_count.h"

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "cli/hardware/hardware.h"
#include "common/util/number_text.h"
#include "common/util/text.h"

namespace calorimon {
namespace {

constexpr std::string_view kCgroupRoot = "/sys/fs/cgroup";
constexpr unsigned kMaxAffinityCpus = 1024;

// Compares the limits as numbers of CPUs, so that different periods can be weighed against each
// other: 50000/100000 is 0.5 and beats 300000/200000 at 1.5. Cross-multiplying the 64-bit values
// instead could overflow. Neither period may be 0.
bool tighter(const CpuQuota& a, const CpuQuota& b) {
    return static_cast<long double>(a.quota) / static_cast<long double>(a.period) <
           static_cast<long double>(b.quota) / static_cast<long double>(b.period);
}

using QuotaReader = std::function<std::optional<CpuQuota>(const std::string& dir)>;

// Walks from the group's directory below `mount` up to the mount itself and returns the tightest
// limit found on the way.
std::optional<CpuQuota> tightest_on_path(const Filesystem& fs, std::string_view mount,
                                         std::string_view group, const QuotaReader& reader) {
    std::string rel(group);
    while (!rel.empty() && rel.back() == '/') {
        rel.pop_back();
    }
    if (!fs.exists(std::string(mount) + rel)) {
        // The group is not visible under this mount (a foreign namespace): use the mount's root.
        rel.clear();
    }
    std::optional<CpuQuota> best;
    for (;;) {
        const auto quota = reader(std::string(mount) + rel);
        if (quota && (!best || tighter(*quota, *best))) {
            best = quota;
        }
        if (rel.empty()) {
            return best;
        }
        const std::size_t slash = rel.rfind('/');
        // Each pass drops the last path component, so "/a/b" is followed by "/a" and then by the
        // empty path, which is the mount itself and ends the loop. A path without a slash becomes
        // empty at once.
        rel.resize(slash == std::string::npos ? 0 : slash);
    }
}

struct CgroupLine {
    std::string_view controllers;
    std::string_view path;
};

// Splits each line at its first two colons only, so a path may itself hold colons:
// "4:cpu,cpuacct:/x" gives "cpu,cpuacct" and "/x". The results are views into `text`, which must
// outlive them.
std::vector<CgroupLine> parse_self_cgroup(std::string_view text) {
    std::vector<CgroupLine> lines;
    for (const std::string_view line : split_lines(text)) {
        const std::size_t first = line.find(':');
        const std::size_t second =
            first == std::string_view::npos ? first : line.find(':', first + 1);
        if (second == std::string_view::npos) {
            continue;
        }
        lines.push_back({line.substr(first + 1, second - first - 1), line.substr(second + 1)});
    }
    return lines;
}

// Compares whole names between commas, because a substring search would also accept "cpuset" or
// "cpuacct".
bool lists_cpu_controller(std::string_view controllers) {
    for (std::size_t start = 0; start <= controllers.size();) {
        const std::size_t comma = controllers.find(',', start);
        const std::string_view name = controllers.substr(
            start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        if (name == "cpu") {
            return true;
        }
        if (comma == std::string_view::npos) {
            break;
        }
        start = comma + 1;
    }
    return false;
}

std::optional<CpuQuota> v2_quota(const Filesystem& fs, const std::vector<CgroupLine>& lines) {
    for (const CgroupLine& line : lines) {
        // The v2 entry has the form "0::/path", so its controller list is empty. The first such
        // line decides the v2 result, even if no limit is found along its path.
        if (line.controllers.empty()) {
            return tightest_on_path(fs, kCgroupRoot, line.path, [&fs](const std::string& dir) {
                const auto text = fs.read(dir + "/cpu.max");
                return text ? parse_cpu_max(*text) : std::nullopt;
            });
        }
    }
    return std::nullopt;
}

std::optional<CpuQuota> v1_quota(const Filesystem& fs, const std::vector<CgroupLine>& lines) {
    for (const CgroupLine& line : lines) {
        if (!lists_cpu_controller(line.controllers)) {
            continue;
        }
        for (const std::string_view mount :
             {"/sys/fs/cgroup/cpu,cpuacct", "/sys/fs/cgroup/cpuacct,cpu", "/sys/fs/cgroup/cpu"}) {
            if (!fs.exists(mount)) {
                continue;
            }
            // The first mount that exists settles the v1 answer; the remaining names are not tried
            // after it, even if no quota turns up there.
            return tightest_on_path(fs, mount, line.path, [&fs](const std::string& dir) {
                const auto quota = fs.read(dir + "/cpu.cfs_quota_us");
                const auto period = fs.read(dir + "/cpu.cfs_period_us");
                return quota && period ? parse_cfs_quota(*quota, *period) : std::nullopt;
            });
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<CpuQuota> parse_cpu_max(std::string_view text) {
    const std::vector<std::string_view> words = split_words(text);
    if (words.size() != 2) {
        return std::nullopt;
    }
    const auto quota = parse_u64(words[0], PlusSign::Refused);
    const auto period = parse_u64(words[1], PlusSign::Refused);
    // A zero period is refused here because tighter() and cpus_for_quota() divide by it.
    if (!quota || !period || *period == 0) {
        return std::nullopt;
    }
    return CpuQuota{*quota, *period};
}

std::optional<CpuQuota> parse_cfs_quota(std::string_view quota_text, std::string_view period_text) {
    // Read as signed because v1 writes -1 for no limit. Once negatives are refused, the casts
    // below keep the value unchanged.
    const auto quota = parse_i64(trim(quota_text), PlusSign::Refused);
    const auto period = parse_i64(trim(period_text), PlusSign::Refused);
    if (!quota || !period || *quota < 0 || *period <= 0) {
        return std::nullopt;
    }
    return CpuQuota{static_cast<std::uint64_t>(*quota), static_cast<std::uint64_t>(*period)};
}

unsigned cpus_for_quota(const CpuQuota& quota, unsigned logical) {
    const std::uint64_t whole = quota.quota / quota.period;
    // The remainder decides the rounding, since adding period - 1 before dividing could wrap:
    // 150000/100000 gives 1 plus 1, so 2. The inner max below keeps the upper bound at 1 or more,
    // as std::clamp needs its low bound not above its high one even when `logical` is 0.
    const std::uint64_t rounded = whole + (quota.quota % quota.period != 0 ? 1 : 0);
    return static_cast<unsigned>(
        std::clamp<std::uint64_t>(rounded, 1, std::max<std::uint64_t>(logical, 1)));
}

std::optional<CpuQuota> cgroup_cpu_quota(const Filesystem& fs) {
    const auto self = fs.read("/proc/self/cgroup");
    if (!self) {
        return std::nullopt;
    }
    // The lines are views into `self`, which therefore has to stay alive until both lookups are
    // done.
    const std::vector<CgroupLine> lines = parse_self_cgroup(*self);
    if (auto quota = v2_quota(fs, lines)) {
        return quota;
    }
    return v1_quota(fs, lines);
}

unsigned available_cpus(const Filesystem& fs, std::optional<unsigned> affinity_count,
                        unsigned online_count) {
    const unsigned logical = std::max(1U, affinity_count.value_or(online_count));
    const auto quota = cgroup_cpu_quota(fs);
    return quota ? cpus_for_quota(*quota, logical) : logical;
}

std::optional<unsigned> affinity_cpu_count() {
    cpu_set_t* set = CPU_ALLOC(kMaxAffinityCpus);
    if (set == nullptr) {
        return std::nullopt;
    }
    const std::size_t size = CPU_ALLOC_SIZE(kMaxAffinityCpus);
    // CPU_ALLOC does not clear the memory it returns, so the set is zeroed before use.
    CPU_ZERO_S(size, set);
    std::optional<unsigned> count;
    // The kernel refuses a mask smaller than its own. The count then stays empty and
    // available_cpus() falls back to the online count.
    if (::sched_getaffinity(0, size, set) == 0) {
        count = static_cast<unsigned>(CPU_COUNT_S(size, set));
    }
    CPU_FREE(set);
    return count;
}

unsigned available_cpus(const Filesystem& fs) {
    // sysconf returns -1 on failure, which would turn into a huge count if cast to unsigned, so 1
    // is passed instead.
    const long online = ::sysconf(_SC_NPROCESSORS_ONLN);
    return available_cpus(fs, affinity_cpu_count(),
                          online > 0 ? static_cast<unsigned>(online) : 1U);
}

}  // namespace calorimon
