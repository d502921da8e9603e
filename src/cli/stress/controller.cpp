#include <fmt/color.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <future>
#include <memory>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "cli/hardware/hardware.h"
#include "cli/hardware/record_sources.h"
#include "cli/hardware/temperatures.h"
#include "cli/hardware/usage.h"
#include "cli/stress/controller.h"
#include "cli/stress/gpu/gpu_stress.h"
#include "cli/stress/progress.h"
#include "cli/stress/record.h"
#include "common/protocol/ranges.h"
#include "common/steady/steady.h"
#include "common/util/terminal_text.h"
#include "common/util/text.h"

namespace calorimon {

std::variant<GpuLoad, std::string> start_webgpu_load() {
    auto started = start_gpu_stress();
    if (auto* error = std::get_if<std::string>(&started)) {
        return std::move(*error);
    }
    // std::function needs a copyable callable; the one GpuStress moves into the loop when it runs.
    auto stress = std::make_shared<GpuStress>(std::move(std::get<GpuStress>(started)));
    std::string name = stress->adapter_name();
    return GpuLoad{std::move(name), [stress](RunningFlag running, Console& console) {
                       gpu_stress_loop(std::move(*stress), std::move(running), console);
                   }};
}

namespace {

// Runs a GPU-side body; a failure ends only this thread, reported on standard error.
void run_reporting_failure(const std::function<void()>& body, Console& console) {
    try {
        body();
    } catch (const std::exception& failure) {
        console.err(fmt::format("GPU stress thread ended: {}\n", failure.what()));
    }
}

std::thread start_gpu_side(const RunningFlag& running, const StressMessages& messages,
                           const StressLoads& loads, Console& console, ProgressBar& bar) {
    auto started = loads.start_gpu();
    if (auto* load = std::get_if<GpuLoad>(&started)) {
        const std::string mark =
            console.paint(Stream::Out, "✓", fmt::fg(fmt::terminal_color::green));
        console.out("  " + mark + " " +
                    fill_all(messages.gpu_stress_starting, terminal_text(load->adapter_name)) +
                    "\n");
        return spawn_thread_or_exit(
            [loop = std::move(load->loop), running, &console, &bar] {
                BarSafeConsole bar_safe(console, bar);
                run_reporting_failure([&] { loop(running, bar_safe); }, bar_safe);
            },
            console);
    }
    const std::string mark = console.paint(Stream::Out, "⚠", fmt::fg(fmt::terminal_color::yellow));
    console.out(
        "  " + mark + " " +
        fill_all(messages.gpu_unavailable_fallback, terminal_text(std::get<std::string>(started))) +
        "\n");
    return spawn_thread_or_exit([fallback = loads.fallback_worker, running] { fallback(running); },
                                console);
}

std::uint64_t whole_seconds(std::chrono::nanoseconds elapsed) {
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::seconds>(elapsed).count());
}

double seconds_since(SteadyTime start, const Clock& clock) {
    return std::chrono::duration<double>(clock.now() - start).count();
}

// What the tools and sensors gave for one tick started `at` seconds into the load.
struct ToolSample {
    std::optional<double> gpu_usage;
    Temperatures temps;
    ExtraSample extra;
    bool power_root_only = false;
    double at = 0.0;
};

// Takes one sample; the first finds the record's sources, so that their probing stays off the
// timing path too.
ToolSample take_tool_sample(const Filesystem& fs, CommandRunner& commands, const Clock& clock,
                            std::optional<RecordReader>& reader, double at) {
    if (!reader) {
        reader.emplace(fs, commands, clock, find_record_sources(fs, commands));
    }
    ToolSample sample{
        read_gpu_usage(commands), read_temperatures_quietly(fs, commands), {}, false, at};
    sample.extra = reader->read();
    sample.power_root_only = reader->power_root_only();
    return sample;
}

// Returns the record sample of a finished tool sample.
RecordSample record_sample(const ToolSample& tool) {
    RecordSample sample;
    sample.at = tool.at;
    sample[Channel::CpuTemp] = tool.temps.cpu_temp;
    sample[Channel::GpuTemp] = tool.temps.gpu_temp;
    sample[Channel::GpuUsage] = tool.gpu_usage;
    sample[Channel::CpuPower] = tool.extra.cpu_power;
    sample.cpu_power_span = tool.extra.cpu_power_span;
    sample[Channel::GpuPower] = tool.extra.gpu_power;
    sample[Channel::CpuClock] = tool.extra.cpu_clock;
    sample[Channel::CpuThrottle] = tool.extra.cpu_throttle;
    sample[Channel::GpuThrottle] = tool.extra.gpu_throttle;
    sample[Channel::Fan] = tool.extra.fan;
    return sample;
}

// The tools and sensors read on a thread of their own, one sample at a time.
class ToolSampling {
  public:
    ToolSampling(const Filesystem& fs, CommandRunner& commands, const Clock& clock)
        : fs_(fs), commands_(commands), clock_(clock) {}
    // Waits for a sample still under way, so that nothing outlives the run.
    ~ToolSampling() {
        if (pending_.valid()) {
            pending_.wait();
        }
    }
    ToolSampling(const ToolSampling&) = delete;
    ToolSampling& operator=(const ToolSampling&) = delete;

    // Starts a sample for the tick `at` seconds into the load unless one is under way; returns it
    // when it is done within the grace.
    std::optional<ToolSample> take(std::chrono::milliseconds grace, double at) {
        if (!pending_.valid()) {
            start(at);
        }
        if (pending_.wait_for(grace) != std::future_status::ready) {
            return std::nullopt;
        }
        return pending_.get();
    }

  private:
    void start(double at) {
        try {
            pending_ = std::async(std::launch::async, take_tool_sample, std::cref(fs_),
                                  std::ref(commands_), std::cref(clock_), std::ref(reader_), at);
        } catch (const std::system_error&) {
            // Without a thread the sample is taken here, on the timing path.
            std::promise<ToolSample> done;
            done.set_value(take_tool_sample(fs_, commands_, clock_, reader_, at));
            pending_ = done.get_future();
        }
    }

    const Filesystem& fs_;
    CommandRunner& commands_;
    const Clock& clock_;
    std::optional<RecordReader> reader_;  // used only by the sample under way
    std::future<ToolSample> pending_;
};

// The running state of the sampling loop.
struct Sampling {
    UsageSampler& usage;
    ToolSampling& tools;
    TemperatureWarnings& warnings;
    ToolSample last;  // the latest finished tool sample
    bool power_warned = false;
    std::vector<RecordSample> record{};
    bool until_steady = false;
    bool steady = false;        // the record was judged steady
    std::string steady_note{};  // the bar's "steady in about N min", once the fit tells
};

// Judges the record so far of a load run until steady: marks it steady, or notes on the bar when
// the fit expects it to be.
void judge_so_far(std::uint64_t elapsed, Sampling& sampling, std::string_view steady_in_about) {
    const auto record = build_record(sampling.record, elapsed);
    if (!record) {
        return;
    }
    const auto interval = static_cast<double>(record->interval);
    const RecordChannel& temps = record->cpuTemp ? record->cpuTemp : record->gpuTemp;
    if (!temps) {
        return;
    }
    const SteadyJudgement judgement = judge_steady(*temps, interval);
    sampling.steady = judgement.steady && elapsed >= kUntilSteadyLeastSecs;
    sampling.steady_note.clear();
    if (!judgement.fit) {
        return;
    }
    if (const auto from = steady_from(*judgement.fit)) {
        const double at = std::max(*from, static_cast<double>(kUntilSteadyLeastSecs));
        const double minutes = std::ceil((at - static_cast<double>(elapsed)) / 60.0);
        if (minutes >= 1.0 && at <= static_cast<double>(kUntilSteadyMostSecs)) {
            sampling.steady_note =
                " | " + fill_all(steady_in_about, std::to_string(static_cast<long long>(minutes)));
        }
    }
}

// Prints each temperature warning the first time its half is missing in the run.
void warn_once(Sampling& sampling, Console& console) {
    const std::string lines = sampling.warnings.lines_for(sampling.last.temps, console);
    if (!lines.empty()) {
        console.out(lines);
    }
}

// How often a wait between samples looks for a stop request.
constexpr std::chrono::milliseconds kStopCheck{100};

// Waits one second, in short steps when a stop request may cut it short; returns false when the
// request came.
bool wait_one_second(Sleeper& sleeper, const StopRequest* stop) {
    if (stop == nullptr) {
        sleeper.sleep_for(std::chrono::seconds(1));
        return true;
    }
    for (std::chrono::milliseconds waited{0}; waited < std::chrono::seconds(1);
         waited += kStopCheck) {
        if (stop->requested()) {
            return false;
        }
        sleeper.sleep_for(kStopCheck);
    }
    return !stop->requested();
}

// Prints the line saying CPU power needs root the first time a sample finds it so.
void warn_power_once(Sampling& sampling, std::string_view text, Console& console) {
    if (sampling.last.power_root_only && !sampling.power_warned) {
        console.out("  " + console.paint(Stream::Out, "⚠", fmt::fg(fmt::terminal_color::yellow)) +
                    " " + std::string(text) + "\n");
        sampling.power_warned = true;
    }
}

// Keeps the sensor names of the latest temperatures in the result.
void keep_sensors(const Temperatures& temps, StressResult& peaks) {
    if (temps.cpu_sensor) {
        peaks.cpu_sensor = temps.cpu_sensor;
    }
    if (temps.gpu_sensor) {
        peaks.gpu_sensor = temps.gpu_sensor;
    }
}

// One sampling tick after its wait: bar position, usage and temperatures, peaks, bar message.
void sample_tick(std::uint64_t duration_secs, SteadyTime start, Sampling& sampling,
                 const Platform& platform, ProgressBar& bar, StressResult& peaks,
                 std::string_view power_needs_root) {
    const double at = seconds_since(start, platform.clock);
    const std::uint64_t position =
        std::min(whole_seconds(platform.clock.now() - start), duration_secs);
    const double cpu = read_cpu_usage(sampling.usage);
    peaks.max_cpu_usage = next_peak(peaks.max_cpu_usage, cpu);
    RecordSample usage;
    usage.at = at;
    usage[Channel::CpuUsage] = cpu;
    sampling.record.push_back(usage);
    if (auto sample = sampling.tools.take(kSampleGrace, at)) {
        sampling.last = *sample;
        sampling.record.push_back(record_sample(*sample));
        keep_sensors(sample->temps, peaks);
        warn_power_once(sampling, power_needs_root, platform.console);
        if (sample->gpu_usage) {
            peaks.max_gpu_usage = next_peak(peaks.max_gpu_usage, *sample->gpu_usage);
        }
        if (sample->temps.cpu_temp) {
            peaks.max_cpu_temp = next_peak(peaks.max_cpu_temp, *sample->temps.cpu_temp);
        }
        if (sample->temps.gpu_temp) {
            peaks.max_gpu_temp = next_peak(peaks.max_gpu_temp, *sample->temps.gpu_temp);
        }
        warn_once(sampling, platform.console);
    }
    const Temperatures& temps = sampling.last.temps;
    bar.update(position,
               format_bar_message(cpu, temps.cpu_temp, peaks.max_gpu_usage, temps.gpu_temp) +
                   sampling.steady_note);
}

// Samples once a second until `duration_secs` whole seconds have passed since `start`, a stop
// request came or (until steady) the record is steady, keeping the peaks; lines written meanwhile
// go above the bar.
void sample_until_done(std::uint64_t duration_secs, SteadyTime start, Sampling& sampling,
                       const Platform& platform, ProgressBar& bar, StressResult& peaks,
                       const StressMessages& messages, const StopRequest* stop) {
    BarSafeConsole bar_safe(platform.console, bar);
    const Platform on_screen{platform.fs, platform.commands, bar_safe, platform.clock,
                             platform.sleeper};
    std::uint64_t judged = 0;
    while (whole_seconds(platform.clock.now() - start) < duration_secs && !sampling.steady) {
        if (!wait_one_second(platform.sleeper, stop)) {
            break;
        }
        const std::uint64_t elapsed = whole_seconds(platform.clock.now() - start);
        if (sampling.until_steady && elapsed >= judged + kSteadyCheckSecs) {
            judged = elapsed;
            judge_so_far(std::min(elapsed, duration_secs), sampling, messages.steady_in_about);
        }
        sample_tick(duration_secs, start, sampling, on_screen, bar, peaks,
                    messages.power_needs_root);
        bar_safe.flush();
    }
}

StressResult run_load(std::uint64_t duration_secs, TestType test_type,
                      const StressMessages& messages, const Platform& platform,
                      const StressLoads& loads, const StopRequest* stop,
                      TemperatureWarnings& warnings, std::chrono::nanoseconds& ran,
                      bool until_steady) {
    const RunningFlag running = std::make_shared<std::atomic<bool>>(true);
    StressResult peaks;
    ProgressBar bar(duration_secs, platform.console, platform.clock);
    const SteadyTime start = platform.clock.now();

    std::vector<std::thread> cpu_threads;
    if (test_type != TestType::Gpu) {
        cpu_threads = spawn_workers(available_cpus(platform.fs), running, loads.cpu_worker,
                                    messages.cpu_threads_spawned, platform.console);
    }
    std::vector<std::thread> gpu_threads;
    if (test_type != TestType::Cpu) {
        gpu_threads.push_back(start_gpu_side(running, messages, loads, platform.console, bar));
    }

    UsageSampler sampler(platform.fs, platform.clock);
    // The first snapshot as the load starts, so that the first tick measures a whole second.
    static_cast<void>(read_cpu_usage(sampler));
    // Ends after the load threads: it waits for a sample under way, which must not delay the stop.
    ToolSampling tools(platform.fs, platform.commands, platform.clock);
    Sampling sampling{sampler, tools, warnings, {}};
    sampling.until_steady = until_steady;
    sample_until_done(duration_secs, start, sampling, platform, bar, peaks, messages, stop);
    ran = platform.clock.now() - start;
    const bool stopped = stop != nullptr && stop->requested();
    // The record holds the time that ran; a run stopped before two minutes is a single reading.
    const std::uint64_t ran_secs =
        stopped || sampling.steady ? seconds_run(ran, duration_secs) : duration_secs;
    if (!stopped || static_cast<double>(ran_secs) >= kSteadyMinimumSecs) {
        peaks.record = build_record(sampling.record, ran_secs);
    }

    running->store(false, std::memory_order_seq_cst);
    if (stopped) {
        bar.finish_here(platform.console.paint(Stream::Err, messages.stress_stopped,
                                               fmt::fg(fmt::terminal_color::yellow)));
    } else {
        bar.finish(platform.console.paint(Stream::Err, messages.stress_complete,
                                          fmt::fg(fmt::terminal_color::green)));
    }
    for (std::thread& thread : cpu_threads) {
        thread.join();
    }
    for (std::thread& thread : gpu_threads) {
        thread.join();
    }
    return peaks;
}

}  // namespace

std::uint64_t seconds_run(std::chrono::nanoseconds ran, std::uint64_t planned_secs) {
    const auto rounded = std::chrono::round<std::chrono::seconds>(ran).count();
    const std::uint64_t secs = rounded > 0 ? static_cast<std::uint64_t>(rounded) : 0;
    return std::max(DURATION_RANGE_SECS.low, std::min(secs, planned_secs));
}

std::optional<double> next_peak(std::optional<double> peak, double sample) {
    if (std::isnan(sample)) {
        return peak;
    }
    return peak ? std::max(sample, *peak) : sample;
}

StressResult run_stress_test(std::uint64_t duration_secs, TestType test_type,
                             const StressMessages& messages, const Platform& platform) {
    return run_stress_test(duration_secs, test_type, messages, platform, StressLoads{});
}

StressResult run_stress_test(std::uint64_t duration_secs, TestType test_type,
                             const StressMessages& messages, const Platform& platform,
                             const StressLoads& loads) {
    TemperatureWarnings warnings;
    std::chrono::nanoseconds ran{0};
    return run_load(duration_secs, test_type, messages, platform, loads, nullptr, warnings, ran,
                    false);
}

StressResult run_stress_test(std::uint64_t duration_secs, TestType test_type,
                             const StressMessages& messages, const Platform& platform,
                             const StressLoads& loads, const StressContext& context) {
    return run_load(duration_secs, test_type, messages, platform, loads, &context.stop,
                    context.warnings, context.ran, context.until_steady);
}

}  // namespace calorimon
