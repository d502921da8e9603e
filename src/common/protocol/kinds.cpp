#include "common/protocol/kinds.h"

namespace calorimon {
namespace {

template <class Kind, std::size_t N>
std::string_view text_in(const std::pair<Kind, std::string_view> (&table)[N], Kind kind) {
    for (const auto& [known, text] : table) {
        if (known == kind) {
            return text;
        }
    }
    return {};
}

template <class Kind, std::size_t N>
std::optional<Kind> kind_in(const std::pair<Kind, std::string_view> (&table)[N],
                            std::string_view text) {
    for (const auto& [kind, known] : table) {
        if (known == text) {
            return kind;
        }
    }
    return std::nullopt;
}

}  // namespace

std::string_view text_of(TestType type) {
    return text_in(kTestTypeTexts, type);
}

std::string_view text_of(CoolingType type) {
    return text_in(kCoolingTypeTexts, type);
}

std::optional<TestType> parse_test_type(std::string_view text) {
    return kind_in(kTestTypeTexts, text);
}

std::optional<CoolingType> parse_cooling_type(std::string_view text) {
    return kind_in(kCoolingTypeTexts, text);
}

}  // namespace calorimon
