// QualitySettings: the graphics quality levels of the build, from the lowest
// to the highest, and the one in use. The developer overlay steps through
// them; a listener (the renderer's owner) applies a change.
#pragma once

#include <functional>
#include <span>
#include <string>

namespace ph {

class QualitySettings {
public:
    // The levels' names, lowest first.
    static std::span<const std::string> Names();
    // The level in use (the highest at start).
    static int Level();
    static const std::string& LevelName();
    // Sets the level, clamped to the range, and tells the listener when it
    // changed.
    static void SetLevel(int level);
    static void IncreaseLevel() { SetLevel(Level() + 1); }
    static void DecreaseLevel() { SetLevel(Level() - 1); }
    // Called with the new level after each change; empty for none.
    static void SetListener(std::function<void(int)> listener);
    // Back to the highest level (tests).
    static void Reset();
};

}  // namespace ph
