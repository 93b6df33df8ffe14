// LevelRunner: plays levels in a row for the developer options of the game
// (--level, --levels, --autoplay) and for the balance tool. It starts a
// level from the home state, stands in for the outcome windows' buttons
// (the success window's close starts the next level, a continue offer is
// declined, the failure window's home button) and counts what happened.
//
// Each pass leads to the next level's start; a failure starts the same
// level again. It stops once `levelsToPlay` games have ended.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "game/util/OptimizedComponent.h"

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
    // Called once, when the last game has ended.
    std::function<void()> onDone;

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

    bool started = false;
    bool done = false;
    int listenerId = 0;
    float lastTimeLeft = 0;
    std::int32_t lastStars = 0;
    float startedAt = 0;
    // An action due after outcomePause real seconds.
    std::function<void()> pending;
    float pendingIn = 0;
};
