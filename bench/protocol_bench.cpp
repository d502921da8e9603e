// The service's document reader against hostile bodies: the time to read (or refuse) one MiB of
// each shape, as a ratio to one MiB of an ordinary debug log (medians of CPU time over randomly
// interleaved repetitions). The target is under 3x.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "common/protocol/document_reader.h"
#include "common/protocol/documents.h"

namespace calorimon {
namespace {

constexpr std::size_t kMebibyte = 1u << 20;
constexpr const char* kPeer = "ordinary debug log";

// Returns the text repeated until it is at least one MiB long.
std::string mebibyte_of(const std::string& text) {
    std::string out;
    while (out.size() < kMebibyte) {
        out += text;
    }
    return out;
}

// A debug log as the diagnostic run writes it, grown to one MiB of document.
std::string ordinary_debug_log() {
    DebugLogPayload p;
    p.log = "Calorimon CLI Debug Log — v1.2.6\nTimestamp: 2025-03-14 09:26:53\n\n" +
            mebibyte_of(
                "[12.0s] CPU: 78.5°C  usage 99.8%  GPU: 61.0°C \"util\" 97%\n"
                "  hwmon2 k10temp Tctl: 78.5 °C\n");
    p.cpuModel = "AMD Ryzen 7 5800X 8-Core Processor";
    p.gpuModel = "NVIDIA GeForce RTX 3070";
    p.os = "Debian GNU/Linux 12";
    return to_json(p);
}

std::string many_keys() {
    std::string out = "{";
    for (int i = 0; out.size() < kMebibyte; ++i) {
        out += (i == 0 ? "\"k" : ",\"k") + std::to_string(i) + "\":0";
    }
    return out + "}";
}

// An object with as many members as the value limit allows, named by key(i), the last one a
// text that fills the body to one MiB: read to its end, every key checked.
std::string keys_up_to_the_limit(const std::function<std::string(std::size_t)>& key) {
    std::string out = "{";
    for (std::size_t i = 0; i + 2 < MAX_BODY_VALUES; ++i) {
        out += "\"" + key(i) + "\":0,";
    }
    out += "\"pad\":\"";
    return out + std::string(kMebibyte - std::min(kMebibyte, out.size()), 'x') + "\"}";
}

// Each shape's body, the ordinary log first.
const std::vector<std::pair<std::string, std::string>>& bodies() {
    static const std::vector<std::pair<std::string, std::string>> all = {
        {kPeer, ordinary_debug_log()},
        {"empty objects in an array", "[" + mebibyte_of("{},") + "{}]"},
        {"nested arrays", mebibyte_of("[") + mebibyte_of("]")},
        {"nested objects", mebibyte_of(R"({"a":)") + "0" + mebibyte_of("}")},
        {"many keys", many_keys()},
        {"many duplicates", "{" + mebibyte_of(R"("a":0,)") + R"("a":0})"},
        {"keys up to the limit",
         keys_up_to_the_limit([](std::size_t i) { return "k" + std::to_string(i); })},
        {"duplicates up to the limit", keys_up_to_the_limit([](std::size_t) { return "a"; })},
        {"short strings in an array", "[" + mebibyte_of(R"("ab",)") + R"("ab"])"},
        {"numbers in an array", "[" + mebibyte_of("1.5e300,") + "0]"},
        {"one long key", "{\"" + std::string(kMebibyte, 'k') + "\":0}"},
        {"escaped log text",
         R"({"log":")" + mebibyte_of(R"(\u00e9\n\"\\)") +
             R"(","cpuModel":null,"gpuModel":null,"os":null,"cliVersion":"1"})"},
        {"duplicate after a long log",
         R"({"log":")" + std::string(kMebibyte, 'x') + R"(","log":""})"},
    };
    return all;
}

void BM_ReadDebugLog(benchmark::State& state, const std::string* body) {
    for (auto _ : state) {
        auto read = read_debug_log(*body);
        benchmark::DoNotOptimize(read);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * body->size()));
}

// Keeps every repetition's CPU time per iteration, by benchmark name (CPU time, as the machine
// may be shared), and prints the usual table.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
                seconds_[run.run_name.function_name].push_back(run.cpu_accumulated_time /
                                                               static_cast<double>(run.iterations));
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Prints each shape's median time over the peer's median, with the range of its repetitions.
    void print_ratios() const {
        const double peer = median(seconds_.at(kPeer));
        std::printf("\nTime to read 1 MiB, as a ratio to the %s (%.2f ms); target < 3x\n", kPeer,
                    peer * 1e3);
        for (const auto& [name, body] : bodies()) {
            std::vector<double> times = seconds_.at(name);
            std::sort(times.begin(), times.end());
            std::printf("  %-28s %6.2fx  (runs %.2fx .. %.2fx)  %s\n", name.c_str(),
                        median(times) / peer, times.front() / peer, times.back() / peer,
                        answer(body).c_str());
        }
    }

  private:
    static double median(std::vector<double> values) {
        std::sort(values.begin(), values.end());
        const std::size_t mid = values.size() / 2;
        return values.size() % 2 == 1 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
    }

    static std::string answer(const std::string& body) {
        auto read = read_debug_log(body);
        const auto* error = std::get_if<ReadError>(&read);
        return error == nullptr ? "read" : "refused: " + error->message;
    }

    std::map<std::string, std::vector<double>> seconds_;
};

}  // namespace
}  // namespace calorimon

int main(int argc, char** argv) {
    using namespace calorimon;
    for (const auto& [name, body] : bodies()) {
        benchmark::RegisterBenchmark(name.c_str(), BM_ReadDebugLog, &body)
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(10)
            ->MinTime(0.05);
    }
    // Repetitions of all shapes are run in a random order, so that a busy moment of the machine
    // falls on any of them rather than on one shape's runs.
    std::vector<char*> args(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.print_ratios();
    benchmark::Shutdown();
    return 0;
}
