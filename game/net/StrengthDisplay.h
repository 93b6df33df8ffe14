// StrengthDisplay: shows the strength and the time to its next point, every
// frame. On a user-interface element with the labels `txtStrengthCount` and
// `txtStrengthTime` below it.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace ph {
class Text;
}

class StrengthDisplay : public ph::Component {
public:
    static constexpr const char* ClassName = "StrengthDisplay";

    ph::Text* txtStrengthCount = nullptr;
    ph::Text* txtStrengthTime = nullptr;

    // The two texts as the display writes them now.
    static std::string StrengthCountText();
    // "MAX" at or above the maximum, else the countdown as "mm:ss".
    static std::string StrengthTimeText();

protected:
    void Awake() override;
    void Update() override;
};
