#pragma once

#include <optional>
#include <string>
#include <utility>

#include "common/platform/random.h"

namespace calorimon {

// Gives its pattern repeated to the length asked, or fails when it has none; counts the requests.
class FixedRandom final : public RandomSource {
  public:
    explicit FixedRandom(std::optional<std::string> pattern) : pattern_(std::move(pattern)) {}
    std::optional<std::string> bytes(std::size_t count) override {
        ++requests;
        if (!pattern_ || pattern_->empty()) {
            return std::nullopt;
        }
        std::string out;
        while (out.size() < count) {
            out += *pattern_;
        }
        out.resize(count);
        return out;
    }

    int requests = 0;

  private:
    std::optional<std::string> pattern_;
};

}  // namespace calorimon
