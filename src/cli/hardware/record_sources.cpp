/*
 * Finds the sensor files and nvidia-smi fields this machine offers, then samples them repeatedly
 * for power, clock, throttling and fan speed. Discovery runs first and fills a RecordSources,
 * which the RecordReader takes over and reads from on each call. CPU power and throttling come
 * from running counters, so the reader keeps earlier values per file and reports differences. A
 * source that is missing or unreadable leaves its value absent, and the other values are still
 * read.
 */
#include "cli/hardware/record_sources.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <utility>

#include "cli/hardware/vendor_tools.h"
#include "common/util/number_text.h"
#include "common/util/text.h"

namespace calorimon {
namespace {

constexpr std::string_view kPowercap = "/sys/class/powercap";
constexpr std::string_view kCpus = "/sys/devices/system/cpu";
constexpr std::string_view kHwmon = "/sys/class/hwmon";
constexpr std::string_view kDrm = "/sys/class/drm";

// Sorting makes the choice of a first match independent of the order in which the directory is
// listed. The order is textual, so "card10" comes before "card2". A directory that cannot be
// listed counts as empty.
std::vector<std::string> listing(const Filesystem& fs, std::string_view dir) {
    std::vector<std::string> names = fs.list(dir).value_or(std::vector<std::string>{});
    std::sort(names.begin(), names.end());
    return names;
}

bool digits_only(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::optional<std::uint64_t> read_u64(const Filesystem& fs, const std::string& path) {
    const auto text = fs.read(path);
    return text ? parse_u64(trim(*text)) : std::nullopt;
}

// Package zones are "intel-rapl:N" (sub-zones have a second colon) named "package-N".
void find_rapl(const Filesystem& fs, RecordSources& sources) {
    for (const std::string& entry : listing(fs, kPowercap)) {
        const std::string_view prefix = "intel-rapl:";
        // Accepts "intel-rapl:0" but not "intel-rapl:0:0", whose remainder "0:0" contains a colon.
        if (entry.rfind(prefix, 0) != 0 ||
            !digits_only(std::string_view(entry).substr(prefix.size()))) {
            continue;
        }
        const std::string dir = std::string(kPowercap) + "/" + entry;
        const auto name = fs.read(dir + "/name");
        if (!name || trim(*name).rfind("package-", 0) != 0) {
            continue;
        }
        const FileRead energy = fs.read_file(dir + "/energy_uj");
        // A failed read means the counter is there but could not be opened to this process, so it
        // is flagged instead of being treated as absent.
        if (energy.status == ReadStatus::Failed) {
            sources.rapl_root_only = true;
        } else if (energy.status == ReadStatus::Ok) {
            // An unknown range is stored as 0, which makes energy_between() count nothing across a
            // wrap.
            sources.rapl.push_back(
                {dir + "/energy_uj", read_u64(fs, dir + "/max_energy_range_uj").value_or(0)});
        }
    }
}

bool is_cpu_entry(std::string_view entry) {
    // Digits are required after the prefix, which keeps out neighbours such as "cpufreq" and
    // "cpuidle". The prefix test comes first, so substr(3) is within the text.
    return entry.rfind("cpu", 0) == 0 && digits_only(entry.substr(3));
}

void find_cpu_files(const Filesystem& fs, RecordSources& sources) {
    std::map<std::string, std::string> package_files;
    for (const std::string& entry : listing(fs, kCpus)) {
        if (!is_cpu_entry(entry)) {
            continue;
        }
        const std::string dir = std::string(kCpus) + "/" + entry;
        if (fs.exists(dir + "/cpufreq/scaling_cur_freq")) {
            sources.cpufreq_files.push_back(dir + "/cpufreq/scaling_cur_freq");
        }
        const std::string throttle = dir + "/thermal_throttle/package_throttle_count";
        if (fs.exists(throttle)) {
            // Every CPU of a package shows the package's count: one CPU per package is read.
            const auto package = fs.read(dir + "/topology/physical_package_id");
            // emplace() keeps the first file stored for a package. When the package id cannot be
            // read, the entry name, such as "cpu3", is the key, so that CPU's file is kept on its
            // own.
            package_files.emplace(package ? std::string(trim(*package)) : entry, throttle);
        }
    }
    for (auto& [package, file] : package_files) {
        sources.throttle_files.push_back(std::move(file));
    }
}

void find_fans(const Filesystem& fs, RecordSources& sources) {
    for (const std::string& chip : listing(fs, kHwmon)) {
        const std::string dir = std::string(kHwmon) + "/" + chip;
        for (const std::string& file : listing(fs, dir)) {
            const std::string_view suffix = "_input";
            // The length test comes before compare(), whose start position would otherwise wrap
            // for short names.
            if (file.rfind("fan", 0) == 0 && file.size() > suffix.size() &&
                file.compare(file.size() - suffix.size(), suffix.size(), suffix) == 0) {
                sources.fan_files.push_back(dir + "/" + file);
            }
        }
    }
}

void find_gpu_power(const Filesystem& fs, RecordSources& sources) {
    for (const std::string& card : listing(fs, kDrm)) {
        const std::string hwmon = std::string(kDrm) + "/" + card + "/device/hwmon";
        for (const std::string& chip : listing(fs, hwmon)) {
            for (const char* file : {"/power1_average", "/power1_input"}) {
                const std::string path = hwmon + "/" + chip + file;
                // The file has to yield a number, not merely exist. The first one that does ends
                // the whole search, and for each chip the average is tried before the momentary
                // input.
                if (read_u64(fs, path)) {
                    sources.gpu_power_file = path;
                    return;
                }
            }
        }
    }
}

// The answer lists its values in the order of `fields`, which read_nvidia() relies on to match
// them up.
std::vector<std::string> nvidia_query(const std::vector<std::string>& fields) {
    std::string joined;
    for (const std::string& field : fields) {
        joined += (joined.empty() ? "" : ",") + field;
    }
    return {"nvidia-smi", "--query-gpu=" + joined, "--format=csv,noheader,nounits"};
}

// Returns the values of the first line of a CSV answer, trimmed.
std::vector<std::string_view> first_csv_line(std::string_view output) {
    const std::vector<std::string_view> lines = split_lines(trim(output));
    std::vector<std::string_view> values;
    if (lines.empty()) {
        return values;
    }
    std::string_view line = lines.front();
    while (true) {
        const std::size_t comma = line.find(',');
        values.push_back(trim(line.substr(0, comma)));
        if (comma == std::string_view::npos) {
            return values;
        }
        line.remove_prefix(comma + 1);
    }
}

bool field_value_reads(std::string_view out, std::string_view field) {
    const std::vector<std::string_view> values = first_csv_line(out);
    // The probe asks for one field, so any other number of values is not a valid answer.
    if (values.size() != 1) {
        return false;
    }
    return field == nvidia_fields::kPowerDraw ? parse_decimal(values.front()).has_value()
                                              : parse_hex_mask(values.front()).has_value();
}

// How a field's probe went: nvidia-smi missing, the field refused, or the field answering.
enum class Probe { NoTool, Refused, Answers };

Probe probe_field(CommandRunner& commands, std::string_view field) {
    const CommandResult result = commands.run(nvidia_query({std::string(field)}));
    if (!result.started()) {
        return Probe::NoTool;
    }
    // A clean exit is not enough: the value must also parse in the form read_nvidia() will expect,
    // so a placeholder text counts as a refusal.
    return result.succeeded() && field_value_reads(result.out, field) ? Probe::Answers
                                                                      : Probe::Refused;
}

}  // namespace

std::optional<std::uint64_t> parse_hex_mask(std::string_view text) {
    // Three characters are the least that can hold the prefix and one digit.
    if (text.size() < 3 || (text.substr(0, 2) != "0x" && text.substr(0, 2) != "0X")) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    const char* end = text.data() + text.size();
    // std::from_chars does not accept a "0x" prefix in base 16, so parsing starts after it: "0x40"
    // gives 64. Values beyond 64 bits are reported as an error, and trailing characters leave ptr
    // short of the end.
    const auto [ptr, error] = std::from_chars(text.data() + 2, end, value, 16);
    if (error != std::errc() || ptr != end) {
        return std::nullopt;
    }
    return value;
}

// The counter starts over after reaching its range. With a range of 1000, going from 900 to 50
// means 1000 - 900 + 50 = 150 units. If the range is not above the earlier value, the wrap cannot
// be worked out and 0 is returned. A single wrap between two readings is assumed.
std::uint64_t energy_between(std::uint64_t before, std::uint64_t after, std::uint64_t range) {
    if (after >= before) {
        return after - before;
    }
    return range > before ? range - before + after : 0;
}

// Asks for each field in a command of its own, so that one refused field does not cost the others.
std::vector<std::string> probe_nvidia_fields(CommandRunner& commands) {
    std::vector<std::string> fields;
    const Probe power = probe_field(commands, nvidia_fields::kPowerDraw);
    // Without the tool the further probes would fail as well, so they are skipped.
    if (power == Probe::NoTool) {
        return fields;
    }
    if (power == Probe::Answers) {
        fields.emplace_back(nvidia_fields::kPowerDraw);
    }
    for (const std::string_view reasons :
         {nvidia_fields::kEventReasons, nvidia_fields::kThrottleReasons}) {
        if (probe_field(commands, reasons) == Probe::Answers) {
            fields.emplace_back(reasons);
            // One mask is enough: the second name is tried only if the first does not answer.
            break;
        }
    }
    return fields;
}

RecordSources find_record_sources(const Filesystem& fs, CommandRunner& commands) {
    RecordSources sources;
    find_rapl(fs, sources);
    find_cpu_files(fs, sources);
    find_fans(fs, sources);
    find_gpu_power(fs, sources);
    sources.nvidia_fields = probe_nvidia_fields(commands);
    return sources;
}

// The two history vectors are sized from sources_ after the move, so sources_ must be declared
// before them in the class. Each starts with empty slots that run parallel to the file lists.
RecordReader::RecordReader(const Filesystem& fs, CommandRunner& commands, const Clock& clock,
                           RecordSources sources)
    : fs_(fs),
      commands_(commands),
      clock_(clock),
      sources_(std::move(sources)),
      last_energy_(sources_.rapl.size()),
      throttle_base_(sources_.throttle_files.size()) {}

// Average power since the previous call, summed over all packages: 30000000 microjoules over 2
// seconds give 15 watts. The first call has nothing to compare with and returns no value. `span`
// is written only when a value is returned.
std::optional<double> RecordReader::cpu_power(double& span) {
    if (sources_.rapl.empty()) {
        return std::nullopt;
    }
    std::uint64_t used = 0;
    bool complete = last_energy_at_.has_value();
    for (std::size_t i = 0; i < sources_.rapl.size(); ++i) {
        const auto now = read_u64(fs_, sources_.rapl[i].energy_file);
        if (now && last_energy_[i]) {
            used += energy_between(*last_energy_[i], *now, sources_.rapl[i].max_range_uj);
        } else {
            // One missing zone makes the whole sum unusable, since a partial total would look like
            // a drop in power.
            complete = false;
        }
        // Stored even when the read failed. An empty slot makes the next call incomplete too, so
        // energy from a longer gap is never divided by a shorter span.
        last_energy_[i] = now;
    }
    const SteadyTime at = clock_.now();
    const std::optional<SteadyTime> since = last_energy_at_;
    last_energy_at_ = at;
    // Requiring time to have passed also keeps the division below from having a zero span.
    if (!complete || !since || !(at > *since)) {
        return std::nullopt;
    }
    span = std::chrono::duration<double>(at - *since).count();
    return static_cast<double>(used) / 1e6 / span;
}

std::optional<double> RecordReader::cpu_throttle() {
    std::optional<double> growth;
    for (std::size_t i = 0; i < sources_.throttle_files.size(); ++i) {
        const auto count = read_u64(fs_, sources_.throttle_files[i]);
        if (!count) {
            continue;
        }
        // The first count that can be read becomes the file's baseline, so events from before that
        // do not count and the first reading gives 0. The baseline stays fixed: with 5 at first
        // and 8 now, this call and later ones report growth from 5.
        if (!throttle_base_[i]) {
            throttle_base_[i] = count;
        }
        // A count below its baseline gives 0 instead of wrapping around.
        const std::uint64_t grown = *count > *throttle_base_[i] ? *count - *throttle_base_[i] : 0;
        growth = growth.value_or(0.0) + static_cast<double>(grown);
    }
    return growth;
}

void RecordReader::read_nvidia(ExtraSample& sample) {
    if (sources_.nvidia_fields.empty()) {
        return;
    }
    const auto out = tool_output(commands_, nvidia_query(sources_.nvidia_fields));
    if (!out) {
        return;
    }
    const std::vector<std::string_view> values = first_csv_line(*out);
    // Stops at the shorter of the two lists, so a short answer still gives the values it has.
    for (std::size_t i = 0; i < values.size() && i < sources_.nvidia_fields.size(); ++i) {
        if (sources_.nvidia_fields[i] == nvidia_fields::kPowerDraw) {
            // A power value already read from sysfs takes precedence over the one from nvidia-smi.
            if (!sample.gpu_power) {
                sample.gpu_power = parse_decimal(values[i]);
            }
        } else if (const auto mask = parse_hex_mask(values[i])) {
            // Turns the mask into a percentage with two outcomes, 100 if any thermal bit is set
            // and 0 if none is. A mask that does not parse leaves the value absent.
            sample.gpu_throttle = (*mask & kThermalReasonBits) != 0 ? 100.0 : 0.0;
        }
    }
}

ExtraSample RecordReader::read() {
    ExtraSample sample;
    sample.cpu_power = cpu_power(sample.cpu_power_span);
    if (sources_.gpu_power_file) {
        if (const auto microwatts = read_u64(fs_, *sources_.gpu_power_file)) {
            // The file is in microwatts. This has to happen before read_nvidia(), which fills the
            // power only if it is still absent.
            sample.gpu_power = static_cast<double>(*microwatts) / 1e6;
        }
    }
    double khz = 0.0;
    int cpus = 0;
    for (const std::string& file : sources_.cpufreq_files) {
        if (const auto value = read_u64(fs_, file)) {
            khz += static_cast<double>(*value);
            ++cpus;
        }
    }
    if (cpus > 0) {
        // The mean over the CPUs that could be read, turned from kHz into MHz: 3000000 and 2000000
        // give 2500.
        sample.cpu_clock = khz / cpus / 1000.0;
    }
    sample.cpu_throttle = cpu_throttle();
    for (const std::string& file : sources_.fan_files) {
        const auto rpm = read_u64(fs_, file);
        // The fastest fan is reported. Fans at 0 are passed over, so the value is absent, not 0,
        // when none is turning.
        if (rpm && *rpm > 0) {
            sample.fan = std::max(sample.fan.value_or(0.0), static_cast<double>(*rpm));
        }
    }
    read_nvidia(sample);
    return sample;
}

}  // namespace calorimon
