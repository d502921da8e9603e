#pragma once

#include <cstdint>
#include <random>
#include <string_view>

namespace calorimon::testing {

// The coolers the model knows, each with the thermal path of its class.
enum class CoolerClass { Stock, TowerAir, Aio240, Aio360, CustomLoop, Laptop };
inline constexpr CoolerClass kCoolerClasses[] = {
    CoolerClass::Stock,  CoolerClass::TowerAir,   CoolerClass::Aio240,
    CoolerClass::Aio360, CoolerClass::CustomLoop, CoolerClass::Laptop,
};

// Returns the class's short name ("stock", "tower", "aio240", "aio360", "loop", "laptop").
std::string_view cooler_name(CoolerClass cooler);

// The processor under load: a power that rises with the die temperature (leakage), cut by a
// power limit and held under a temperature limit by lowering its clock.
struct PartParams {
    double power_at_50 = 125.0;    // W drawn at full clock with the die at 50 °C
    double leakage_per_k = 0.005;  // the power's share added per kelvin over 50 °C
    double power_limit = 142.0;    // W
    double temp_limit = 95.0;      // °C, also the hwmon temp1_crit
    double temp_max = 90.0;        // °C, the hwmon temp1_max
    double max_clock_mhz = 5000.0;
    double throttle_gain = 0.02;  // clock share per second per kelvin over the limit
};

// Returns the part a desktop class is tested with, or the laptop's part for the laptop class.
PartParams part_for(CoolerClass cooler);

// The noise on every reading.
struct SensorNoise {
    double temp_sigma = 0.3;     // °C, before the sensor's step
    double temp_step = 0.125;    // °C, the sensor's resolution (k10temp: 1/8)
    double power_ripple = 0.02;  // the power's relative spread from one step to the next
    double fan_sigma = 15.0;     // RPM
};

// One model run: a cooler class whose slowest part warms with `slow_tau` seconds at full fan.
struct ThermalSetup {
    CoolerClass cooler = CoolerClass::TowerAir;
    double slow_tau = 120.0;  // s
    double room = 25.0;       // °C
    std::uint64_t seed = 1;
    PartParams part = part_for(CoolerClass::TowerAir);
    SensorNoise noise{};
};

// What the model says the run settles at, worked out without noise.
struct ThermalTruth {
    double die = 0.0;         // °C
    double power = 0.0;       // W sustained
    double resistance = 0.0;  // °C/W, (die - room) / power
    bool temp_limited = false;
};

// What the sensors show at one moment.
struct ThermalReading {
    double die = 0.0;            // °C, noisy and stepped
    double energy_joules = 0.0;  // package energy since the start, as RAPL counts it
    double clock_mhz = 0.0;
    std::uint64_t throttle_count = 0;
    double fan_rpm = 0.0;
};

// A die, a heatsink (or cold plate) and a coolant (air in the fins, or liquid) between the part
// and the room, integrated in small steps from the room's temperature with the load on.
class ThermalModel {
  public:
    explicit ThermalModel(const ThermalSetup& setup);

    // Moves the model on by the seconds given.
    void advance(double seconds);
    // Returns the sensors' values now, each with its own noise.
    ThermalReading read();
    // Returns the die's temperature now, without noise.
    double die() const { return die_; }
    double seconds() const { return time_; }
    // Returns the steady state the run settles at.
    const ThermalTruth& truth() const { return truth_; }
    const ThermalSetup& setup() const { return setup_; }

  private:
    void step(double dt);
    double demand(double die) const;
    double fan_target(double die) const;
    double coolant_to_room(double rpm) const;

    ThermalSetup setup_;
    double r_die_sink_ = 0.0;
    double r_sink_coolant_ = 0.0;
    double r_coolant_room_ = 0.0;  // at full fan
    double c_die_ = 0.0;
    double c_sink_ = 0.0;
    double c_coolant_ = 0.0;
    double fan_min_ = 0.0;
    double fan_max_ = 0.0;
    double die_ = 0.0;
    double sink_ = 0.0;
    double coolant_ = 0.0;
    double fan_ = 0.0;
    double clock_share_ = 1.0;
    double energy_ = 0.0;
    double time_ = 0.0;
    double throttled_seconds_ = 0.0;
    ThermalTruth truth_;
    std::mt19937_64 random_;
};

}  // namespace calorimon::testing
