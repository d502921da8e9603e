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

// A fixed set of variables, for tests.
class MapEnvironment final : public Environment {
  public:
    MapEnvironment() = default;
    explicit MapEnvironment(std::map<std::string, std::string> vars) : vars_(std::move(vars)) {}
    std::optional<std::string> get(const std::string& name) const override;

  private:
    std::map<std::string, std::string> vars_;
};

}  // namespace calorimon
