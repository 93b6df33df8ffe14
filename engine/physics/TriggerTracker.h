// TriggerTracker: the set of trigger overlaps and the events that changes to
// it produce. After each fixed step the world reports every overlapping pair
// it finds; the difference from the previous step's set becomes enter and
// exit events. A collider that leaves the world takes its pairs with it as
// exits. Events wait for Deliver (after the frame's fixed steps), except
// that events naming a node that is being destroyed go out before it does.
// Internal to engine/physics.
#pragma once

#include <cstdint>
#include <vector>

namespace ph {

class Node;
class PhysicsBody;

class TriggerTracker {
public:
    // --- one fixed step -------------------------------------------------------
    // Starts collecting the overlaps of a step.
    void BeginStep();
    // True when the pair overlapped at the end of the previous step.
    bool WasOverlapping(const PhysicsBody& a, const PhysicsBody& b) const;
    // The pair overlaps now; `trigger` is the side whose trigger found it.
    // Reporting a pair twice in a step is harmless.
    void Overlapping(const PhysicsBody& trigger, const PhysicsBody& other);
    // Compares the step's set with the previous one and queues the events.
    void EndStep();

    // --- lifecycle ------------------------------------------------------------
    // `body` leaves the world: its pairs end and their exits are queued.
    void Forget(const PhysicsBody& body);
    // Sends the queued events to the TriggerListener components of both
    // nodes, in the order they happened.
    void Deliver();
    // `node` is about to be freed: its queued events go out now (to the
    // other side) and nothing more is sent to it.
    void NodeDestroyed(Node& node);
    // Drops every pair and event without telling anyone.
    void Clear();

    // True while any pair overlaps.
    bool HasPairs() const { return !current_.empty(); }

private:
    struct Pair {
        std::uint64_t key;  // lower body id in the high half
        Node* first;        // the trigger's side
        Node* second;
    };
    struct Event {
        Node* first;
        Node* second;
        bool enter;
        bool done;
    };
    // An event on its way out. Listeners may destroy nodes, and a destroy
    // flushes events of its own, so sends nest.
    struct Sending {
        Node* first;
        Node* second;
        bool aborted;  // one of the two nodes was destroyed meanwhile
    };

    static std::uint64_t Key(std::uint32_t a, std::uint32_t b);
    void Queue(const Pair& pair, bool enter);
    // Tells both nodes of the event (or only `onlyTo` when given).
    void Send(const Event& event, Node* onlyTo);
    // Tells the listeners of `receiver` about `other`; false when the send
    // was aborted by a listener.
    bool SendTo(Node& receiver, Node& other, bool enter, std::size_t frame);

    std::vector<Pair> current_;  // sorted by key
    std::vector<Pair> next_;
    std::vector<Event> events_;
    std::vector<Sending> sending_;
};

}  // namespace ph
