/*
 * Passes clipboard text through a provider when one is set, and through SDL otherwise. Getter and
 * setter are tested separately, so replacing one leaves the other with SDL.
 */
#include "engine/ui/Clipboard.h"

#include <SDL.h>

namespace ph {

namespace {
struct Provider {
    Clipboard::Getter get;
    Clipboard::Setter set;
};
Provider& Current() {
    static Provider p;
    return p;
}
}  // namespace

std::string Clipboard::GetText() {
    if (Current().get) return Current().get();
    // Without SDL's video part (headless) there is no clipboard to read.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || !SDL_HasClipboardText()) return {};
    char* text = SDL_GetClipboardText();
    std::string out = text ? text : "";
    // SDL allocates this text and the caller must free it, after the copy is made.
    SDL_free(text);
    return out;
}

void Clipboard::SetText(const std::string& text) {
    if (Current().set) {
        Current().set(text);
        return;
    }
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_SetClipboardText(text.c_str());
}

void Clipboard::SetProvider(Getter getter, Setter setter) {
    Current() = {std::move(getter), std::move(setter)};
}

}  // namespace ph
