// The stress run controller in-process: fake time, sensors from a fixture tree and a fake command
// runner, and light load bodies that only wait for the stop flag.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <regex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "cli/hardware/hardware.h"
#include "cli/stress/controller.h"
#include "support/fake_clock.h"
#include "support/fake_command_runner.h"
#include "support/fixture.h"
#include "support/recording_console.h"

namespace calorimon {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;
using testing::TempDir;

// Filled by position. The tests compare whole output lines, so a change of wording here needs the
// same change in the expected strings below.
const StressMessages kMessages{"Spawned {} CPU stress threads",
                               "Starting GPU stress (WebGPU compute on {})",
                               "WebGPU not available ({}), using CPU-based FP stress",
                               "Complete!",
                               "Stopped early.",
                               "CPU power needs root."};

// Replies are set under the whole argument list, and the call count further down compares whole
// lists as well, so these must match the controller's calls word for word.
const std::vector<std::string> kGpuUsageQuery{"nvidia-smi", "--query-gpu=utilization.gpu",
                                              "--format=csv,noheader,nounits"};
const std::vector<std::string> kHotspotQuery{"nvidia-smi", "--query-gpu=temperature.gpu_hotspot",
                                             "--format=csv,noheader,nounits"};
const std::vector<std::string> kCoreTempQuery{"nvidia-smi", "--query-gpu=temperature.gpu",
                                              "--format=csv,noheader,nounits"};

// What the sensors show during one tick.
struct TickSensors {
    // The counters are running totals, not shares: {1097, 1003} after {1000, 1000} means 97 busy
    // out of 100 units, so 97 %.
    std::optional<std::pair<int, int>> busy_idle;  // one CPU's counters; absent: no /proc/stat
    std::optional<int> cpu_millidegrees;           // thermal zone 0, typed x86_pkg_temp
    // Kept as text so that a script can also supply odd output such as "nan".
    std::optional<std::string> gpu_usage;          // nvidia-smi's utilisation output
    std::optional<std::string> gpu_temp;           // nvidia-smi's hotspot output
};

// A non-zero code with empty output plays a tool that ran but had nothing to report.
CommandResult exited(std::string out, int code = 0) {
    CommandResult result;
    result.status = CommandResult::Status::Exited;
    result.exit_code = code;
    result.out = std::move(out);
    return result;
}

// Sleeping advances the fake clock, then puts the next tick's sensor values in place.
class TickScript final : public Sleeper {
  public:
    TickScript(FakeClock& clock, std::function<void(std::size_t)> on_tick)
        : clock_(clock), on_tick_(std::move(on_tick)) {}
    // The order matters: when the controller wakes, the time has moved on and the matching sensor
    // values are already there. The first sleep installs entry 0. Each sleep counts as one tick
    // whatever its length, so a run that waits in tenths of a second uses up ten entries per
    // second.
    void sleep_for(std::chrono::nanoseconds duration) override {
        clock_.sleep_for(duration);
        on_tick_(ticks_++);
    }
    std::size_t ticks() const { return ticks_; }

  private:
    FakeClock& clock_;
    std::function<void(std::size_t)> on_tick_;
    std::size_t ticks_ = 0;
};

// Counts the light load threads; each waits for the flag to be cleared.
struct LoadLog {
    // Atomic because the load threads count while the test thread reads. Equal start and end
    // counts right after a run show that the threads were joined before it returned.
    std::atomic<int> cpu_started{0};
    std::atomic<int> cpu_ended{0};
    std::atomic<int> gpu_side_started{0};
    std::atomic<int> gpu_side_ended{0};
};

// Spins in real time, since the fake clock cannot wake a thread. It returns as soon as the
// controller clears the flag; were the flag left set, the thread would never end.
void wait_for_stop(const RunningFlag& running) {
    while (running->load()) {
        std::this_thread::yield();
    }
}

// The workers keep a reference to the log, so it must outlive the run. The gpu function returns
// either a load to run or a text saying why there is none; the text makes the controller use the
// fallback worker.
StressLoads light_loads(LoadLog& log, std::function<std::variant<GpuLoad, std::string>()> gpu) {
    StressLoads loads;
    loads.cpu_worker = [&log](RunningFlag running, std::uint64_t) {
        ++log.cpu_started;
        wait_for_stop(running);
        ++log.cpu_ended;
    };
    loads.fallback_worker = [&log](RunningFlag running) {
        ++log.gpu_side_started;
        wait_for_stop(running);
        ++log.gpu_side_ended;
    };
    loads.start_gpu = std::move(gpu);
    return loads;
}

std::variant<GpuLoad, std::string> no_adapter() {
    return std::string("No GPU adapter found: none in the test");
}

// One run's world: a fixture tree, fake programs, a terminal and fake time.
class Rig {
  public:
    // The bar is read back from standard error, which therefore has to look like a terminal.
    Rig() {
        console.terminal_err = true;
        console.width = 200;  // every drawing whole
        fs_root.mkdir("proc");
    }

    StressResult run(std::uint64_t duration, TestType type, const StressLoads& loads) {
        const Platform platform{fs, commands, console, clock, sleeper};
        return run_stress_test(duration, type, kMessages, platform, loads);
    }

    // The context holds, in this order, the stop request, the warnings already shown and a
    // duration that the run fills in with the time it took.
    StressResult run(std::uint64_t duration, TestType type, const StressLoads& loads,
                     const StressContext& context) {
        const Platform platform{fs, commands, console, clock, sleeper};
        return run_stress_test(duration, type, kMessages, platform, loads, context);
    }

    // Returns "position/lengths message" of every drawing of the bar, in order, a drawing that
    // repeats the one before (the bar put back after a warning line) counted once.
    std::vector<std::string> drawings() const {
        // The blocks are matched as alternatives, not as a character class, because std::regex
        // works on single bytes and each block is three bytes in UTF-8. The lazy tail ends at the
        // first erase sequence, so one match cannot swallow the next drawing.
        static const std::regex drawing(
            "\r  \\[\\d\\d:\\d\\d:\\d\\d\\] (?:█|░){40} (\\d+/\\d+s .*?)\x1b\\[K");
        std::vector<std::string> found;
        const std::string& err = console.err_text();
        for (std::sregex_iterator it(err.begin(), err.end(), drawing), end; it != end; ++it) {
            if (found.empty() || found.back() != (*it)[1]) {
                found.push_back((*it)[1]);
            }
        }
        return found;
    }

  private:
    void show(const TickSensors& sensors);

  public:
    // The declaration order matters: fs is built from fs_root's path and sleeper from clock, so
    // both sources must come first.
    TempDir fs_root;
    Filesystem fs{fs_root.path()};
    FakeCommandRunner commands;
    RecordingConsole console;
    FakeClock clock;
    std::vector<TickSensors> script;
    // Sleeps beyond the end of the script leave the last sensor values in place. The lambda holds
    // this, so a copied or moved Rig would still drive the old one.
    TickScript sleeper{clock, [this](std::size_t tick) {
                           if (tick < script.size()) {
                               show(script[tick]);
                           }
                       }};
    LoadLog log;
};

// For tests that need a single run world. Tests that loop over several cases create a plain Rig
// for each instead.
class StressRun : public ::testing::Test, public Rig {};

// An absent field takes its source away instead of leaving the previous tick's value, so a sensor
// can vanish in the middle of a run.
void Rig::show(const TickSensors& sensors) {
    if (sensors.busy_idle) {
        const auto [busy, idle] = *sensors.busy_idle;
        // The first column is user time and the fourth idle time. The total line and the cpu0 line
        // carry the same numbers, as the fixture has one CPU.
        const std::string counters =
            std::to_string(busy) + " 0 0 " + std::to_string(idle) + " 0 0 0 0 0 0\n";
        fs_root.write("proc/stat", "cpu  " + counters + "cpu0 " + counters + "intr 0\n");
    } else {
        // Removing a file that is not there just returns false, so several ticks without counters
        // in a row are fine.
        std::filesystem::remove(fs_root.path() + "/proc/stat");
    }
    if (sensors.cpu_millidegrees) {
        fs_root.write("sys/class/thermal/thermal_zone0/type", "x86_pkg_temp\n");
        fs_root.write("sys/class/thermal/thermal_zone0/temp",
                      std::to_string(*sensors.cpu_millidegrees) + "\n");
    } else {
        std::filesystem::remove_all(fs_root.path() + "/sys/class/thermal");
    }
    commands.set(kGpuUsageQuery, sensors.gpu_usage ? exited(*sensors.gpu_usage) : exited("", 9));
    commands.set(kHotspotQuery, sensors.gpu_temp ? exited(*sensors.gpu_temp) : exited("", 9));
    // The core temperature query fails in every scripted tick, so a GPU temperature can only come
    // from the hotspot query.
    commands.set(kCoreTempQuery, exited("", 9));
}

TEST_F(StressRun, SamplesOnceASecondAndKeepsThePeaks) {
    script = {
        {{{1000, 1000}}, 78'000, "99", "66"},  // first sample of a run: 0 %
        {{{1097, 1003}}, 81'500, "97", "64"},  // 97 % busy since the last tick
        {{{1147, 1053}}, 72'500, "98", "66"},  // 50 %; 72.5 °C shows as 72
    };
    const StressResult result = run(3, TestType::Cpu, light_loads(log, no_adapter));

    EXPECT_EQ(sleeper.ticks(), 3U);
    EXPECT_EQ(clock.sleeps(), (std::vector<std::chrono::nanoseconds>(3, seconds(1))));
    // The GPU usage shown is the highest so far, hence 99% throughout, while the temperatures
    // follow the current tick. Halves are rounded to the even neighbour: 81.5 shows as 82, but
    // 72.5 as 72.
    EXPECT_EQ(drawings(), (std::vector<std::string>{
                              "1/3s CPU: 0% 78°C | GPU: 99% 66°C",
                              "2/3s CPU: 97% 82°C | GPU: 99% 64°C",
                              "3/3s CPU: 50% 72°C | GPU: 99% 66°C",
                              "3/3s Complete!",
                          }));
    ASSERT_TRUE(result.max_cpu_usage && result.max_gpu_usage);
    ASSERT_TRUE(result.max_cpu_temp && result.max_gpu_temp);
    // CPU usage is a computed quotient and gets a tolerance; the other peaks are readings that can
    // be compared exactly.
    EXPECT_NEAR(*result.max_cpu_usage, 97.0, 1e-4);
    EXPECT_EQ(*result.max_gpu_usage, 99.0);
    EXPECT_EQ(*result.max_cpu_temp, 81.5);
    EXPECT_EQ(*result.max_gpu_temp, 66.0);
    // The finished bar ends its line, so later output starts on a fresh one.
    EXPECT_TRUE(console.err_text().size() > 0 && console.err_text().back() == '\n');
}

TEST_F(StressRun, RecordsEachSecondWithTheSensorNames) {
    script = {
        {{{1000, 1000}}, 78'000, "99", "66"},
        {{{1097, 1003}}, 81'500, std::nullopt, "64"},
        {{{1147, 1053}}, 72'500, "98", "66"},
    };
    const StressResult result = run(3, TestType::Cpu, light_loads(log, no_adapter));
    ASSERT_TRUE(result.record);
    const LoadRecord& record = *result.record;
    using Points = std::vector<std::optional<double>>;
    EXPECT_EQ(record.interval, 1);
    EXPECT_EQ(record.cpuTemp, (Points{78.0, 81.5, 72.5}));
    EXPECT_EQ(record.gpuTemp, (Points{66.0, 64.0, 66.0}));
    // A second without a reading leaves a gap in the record, although the bar goes on showing the
    // highest usage so far.
    EXPECT_EQ(record.gpuUsage, (Points{99.0, std::nullopt, 98.0}));
    ASSERT_TRUE(record.cpuUsage);
    // With value_or a missing sample fails the comparison instead of throwing.
    EXPECT_NEAR(record.cpuUsage->at(1).value_or(0.0), 97.0, 1e-4);
    // A quantity that was not measured at all has no series, as opposed to a series full of gaps.
    EXPECT_FALSE(record.cpuPower || record.fan || record.cpuClock);
    EXPECT_EQ(result.cpu_sensor, "zone:x86_pkg_temp");
    EXPECT_EQ(result.gpu_sensor, "nvidia-smi:temperature.gpu_hotspot");
}

TEST_F(StressRun, SaysOnceThatCpuPowerNeedsRoot) {
    fs_root.write("sys/class/powercap/intel-rapl:0/name", "package-0\n");
    // Reading /proc/self/mem fails for every user: it stands in for a counter kept from us.
    fs_root.symlink("/proc/self/mem", "sys/class/powercap/intel-rapl:0/energy_uj");
    script = std::vector<TickSensors>(3, {{{0, 0}}, 50'000, std::nullopt, std::nullopt});
    const StressResult result = run(3, TestType::Cpu, light_loads(log, no_adapter));
    const std::string& out = console.out_text();
    const std::size_t first = out.find("CPU power needs root.");
    ASSERT_NE(first, std::string::npos) << out;
    // The search resumes just past the first hit, so a repeat in one of the three ticks would be
    // found.
    EXPECT_EQ(out.find("CPU power needs root.", first + 1), std::string::npos);
    ASSERT_TRUE(result.record);
    EXPECT_FALSE(result.record->cpuPower);
}

// A fresh Rig per case keeps peaks, tick count and console text from carrying over. In the last
// case the missing counters make CPU usage NaN, which is displayed, while the NaN GPU usage never
// becomes a peak and so the GPU part is left out.
TEST(StressRunMessages, FollowWhatEachTickFound) {
    struct Case {
        const char* name;
        std::vector<TickSensors> ticks;
        std::vector<std::string> drawings;
    };
    const Case cases[] = {
        {"GPU part from the highest usage so far",
         {{{{0, 0}}, 50'000, "40", std::nullopt},
          {{{0, 0}}, 50'000, std::nullopt, std::nullopt},
          {{{0, 0}}, 50'000, "20", std::nullopt}},
         {"1/3s CPU: 0% 50°C | GPU: 40%", "2/3s CPU: 0% 50°C | GPU: 40%",
          "3/3s CPU: 0% 50°C | GPU: 40%", "3/3s Complete!"}},
        {"GPU temperature without GPU usage",
         {{{{0, 0}}, 78'000, std::nullopt, "66"}, {{{97, 3}}, 78'000, std::nullopt, "66"}},
         {"1/2s CPU: 0% 78°C 66°C", "2/2s CPU: 97% 78°C 66°C", "2/2s Complete!"}},
        {"CPU temperature gone in the second tick",
         {{{{0, 0}}, 61'000, std::nullopt, std::nullopt},
          {{{0, 0}}, std::nullopt, std::nullopt, std::nullopt}},
         {"1/2s CPU: 0% 61°C", "2/2s CPU: 0%", "2/2s Complete!"}},
        {"no /proc/stat and a NaN GPU usage",
         {{std::nullopt, std::nullopt, "nan", std::nullopt}},
         {"1/1s CPU: NaN%", "1/1s Complete!"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        rig.script = c.ticks;
        // The duration equals the number of scripted ticks, one per second.
        rig.run(c.ticks.size(), TestType::Cpu, light_loads(rig.log, no_adapter));
        EXPECT_EQ(rig.drawings(), c.drawings);
    }
}

// The second tick has no sensors at all, so the peaks asserted here come from the first one alone.
TEST_F(StressRun, PeaksKeepEarlierValuesAndNaNNeverWins) {
    script = {
        {std::nullopt, 61'000, "40", "55"},
        {std::nullopt, std::nullopt, std::nullopt, std::nullopt},
    };
    const StressResult result = run(2, TestType::Gpu, light_loads(log, no_adapter));
    EXPECT_EQ(result.max_cpu_usage, std::nullopt);  // NaN samples only: no peak
    EXPECT_EQ(result.max_gpu_usage, 40.0);
    EXPECT_EQ(result.max_cpu_temp, 61.0);
    EXPECT_EQ(result.max_gpu_temp, 55.0);
}

// NaN neither replaces a peak nor starts one: 55.2 stays 55.2, and an absent peak stays absent.
TEST(StressPeak, Rule) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(next_peak(std::nullopt, 55.2), 55.2);
    EXPECT_EQ(next_peak(55.2, nan), 55.2);
    EXPECT_EQ(next_peak(55.2, 54.9), 55.2);
    EXPECT_EQ(next_peak(std::nullopt, nan), std::nullopt);
    EXPECT_EQ(next_peak(std::nullopt, -5.0), -5.0);  // the peak starts absent, not at 0.0
    EXPECT_EQ(next_peak(-5.0, -7.0), -5.0);
    EXPECT_EQ(next_peak(-0.0, 12.0), 12.0);
}

TEST_F(StressRun, DurationZeroRunsNoTickAndStillJoins) {
    const StressResult result = run(0, TestType::Both, light_loads(log, no_adapter));
    EXPECT_EQ(sleeper.ticks(), 0U);
    EXPECT_FALSE(result.max_cpu_usage || result.max_gpu_usage || result.max_cpu_temp ||
                 result.max_gpu_temp);
    EXPECT_EQ(drawings(), (std::vector<std::string>{"0/0s Complete!"}));
    // One worker per available CPU is expected even for a zero duration; the count comes from the
    // same function the test calls, as it may differ between machines.
    EXPECT_EQ(log.cpu_started.load(), static_cast<int>(available_cpus(fs)));
    EXPECT_EQ(log.cpu_ended.load(), log.cpu_started.load());
    EXPECT_EQ(log.gpu_side_ended.load(), 1);
}

TEST_F(StressRun, BothStartsWorkersThenTheFallback) {
    script = {{{{0, 0}}, 50'000, std::nullopt, std::nullopt}};
    run(1, TestType::Both, light_loads(log, no_adapter));
    const std::string n = std::to_string(available_cpus(fs));
    // A find result of 0 means the output begins with these two lines in this order.
    EXPECT_EQ(console.out_text().find("  ✓ Spawned " + n +
                                      " CPU stress threads\n  ⚠ WebGPU not available (No GPU "
                                      "adapter found: none in the test), using CPU-based FP "
                                      "stress\n"),
              0U);
    EXPECT_EQ(log.cpu_ended.load(), static_cast<int>(available_cpus(fs)));
    EXPECT_EQ(log.gpu_side_started.load(), 1);
    EXPECT_EQ(log.gpu_side_ended.load(), 1);
}

TEST_F(StressRun, GpuOnlyAnnouncesTheAdapterAndStartsNoCpuWorkers) {
    console.colour_out = true;
    std::atomic<int> loops{0};
    script = {{{{0, 0}}, 50'000, std::nullopt, std::nullopt}};
    const StressResult result =
        run(1, TestType::Gpu, light_loads(log, [&loops] {
                return std::variant<GpuLoad, std::string>(
                    GpuLoad{"Fake Adapter", [&loops](RunningFlag running, Console&) {
                                wait_for_stop(running);
                                ++loops;
                            }});
            }));
    // The start line and the sensor warning: no worker line.
    EXPECT_EQ(console.out_text(),
              "  \x1b[32m✓\x1b[0m Starting GPU stress (WebGPU compute on Fake Adapter)\n"
              "  \x1b[33m⚠\x1b[0m Could not read GPU temperature. Ensure GPU drivers are "
              "installed.\n");
    EXPECT_EQ(log.cpu_started.load(), 0);
    EXPECT_EQ(log.gpu_side_started.load(), 0);  // no fallback
    EXPECT_EQ(loops.load(), 1);
    EXPECT_EQ(result.max_cpu_usage, 0.0);  // CPU usage is sampled all the same
}

// The adapter name and the implementation's error come from the machine: shown like any foreign
// text, control and bidirectional characters escaped.
TEST_F(StressRun, MachineTextsInTheGpuLinesAreShownEscaped) {
    script = {{{{0, 0}}, 50'000, std::nullopt, std::nullopt}};
    run(1, TestType::Gpu, light_loads(log, [] {
            return std::variant<GpuLoad, std::string>(
                GpuLoad{"Evil\x1b[2J\u202eGPU",
                        [](RunningFlag running, Console&) { wait_for_stop(running); }});
        }));
    // The doubled backslashes stand for visible text: the escape byte must appear as the four
    // characters \x1b, not as a control byte.
    EXPECT_NE(console.out_text().find("(WebGPU compute on Evil\\x1b[2J\\u202eGPU)\n"),
              std::string::npos)
        << console.out_text();
    // Drops the first run's text. This also resets the terminal settings, which does no harm
    // because the second run is judged by its standard output alone.
    console = RecordingConsole{};
    run(0, TestType::Gpu, light_loads(log, [] {
            return std::variant<GpuLoad, std::string>(std::string("No GPU adapter found: \r\x07"));
        }));
    EXPECT_NE(console.out_text().find("(No GPU adapter found: \\x0d\\x07)"), std::string::npos)
        << console.out_text();
}

TEST_F(StressRun, FallbackWarningIsYellow) {
    console.colour_out = true;
    // A zero duration takes no samples, so no sensor warnings follow and the output can be
    // compared as a whole.
    run(0, TestType::Gpu, light_loads(log, no_adapter));
    EXPECT_EQ(console.out_text(),
              "  \x1b[33m⚠\x1b[0m WebGPU not available (No GPU adapter found: none in the "
              "test), using CPU-based FP stress\n");
}

TEST_F(StressRun, SetUpTimeCountsTowardsTheDuration) {
    script = std::vector<TickSensors>(3, {{{0, 0}}, 50'000, std::nullopt, std::nullopt});
    run(3, TestType::Gpu, light_loads(log, [this] {
            // Set-up uses 1.5 of the 3 seconds, which leaves two waits instead of three. After the
            // first one 2.5 seconds have passed, shown as 2/3s; the position never goes beyond the
            // duration.
            clock.advance(milliseconds(1500));  // a slow device set-up
            return no_adapter();
        }));
    EXPECT_EQ(sleeper.ticks(), 2U);
    EXPECT_EQ(drawings(), (std::vector<std::string>{"2/3s CPU: 0% 50°C", "3/3s CPU: 0% 50°C",
                                                    "3/3s Complete!"}));
}

TEST_F(StressRun, GpuToolsAreQueriedEveryTick) {
    script = std::vector<TickSensors>(2, {{{0, 0}}, 50'000, std::nullopt, std::nullopt});
    const StressResult result = run(2, TestType::Cpu, light_loads(log, no_adapter));
    // The query fails in both ticks and is still made twice: one failure does not stop later
    // attempts.
    EXPECT_EQ(std::count(commands.calls().begin(), commands.calls().end(), kGpuUsageQuery), 2);
    EXPECT_FALSE(result.max_gpu_usage || result.max_gpu_temp);
}

// The GPU thread's lines go through the bar-safe console: here the line of a loop that throws.
TEST_F(StressRun, AGpuThreadFailureIsWrittenToTheConsoleWithTheBarIntact) {
    script = std::vector<TickSensors>(2, {{{0, 0}}, 50'000, std::nullopt, std::nullopt});
    // An exception that leaves a thread's function ends the whole program, so the controller has
    // to catch this one on the GPU thread and turn it into a line of text.
    run(2, TestType::Gpu, light_loads(log, [] {
            return std::variant<GpuLoad, std::string>(GpuLoad{
                "Fake Adapter",
                [](RunningFlag, Console&) -> void { throw std::runtime_error("device gone"); }});
        }));
    const std::string& err = console.err_text();
    const std::string line = "GPU stress thread ended: device gone\n";
    const std::size_t at = err.find(line);
    ASSERT_NE(at, std::string::npos) << err;
    // Before the bar's first drawing, between clearing its line and drawing it again, or after
    // its finished line: never glued to it.
    EXPECT_TRUE(at == 0 || err[at - 1] == '\n' || err.compare(at - 4, 4, "\r\x1b[K") == 0) << err;
    EXPECT_EQ(drawings(), (std::vector<std::string>{"1/2s CPU: 0% 50°C", "2/2s CPU: 0% 50°C",
                                                    "2/2s Complete!"}));
}

TEST_F(StressRun, EachTemperatureWarningIsShownOnce) {
    script = std::vector<TickSensors>(4, {{{0, 0}}, std::nullopt, std::nullopt, std::nullopt});
    run(4, TestType::Cpu, light_loads(log, no_adapter));
    // The warnings go to standard output and the bar to standard error, so their order can only be
    // seen in the combined text.
    const std::string& all = console.all_text();
    for (const std::string warning :
         {"  ⚠ Could not read CPU temperature.", "  ⚠ Could not read GPU temperature."}) {
        const std::size_t first = all.find(warning);
        ASSERT_NE(first, std::string::npos) << warning;
        EXPECT_EQ(all.find(warning, first + 1), std::string::npos) << warning;
        EXPECT_LT(first, all.find('\r')) << warning;  // before the bar is first drawn
    }
    EXPECT_EQ(drawings(), (std::vector<std::string>{"1/4s CPU: 0%", "2/4s CPU: 0%", "3/4s CPU: 0%",
                                                    "4/4s CPU: 0%", "4/4s Complete!"}));
}

TEST_F(StressRun, FirstTickMeasuresFromTheStartOfTheLoad) {
    const std::string counters = "1000 0 0 1000 0 0 0 0 0 0\n";
    // Counters that exist before the run serve as the baseline, so the first tick already shows 97
    // of 100 units busy. Without them, as in the sampling test above, the first sample is 0 %.
    fs_root.write("proc/stat", "cpu  " + counters + "cpu0 " + counters);
    script = {{{{1097, 1003}}, 50'000, std::nullopt, std::nullopt}};
    const StressResult result = run(1, TestType::Cpu, light_loads(log, no_adapter));
    EXPECT_EQ(drawings(), (std::vector<std::string>{"1/1s CPU: 97% 50°C", "1/1s Complete!"}));
    ASSERT_TRUE(result.max_cpu_usage);
    EXPECT_NEAR(*result.max_cpu_usage, 97.0, 1e-4);
}

TEST_F(StressRun, NegativeTemperatureIsThePeakItself) {
    script = {{{{0, 0}}, -5'000, std::nullopt, std::nullopt}};
    const StressResult result = run(1, TestType::Cpu, light_loads(log, no_adapter));
    EXPECT_EQ(result.max_cpu_temp, -5.0);
}

// nvidia-smi never answers within a tick: each call blocks for a while in real time.
class HangingTools final : public CommandRunner {
  public:
    CommandResult run(const std::vector<std::string>& argv) override {
        if (argv.front() == "nvidia-smi") {
            // Blocks in real time, unlike the sleeper, because the test is about how long a run
            // really takes. The call is counted after the wait, so hung holds completed calls.
            std::this_thread::sleep_for(milliseconds(1200));
            ++hung;
        }
        return {};
    }
    bool start_detached(const std::vector<std::string>&) override { return false; }
    std::atomic<int> hung{0};
};

TEST_F(StressRun, AHangingToolCostsSamplesNotTime) {
    HangingTools tools;
    script = std::vector<TickSensors>(4, {{{0, 0}}, 50'000, std::nullopt, std::nullopt});
    // Built by hand because Rig::run passes its own fake command runner.
    const Platform platform{fs, tools, console, clock, sleeper};
    const auto began = std::chrono::steady_clock::now();
    const StressResult result =
        run_stress_test(4, TestType::Cpu, kMessages, platform, light_loads(log, no_adapter));
    const auto took = std::chrono::steady_clock::now() - began;
    EXPECT_EQ(sleeper.ticks(), 4U);
    EXPECT_EQ(clock.sleeps(), (std::vector<std::chrono::nanoseconds>(4, seconds(1))));
    EXPECT_TRUE(result.max_cpu_usage);
    // Four ticks, each waiting at most the grace, and the one sample still running at the end.
    EXPECT_LT(took, 4 * kSampleGrace + milliseconds(3000));
    // Waiting for the usage and hotspot queries in each of the four ticks would make at least 4 x
    // 2 = 8 calls.
    EXPECT_LT(tools.hung.load(), 8);  // one sample at a time, never one per tick and tool
}

// Asks to stop once the fake clock has reached a time.
class StopAt final : public StopRequest {
  public:
    // Holds a reference to the clock, so it sees the time that the sleeper advances during the
    // run.
    StopAt(const FakeClock& clock, SteadyTime at) : clock_(clock), at_(at) {}
    bool requested() const override { return clock_.now() >= at_; }

  private:
    const FakeClock& clock_;
    SteadyTime at_;
};

TEST_F(StressRun, AStopRequestEndsTheLoadWhereItIs) {
    // With a context the waits are a tenth of a second long and each uses one entry, so stopping
    // at 2.5 seconds takes 25 of the 40.
    script = std::vector<TickSensors>(40, {{{0, 0}}, 50'000, std::nullopt, std::nullopt});
    const StopAt stop(clock, clock.now() + milliseconds(2'500));
    TemperatureWarnings warnings;
    std::chrono::nanoseconds ran{0};
    const StressResult result =
        run(60, TestType::Cpu, light_loads(log, no_adapter), {stop, warnings, ran});
    // The time is reported exactly, not in whole seconds, while the bar stays at the last full
    // sample, 2/60s.
    EXPECT_EQ(ran, milliseconds(2'500));
    EXPECT_EQ(drawings(), (std::vector<std::string>{"1/60s CPU: 0% 50°C", "2/60s CPU: 0% 50°C",
                                                    "2/60s Stopped early."}));
    EXPECT_EQ(result.max_cpu_temp, 50.0);
    EXPECT_EQ(log.cpu_started.load(), log.cpu_ended.load());
    // The waits between samples look for the request every tenth of a second.
    EXPECT_EQ(clock.sleeps(), std::vector<std::chrono::nanoseconds>(25, milliseconds(100)));
}

TEST_F(StressRun, WarningsShownBeforeTheLoadAreNotShownAgain) {
    script = std::vector<TickSensors>(20, {{{0, 0}}, std::nullopt, std::nullopt, std::nullopt});
    TemperatureWarnings warnings;
    // Returns the warning text for readings without temperatures and notes in the object that it
    // has been shown. Nothing is printed here, which is why the console must stay free of both
    // warnings after the run with the same object.
    const std::string before = warnings.lines_for({}, console);
    EXPECT_NE(before.find("Could not read CPU temperature"), std::string::npos);
    const NeverStop never;
    std::chrono::nanoseconds ran{0};
    run(2, TestType::Cpu, light_loads(log, no_adapter), {never, warnings, ran});
    EXPECT_EQ(console.all_text().find("Could not read"), std::string::npos);
    // Without a stop request the reported time is the full duration.
    EXPECT_EQ(ran, seconds(2));
}

}  // namespace
}  // namespace calorimon
