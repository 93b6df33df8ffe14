// PlayerBot: a player made of code. It plays through the real pointer input
// path, as a finger would: it looks at the items in play, picks one that it
// can reach (no other item and no HUD control on top of it), presses on its
// place on the screen and lets go a few frames later (a tap, which tosses
// the item towards the result area), then does the same with its partner.
// An item far from the result area is dragged there instead (pressed, moved
// with the finger and let go over the area), as a toss from far falls
// short. Like a person it goes for the pair nearest the result area.
//
// Two settings make it a better or worse player: `reactionTime`, the
// seconds of game time it takes to find its next tap (each wait varies by
// up to a third either way), and `mistakeRate`, the chance that the second
// tap of a pair goes to a wrong item. It only plays while the game is in
// play (state Gaming, no popup over the HUD, no drop running) and takes no
// hint or freeze on its own.
//
// It also presses the windows' buttons when asked (TapButton): it finds the
// button by its node path, checks that a tap on its middle would reach it
// (shown, interactable, nothing on top, UI input on) and taps there through
// the pointer input, so the button's own click handling runs as for a player.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "game/util/OptimizedComponent.h"

class Item;
namespace ph {
class Button;
}

class PlayerBot : public OptimizedComponent {
public:
    PlayerBot();

    // Seconds of game time between two taps (on average).
    float reactionTime = 0.6f;
    // 0 to 1: the chance that a partner tap goes to a wrong item.
    float mistakeRate = 0;
    // Frames the finger stays down for a tap (a tap is under 10 frames).
    int tapFrames = 6;
    // Items farther than this from the result area (world units, along the
    // floor) are dragged there instead of tossed: a toss from far falls short.
    float dragBeyond = 3.0f;
    // Frames a drag takes from the item to the result area, and frames the
    // finger then rests there before it lets go.
    int dragFrames = 14;
    int dragRestFrames = 6;

    // Starts the bot's own random stream (taps and waits) from `seed`.
    void Seed(std::uint32_t seed) { random.Seed(seed); }

    // Off, the bot leaves the items alone (it still taps the buttons it is
    // asked to): the clock then runs out as for a player who looks away.
    bool playItems = true;

    // Taps made so far, and how many of them were meant as mistakes.
    std::int32_t taps = 0;
    std::int32_t mistakes = 0;
    // Button taps made so far.
    std::int32_t buttonTaps = 0;

    // --- window buttons -----------------------------------------------------------
    // The button at `path`, shown on screen, or null. A path names nodes from
    // an ancestor down to the button's node, split by "/" ("MainWindow/btnStart",
    // "ShopWindow/btnClose"); the first name may be any ancestor, the later
    // ones follow one another below it, with any nodes between them.
    static ph::Button* FindButton(std::string_view path);
    // The screen point where a tap reaches the button at `path` now, or none:
    // not shown, not interactable, covered by another control or UI input off.
    static std::optional<ph::Vec2> ButtonPoint(std::string_view path);
    // True while the finger is down (a tap or a drag under way).
    bool FingerBusy() const { return pressFramesLeft > 0; }
    // Taps the button at `path`: the finger goes down on it now and lifts
    // `tapFrames` frames later, and the button's click runs then as for a
    // player. False, with nothing done, when the finger is busy or no tap
    // can reach the button now.
    bool TapButton(std::string_view path);

protected:
    void Update() override;

private:
    // The next item to tap, or null when there is nothing to do now.
    Item* ChooseTarget();
    // The screen point of `item` when a tap there would reach it.
    std::optional<ph::Vec2> ReachablePoint(const Item& item) const;
    float NextWait();
    // The result area's place on the screen, and an item's distance from it.
    std::optional<ph::Vec2> TrayPoint() const;
    float FloorDistanceToTray(const Item& item) const;

    ph::RandomGenerator random{1};
    float wait = 0;
    // The finger is down for this many more frames, moving from `pressPoint`
    // to `dragTo` over the first `dragFramesLeft` of them.
    int pressFramesLeft = 0;
    int dragFramesLeft = 0;
    ph::Vec2 pressPoint{0, 0};
    ph::Vec2 dragTo{0, 0};
    // The item just tapped, until it reaches the result area or its time is up.
    const Item* tossed = nullptr;
    float tossedFor = 0;
};
