#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/http/listener.h"

namespace calorimon::server {

// What an open connection is doing, as far as its slot is concerned.
enum class Phase {
    WaitingHead,  // waits for a request's head: new, idle between requests, or closing
    ReadingBody,  // reads a request's body
    Working,      // its request is served or its answer written
};

// Whether a new connection may stay.
enum class Entry {
    Entered,
    Stopping,       // the server stops
    Full,           // every slot does real work
    AddressIsFull,  // every slot of its address group does real work
};

// An open connection as the registry sees it.
class Occupant {
  public:
    virtual ~Occupant() = default;
    // Closes the connection unless it has begun serving a request: its slot went to a newcomer.
    virtual void give_up_slot() = 0;
    // Closes the connection when it waits for a request; otherwise its answer closes it.
    virtual void stop_when_idle() = 0;
};

// The open connections and what each does, so that a newcomer finds room, a stop reaches them
// all, and no client address holds more than its share.
class ConnectionRegistry {
  public:
    using Clock = std::chrono::steady_clock;

    // Adds a connection of the address group. At a cap (the total, or the group's when
    // `capped_per_address`) it first closes the connection that trickles its body the slowest,
    // else the one waiting longest for a head (a quarter of a second at least); only when every
    // slot does real work is the newcomer refused. At the total cap the slot is taken from an
    // address group holding at least two more than the newcomer's (a proxy's holding none), so
    // that connections closed and coming back do not close each other's in turn.
    Entry enter(const std::shared_ptr<Occupant>& occupant, const std::string& group,
                bool capped_per_address, const ConnectionLimits& limits, Clock::time_point now);
    // Removes a connection (nothing when it is no longer counted).
    void leave(const Occupant* occupant);
    // Records that a connection began a phase at `now`.
    void begin(const Occupant* occupant, Phase phase, Clock::time_point now);
    // Adds bytes read of the body a connection reads.
    void count_body(const Occupant* occupant, std::size_t bytes);
    // Whether three quarters of `cap` connections or more are open.
    bool crowded(std::size_t cap);
    // Counts a request that a proxy forwards for a client of the group; false (nothing counted)
    // when that group has `cap` requests in flight already. A cap of 0 counts without limit.
    bool begin_forwarded(const std::string& group, std::size_t cap);
    // Ends what begin_forwarded counted.
    void end_forwarded(const std::string& group);

    // Marks the server stopping and returns the connections still open.
    std::vector<std::shared_ptr<Occupant>> stop();
    // Whether the server stops.
    bool stopping() const { return stopping_; }
    // Waits up to `grace` for every connection to leave.
    void wait_until_empty(std::chrono::milliseconds grace);

  private:
    struct Slot {
        std::weak_ptr<Occupant> occupant;
        std::string group;
        bool capped = true;
        Phase phase = Phase::WaitingHead;
        Clock::time_point since;
        std::uint64_t body_bytes = 0;
    };
    using Slots = std::map<const Occupant*, Slot>;

    // Whose slots a newcomer of `group`, which holds `holds` slots, may take.
    struct Among {
        const std::string& group;
        std::size_t holds;
        bool own_group_only;  // at its group's cap: its own group's capped slots alone
    };
    // The number of slots the group holds.
    std::size_t held_by(const std::string& group) const;
    // Whether the slot may be given to a newcomer of `among`.
    bool may_give_way(const Slot& slot, const Among& among) const;
    // The slot to free for a newcomer; end() when every one it may take does real work.
    Slots::iterator victim(const Among& among, const ConnectionLimits& limits,
                           Clock::time_point now);
    // Forgets a slot and its count in its group; returns its occupant.
    std::shared_ptr<Occupant> remove(Slots::iterator slot);

    std::mutex mutex_;
    std::condition_variable changed_;
    Slots slots_;
    std::map<std::string, std::size_t> per_group_;
    std::map<std::string, std::size_t> forwarded_;
    std::atomic<bool> stopping_{false};
};

}  // namespace calorimon::server
