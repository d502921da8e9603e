// The GPU load on the machine's WebGPU adapter: set-up time (instance to first dispatch
// submitted), time per full dispatch, and how long the GPU thread takes to end once `running` is
// cleared. Each iteration takes seconds on a software adapter, hence the fixed iteration counts.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "cli/stress/gpu/gpu_stress.h"
#include "common/platform/console.h"

namespace calorimon {
namespace {

using Clock = std::chrono::steady_clock;

double seconds_between(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

// From creating the instance to the first dispatch submitted; the dispatch's own wait is not
// counted.
void BM_GpuSetUpToFirstSubmit(benchmark::State& state) {
    for (auto _ : state) {
        const auto begin = Clock::now();
        auto started = start_gpu_stress();
        if (auto* error = std::get_if<std::string>(&started)) {
            state.SkipWithError(error->c_str());
            return;
        }
        std::atomic<bool> running{true};
        Clock::time_point submitted;
        run_gpu_dispatches(std::get<GpuStress>(started), running, [&](const GpuParams&) {
            submitted = Clock::now();
            running.store(false);
        });
        state.SetIterationTime(seconds_between(begin, submitted));
    }
}
BENCHMARK(BM_GpuSetUpToFirstSubmit)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

// One full dispatch: parameters written, encoded, submitted and waited for.
void BM_GpuDispatch(benchmark::State& state) {
    auto started = start_gpu_stress();
    if (auto* error = std::get_if<std::string>(&started)) {
        state.SkipWithError(error->c_str());
        return;
    }
    auto& gpu = std::get<GpuStress>(started);
    state.SetLabel(gpu.adapter_name());
    for (auto _ : state) {
        std::atomic<bool> running{true};
        run_gpu_dispatches(gpu, running, [&](const GpuParams&) { running.store(false); });
    }
}
BENCHMARK(BM_GpuDispatch)->Iterations(3)->Unit(benchmark::kMillisecond);

// The GPU thread runs for `range(0)` milliseconds; measured is the time from clearing `running`
// to the thread joined (it finishes the dispatch in flight, then releases the device).
void BM_GpuStopLatency(benchmark::State& state) {
    for (auto _ : state) {
        auto started = start_gpu_stress();
        if (auto* error = std::get_if<std::string>(&started)) {
            state.SkipWithError(error->c_str());
            return;
        }
        const auto running = std::make_shared<std::atomic<bool>>(true);
        const ProcessEnvironment env;
        StdConsole console(env);
        std::thread gpu_thread(gpu_stress_loop, std::move(std::get<GpuStress>(started)), running,
                               std::ref(console));
        std::this_thread::sleep_for(std::chrono::milliseconds(state.range(0)));
        const auto stop = Clock::now();
        running->store(false);
        gpu_thread.join();
        state.SetIterationTime(seconds_between(stop, Clock::now()));
    }
}
BENCHMARK(BM_GpuStopLatency)
    ->Arg(3'000)
    ->UseManualTime()
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace calorimon

BENCHMARK_MAIN();
