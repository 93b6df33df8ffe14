// GameConfig: the tunables of item motion and of the HUD's star animation.
#pragma once

#include <span>
#include <string_view>

#include "game/data/FloatData.h"
#include "game/data/ListedEntry.h"

// The static holder of the motion tunables. Each is a persisted float under
// its own name, so a value changed in the debug overlay stays changed across
// runs. The handles are made together, in declaration order, the first time
// any is used, and live for the run; they hold no values, so a test may swap
// the store underneath (PersistedStore).
//
// Distances are scene units, velocities units per second, angular
// velocities radians per second, durations seconds.
class GameConfig {
public:
    // The debug overlay's heading for the listed tunables.
    static constexpr std::string_view DisplayName = "游戏节奏";

    // Height a touched item rises to and follows the finger at (5.5).
    static FloatData& ItemSelectHeight();
    // Height above its parent from which a thrown-back item starts (5.8).
    static FloatData& ItemThrowHeight();
    // Velocity x of a thrown-back item (0).
    static FloatData& ItemThrowVelocityX();
    // Velocity y of a thrown-back item (4).
    static FloatData& ItemThrowVelocityY();
    // Velocity z of a thrown-back item (10).
    static FloatData& ItemThrowVelocityZ();
    // Spin of a thrown-back item (5).
    static FloatData& ItemThrowAngleVelocity();
    // Offset-to-result-area to velocity factor of a tapped item (0.5).
    static FloatData& ItemTouchVelocityScale();
    // Offset-to-finger to velocity factor of a dragged item (12).
    static FloatData& ItemMoveVelocityScale();
    // Factor on a dragged item's velocity when it is let go (0.7).
    static FloatData& ItemStopMoveVelocityScale();
    // Time over which the stars of one removed pair leave the result area (1.5).
    static FloatData& TotalStarFlyInterval();
    // Star-sound pitch step per extra star of one pair (0.035).
    static FloatData& PitchAdd();
    // Highest star-sound pitch (1.9).
    static FloatData& PitchMax();
    // Velocity x a dropped item starts with (0).
    static FloatData& ItemDropX();
    // Velocity y a dropped item starts with (-25).
    static FloatData& ItemDropY();
    // Velocity z a dropped item starts with (0).
    static FloatData& ItemDropZ();
    // Speed of an item flying into a result slot (50).
    static FloatData& moveToResultSpeed();
    // Not read by the game (30).
    static FloatData& adjustResultSpeed();
    // Not read by the game (0.1).
    static FloatData& offsetXTime();
    // Duration of a matched pair's slide to the middle of the result area (0.2).
    static FloatData& resetXTime();
    // Not read by the game (0.3).
    static FloatData& removeOffsetX();

    // Block timings; plain constants, neither persisted nor read by the game.
    static constexpr float blockMoveDelay = 0.2f;
    static constexpr float blockMoveInterval = 0.1f;
    static constexpr float blockMoveDuration = 0.5f;

    // The tunables the debug overlay shows and edits, with their display
    // names, in declaration order; valid for the run.
    static std::span<const ListedEntry> Listed();

private:
    struct Entries;
    static Entries& All();
};
