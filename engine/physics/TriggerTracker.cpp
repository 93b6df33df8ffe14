/*
 * Turns the overlaps reported in each step into enter and exit events by comparing two sets of
 * pairs, then sends them to listeners on both nodes. A step runs BeginStep, any number of
 * Overlapping calls, then EndStep, which makes the new set current. Events collect in a queue
 * until Deliver or NodeDestroyed sends them. Listeners can call back into this code while a send
 * is running, so the loops use indexes and copies, and a stack of sends records which were cut
 * short.
 */
#include "engine/physics/TriggerTracker.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/TriggerListener.h"

namespace ph {

// Gives one key whichever way round the pair comes: ids 7 and 3 both ways put 3 in the high half
// and 7 in the low. The ids are widened first, since shifting a 32-bit value by 32 is undefined.
std::uint64_t TriggerTracker::Key(std::uint32_t a, std::uint32_t b) {
    const std::uint64_t lo = std::min(a, b), hi = std::max(a, b);
    return lo << 32 | hi;
}

// --- one fixed step -----------------------------------------------------------

void TriggerTracker::BeginStep() {
    next_.clear();
}

bool TriggerTracker::WasOverlapping(const PhysicsBody& a, const PhysicsBody& b) const {
    const std::uint64_t key = Key(a.id, b.id);
    // Binary search needs current_ sorted by key, which EndStep sets up and Forget preserves.
    auto it = std::lower_bound(current_.begin(), current_.end(), key,
                               [](const Pair& p, std::uint64_t k) { return p.key < k; });
    return it != current_.end() && it->key == key;
}

void TriggerTracker::Overlapping(const PhysicsBody& trigger, const PhysicsBody& other) {
    // Only back-to-back repeats are caught here; EndStep removes the rest after sorting.
    const std::uint64_t key = Key(trigger.id, other.id);
    // A compound reports once per part; those come one after the other.
    if (!next_.empty() && next_.back().key == key) return;
    next_.push_back({key, trigger.node, other.node});
}

void TriggerTracker::EndStep() {
    auto byKey = [](const Pair& a, const Pair& b) { return a.key < b.key; };
    std::sort(next_.begin(), next_.end(), byKey);
    next_.erase(std::unique(next_.begin(), next_.end(),
                            [](const Pair& a, const Pair& b) { return a.key == b.key; }),
                next_.end());
    // Both sets are sorted: one merge walk finds what ended and what began.
    std::size_t i = 0, j = 0;
    // With current keys 3, 5 and next keys 5, 8, the walk queues an exit for 3, passes over 5 and
    // queues an enter for 8.
    while (i < current_.size() || j < next_.size()) {
        if (j == next_.size() || (i < current_.size() && current_[i].key < next_[j].key)) {
            Queue(current_[i++], false);
        } else if (i == current_.size() || next_[j].key < current_[i].key) {
            Queue(next_[j++], true);
        } else {
            ++i;
            ++j;
        }
    }
    current_.swap(next_);
}

// --- lifecycle ------------------------------------------------------------------

void TriggerTracker::Forget(const PhysicsBody& body) {
    auto leaving = [&](const Pair& p) {
        return static_cast<std::uint32_t>(p.key >> 32) == body.id ||
               static_cast<std::uint32_t>(p.key) == body.id;
    };
    // Exits are queued before the pairs are erased, because the events take their nodes from them.
    for (const Pair& p : current_)
        if (leaving(p)) Queue(p, false);
    std::erase_if(current_, leaving);
}

void TriggerTracker::Queue(const Pair& pair, bool enter) {
    events_.push_back({pair.first, pair.second, enter, false});
}

void TriggerTracker::Deliver() {
    // Index loop: listeners may queue more (a collider they switch off).
    for (std::size_t i = 0; i < events_.size(); ++i) {
        if (events_[i].done) continue;
        // Marked before sending, so that a NodeDestroyed call from inside a listener does not send
        // it again. The copy is needed because a listener may queue events and reallocate events_.
        events_[i].done = true;
        const Event event = events_[i];
        Send(event, nullptr);
    }
    events_.clear();
}

void TriggerTracker::NodeDestroyed(Node& node) {
    // Stops sends already under way further up the call stack, which would otherwise go on using
    // the freed node.
    for (Sending& s : sending_)
        if (s.first == &node || s.second == &node) s.aborted = true;
    for (std::size_t i = 0; i < events_.size(); ++i) {
        Event& e = events_[i];
        if (e.done || (e.first != &node && e.second != &node)) continue;
        e.done = true;
        const Event event = e;
        Send(event, event.first == &node ? event.second : event.first);
    }
}

void TriggerTracker::Send(const Event& event, Node* onlyTo) {
    // An index stays valid when nested sends grow sending_; a reference might not. Each nested
    // send pops its own entry before returning.
    const std::size_t frame = sending_.size();
    sending_.push_back({event.first, event.second, false});
    if (!onlyTo || onlyTo == event.first) {
        // An aborted first half skips the second, since either node may be gone by then.
        if (SendTo(*event.first, *event.second, event.enter, frame) && !onlyTo)
            SendTo(*event.second, *event.first, event.enter, frame);
    } else {
        SendTo(*event.second, *event.first, event.enter, frame);
    }
    sending_.pop_back();
}

bool TriggerTracker::SendTo(Node& receiver, Node& other, bool enter, std::size_t frame) {
    // A switched-off node hears nothing, as for every other callback.
    if (receiver.IsDestroying() || !receiver.ActiveInHierarchy()) return true;
    // Index loop: a listener may add components to its node.
    for (std::size_t i = 0; i < receiver.ComponentCount(); ++i) {
        Component* c = receiver.ComponentAt(i);
        if (c->IsDestroying()) continue;
        auto* listener = dynamic_cast<TriggerListener*>(c);
        if (!listener) continue;
        if (enter)
            listener->OnTriggerEnter(other);
        else
            listener->OnTriggerExit(other);
        // Checked after each callback, before receiver or other is touched again.
        if (sending_[frame].aborted) return false;
    }
    return true;
}

void TriggerTracker::Clear() {
    current_.clear();
    next_.clear();
    events_.clear();
    sending_.clear();
}

}  // namespace ph
