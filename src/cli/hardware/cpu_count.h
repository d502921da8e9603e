#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "common/platform/filesystem.h"

namespace calorimon {

// A control group's CPU bandwidth limit: `quota` microseconds of CPU time per `period`.
struct CpuQuota {
    std::uint64_t quota = 0;
    std::uint64_t period = 0;
};

// Returns the limit in a cgroup v2 "cpu.max" text ("50000 100000"); nullopt for "max ..." or
// anything unusable.
std::optional<CpuQuota> parse_cpu_max(std::string_view text);

// Returns the limit from cgroup v1 "cpu.cfs_quota_us" and "cpu.cfs_period_us" texts; nullopt when
// the quota is -1 (none) or either text is unusable.
std::optional<CpuQuota> parse_cfs_quota(std::string_view quota_text, std::string_view period_text);

// Returns the number of CPUs a limit allows, rounded up, at least 1 and at most `logical`.
unsigned cpus_for_quota(const CpuQuota& quota, unsigned logical);

// Returns the tightest CPU limit on the process's own control group or any of its ancestors, as
// /proc/self/cgroup and the hierarchy under /sys/fs/cgroup give it (v2, else v1); nullopt when
// none is set or the files cannot be read.
std::optional<CpuQuota> cgroup_cpu_quota(const Filesystem& fs);

// Returns the logical CPUs available given the control-group files, the affinity mask's CPU count
// (nullopt when unknown) and the online processor count: the quota if one is set, capped at the
// affinity count (else the online count), else the affinity count, else the online count; at
// least 1.
unsigned available_cpus(const Filesystem& fs, std::optional<unsigned> affinity_count,
                        unsigned online_count);

// Returns the number of CPUs in this process's affinity mask, or nullopt when it cannot be read.
std::optional<unsigned> affinity_cpu_count();

}  // namespace calorimon
