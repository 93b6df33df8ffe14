/*
 * Keeps one quality level and one listener for the whole process. A change is clamped, compared
 * with the level in use, stored and then reported.
 */
#include "engine/devui/QualitySettings.h"

#include <algorithm>
#include <array>

namespace ph {

namespace {
const std::array<std::string, 6> LevelNames = {"Very Low", "Low",       "Medium",
                                               "High",     "Very High", "Ultra"};
constexpr int Highest = static_cast<int>(LevelNames.size()) - 1;

struct State {
    int level = Highest;
    std::function<void(int)> listener;
};
State& TheState() {
    static State state;
    return state;
}
}  // namespace

std::span<const std::string> QualitySettings::Names() {
    return LevelNames;
}

int QualitySettings::Level() {
    return TheState().level;
}

const std::string& QualitySettings::LevelName() {
    // The index needs no check, because both writers of the level keep it within 0 to Highest.
    return LevelNames[static_cast<std::size_t>(TheState().level)];
}

void QualitySettings::SetLevel(int level) {
    State& s = TheState();
    level = std::clamp(level, 0, Highest);
    // IncreaseLevel at 5 asks for 6, which clamps to 5 and stops here without a call.
    if (level == s.level) return;
    // Stored first, so a listener that asks for Level() sees the new value.
    s.level = level;
    if (s.listener) s.listener(level);
}

void QualitySettings::SetListener(std::function<void(int)> listener) {
    TheState().listener = std::move(listener);
}

void QualitySettings::Reset() {
    // The listener stays registered and is not called.
    TheState().level = Highest;
}

}  // namespace ph
