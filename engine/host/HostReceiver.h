// HostReceiver: the base of a component that takes host callbacks. It keeps
// a table of its named methods, each taking the callback's one text
// argument; a message whose method is in the table runs it, others are not
// this component's. Names are matched exactly (the host's spelling).
//
//   class Bridge : public ph::HostReceiver {
//   public:
//       Bridge() { RegisterMethod("OnLoaded", [this](std::string_view a) { ... }); }
//   };
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace ph {

class HostReceiver : public Component {
public:
    using Method = std::function<void(std::string_view arg)>;

    // True when `name` is one of this component's methods.
    bool HasMethod(std::string_view name) const;

protected:
    HostReceiver();

    // Adds `name` to the table; a second registration of a name replaces
    // the first.
    void RegisterMethod(std::string name, Method method);

    bool HandleMessage(std::string_view method, std::string_view arg) override;

private:
    struct Entry {
        std::string name;
        Method method;
    };
    std::vector<Entry> methods_;
};

}  // namespace ph
