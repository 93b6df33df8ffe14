/*
 * Holds listeners and pending messages in one shared Bus that all the static methods reach through
 * TheBus. The two halves are independent: firing an event stores nothing, and adding a message
 * calls no handler. Listeners are tracked by id, which lets a dispatch check before each call that
 * the listener is still registered.
 */
#include "game/ui/UIMessageManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/FrameSystem.h"

namespace {

// One counter serves all event names, so an id is not reused under another name. It starts at 1,
// leaving 0 for a refused empty handler.
struct Bus {
    std::map<std::string, UIMessageManager::UIMessageEvent, std::less<>> events;
    std::map<std::string, std::vector<std::shared_ptr<UIMessage>>, std::less<>> messages;
    UIMessageManager::HandlerId nextId = 1;
};

// Empties the bus on ph::Engine::Reset, so no listener of one test (or of a
// torn-down scene) is called in the next.
class BusWatch : public ph::FrameSystem {
public:
    void Step(ph::FramePhase phase) override { (void)phase; }
    // nextId is kept, so an id held from before the reset cannot match a handler registered later.
    void Reset() override {
        bus.events.clear();
        bus.messages.clear();
    }
    Bus bus;
};

Bus& TheBus() {
    static BusWatch watch;
    // A static initialiser runs once, so the watch is installed on the first call only; the comma
    // expression just supplies a value to store.
    static const bool installed = (ph::Engine::Install(watch), true);
    (void)installed;
    return watch.bus;
}

// The pointer stays good while other events are added, since map nodes do not move, but not once
// this event is erased.
UIMessageManager::UIMessageEvent* FindEvent(std::string_view name) {
    auto& events = TheBus().events;
    auto it = events.find(name);
    return it == events.end() ? nullptr : &it->second;
}

// Looks the event up afresh each time, because the handler called just before may have erased it.
bool StillRegistered(std::string_view name, UIMessageManager::HandlerId id) {
    const UIMessageManager::UIMessageEvent* event = FindEvent(name);
    if (!event) return false;
    return std::any_of(event->handlers.begin(), event->handlers.end(),
                       [id](const auto& entry) { return entry.first == id; });
}

}  // namespace

std::map<std::string, UIMessageManager::UIMessageEvent, std::less<>>&
UIMessageManager::UIMessageEventDic() {
    return TheBus().events;
}

std::map<std::string, std::vector<std::shared_ptr<UIMessage>>, std::less<>>&
UIMessageManager::MessagesDic() {
    return TheBus().messages;
}

UIMessageManager::HandlerId UIMessageManager::RegisterMessageHandler(std::string_view eventName,
                                                                     Handler handler) {
    Bus& bus = TheBus();
    auto it = bus.events.find(eventName);
    if (it == bus.events.end())
        it = bus.events.emplace(std::string(eventName), UIMessageEvent{}).first;
    // Checked after the event is made, so an empty handler still leaves an event with no
    // listeners.
    if (!handler) return 0;
    const HandlerId id = bus.nextId++;
    it->second.handlers.emplace_back(id, std::move(handler));
    return id;
}

void UIMessageManager::RemoveMessageHandler(std::string_view eventName, HandlerId handler) {
    if (UIMessageEvent* event = FindEvent(eventName))
        std::erase_if(event->handlers,
                      [handler](const auto& entry) { return entry.first == handler; });
}

void UIMessageManager::RemoveMessageEvent(std::string_view eventName) {
    auto& events = TheBus().events;
    if (auto it = events.find(eventName); it != events.end()) events.erase(it);
}

void UIMessageManager::RemoveAllMessageEvent() {
    TheBus().events.clear();
}

void UIMessageManager::FireMessageEvent(std::string_view messageName, const UIMessage& message) {
    const UIMessageEvent* event = FindEvent(messageName);
    if (!event) return;
    // The handlers as they are now: a handler may change the list (or drop
    // the event) while we go through it.
    const std::vector<std::pair<HandlerId, Handler>> handlers = event->handlers;
    // An own copy, since a handler may destroy the text behind the view, for example by erasing
    // the event whose key it is.
    const std::string name(messageName);
    // Say handlers 1, 2 and 3 are copied, and 1 removes 2 and registers 4: 2 fails the check, 3
    // runs, and 4 is not in the copy.
    for (const auto& [id, handler] : handlers)
        if (StillRegistered(name, id)) handler(message);
}

void UIMessageManager::AddMessage(std::string_view messageName,
                                  std::shared_ptr<UIMessage> message) {
    auto& messages = TheBus().messages;
    auto it = messages.find(messageName);
    if (it == messages.end())
        it = messages.emplace(std::string(messageName), std::vector<std::shared_ptr<UIMessage>>{})
                 .first;
    it->second.push_back(std::move(message));
}

void UIMessageManager::RemoveMessage(std::string_view messageName) {
    auto& messages = TheBus().messages;
    if (auto it = messages.find(messageName); it != messages.end()) messages.erase(it);
}

void UIMessageManager::RemoveMessage(std::string_view messageName,
                                     const std::shared_ptr<UIMessage>& message) {
    auto& messages = TheBus().messages;
    auto it = messages.find(messageName);
    if (it == messages.end()) return;
    auto& list = it->second;
    // Only one entry goes, so an object added twice needs two removals. Removing the last entry
    // leaves an empty list, for which ContainsMessage remains true.
    if (auto found = std::find(list.begin(), list.end(), message); found != list.end())
        list.erase(found);
}

void UIMessageManager::RemoveAllMessage() {
    TheBus().messages.clear();
}

// Reading does not consume: the list stays, and the copied pointers share its message objects.
// When the name has no list, the caller's vector is left unchanged.
bool UIMessageManager::GetMessage(std::string_view messageName,
                                  std::vector<std::shared_ptr<UIMessage>>& messages) {
    auto& all = TheBus().messages;
    auto it = all.find(messageName);
    if (it == all.end()) return false;
    messages = it->second;
    return true;
}

bool UIMessageManager::ContainsMessage(std::string_view messageName) {
    return TheBus().messages.contains(messageName);
}

int UIMessageManager::GetMessageCount(std::string_view messageName) {
    auto& all = TheBus().messages;
    auto it = all.find(messageName);
    return it == all.end() ? 0 : static_cast<int>(it->second.size());
}
