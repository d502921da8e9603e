#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "common/platform/console.h"
#include "common/platform/process_runner.h"
#include "common/util/number_text.h"

namespace calorimon {

// The GPU vendor tools' invocations, each with its fixed arguments.
namespace vendor_tools {
inline const std::vector<std::string> kNvidiaMemory = {"nvidia-smi", "--query-gpu=memory.total",
                                                       "--format=csv,noheader,nounits"};
inline const std::vector<std::string> kNvidiaHotspot = {
    "nvidia-smi", "--query-gpu=temperature.gpu_hotspot", "--format=csv,noheader,nounits"};
inline const std::vector<std::string> kNvidiaCoreTemp = {
    "nvidia-smi", "--query-gpu=temperature.gpu", "--format=csv,noheader,nounits"};
inline const std::vector<std::string> kNvidiaUtilisation = {
    "nvidia-smi", "--query-gpu=utilization.gpu", "--format=csv,noheader,nounits"};
inline const std::vector<std::string> kNvidiaSummary = {
    "nvidia-smi", "--query-gpu=name,driver_version,temperature.gpu", "--format=csv,noheader"};
inline const std::vector<std::string> kRocmMemory = {"rocm-smi", "--showmeminfo", "vram"};
inline const std::vector<std::string> kRocmUse = {"rocm-smi", "--showuse"};
inline const std::vector<std::string> kRocmTemp = {"rocm-smi", "--showtemp"};
}  // namespace vendor_tools

// Returns the number on the first line of a tool's output (white space around the whole output
// and around the line removed); nullopt when there is no line or it does not parse.
std::optional<double> first_line_number(std::string_view output);

// Returns the first "GPU use" figure in rocm-smi --showuse output, from the text after a matching
// line's last ":"; nullopt when no matching line parses.
std::optional<double> rocm_gpu_use(std::string_view output);

// Returns the first total VRAM byte count in rocm-smi --showmeminfo vram output; nullopt when no
// line containing "total" and "vram" (any case) parses.
std::optional<std::uint64_t> rocm_vram_bytes(std::string_view output);

// Passes programs on to another runner until one of them times out: from then on that program
// counts as not started for the rest of the run, and a notice says so once. Safe to use from
// several threads.
class GiveUpAfterTimeout final : public CommandRunner {
  public:
    // `notice` is the catalog text whose "{}" takes the program's name.
    GiveUpAfterTimeout(CommandRunner& inner, Console& console, std::string_view notice);
    CommandResult run(const std::vector<std::string>& argv) override;
    bool start_detached(const std::vector<std::string>& argv) override;

  private:
    CommandRunner& inner_;
    Console& console_;
    std::string notice_;
    std::mutex mutex_;
    std::set<std::string> given_up_;
};

// Returns the tool's standard output when it started and exited with status 0, else nullopt.
std::optional<std::string> tool_output(CommandRunner& commands,
                                       const std::vector<std::string>& argv);

}  // namespace calorimon
