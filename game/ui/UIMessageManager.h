// UIMessageManager: a static, name-keyed event bus with a per-name mailbox of
// pending messages, for windows that exchange data without knowing each
// other. Both maps are made empty at first use and live for the run
// (ph::Engine::Reset empties them).
//
// Every operation that takes a name also takes a value of an enumeration;
// the value is turned into its member's name by a function
// `std::string_view UIMessageEnumName(E)` that the enumeration's header
// declares beside it (found by argument-dependent lookup).
//
// Handlers are told apart by the id RegisterMessageHandler returns. During a
// dispatch, handlers registered by a handler wait for the next fire, and a
// handler removed by a handler is not called any more, so a listener that
// removes itself as it goes is never called after.
#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "game/ui/UIMessage.h"

class UIMessageManager {
public:
    using Handler = std::function<void(const UIMessage& message)>;
    using HandlerId = std::uint64_t;

    // The listeners of one event name, in registration order.
    struct UIMessageEvent {
        std::vector<std::pair<HandlerId, Handler>> handlers;
    };

    // For each event name, its listeners.
    static std::map<std::string, UIMessageEvent, std::less<>>& UIMessageEventDic();
    // For each message name, the messages posted and not yet removed, in
    // posting order. A message is one shared object: removal finds it by identity.
    static std::map<std::string, std::vector<std::shared_ptr<UIMessage>>, std::less<>>&
    MessagesDic();

    // --- events -------------------------------------------------------------------
    // Makes the event when missing, then adds `handler`; returns its id (an
    // empty handler is not added and gets 0).
    static HandlerId RegisterMessageHandler(std::string_view eventName, Handler handler);
    // Removes the handler of that id from the event, if both exist.
    static void RemoveMessageHandler(std::string_view eventName, HandlerId handler);
    // Drops the event and all its handlers.
    static void RemoveMessageEvent(std::string_view eventName);
    static void RemoveAllMessageEvent();
    // Calls the event's handlers with `message`, in registration order;
    // nothing when no event of that name exists.
    static void FireMessageEvent(std::string_view messageName, const UIMessage& message);

    // --- mailbox ------------------------------------------------------------------
    // Appends to the name's list, making the list when missing.
    static void AddMessage(std::string_view messageName, std::shared_ptr<UIMessage> message);
    // Drops the name's whole list.
    static void RemoveMessage(std::string_view messageName);
    // Removes the first occurrence of `message` (the same object) from the
    // name's list, when the list exists.
    static void RemoveMessage(std::string_view messageName,
                              const std::shared_ptr<UIMessage>& message);
    static void RemoveAllMessage();
    // True and the list copied into `messages` when the name has one.
    static bool GetMessage(std::string_view messageName,
                           std::vector<std::shared_ptr<UIMessage>>& messages);
    // Whether the name has a list (an empty one counts).
    static bool ContainsMessage(std::string_view messageName);
    // The length of the name's list; 0 when there is none.
    static int GetMessageCount(std::string_view messageName);

    // --- the same, named by an enumeration value ---------------------------------------
    template <typename E>
    requires std::is_enum_v<E>
    static HandlerId RegisterMessageHandler(E eventName, Handler handler) {
        return RegisterMessageHandler(NameOf(eventName), std::move(handler));
    }
    template <typename E>
    requires std::is_enum_v<E>
    static void RemoveMessageHandler(E eventName, HandlerId handler) {
        RemoveMessageHandler(NameOf(eventName), handler);
    }
    template <typename E>
    requires std::is_enum_v<E>
    static void RemoveMessageEvent(E eventName) { RemoveMessageEvent(NameOf(eventName)); }
    template <typename E>
    requires std::is_enum_v<E>
    static void FireMessageEvent(E messageName, const UIMessage& message) {
        FireMessageEvent(NameOf(messageName), message);
    }
    template <typename E>
    requires std::is_enum_v<E>
    static void AddMessage(E messageName, std::shared_ptr<UIMessage> message) {
        AddMessage(NameOf(messageName), std::move(message));
    }
    template <typename E>
    requires std::is_enum_v<E>
    static void RemoveMessage(E messageName) { RemoveMessage(NameOf(messageName)); }
    template <typename E>
    requires std::is_enum_v<E>
    static void RemoveMessage(E messageName, const std::shared_ptr<UIMessage>& message) {
        RemoveMessage(NameOf(messageName), message);
    }
    template <typename E>
    requires std::is_enum_v<E>
    static bool GetMessage(E messageName, std::vector<std::shared_ptr<UIMessage>>& messages) {
        return GetMessage(NameOf(messageName), messages);
    }
    template <typename E>
    requires std::is_enum_v<E>
    static bool ContainsMessage(E messageName) { return ContainsMessage(NameOf(messageName)); }
    template <typename E>
    requires std::is_enum_v<E>
    static int GetMessageCount(E messageName) { return GetMessageCount(NameOf(messageName)); }

private:
    template <typename E>
    static std::string NameOf(E value) {
        return std::string(UIMessageEnumName(value));
    }
};
