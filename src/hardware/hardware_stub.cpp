// Placeholder until detection and the sensor readers land: reports nothing found.
#include "hardware/hardware.h"
#include "hardware/temperatures.h"

namespace calorimon {

HardwareInfo detect_hardware(const Platform&) {
    return {};
}

unsigned available_cpus(const Filesystem&) {
    return 1;
}

Temperatures read_temperatures(const Platform&) {
    return {};
}

}  // namespace calorimon
