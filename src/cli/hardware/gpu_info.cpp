/*
 * Finds the graphics card's name and memory size and judges whether the machine is a laptop. The
 * name comes from lspci output and the memory from the vendor tools, NVIDIA's before AMD's, with
 * sizes turned into short "GB" or "MB" texts. The laptop test looks for mobile suffixes in the GPU
 * and CPU names word by word, and turns to battery entries in sysfs only when the names say
 * nothing. The parsing functions take plain text, and the detect functions at the end feed them
 * from commands and files.
 */
#include "cli/hardware/gpu_info.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "cli/hardware/vendor_tools.h"
#include "common/util/text.h"

namespace calorimon {
namespace {

bool ends_with(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// Empty text passes too, since std::all_of holds for an empty range.
bool all_digits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), is_digit);
}

bool any_word(std::string_view text, bool (*matches)(std::string_view)) {
    const std::vector<std::string_view> words = split_words(text);
    return std::any_of(words.begin(), words.end(), matches);
}

std::optional<std::string> after_first_colon_space(std::string_view line) {
    const std::size_t at = line.find(": ");
    if (at == std::string_view::npos) {
        return std::nullopt;
    }
    return std::string(trim(line.substr(at + 2)));
}

// "680M", "780M", "6800S" (trailing "," and ")" stripped).
bool radeon_mobile_word(std::string_view word) {
    while (!word.empty() && (word.back() == ',' || word.back() == ')')) {
        word.remove_suffix(1);
    }
    if (word.empty()) {
        return false;
    }
    // "680M" passes because "680" is all digits, while "XTM" fails both on length and on its
    // letters. The suffix test is case-sensitive, so the word must come in its original spelling.
    const bool mobile = (word.size() >= 4 && word.back() == 'M') || word.back() == 'S';
    return mobile && all_digits(word.substr(0, word.size() - 1));
}

// "5800H", "7940HS", "5800U", "6900HX".
bool ryzen_mobile_word(std::string_view word) {
    // With more than 4 characters, the look at the second-to-last one below stays in range.
    if (word.size() <= 4) {
        return false;
    }
    if (ends_with(word, "HX") || ends_with(word, "HS")) {
        return true;
    }
    // The digit before the suffix ties the letter to a model number: "5800H" has "0" before "H",
    // while the desktop "5800X" ends in neither letter.
    return (word.back() == 'U' || word.back() == 'H') && is_digit(word[word.size() - 2]);
}

// "i7-12700H", "i9-13980HX", "i9-8950HK".
bool intel_mobile_word(std::string_view word) {
    // Besides picking out "i7-" style names, the dash proves the word is not empty, which back()
    // needs.
    if (!contains(word, "-")) {
        return false;
    }
    return word.back() == 'H' ||
           (word.size() > 1 && (ends_with(word, "HX") || ends_with(word, "HK")));
}

// "155H".
bool ultra_mobile_word(std::string_view word) {
    return word.size() >= 3 && word.back() == 'H' && all_digits(word.substr(0, word.size() - 1));
}

// The phrase is searched in lower case, but the words are taken from the original text because
// radeon_mobile_word() looks for capital suffixes.
bool laptop_gpu_name(std::string_view gpu) {
    const std::string lower = ascii_lower(gpu);
    return contains(lower, "laptop gpu") ||
           (contains(lower, "radeon") && any_word(gpu, radeon_mobile_word));
}

// Each suffix rule applies only when its family name is present, since endings such as "H" would
// mean little in other brands. The family names are matched with their exact case.
bool laptop_cpu_name(std::string_view cpu) {
    return (contains(cpu, "Ryzen") && any_word(cpu, ryzen_mobile_word)) ||
           (contains(cpu, "Intel") && any_word(cpu, intel_mobile_word)) ||
           (contains(cpu, "Ultra") && any_word(cpu, ultra_mobile_word));
}

}  // namespace

// Two passes let a discrete card win over one listed earlier: with an Intel VGA line first and an
// NVIDIA 3D controller after it, the NVIDIA line is returned. The slot number in "01:00.0 VGA
// compatible controller: ..." does not end the search for ": ", as its colon has no space after
// it.
std::optional<std::string> gpu_model_from_lspci(std::string_view lspci_output) {
    const std::vector<std::string_view> lines = split_lines(lspci_output);
    for (const std::string_view line : lines) {
        const std::string lower = ascii_lower(line);
        const bool display = contains(lower, "vga") || contains(lower, "3d controller");
        const bool vendor =
            contains(lower, "nvidia") || contains(lower, "amd") || contains(lower, "radeon");
        if (display && vendor) {
            if (auto model = after_first_colon_space(line)) {
                return model;
            }
        }
    }
    for (const std::string_view line : lines) {
        if (contains(ascii_lower(line), "vga")) {
            if (auto model = after_first_colon_space(line)) {
                return model;
            }
        }
    }
    return std::nullopt;
}

std::string vram_text_from_mib(double mib) {
    const double gib = mib / 1024.0;
    // Rounds to whole units, so a card reporting 12282 MiB, about 11.99 GiB, is shown as "12 GB".
    return gib >= 1.0 ? fmt::format("{:.0f} GB", gib) : fmt::format("{:.0f} MB", mib);
}

std::string vram_text_from_bytes(std::uint64_t bytes) {
    const double gib = static_cast<double>(bytes) / 1073741824.0;
    return gib >= 1.0 ? fmt::format("{:.0f} GB", gib)
                      : fmt::format("{:.0f} MB", static_cast<double>(bytes) / 1048576.0);
}

std::optional<std::string> vram_from_nvidia(std::string_view output) {
    const std::optional<double> mib = first_line_number(output);
    // Infinite and NaN values are refused so that they cannot end up in the formatted text.
    if (!mib || !std::isfinite(*mib) || *mib < 0.0) {
        return std::nullopt;
    }
    return vram_text_from_mib(*mib);
}

std::optional<std::string> vram_from_rocm(std::string_view output) {
    const std::optional<std::uint64_t> bytes = rocm_vram_bytes(output);
    if (!bytes) {
        return std::nullopt;
    }
    return vram_text_from_bytes(*bytes);
}

bool laptop_by_name(const std::optional<std::string>& gpu_model,
                    const std::optional<std::string>& cpu_model) {
    return (gpu_model && laptop_gpu_name(*gpu_model)) || (cpu_model && laptop_cpu_name(*cpu_model));
}

std::optional<std::string> detect_gpu_model(CommandRunner& commands) {
    const CommandResult result = commands.run({"lspci"});
    // lspci's exit status is not looked at: what it listed is used, unless it had to be stopped.
    if (!result.started() || result.status == CommandResult::Status::TimedOut) {
        return std::nullopt;
    }
    return gpu_model_from_lspci(result.out);
}

std::optional<std::string> detect_gpu_vram(CommandRunner& commands) {
    if (const auto out = tool_output(commands, vendor_tools::kNvidiaMemory)) {
        // An answer that does not parse is not final: the search goes on to the ROCm tool.
        if (auto vram = vram_from_nvidia(*out)) {
            return vram;
        }
    }
    if (const auto out = tool_output(commands, vendor_tools::kRocmMemory)) {
        return vram_from_rocm(*out);
    }
    return std::nullopt;
}

bool detect_laptop(const Filesystem& fs, const std::optional<std::string>& gpu_model,
                   const std::optional<std::string>& cpu_model) {
    // The names are tested first, and the battery files are looked up only if neither name
    // matched.
    return laptop_by_name(gpu_model, cpu_model) || fs.exists("/sys/class/power_supply/BAT0") ||
           fs.exists("/sys/class/power_supply/BAT1");
}

}  // namespace calorimon
