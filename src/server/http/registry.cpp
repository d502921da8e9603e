/*
 * Keeps the table of open connections under one mutex and decides which of them gives way when a
 * newcomer meets a cap. Entering adds a slot, phase and byte reports keep it current, and leaving
 * or eviction removes it together with its share of the group count. The victim search ranks slots
 * by those reports, so its choice is only as good as their timing. Requests forwarded by a proxy
 * are counted in a separate map that takes no slots.
 */
#include "server/http/registry.h"

namespace calorimon::server {
namespace {

// How long a connection keeps its slot however short slots run, while it waits for a head or
// reads a body: a newcomer gets the time to send its request, and a body's rate shows a trickle
// from a start, before a later one may take its place.
constexpr std::chrono::milliseconds GRACE{250};

double seconds_between(ConnectionRegistry::Clock::time_point from,
                       ConnectionRegistry::Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

}  // namespace

Entry ConnectionRegistry::enter(const std::shared_ptr<Occupant>& occupant, const std::string& group,
                                bool capped_per_address, const ConnectionLimits& limits,
                                Clock::time_point now) {
    // Evicted occupants are collected under the lock but told only after it is released. Closing
    // one, or dropping its last reference, may lead back into leave(), which would deadlock on
    // this non-recursive mutex.
    std::vector<std::shared_ptr<Occupant>> evicted;
    Entry entry = Entry::Entered;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_) {
            return Entry::Stopping;
        }
        const auto group_count = per_group_.find(group);
        if (capped_per_address && limits.per_address > 0 && group_count != per_group_.end() &&
            group_count->second >= limits.per_address) {
            // At the group's cap, room comes only from the group itself: with a cap of 32, the
            // 33rd connection replaces one of its own or is refused. The total is checked
            // afterwards, when that slot is already free.
            const auto slot = victim(Among{group, 0, true}, limits, now);
            if (slot == slots_.end()) {
                return Entry::AddressIsFull;
            }
            evicted.push_back(remove(slot));
        }
        if (slots_.size() >= limits.max_connections) {
            // A proxy's connections carry many clients: it counts as holding none.
            const std::size_t holds = capped_per_address ? held_by(group) : 0;
            const auto slot = victim(Among{group, holds, false}, limits, now);
            if (slot == slots_.end()) {
                entry = Entry::Full;
            } else {
                evicted.push_back(remove(slot));
            }
        }
        if (entry == Entry::Entered) {
            ++per_group_[group];
            slots_.emplace(occupant.get(),
                           Slot{occupant, group, capped_per_address, Phase::WaitingHead, now, 0});
        }
    }
    for (const auto& gone : evicted) {
        if (gone) {
            gone->give_up_slot();
        }
    }
    return entry;
}

std::size_t ConnectionRegistry::held_by(const std::string& group) const {
    const auto found = per_group_.find(group);
    return found != per_group_.end() ? found->second : 0;
}

bool ConnectionRegistry::may_give_way(const Slot& slot, const Among& among) const {
    if (slot.group == among.group) {
        // At the total cap, a newcomer with a per-address cap never displaces its own group, as it
        // would gain nothing. A proxy's newcomer counts as holding none, so its group's slots may
        // give way.
        return among.own_group_only ? slot.capped : among.holds == 0;
    }
    if (among.own_group_only) {
        return false;
    }
    // The margin of two stops groups from evicting each other in turn. If the newcomer's group
    // holds 3, one holding 4 is spared, since the two would merely swap counts; one holding 5
    // gives a slot and both end at 4.
    return held_by(slot.group) > among.holds + 1;
}

ConnectionRegistry::Slots::iterator ConnectionRegistry::victim(const Among& among,
                                                               const ConnectionLimits& limits,
                                                               Clock::time_point now) {
    auto slowest = slots_.end();
    // Starting from the minimum rate means only bodies slower than it qualify, and each find
    // lowers the bar. With a minimum of 1024, 512 bytes in one second qualify and 2048 do not.
    double slowest_rate = limits.min_body_rate;
    auto longest_idle = slots_.end();
    for (auto slot = slots_.begin(); slot != slots_.end(); ++slot) {
        const Slot& s = slot->second;
        if (!may_give_way(s, among)) {
            continue;
        }
        // The grace also keeps the elapsed time above zero for the division below.
        if (s.phase == Phase::ReadingBody && now - s.since >= GRACE) {
            const double rate = static_cast<double>(s.body_bytes) / seconds_between(s.since, now);
            if (rate < slowest_rate) {
                slowest = slot;
                slowest_rate = rate;
            }
        } else if (s.phase == Phase::WaitingHead && now - s.since >= GRACE &&
                   (longest_idle == slots_.end() || s.since < longest_idle->second.since)) {
            longest_idle = slot;
        }
    }
    // A trickling body goes before an idle connection, however long the latter has waited. Slots
    // in the working phase are never candidates.
    return slowest != slots_.end() ? slowest : longest_idle;
}

// The caller must hold the mutex. The result is null when the occupant is already being destroyed.
// Groups are erased at zero so that the map does not grow with every address seen.
std::shared_ptr<Occupant> ConnectionRegistry::remove(Slots::iterator slot) {
    const auto group = per_group_.find(slot->second.group);
    if (group != per_group_.end() && --group->second == 0) {
        per_group_.erase(group);
    }
    std::shared_ptr<Occupant> occupant = slot->second.occupant.lock();
    slots_.erase(slot);
    changed_.notify_all();
    return occupant;
}

void ConnectionRegistry::leave(const Occupant* occupant) {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto found = slots_.find(occupant);
    // An evicted occupant has no slot any more, so its later leave() does not lower the group's
    // count a second time.
    if (found != slots_.end()) {
        // Only forgotten here: the occupant is being destroyed, so no lock of it may outlive this.
        const auto group = per_group_.find(found->second.group);
        if (group != per_group_.end() && --group->second == 0) {
            per_group_.erase(group);
        }
        slots_.erase(found);
    }
    changed_.notify_all();
}

void ConnectionRegistry::begin(const Occupant* occupant, Phase phase, Clock::time_point now) {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto found = slots_.find(occupant);
    if (found != slots_.end()) {
        found->second.phase = phase;
        found->second.since = now;
        // Bytes and start time are reset together, so a rate covers the current body alone.
        found->second.body_bytes = 0;
    }
}

void ConnectionRegistry::count_body(const Occupant* occupant, std::size_t bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto found = slots_.find(occupant);
    if (found != slots_.end()) {
        found->second.body_bytes += bytes;
    }
}

bool ConnectionRegistry::crowded(std::size_t cap) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Compares in whole numbers: a cap of 1024 is crowded from 768 connections on, as 768 * 4
    // equals 1024 * 3.
    return slots_.size() * 4 >= cap * 3;
}

bool ConnectionRegistry::begin_forwarded(const std::string& group, std::size_t cap) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The lookup creates a missing entry, but a refusal needs a count of at least one, so it never
    // leaves an empty entry behind.
    std::size_t& count = forwarded_[group];
    if (cap > 0 && count >= cap) {
        return false;
    }
    ++count;
    return true;
}

void ConnectionRegistry::end_forwarded(const std::string& group) {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto found = forwarded_.find(group);
    if (found != forwarded_.end() && --found->second == 0) {
        forwarded_.erase(found);
    }
}

std::vector<std::shared_ptr<Occupant>> ConnectionRegistry::stop() {
    // Set before the lock is taken: an enter() that still saw false holds the mutex and adds its
    // slot before the loop below, so it is among those returned, and later ones are refused.
    stopping_ = true;
    std::vector<std::shared_ptr<Occupant>> open;
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& [raw, slot] : slots_) {
        if (auto occupant = slot.occupant.lock()) {
            open.push_back(std::move(occupant));
        }
    }
    return open;
}

void ConnectionRegistry::wait_until_empty(std::chrono::milliseconds grace) {
    std::unique_lock<std::mutex> lock(mutex_);
    // Returns when the last slot goes or the time is up, without telling which; a grace of zero
    // only checks once.
    changed_.wait_for(lock, grace, [&] { return slots_.empty(); });
}

}  // namespace calorimon::server
