// Clipboard: the system clipboard's text, for pasting into input fields.
// The real one is the window system's (SDL); tests and headless runs set a
// provider of their own. Engine::Reset leaves it alone.
#pragma once

#include <functional>
#include <string>

namespace ph {

class Clipboard {
public:
    using Getter = std::function<std::string()>;
    using Setter = std::function<void(const std::string&)>;

    // The clipboard's UTF-8 text; empty when there is none.
    static std::string GetText();
    static void SetText(const std::string& text);
    // Replaces where the text comes from and goes to; empty functions bring
    // back the system clipboard.
    static void SetProvider(Getter getter, Setter setter);
};

}  // namespace ph
