/*
 * Reveals a text character by character on real time, so it keeps typing while the game is paused.
 * Show stores the words and resets the timer, Update shows as many characters as the time allows,
 * and FinishType puts up the whole text and reports the end once per Show.
 */
#include "game/util/widgets/TypewriterEffect.h"

#include <algorithm>
#include <utility>

#include "engine/core/Prefab.h"
#include "engine/core/Time.h"
#include "engine/render/Utf8.h"
#include "engine/ui/Text.h"

namespace {

// The number of characters (code points) of `text`.
std::size_t CharacterCount(std::string_view text) {
    std::size_t count = 0;
    // NextCodePoint moves i past a whole character, so a two-byte letter counts once and a cut
    // never splits it.
    for (std::size_t i = 0; i < text.size(); ++count) ph::NextCodePoint(text, i);
    return count;
}

// The first `count` characters of `text`.
std::string_view FirstCharacters(std::string_view text, std::size_t count) {
    std::size_t i = 0;
    for (std::size_t n = 0; n < count && i < text.size(); ++n) ph::NextCodePoint(text, i);
    return text.substr(0, i);
}

}  // namespace

ph::Text* TypewriterEffect::Display() {
    if (!text_) text_ = GetComponent<ph::Text>();
    return text_;
}

void TypewriterEffect::Show(std::string shownWords, std::function<void()> onTalkEnd, float speed) {
    words = std::move(shownWords);
    onTypeEnded = std::move(onTalkEnd);
    timer = 0;
    isTyping = true;
    // At least one character per second, so the text always gets to its end.
    charsPerSecond = std::max(1.0f, speed);
    if (ph::Text* display = Display()) display->SetText({});
}

void TypewriterEffect::Update() {
    if (!isTyping) return;
    const auto n = static_cast<std::size_t>(std::max(0.0f, timer * charsPerSecond));
    // Strictly greater, so the full text stands for one more step before the end is reported: 10
    // characters at 20 per second finish at about 0.55 seconds.
    if (n > CharacterCount(words)) {
        FinishType();
        return;
    }
    if (ph::Text* display = Display()) display->SetText(std::string(FirstCharacters(words, n)));
    timer += ph::Time::UnscaledDeltaTime();
}

void TypewriterEffect::FinishType() {
    if (!isTyping) return;
    // Cleared before the callback, so a Show called from there keeps its own isTyping.
    isTyping = false;
    timer = 0;
    if (ph::Text* display = Display()) display->SetText(words);
    if (onTypeEnded) {
        // A copy: the callback may start the next text.
        const std::function<void()> ended = onTypeEnded;
        ended();
    }
}

ph::Result<void> TypewriterEffect::ReadFields(const ph::PrefabFields& fields) {
    return fields.Read("charsPerSecond", charsPerSecond);
}
