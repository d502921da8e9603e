#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "cli/i18n/messages.h"

namespace calorimon {

// One catalog text: its key and its place in a Messages record.
struct MessageField {
    std::string_view key;
    std::string_view Messages::*text;
};

#define CALORIMON_MESSAGE_ONE(key) +1
inline constexpr std::size_t kMessageCount = 0 CALORIMON_MESSAGE_KEYS(CALORIMON_MESSAGE_ONE);
#undef CALORIMON_MESSAGE_ONE

// Every field of Messages with its key, in declaration order.
inline constexpr std::array<MessageField, kMessageCount> kMessageFields{{
#define CALORIMON_MESSAGE_ENTRY(key) {#key, &Messages::key},
    CALORIMON_MESSAGE_KEYS(CALORIMON_MESSAGE_ENTRY)
#undef CALORIMON_MESSAGE_ENTRY
}};

// Returns whether no two entries of the field table name the same field.
constexpr bool fields_distinct() {
    for (std::size_t i = 0; i < kMessageFields.size(); ++i) {
        for (std::size_t j = i + 1; j < kMessageFields.size(); ++j) {
            if (kMessageFields[i].text == kMessageFields[j].text) {
                return false;
            }
        }
    }
    return true;
}

static_assert(sizeof(Messages) == kMessageCount * sizeof(std::string_view),
              "Messages holds exactly the texts of the field table");
static_assert(fields_distinct(), "the field table names each field once");

// Returns whether every text of the record is non-empty.
constexpr bool all_filled(const Messages& messages) {
    for (const MessageField& field : kMessageFields) {
        if ((messages.*field.text).empty()) {
            return false;
        }
    }
    return true;
}

}  // namespace calorimon
