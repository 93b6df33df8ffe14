// Tips: one short message that goes away by itself. The template lives in
// the UI tree, inactive; UITipsManager copies it for every message, so tips
// overlap. Any movement or fading is part of the authored template.
#pragma once

#include <string>

#include "game/util/OptimizedComponent.h"

namespace ph {
class RectTransform;
class Text;
}  // namespace ph
class LocalizationText;

class Tips : public OptimizedComponent {
public:
    // Seconds of game time one shown tip lives (authored).
    float destroyTime = 2;
    // Shows the message when the tip has no localised text.
    ph::Text* text = nullptr;
    // When present, the message is its localisation key.
    LocalizationText* localizationText = nullptr;
    // Rebuilt at once so the tip's background fits the text in the same frame.
    ph::RectTransform* rtfSizeFitter = nullptr;

    // Fills in `str`, switches the tip on, fits it and schedules its
    // destruction after destroyTime.
    void Init(const std::string& str);

protected:
    void Awake() override;
    ph::Result<void> ReadFields(const ph::PrefabFields& fields) override;

private:
    void FindParts();
};
