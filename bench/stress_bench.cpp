// Throughput of the CPU load kernels and the time the load threads take to stop.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "cli/hardware/hardware.h"
#include "cli/stress/cpu/cpu_workers.h"
#include "common/platform/console.h"
#include "common/platform/filesystem.h"
#include "support/recording_console.h"

namespace calorimon {
namespace {

// One block of a stress worker; items are steps.
void BM_StressWorkerBlock(benchmark::State& state) {
    std::vector<double> table = kernel::make_table(0);
    std::uint64_t base = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(kernel::run_block(table, base));
        base += kernel::kBlockSteps;
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(kernel::kBlockSteps));
}
BENCHMARK(BM_StressWorkerBlock)->Unit(benchmark::kMillisecond);

// One pass of the fallback over its two 32 MiB arrays; items are elements.
void BM_FallbackPass(benchmark::State& state) {
    std::vector<double> a(kernel::kFallbackSize, 1.0001);
    std::vector<double> b(kernel::kFallbackSize, 0.9999);
    std::uint64_t q = 0;
    for (auto _ : state) {
        kernel::fallback_pass(a, b, q++);
        benchmark::DoNotOptimize(a.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(kernel::kFallbackSize));
}
BENCHMARK(BM_FallbackPass)->Unit(benchmark::kMillisecond);

// From clearing the flag to every one of the N stress workers joined, N = the available CPUs.
void BM_StopLatency(benchmark::State& state) {
    const unsigned count = available_cpus(Filesystem("/"));
    RecordingConsole console;
    for (auto _ : state) {
        const RunningFlag running = std::make_shared<std::atomic<bool>>(true);
        std::vector<std::thread> workers =
            spawn_workers(count, running, cpu_stress_worker, "{}", console);
        // Let every worker get past its table set-up and into its blocks.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const auto start = std::chrono::steady_clock::now();
        running->store(false, std::memory_order_seq_cst);
        for (std::thread& worker : workers) {
            worker.join();
        }
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
    }
    state.counters["workers"] = count;
}
BENCHMARK(BM_StopLatency)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
}  // namespace calorimon

BENCHMARK_MAIN();
