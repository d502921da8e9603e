/*
 * Turns processor information and release file texts into a short CPU model, a physical core count
 * and an operating system name. A brand string goes through a chain of family-specific matchers,
 * and the first that recognises it wins; a general clean-up takes what is left. The processor text
 * is scanned line by line as "key : value" pairs, with lines that have no colon skipped.
 * Everything here works on text passed in and keeps no state between calls.
 */
#include "cli/hardware/cpu_info.h"

#include <limits>
#include <map>
#include <vector>

#include "common/util/number_text.h"
#include "common/util/text.h"

namespace calorimon {
namespace {

bool starts_with(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

bool equals_ignoring_ascii_case(std::string_view a, std::string_view b) {
    return a.size() == b.size() && ascii_lower(a) == ascii_lower(b);
}

std::string remove_all(std::string_view text, std::string_view piece) {
    return replace_all(text, piece, "");
}

std::string join_first(const std::vector<std::string_view>& words, std::size_t count) {
    std::string out;
    for (std::size_t i = 0; i < count && i < words.size(); ++i) {
        if (i > 0) {
            out += ' ';
        }
        out.append(words[i]);
    }
    return out;
}

// Keeps "Ultra" and the two words after it, so "Intel Core Ultra 7 155H" loses anything that
// follows the model number. With fewer than two words after "Ultra" there is no full model, and
// the next matcher gets its turn.
std::optional<std::string> intel_core_ultra(std::string_view s) {
    const std::size_t at = s.find("Ultra");
    if (at == std::string_view::npos) {
        return std::nullopt;
    }
    const std::vector<std::string_view> words = split_words(trim(s.substr(at)));
    if (words.size() <= 2) {
        return std::nullopt;
    }
    std::string joined = join_first(words, 3);
    // If "CPU" is among the three words, the text is cut before it: "Ultra 5 CPU" becomes "Ultra
    // 5".
    const std::size_t cpu = joined.find(" CPU");
    if (cpu != std::string::npos) {
        joined.resize(cpu);
    }
    return "Intel Core " + joined;
}

std::optional<std::string> intel_core_i_series(std::string_view s) {
    for (const std::string_view word : split_words(s)) {
        // The length of 5 asks for at least two characters after the "i7-" part, so a bare prefix
        // is not taken for a model.
        if (word.size() >= 5 && (starts_with(word, "i3-") || starts_with(word, "i5-") ||
                                 starts_with(word, "i7-") || starts_with(word, "i9-"))) {
            // Cuts at a comma stuck to the word; without one, find() returns npos and substr()
            // keeps the whole word.
            return "Intel Core " + std::string(word.substr(0, word.find(',')));
        }
    }
    return std::nullopt;
}

// Returns the words that follow the first word equal to `name` (ignoring ASCII case) that has at
// least `needed` words after it.
std::optional<std::vector<std::string_view>> words_after(std::string_view text,
                                                         std::string_view name,
                                                         std::size_t needed) {
    const std::vector<std::string_view> words = split_words(text);
    for (std::size_t i = 0; i < words.size(); ++i) {
        // The subtraction cannot wrap, because i is below words.size(). A match too close to the
        // end is passed over and the search goes on to later words.
        if (equals_ignoring_ascii_case(words[i], name) && words.size() - i - 1 >= needed) {
            return std::vector<std::string_view>(words.begin() + static_cast<long>(i) + 1,
                                                 words.end());
        }
    }
    return std::nullopt;
}

// Expects `lower` to be the lower-case form of `b`: it serves the quick family test, while the
// result keeps the spelling of `b`. "AMD Ryzen 7 5800X 8-Core Processor" gives "AMD Ryzen 7
// 5800X". Threadripper brands also hold "Ryzen" and are left to amd_threadripper().
std::optional<std::string> amd_ryzen(std::string_view b, const std::string& lower) {
    if (!contains(lower, "ryzen") || contains(lower, "threadripper")) {
        return std::nullopt;
    }
    const auto after = words_after(b, "ryzen", 2);
    if (!after) {
        return std::nullopt;
    }
    return "AMD Ryzen " + std::string((*after)[0]) + " " + std::string((*after)[1]);
}

std::optional<std::string> amd_threadripper(std::string_view b, const std::string& lower) {
    if (!contains(lower, "threadripper")) {
        return std::nullopt;
    }
    const auto after = words_after(b, "threadripper", 1);
    if (!after) {
        return std::nullopt;
    }
    return "AMD Ryzen Threadripper " + std::string((*after)[0]);
}

// Last resort for brands no matcher knew. "Intel(R) Xeon(R) Gold 6248 CPU @ 2.50GHz" becomes
// "Intel Xeon Gold 6248", and "AMD EPYC 7763 64-Core Processor" becomes "AMD EPYC 7763".
std::string generic_clean_up(std::string_view b) {
    std::string text = remove_all(remove_all(remove_all(b, "(R)"), "(TM)"), "(tm)");
    const std::size_t gen = text.find("Gen ");
    if (gen != std::string::npos) {
        // Drops a generation prefix such as "11th Gen "; the 4 is the length of "Gen ".
        text.erase(0, gen + 4);
    }
    const std::size_t at = text.find(" CPU @ ");
    if (at != std::string::npos) {
        text.resize(at);
    }
    // The core count sits directly before the dash, so the cut is made at the space in front of
    // it, not at the match. The test for core > 0 keeps core - 1 from wrapping.
    const std::size_t core = text.find("-Core Processor");
    if (core != std::string::npos && core > 0) {
        const std::size_t space = text.rfind(' ', core - 1);
        if (space != std::string::npos) {
            text.resize(space);
        }
    }
    return std::string(trim(replace_all(text, "  ", " ")));
}

struct KeyValue {
    std::string_view key;
    std::string_view value;  // everything after the first ":", trimmed
};

std::optional<KeyValue> split_key_value(std::string_view line) {
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) {
        return std::nullopt;
    }
    return KeyValue{trim(line.substr(0, colon)), trim(line.substr(colon + 1))};
}

}  // namespace

std::string clean_cpu_model(std::string_view brand) {
    const std::string_view b = trim(brand);
    // The Intel matchers get the text without trademark marks, as these can cling to the words
    // they look for. The AMD matchers and the general clean-up start from the trimmed brand.
    const std::string s = remove_all(remove_all(b, "(R)"), "(TM)");
    const std::string lower = ascii_lower(b);
    if (auto model = intel_core_ultra(s)) {
        return *model;
    }
    if (auto model = intel_core_i_series(s)) {
        return *model;
    }
    if (auto model = amd_ryzen(b, lower)) {
        return *model;
    }
    if (auto model = amd_threadripper(b, lower)) {
        return *model;
    }
    return generic_clean_up(b);
}

std::optional<std::string> first_cpu_brand(std::string_view cpuinfo) {
    bool in_first = false;
    std::string brand;
    for (const std::string_view line : split_lines(cpuinfo)) {
        const auto kv = split_key_value(line);
        if (!kv) {
            continue;
        }
        if (kv->key == "processor") {
            // A second "processor" line begins the next CPU's block, so a first CPU without a
            // model name is not given its neighbour's.
            if (in_first) {
                break;
            }
            in_first = true;
        } else if (in_first && kv->key == "model name" && brand.empty()) {
            brand = std::string(kv->value);
        }
    }
    if (!in_first || trim(brand).empty()) {
        return std::nullopt;
    }
    return brand;
}

// Each logical CPU repeats its package's id and core count, so the map stores one count per
// package instead of adding up repeats. Two packages of 8 cores with 16 threads each give 32 pairs
// but only two entries, and the sum is 16.
std::uint64_t physical_core_count(std::string_view cpuinfo) {
    std::map<std::uint64_t, std::uint64_t> cores_by_package;
    std::uint64_t package = 0;
    std::uint64_t cores = 0;
    int seen = 0;
    for (const std::string_view line : split_lines(cpuinfo)) {
        const auto kv = split_key_value(line);
        if (!kv || (kv->key != "physical id" && kv->key != "cpu cores")) {
            continue;
        }
        // The value ends at a second ":", if there is one.
        const auto value =
            parse_u64(trim(kv->value.substr(0, kv->value.find(':'))), PlusSign::Refused);
        // An unreadable number ends the scan, and the packages gathered so far still count.
        if (!value) {
            break;
        }
        (kv->key == "physical id" ? package : cores) = *value;
        // Two matching lines make a pair, whichever of the two keys comes first; the counter then
        // restarts for the next CPU.
        if (++seen == 2) {
            cores_by_package[package] = cores;
            seen = 0;
        }
    }
    std::uint64_t sum = 0;
    for (const auto& [id, count] : cores_by_package) {
        // Compares against the room left before adding, so the sum stops at the maximum instead of
        // wrapping.
        sum = count > std::numeric_limits<std::uint64_t>::max() - sum
                  ? std::numeric_limits<std::uint64_t>::max()
                  : sum + count;
    }
    return sum;
}

std::optional<std::string> release_value(std::string_view release_text, std::string_view key) {
    for (const std::string_view line : split_lines(release_text)) {
        // The key must stand at the very start of the line, which keeps "NAME=" from matching
        // "PRETTY_NAME=".
        if (starts_with(line, key)) {
            return remove_all(line.substr(key.size()), "\"");
        }
    }
    return std::nullopt;
}

std::string os_text(const std::optional<std::string>& os_release,
                    const std::optional<std::string>& lsb_release) {
    // The fallback is decided per key, so the name can come from one file and the version from the
    // other. A key that is present but empty in os-release counts as found and stops the fallback.
    const auto lookup = [&](std::string_view key, std::string_view fallback_key) {
        std::optional<std::string> value;
        if (os_release) {
            value = release_value(*os_release, key);
        }
        if (!value && lsb_release) {
            value = release_value(*lsb_release, fallback_key);
        }
        return value.value_or("");
    };
    return lookup("NAME=", "DISTRIB_ID=") + " " + lookup("VERSION_ID=", "DISTRIB_RELEASE=");
}

}  // namespace calorimon
