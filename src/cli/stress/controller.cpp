#include <fmt/color.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "cli/hardware/hardware.h"
#include "cli/hardware/temperatures.h"
#include "cli/hardware/usage.h"
#include "cli/stress/controller.h"
#include "cli/stress/gpu/gpu_stress.h"
#include "cli/stress/progress.h"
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
        console.out("  " + mark + " " + fill_all(messages.gpu_stress_starting, load->adapter_name) +
                    "\n");
        return spawn_thread_or_exit(
            [loop = std::move(load->loop), running, &console, &bar] {
                BarSafeConsole bar_safe(console, bar);
                run_reporting_failure([&] { loop(running, bar_safe); }, bar_safe);
            },
            console);
    }
    const std::string mark = console.paint(Stream::Out, "⚠", fmt::fg(fmt::terminal_color::yellow));
    console.out("  " + mark + " " +
                fill_all(messages.gpu_unavailable_fallback, std::get<std::string>(started)) + "\n");
    return spawn_thread_or_exit([fallback = loads.fallback_worker, running] { fallback(running); },
                                console);
}

std::uint64_t whole_seconds(std::chrono::nanoseconds elapsed) {
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::seconds>(elapsed).count());
}

// One sampling tick after its wait: bar position, usage and temperatures, peaks, bar message.
void sample_tick(std::uint64_t duration_secs, SteadyTime start, UsageSampler& sampler,
                 const Platform& platform, ProgressBar& bar, StressResult& peaks) {
    const std::uint64_t position =
        std::min(whole_seconds(platform.clock.now() - start), duration_secs);
    const double cpu = read_cpu_usage(sampler);
    peaks.max_cpu_usage = next_peak(peaks.max_cpu_usage, cpu);
    if (const auto gpu = read_gpu_usage(platform.commands)) {
        peaks.max_gpu_usage = next_peak(peaks.max_gpu_usage, *gpu);
    }
    const Temperatures temps = read_temperatures(platform);
    if (temps.cpu_temp) {
        peaks.max_cpu_temp = next_peak(peaks.max_cpu_temp, *temps.cpu_temp);
    }
    if (temps.gpu_temp) {
        peaks.max_gpu_temp = next_peak(peaks.max_gpu_temp, *temps.gpu_temp);
    }
    bar.update(position,
               format_bar_message(cpu, temps.cpu_temp, peaks.max_gpu_usage, temps.gpu_temp));
}

}  // namespace

double next_peak(std::optional<double> peak, double sample) {
    const double base = peak.value_or(0.0);
    if (std::isnan(sample)) {
        return base;
    }
    return std::max(sample, base);
}

StressResult run_stress_test(std::uint64_t duration_secs, std::string_view test_type,
                             const StressMessages& messages, const Platform& platform) {
    return run_stress_test(duration_secs, test_type, messages, platform, StressLoads{});
}

StressResult run_stress_test(std::uint64_t duration_secs, std::string_view test_type,
                             const StressMessages& messages, const Platform& platform,
                             const StressLoads& loads) {
    const RunningFlag running = std::make_shared<std::atomic<bool>>(true);
    StressResult peaks;
    ProgressBar bar(duration_secs, platform.console, platform.clock);
    const SteadyTime start = platform.clock.now();

    std::vector<std::thread> cpu_threads;
    if (test_type == "cpu" || test_type == "both") {
        cpu_threads = spawn_workers(available_cpus(platform.fs), running, loads.cpu_worker,
                                    messages.cpu_threads_spawned, platform.console);
    }
    std::vector<std::thread> gpu_threads;
    if (test_type == "gpu" || test_type == "both") {
        gpu_threads.push_back(start_gpu_side(running, messages, loads, platform.console, bar));
    }

    UsageSampler sampler(platform.fs, platform.clock);
    {
        BarSafeConsole bar_safe(platform.console, bar);
        const Platform sampling{platform.fs, platform.commands, bar_safe, platform.clock,
                                platform.sleeper};
        while (whole_seconds(platform.clock.now() - start) < duration_secs) {
            platform.sleeper.sleep_for(std::chrono::seconds(1));
            sample_tick(duration_secs, start, sampler, sampling, bar, peaks);
            bar_safe.flush();
        }
    }

    running->store(false, std::memory_order_seq_cst);
    bar.finish(platform.console.paint(Stream::Err, messages.stress_complete,
                                      fmt::fg(fmt::terminal_color::green)));
    for (std::thread& thread : cpu_threads) {
        thread.join();
    }
    for (std::thread& thread : gpu_threads) {
        thread.join();
    }
    return peaks;
}

}  // namespace calorimon
