#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/platform/filesystem.h"
#include "common/platform/process_runner.h"

namespace calorimon {

// Returns the display controller named in lspci output: the first VGA or 3D controller line of
// NVIDIA, AMD or Radeon, else the first VGA line of any vendor; the text after its first ": ",
// trimmed. nullopt when no line qualifies.
std::optional<std::string> gpu_model_from_lspci(std::string_view lspci_output);

// Returns the video memory text for a size in mebibytes: "8 GB" from 1 GiB up, else "512 MB".
std::string vram_text_from_mib(double mib);

// Returns the video memory text for a size in bytes: "8 GB" from 1 GiB up, else "512 MB".
std::string vram_text_from_bytes(std::uint64_t bytes);

// Returns the video memory text for nvidia-smi memory.total output; nullopt when its first line is
// not a finite, non-negative number.
std::optional<std::string> vram_from_nvidia(std::string_view output);

// Returns the video memory text for rocm-smi --showmeminfo vram output; nullopt when no total VRAM
// line parses.
std::optional<std::string> vram_from_rocm(std::string_view output);

// Returns whether the GPU or CPU model names a laptop part ("Laptop GPU", Radeon "680M", Ryzen
// "5800H", Intel "i7-12700H", Core Ultra "155H").
bool laptop_by_name(const std::optional<std::string>& gpu_model,
                    const std::optional<std::string>& cpu_model);

// Returns the GPU model from lspci; nullopt when lspci cannot be started or lists none.
std::optional<std::string> detect_gpu_model(CommandRunner& commands);

// Returns the first GPU's video memory from nvidia-smi, else rocm-smi; nullopt when neither gives
// it.
std::optional<std::string> detect_gpu_vram(CommandRunner& commands);

// Returns whether the machine is taken to be a laptop: by the model names, else by a battery
// (BAT0 or BAT1 under /sys/class/power_supply).
bool detect_laptop(const Filesystem& fs, const std::optional<std::string>& gpu_model,
                   const std::optional<std::string>& cpu_model);

}  // namespace calorimon
