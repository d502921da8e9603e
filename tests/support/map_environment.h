/*
 * Serves environment lookups from a map fixed at construction, so code that takes an Environment
 * sees just the listed variables; an absent name gives nullopt, a variable set to empty text is
 * still found.
 */
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>

#include "common/platform/environment.h"

namespace calorimon {

// A fixed set of variables.
class MapEnvironment final : public Environment {
  public:
    MapEnvironment() = default;
    explicit MapEnvironment(std::map<std::string, std::string> vars) : vars_(std::move(vars)) {}
    std::optional<std::string> get(const std::string& name) const override {
        const auto it = vars_.find(name);
        return it == vars_.end() ? std::nullopt : std::optional<std::string>(it->second);
    }

  private:
    std::map<std::string, std::string> vars_;
};

}  // namespace calorimon
