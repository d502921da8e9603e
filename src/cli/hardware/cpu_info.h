#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace calorimon {

// Returns the model text for a CPU brand string ("Intel Core i7-12700H", "AMD Ryzen 7 5800X");
// always a text, possibly empty.
std::string clean_cpu_model(std::string_view brand);

// Returns the "model name" of the first processor listed in the processor information text; nullopt
// when no processor is listed or the first one has no (or an empty) model name.
std::optional<std::string> first_cpu_brand(std::string_view cpuinfo);

// Returns the physical core count of the processor information text: the "cpu cores" of each
// package summed (saturating); 0 when nothing usable is listed.
std::uint64_t physical_core_count(std::string_view cpuinfo);

// Returns the value of the first line that starts with `key` ("NAME="), without its double
// quotes; nullopt when no line does.
std::optional<std::string> release_value(std::string_view release_text, std::string_view key);

// Returns "{name} {version}", each empty when not found, from os-release and then lsb-release
// texts (nullopt for a file that cannot be read).
std::string os_text(const std::optional<std::string>& os_release,
                    const std::optional<std::string>& lsb_release);

}  // namespace calorimon
