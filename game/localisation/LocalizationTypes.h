// The per-language list entries of the localised components: a language and
// the value shown for it. Lists keep their authored order, and more than one
// entry may name the same language.
#pragma once

#include <memory>

#include "engine/core/Math.h"
#include "game/localisation/Language.h"

namespace ph {
class Node;
class Sprite;
class Texture;
}  // namespace ph

// The picture of one language (LocalizationImage).
struct LanguageSprite {
    Language language = Language::English;
    std::shared_ptr<ph::Sprite> sprite;
};

// The main texture of one language (LocalizationMaterialTexture).
struct LanguageTexture {
    Language language = Language::English;
    std::shared_ptr<ph::Texture> texture;
};

// An object shown for one language (LocalizationPart). The member's name is
// spelled so in the authored windows.
struct LanguageObject {
    Language language = Language::English;
    ph::Node* obeject = nullptr;
};

// The text colour of one language (LocalizationTextColor).
struct LanguageColor {
    Language language = Language::English;
    ph::Color color{1, 1, 1, 1};
};
