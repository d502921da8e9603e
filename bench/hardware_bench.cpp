// Cost of one sampling tick and of hardware detection, on a fixture machine, with and without
// (fake) GPU vendor tools.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "cli/hardware/hardware.h"
#include "cli/hardware/record_sources.h"
#include "cli/hardware/temperatures.h"
#include "cli/hardware/usage.h"
#include "common/platform/clock.h"
#include "common/platform/console.h"
#include "common/platform/filesystem.h"
#include "common/platform/platform.h"
#include "common/platform/process_runner.h"
#include "support/fake_clock.h"
#include "support/recording_console.h"

namespace calorimon {
namespace {

namespace fs = std::filesystem;

// Debian's default search path; the benchmarks without tools check that none is installed there.
constexpr const char* kSystemPath = "/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin";

void write(const fs::path& file, const std::string& content, fs::perms perms = fs::perms(0644)) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << content;
    fs::permissions(file, perms);
}

// A machine below a temporary root: 10 thermal zones of other types (zone 0 without a readable
// temperature), 8 hwmon chips with the CPU's last, a DRM card with a hwmon chip, a 16-CPU
// /proc/stat and processor information, os-release; and a folder for fake tools.
class FixtureMachine {
  public:
    FixtureMachine() {
        std::string templ = (fs::temp_directory_path() / "calorimon-bench-XXXXXX").string();
        root_ = ::mkdtemp(templ.data()) != nullptr ? templ : "";
        for (int zone = 0; zone < 10; ++zone) {
            const fs::path dir = at("sys/class/thermal/thermal_zone" + std::to_string(zone));
            write(dir / "type", zone % 2 == 0 ? "acpitz\n" : "iwlwifi_1\n");
            if (zone > 0) {
                write(dir / "temp", "41000\n");
            }
        }
        const char* chips[] = {"nvme",   "acpitz", "nct6775",         "iwlwifi_1",
                               "amdgpu", "BAT0",   "ucsi_source_psy", "coretemp"};
        for (int i = 0; i < 8; ++i) {
            const fs::path dir = at("sys/class/hwmon/hwmon" + std::to_string(i));
            write(dir / "name", std::string(chips[i]) + "\n");
            write(dir / "temp1_input", std::to_string(40000 + i * 1000) + "\n");
        }
        write(at("sys/class/drm/card0/device/hwmon/hwmon9/temp1_input"), "48000\n");
        write(at("sys/class/drm/renderD128/dev"), "226:128\n");
        std::string stat = "cpu  1 2 3 4 5 6 7 8 9 10\n";
        std::string cpuinfo;
        for (int cpu = 0; cpu < 16; ++cpu) {
            stat += "cpu" + std::to_string(cpu) + " 4705 356 584 3699176 23 23 0 0 0 0\n";
            cpuinfo +=
                "processor\t: " + std::to_string(cpu) +
                "\nvendor_id\t: GenuineIntel\n"
                "model name\t: 12th Gen Intel(R) Core(TM) i7-12700H\n"
                "physical id\t: 0\nsiblings\t: 16\ncore id\t: " +
                std::to_string(cpu / 2) +
                "\ncpu cores\t: 8\nflags\t\t: fpu vme de pse tsc msr pae mce cx8 apic sep "
                "mtrr pge mca cmov pat pse36 clflush dts acpi mmx fxsr sse sse2 ss ht tm "
                "pbe syscall nx pdpe1gb rdtscp lm constant_tsc art arch_perfmon pebs bts\n\n";
        }
        stat += "intr 1 2 3\nctxt 4\nbtime 5\n";
        write(at("proc/stat"), stat);
        write(at("proc/cpuinfo"), cpuinfo);
        write(at("etc/os-release"),
              "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n"
              "NAME=\"Debian GNU/Linux\"\nVERSION_ID=\"12\"\n");
    }
    ~FixtureMachine() {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    FixtureMachine(const FixtureMachine&) = delete;
    FixtureMachine& operator=(const FixtureMachine&) = delete;

    // Adds what the record's extra channels read: two RAPL packages with a sub-zone and psys, the
    // 16 CPUs' clocks, topology and throttle counts, a fan on every hwmon chip and a DRM power
    // reading.
    void add_record_sources() const {
        for (int package = 0; package < 2; ++package) {
            const fs::path dir = at("sys/class/powercap/intel-rapl:" + std::to_string(package));
            write(dir / "name", "package-" + std::to_string(package) + "\n");
            write(dir / "energy_uj", "123456789\n");
            write(dir / "max_energy_range_uj", "262143328850\n");
            write(dir / ("intel-rapl:" + std::to_string(package) + ":0") / "name", "core\n");
        }
        write(at("sys/class/powercap/intel-rapl:2/name"), "psys\n");
        for (int cpu = 0; cpu < 16; ++cpu) {
            const fs::path dir = at("sys/devices/system/cpu/cpu" + std::to_string(cpu));
            write(dir / "cpufreq/scaling_cur_freq", "3400000\n");
            write(dir / "topology/physical_package_id", "0\n");
            write(dir / "thermal_throttle/package_throttle_count", "12\n");
        }
        for (int i = 0; i < 8; ++i) {
            write(at("sys/class/hwmon/hwmon" + std::to_string(i) + "/fan1_input"),
                  std::to_string(i * 300) + "\n");
        }
        write(at("sys/class/drm/card0/device/hwmon/hwmon9/power1_average"), "87000000\n");
    }

    const std::string& root() const { return root_; }
    fs::path at(const std::string& relative) const { return fs::path(root_) / relative; }
    // Adds a fake program printing the script's output.
    void tool(const std::string& name, const std::string& script) const {
        write(at("bin") / name, "#!/bin/sh\n" + script + "\n", fs::perms(0755));
    }
    std::string tool_path() const { return at("bin").string() + ":" + kSystemPath; }

  private:
    std::string root_;
};

bool installed(const char* program) {
    for (const char* dir :
         {"/usr/local/sbin", "/usr/local/bin", "/usr/sbin", "/usr/bin", "/sbin", "/bin"}) {
        if (::access((std::string(dir) + "/" + program).c_str(), X_OK) == 0) {
            return true;
        }
    }
    return false;
}

// Sets PATH for the benchmark and puts it back afterwards.
class ScopedPath {
  public:
    explicit ScopedPath(const std::string& path) {
        const char* old = ::getenv("PATH");
        saved_ = old != nullptr ? old : "";
        ::setenv("PATH", path.c_str(), 1);
    }
    ~ScopedPath() { ::setenv("PATH", saved_.c_str(), 1); }
    ScopedPath(const ScopedPath&) = delete;
    ScopedPath& operator=(const ScopedPath&) = delete;

  private:
    std::string saved_;
};

bool skip_when_tools_installed(benchmark::State& state) {
    for (const char* tool : {"nvidia-smi", "rocm-smi", "lspci"}) {
        if (installed(tool)) {
            state.SkipWithError("a GPU tool or lspci is installed on this machine");
            return true;
        }
    }
    return false;
}

// The real process runner with a recording terminal and fake time, on a fixture tree.
struct BenchPlatform {
    explicit BenchPlatform(const std::string& root) : fs(root) {}
    Filesystem fs;
    ProcessRunner commands;
    RecordingConsole console;
    FakeClock clock;
    Platform platform{fs, commands, console, clock, clock};
};

// One tick of the live display: CPU usage, both temperatures and the GPU usage attempt.
void sampling_tick(const Platform& platform, UsageSampler& sampler, FakeClock& clock) {
    clock.advance(std::chrono::seconds(1));
    benchmark::DoNotOptimize(sampler.read_cpu_usage());
    benchmark::DoNotOptimize(read_temperatures(platform));
    benchmark::DoNotOptimize(read_gpu_usage(platform.commands));
}

// CPU usage plus temperatures only, with no vendor tool on the machine.
void BM_TickWithoutVendorTools(benchmark::State& state) {
    if (skip_when_tools_installed(state)) {
        return;
    }
    const FixtureMachine machine;
    const ScopedPath path(kSystemPath);
    BenchPlatform bench(machine.root());
    UsageSampler sampler(bench.fs, bench.clock);
    for (auto _ : state) {
        bench.clock.advance(std::chrono::seconds(1));
        benchmark::DoNotOptimize(sampler.read_cpu_usage());
        benchmark::DoNotOptimize(read_temperatures(bench.platform));
    }
    if (!bench.console.all_text().empty()) {
        state.SkipWithError("a sensor was not found");
    }
}
BENCHMARK(BM_TickWithoutVendorTools)->Unit(benchmark::kMicrosecond);

// The whole tick without vendor tools, including the failed GPU usage attempts.
void BM_FullTickWithoutVendorTools(benchmark::State& state) {
    if (skip_when_tools_installed(state)) {
        return;
    }
    const FixtureMachine machine;
    const ScopedPath path(kSystemPath);
    BenchPlatform bench(machine.root());
    UsageSampler sampler(bench.fs, bench.clock);
    for (auto _ : state) {
        sampling_tick(bench.platform, sampler, bench.clock);
    }
}
BENCHMARK(BM_FullTickWithoutVendorTools)->Unit(benchmark::kMicrosecond);

// Today's whole tick without vendor tools, on the machine with every record source.
void BM_TodaysTickOnAMachineWithEveryChannel(benchmark::State& state) {
    if (skip_when_tools_installed(state)) {
        return;
    }
    const FixtureMachine machine;
    machine.add_record_sources();
    const ScopedPath path(kSystemPath);
    BenchPlatform bench(machine.root());
    UsageSampler sampler(bench.fs, bench.clock);
    for (auto _ : state) {
        sampling_tick(bench.platform, sampler, bench.clock);
    }
}
BENCHMARK(BM_TodaysTickOnAMachineWithEveryChannel)->Unit(benchmark::kMicrosecond);

// The same tick with every channel of the record read too (the sources found once, as a run
// does before its first sample).
void BM_TickWithEveryChannel(benchmark::State& state) {
    if (skip_when_tools_installed(state)) {
        return;
    }
    const FixtureMachine machine;
    machine.add_record_sources();
    const ScopedPath path(kSystemPath);
    BenchPlatform bench(machine.root());
    UsageSampler sampler(bench.fs, bench.clock);
    RecordReader reader(bench.fs, bench.commands, bench.clock,
                        find_record_sources(bench.fs, bench.commands));
    for (auto _ : state) {
        sampling_tick(bench.platform, sampler, bench.clock);
        benchmark::DoNotOptimize(reader.read());
    }
}
BENCHMARK(BM_TickWithEveryChannel)->Unit(benchmark::kMicrosecond);

// The whole tick with fake nvidia-smi (hotspot unsupported, so two temperature queries and one
// usage query) and rocm-smi on PATH.
void BM_FullTickWithFakeNvidiaSmi(benchmark::State& state) {
    const FixtureMachine machine;
    machine.tool("nvidia-smi",
                 "case \"$1\" in\n"
                 "  --query-gpu=temperature.gpu_hotspot) echo '[N/A]' ;;\n"
                 "  --query-gpu=temperature.gpu) echo 52 ;;\n"
                 "  --query-gpu=utilization.gpu) echo 37 ;;\n"
                 "  *) exit 2 ;;\n"
                 "esac");
    machine.tool("rocm-smi", "echo 'GPU[0] : GPU use (%): 64'");
    const ScopedPath path(machine.tool_path());
    BenchPlatform bench(machine.root());
    UsageSampler sampler(bench.fs, bench.clock);
    for (auto _ : state) {
        sampling_tick(bench.platform, sampler, bench.clock);
    }
}
BENCHMARK(BM_FullTickWithFakeNvidiaSmi)->Unit(benchmark::kMillisecond);

// The whole tick on an AMD machine: nvidia-smi missing, rocm-smi answering the usage query.
void BM_FullTickWithFakeRocmSmi(benchmark::State& state) {
    if (installed("nvidia-smi")) {
        state.SkipWithError("nvidia-smi is installed on this machine");
        return;
    }
    const FixtureMachine machine;
    machine.tool("rocm-smi", "echo 'GPU[0] : GPU use (%): 64'");
    const ScopedPath path(machine.tool_path());
    BenchPlatform bench(machine.root());
    UsageSampler sampler(bench.fs, bench.clock);
    for (auto _ : state) {
        sampling_tick(bench.platform, sampler, bench.clock);
    }
}
BENCHMARK(BM_FullTickWithFakeRocmSmi)->Unit(benchmark::kMillisecond);

// Hardware detection with no lspci and no vendor tool on the machine.
void BM_DetectHardwareWithoutTools(benchmark::State& state) {
    if (skip_when_tools_installed(state)) {
        return;
    }
    const FixtureMachine machine;
    const ScopedPath path(kSystemPath);
    BenchPlatform bench(machine.root());
    for (auto _ : state) {
        benchmark::DoNotOptimize(detect_hardware(bench.platform));
    }
}
BENCHMARK(BM_DetectHardwareWithoutTools)->Unit(benchmark::kMicrosecond);

// Hardware detection with a fake lspci but no vendor tool.
void BM_DetectHardwareWithFakeLspci(benchmark::State& state) {
    if (installed("nvidia-smi") || installed("rocm-smi")) {
        state.SkipWithError("a GPU vendor tool is installed on this machine");
        return;
    }
    const FixtureMachine machine;
    machine.tool("lspci",
                 "echo '00:02.0 VGA compatible controller: Intel Corporation Alder Lake-P GT2'\n"
                 "echo '01:00.0 VGA compatible controller: NVIDIA Corporation GA104 [GeForce "
                 "RTX 3070 Laptop GPU] (rev a1)'");
    const ScopedPath path(machine.tool_path());
    BenchPlatform bench(machine.root());
    for (auto _ : state) {
        benchmark::DoNotOptimize(detect_hardware(bench.platform));
    }
}
BENCHMARK(BM_DetectHardwareWithFakeLspci)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace calorimon

BENCHMARK_MAIN();
