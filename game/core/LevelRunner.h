// LevelRunner: plays levels in a row for the developer options of the game
// (--level, --levels, --autoplay) and for the balance tool. It starts a
// level from the home state, stands in for the outcome windows' buttons
// (the success window's close starts the next level, a continue offer is
// declined, the failure window's home button) and counts what happened.
//
// Each pass leads to the next level's start; a failure starts the same
// level again. It stops once `levelsToPlay` games have ended.
//
// Given a player bot (`bot`), it plays as a player does instead: it presses
// the windows' buttons through the bot's taps. At home, once the pass
// animation is over, it claims every chest that is due (the chest button,
// then the chest window's claim) and presses start; on the success window
// it presses next or the video; on a continue offer the choice it is set
// to (a choice that changes nothing, such as coins the player lacks or a
// video that does not pay, is followed by the close button); on the failure
// window restart or home; the rating window it closes. After the last game
// it goes home, claims what is due and stops there.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "game/util/OptimizedComponent.h"

class PlayerBot;

class LevelRunner : public OptimizedComponent {
public:
    // One game the runner saw to its end.
    struct LevelResult {
        std::int32_t level = 0;
        bool passed = false;
        // Seconds on the clock when the last pair went (passes only).
        float timeLeft = 0;
        // Stars of the game.
        std::int32_t stars = 0;
        // Seconds of game time from the start to the outcome.
        float playTime = 0;
    };

    // The level of the first start; none keeps PlayerData::CurLevel.
    std::optional<std::int32_t> startLevel;
    // Games to play before the runner stops.
    std::int32_t levelsToPlay = 1;
    // Wait for the home window (the boot and the loading window done)
    // before the first start; off, it starts as soon as it runs.
    bool waitForHome = true;
    // Decline every continue offer (the bot cannot pay); off, an offer is
    // declined only when no offer window could be opened.
    bool declineContinues = true;
    // Real seconds an outcome window stays before its button is "pressed".
    float outcomePause = 0.5f;
    // Called once, when the last game has ended (with a bot: when the
    // player is home after it).
    std::function<void()> onDone;

    // --- playing through the windows' buttons ----------------------------------
    enum class SuccessChoice { Next, Video };
    enum class OfferChoice { Decline, Coins, Video };
    enum class FailChoice { Home, Restart };
    // The bot that taps the buttons; null: the runner stands in for them.
    PlayerBot* bot = nullptr;
    SuccessChoice onSuccess = SuccessChoice::Next;
    OfferChoice onOffer = OfferChoice::Decline;
    FailChoice onFail = FailChoice::Home;
    // Claim the chests that are due at home.
    bool claimChests = true;
    // Called at home when the pass animation is over and the due chests are
    // claimed, right before start is pressed (and once more at the end).
    std::function<void()> onHome;
    // Chests claimed through the chest window.
    std::int32_t levelChestsClaimed = 0;
    std::int32_t starChestsClaimed = 0;

    std::vector<LevelResult> results;
    std::int32_t LevelsPassed() const;
    std::int32_t LevelsFailed() const;
    bool Done() const { return done; }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void StartLevel();
    void Schedule(std::function<void()> action);
    void Finish(bool passed, std::int32_t level);
    // One step of play through the buttons (bot set).
    void PressButtons();
    // Taps the button at `path`; true when the tap went down.
    bool Tap(const char* path);
    bool HomeSettled() const;

    bool started = false;
    bool done = false;
    int listenerId = 0;
    float lastTimeLeft = 0;
    std::int32_t lastStars = 0;
    float startedAt = 0;
    // An action due after outcomePause real seconds.
    std::function<void()> pending;
    float pendingIn = 0;
    // Playing through the buttons: frames to let a tap take effect, the
    // choices already tried on the window shown, and the claim in progress.
    int tapCooldown = 0;
    bool videoTried = false;
    bool coinsTried = false;
    bool lastGameEnded = false;
    const char* claiming = nullptr;
};
