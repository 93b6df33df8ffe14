// TypewriterEffect: a text display that types its text out, one character
// more every 1 / charsPerSecond seconds of real time, and reports the end.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"

namespace ph {
class Text;
}

class TypewriterEffect : public ph::Component {
public:
    // Starts typing `words` at `speed` characters per second (at least 1)
    // from an empty display; `onTalkEnd` runs when the whole text shows.
    void Show(std::string words, std::function<void()> onTalkEnd, float speed);
    // While typing: stops, shows the whole text and runs the end callback.
    // Calling it while typing skips to the end; otherwise nothing happens.
    void FinishType();

    float charsPerSecond = 10;
    bool isTyping = false;
    // Seconds of real time since typing began.
    float timer = 0;
    std::string words;
    std::function<void()> onTypeEnded;

protected:
    // While typing: shows the first timer x charsPerSecond characters (whole
    // characters, not bytes), or finishes once that count passes the text's
    // length; then the timer grows by the frame's real time.
    void Update() override;
    ph::Result<void> ReadFields(const ph::PrefabFields& fields) override;

private:
    ph::Text* Display();
    ph::Text* text_ = nullptr;
};
