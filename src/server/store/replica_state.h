#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "common/protocol/kinds.h"

namespace calorimon::server {

// How a standby server that reads may go to was last found: answering and within the lag bound,
// answering but too far behind, or not answering (set aside until a check finds it again).
enum class ReplicaHealth { Up, Behind, Down };

// Every replica health with its text in /healthz and /metrics.
inline constexpr std::pair<ReplicaHealth, std::string_view> kReplicaHealthTexts[] = {
    {ReplicaHealth::Up, "up"},
    {ReplicaHealth::Behind, "behind"},
    {ReplicaHealth::Down, "down"},
};

// Returns the text of a replica health ("up", "behind", "down").
constexpr std::string_view text_of(ReplicaHealth health) {
    return text_in(kReplicaHealthTexts, health);
}

// One replica as last checked: its name (host, port and database, never the password), its
// health and how far its replay is behind the primary (none when not known).
struct ReplicaState {
    std::string name;
    ReplicaHealth health = ReplicaHealth::Down;
    std::optional<std::int64_t> lag_ms;
};

}  // namespace calorimon::server
