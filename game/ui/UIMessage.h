// UIMessage: one message of the UI message bus (UIMessageManager): a name
// and any value.
#pragma once

#include <any>
#include <string>
#include <utility>

class UIMessage {
public:
    UIMessage(std::string messageName, std::any messageContent)
        : name(std::move(messageName)), content(std::move(messageContent)) {}

    const std::string& Name() const { return name; }
    const std::any& Content() const { return content; }

    std::string name;
    std::any content;
};
