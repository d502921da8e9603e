#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace calorimon {

// Returns the text as a JSON string literal: quotes, backslash and C0 controls escaped, invalid
// UTF-8 replaced by U+FFFD, everything else as UTF-8.
std::string json_string(std::string_view text);

// Returns the shortest round-trip decimal of a finite value (45.0, 1e+16), or "null" when the
// value is not finite.
std::string json_double(double value);

// Builds one compact JSON object, member by member, in the order of the calls.
class JsonObjectWriter {
  public:
    // Each adds one member and returns the writer; an absent value is written as null.
    JsonObjectWriter& text(std::string_view name, std::string_view value);
    JsonObjectWriter& optional_text(std::string_view name, const std::optional<std::string>& value);
    JsonObjectWriter& integer(std::string_view name, std::optional<std::int64_t> value);
    JsonObjectWriter& number(std::string_view name, std::optional<double> value);
    JsonObjectWriter& boolean(std::string_view name, bool value);
    // Returns the object text, "{...}" without white space.
    std::string finish() const { return text_ + "}"; }

  private:
    void name(std::string_view member_name);
    std::string text_ = "{";
};

}  // namespace calorimon
