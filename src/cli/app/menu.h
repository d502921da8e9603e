#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace calorimon {

// Returns valid UTF-8 text folded for comparing what a person typed with what a menu shows:
// letters in lower case (Latin, Turkish, Cyrillic), accents and other combining marks dropped
// ("é" as "e", "ß" as "ss", Arabic vowel marks dropped, its alef forms as one), runs of white
// space as one space, ends trimmed.
std::string fold_for_matching(std::string_view text);

// One item of a menu: the text it shows in the current language and the word it stands for.
struct MenuItem {
    std::string_view shown;
    std::string_view key;
};

// Returns the position (from 0) of the item an answer names: its shown text or its key, both
// folded with a "-" or "_" inside a word read as a space, or the start of exactly one item's;
// nullopt for any other answer.
std::optional<std::size_t> menu_item_named(std::string_view answer,
                                           const std::vector<MenuItem>& items);

}  // namespace calorimon
