#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>

namespace calorimon {

// Read access to environment variables.
class Environment {
  public:
    virtual ~Environment() = default;
    // Returns the variable's value, or nullopt when it is unset.
    virtual std::optional<std::string> get(const std::string& name) const = 0;
};

// The process's own environment.
class ProcessEnvironment final : public Environment {
  public:
    std::optional<std::string> get(const std::string& name) const override;
};

}  // namespace calorimon
