/*
 * Records how each game ends and moves on to the next one, in one of two ways. Without a bot, the
 * outcome listener queues a single delayed action, and Update runs it to hide the windows and call
 * the controller. With a bot, the listener only keeps the record, while Update has PressButtons
 * look at the open windows afresh and tap at most one button. Both ways share the clock, star and
 * start-time fields, which must be filled before Finish copies them into a result.
 */
#include "game/core/LevelRunner.h"

#include <string>

#include "engine/core/Time.h"
#include "game/core/GameController.h"
#include "game/core/PlayerBot.h"
#include "game/data/PlayerData.h"
#include "game/localisation/LocalizationText.h"
#include "game/net/UserInfo.h"
#include "game/screens/GameWindow.h"
#include "game/screens/MainWindow.h"
#include "game/screens/NetLoadingWindow.h"
#include "game/ui/UIManager.h"

namespace {

// Frames a tap is given to take effect before the runner looks again (a
// window starts hiding, an advert comes up).
constexpr int TapSettleFrames = 10;

}  // namespace

std::int32_t LevelRunner::LevelsPassed() const {
    std::int32_t n = 0;
    for (const LevelResult& r : results) n += r.passed ? 1 : 0;
    return n;
}

std::int32_t LevelRunner::LevelsFailed() const {
    return static_cast<std::int32_t>(results.size()) - LevelsPassed();
}

void LevelRunner::Start() {
    // The listener is chosen once, here, so `bot` has to be set before Start runs.
    if (bot) {
        // The windows' buttons do the work; the runner only keeps count.
        listenerId = GameController::Instance()->AddOutcomeListener(
            [this](GameOutcome outcome, std::int32_t level, std::int32_t stars) {
                switch (outcome) {
                    // With a bot StartLevel never runs, because a window's button starts the game,
                    // so the per-game fields are reset on this event.
                    case GameOutcome::Started:
                        lastTimeLeft = 0;
                        lastStars = 0;
                        startedAt = ph::Time::TimeSinceStart();
                        break;
                    case GameOutcome::Passed:
                        lastStars = stars;
                        Finish(true, level);
                        break;
                    case GameOutcome::Failed:
                        lastStars = stars;
                        Finish(false, level);
                        break;
                    default:
                        break;
                }
            });
        return;
    }
    listenerId = GameController::Instance()->AddOutcomeListener(
        [this](GameOutcome outcome, std::int32_t level, std::int32_t stars) {
            UIManager* ui = UIManager::Instance();
            switch (outcome) {
                case GameOutcome::Passed:
                    lastStars = stars;
                    Finish(true, level);
                    // Finish has already run, so `done` is settled when this action tests it. With
                    // levelsToPlay at 1, the first pass still closes the window and goes idle, but
                    // starts nothing more.
                    Schedule([this, ui, stars] {
                        ui->HideWindow("SuccessWindow");
                        GameController::Instance()->GameIdle(stars);
                        if (!done) StartLevel();
                    });
                    break;
                case GameOutcome::TimeOutOffer:
                    // An offer is not an end: no result is recorded until Passed or Failed
                    // arrives.
                    if (declineContinues ||
                        (!ui->IsShowWindow("TimeOutWindow") && !ui->IsShowWindow("BoxOutWindow")))
                        Schedule([ui] {
                            // As the offer windows do when the player declines.
                            ui->HideWindow("TimeOutWindow");
                            ui->HideWindow("BoxOutWindow");
                            ui->HideWindow(GameWindow::Name);
                            GameController::Instance()->GameFailed();
                        });
                    break;
                case GameOutcome::Failed:
                    lastStars = stars;
                    Finish(false, level);
                    Schedule([this, ui] {
                        ui->HideWindow("FailedWindow");
                        ui->HideWindow(GameWindow::Name);
                        GameController::Instance()->GameIdle(0);
                        if (!done) StartLevel();
                    });
                    break;
                default:
                    break;
            }
        });
}

void LevelRunner::OnDestroy() {
    // The listener captures `this`, so it must not outlive the runner. An id of 0 means none was
    // added.
    if (listenerId != 0)
        if (GameController* controller = GameController::Instance())
            controller->RemoveOutcomeListener(listenerId);
}

void LevelRunner::Update() {
    GameController* controller = GameController::Instance();
    // With a bot, waitForHome plays no part: only the level is set here, and PressButtons waits
    // for home itself.
    if (bot && !started) {
        started = true;
        if (startLevel) PlayerData::CurLevel().SetValue(*startLevel);
    }
    if (!started) {
        const bool home = !waitForHome || (UIManager::Instance()->IsShowWindow("MainWindow") &&
                                           controller->State == GameState::Idle);
        if (home && controller->itemManager) {
            started = true;
            if (startLevel) PlayerData::CurLevel().SetValue(*startLevel);
            StartLevel();
        }
        return;
    }
    // The clock is sampled during play because Finish has no access to it. Sampling stops once the
    // window reports success, which leaves the last value seen before that.
    if (controller->State == GameState::Gaming) {
        UIManager* ui = UIManager::Instance();
        if (ui->IsShowWindow(GameWindow::Name))
            if (auto* hud = dynamic_cast<GameWindow*>(ui->GetWindow(GameWindow::Name));
                hud && !hud->isGameSuccess)
                lastTimeLeft = hud->countDownTime;
    }
    if (bot) {
        if (!done) PressButtons();
        return;
    }
    if (pending) {
        // A server call under way covers the screen with its loading window,
        // which takes every press: a player can do nothing until it answers,
        // and neither does the runner (a start sent under a level's report
        // could be answered before it, and the report's reward then counted
        // on top of a balance that held it already).
        if (UIManager::Instance()->IsShowWindow(NetLoadingWindow::Name)) return;
        // Unscaled time keeps the pause in real seconds whatever the game's time scale. With a
        // pause of 0.5 and frames of 0.2 s, it goes 0.3, 0.1, -0.1, and the action runs on the
        // third frame.
        pendingIn -= ph::Time::UnscaledDeltaTime();
        if (pendingIn <= 0) {
            // The slot is emptied before the call, so an action that leads to another Schedule
            // keeps its new entry; clearing afterwards would wipe it.
            auto action = std::move(pending);
            pending = nullptr;
            action();
        }
    }
}

// Resets the per-game fields itself, since the listener used without a bot ignores the Started
// outcome.
void LevelRunner::StartLevel() {
    lastTimeLeft = 0;
    lastStars = 0;
    startedAt = ph::Time::TimeSinceStart();
    // Signed in, in cash mode, a level starts only through the home window's
    // start, which pays a game's strength on the server first.
    UIManager* ui = UIManager::Instance();
    if (!UserInfo::PlainMode() && UserInfo::N1 == 0 && ui->IsShowWindow(MainWindow::Name))
        if (MainWindow* home = ui->GetWindow<MainWindow>()) {
            home->OnClickStart();
            return;
        }
    GameController::Instance()->GameStart();
}

// There is one slot: a second call before the first action has run replaces it and restarts the
// pause.
void LevelRunner::Schedule(std::function<void()> action) {
    pending = std::move(action);
    pendingIn = outcomePause;
}

// Passes and failures both count towards levelsToPlay: with 2 to play, a failure and then a pass
// end the run. With a bot only lastGameEnded is set, and `done` and onDone wait until PressButtons
// is home.
void LevelRunner::Finish(bool passed, std::int32_t level) {
    results.push_back({level, passed, passed ? lastTimeLeft : 0, lastStars,
                       ph::Time::TimeSinceStart() - startedAt});
    if (bot) {
        // The player still goes home; the run ends there.
        lastGameEnded = static_cast<std::int32_t>(results.size()) >= levelsToPlay;
        return;
    }
    if (static_cast<std::int32_t>(results.size()) >= levelsToPlay && !done) {
        done = true;
        if (onDone) onDone();
    }
}

// --- playing through the buttons ---------------------------------------------------

bool LevelRunner::Tap(const char* path) {
    // A refused tap sets no cooldown, so the next Update can try again.
    if (!bot->TapButton(path)) return false;
    tapCooldown = TapSettleFrames;
    return true;
}

bool LevelRunner::HomeSettled() const {
    const MainWindow* home = UIManager::Instance()->GetWindow<MainWindow>();
    if (!home) return false;
    // The stars are still flying, or the level-up has not shown the new level.
    if (home->curFlyIndex < static_cast<int>(home->starCounts.size())) return false;
    // The label's suffix must match with its leading space, " 12" for level 12. A window without
    // the label counts as settled.
    return !home->txtLevel ||
           home->txtLevel->Suffix() == " " + std::to_string(PlayerData::CurLevel().Value());
}

// Windows are tested in a fixed order and each branch returns, so home is reached only when none
// of them is shown.
void LevelRunner::PressButtons() {
    // After a tap the next 10 Updates only count down, and the 11th looks at the windows again.
    if (tapCooldown > 0) {
        --tapCooldown;
        return;
    }
    if (bot->FingerBusy()) return;
    UIManager* ui = UIManager::Instance();
    auto shown = [ui](const char* window) { return ui->IsShowWindow(window); };
    const char* offer = shown("TimeOutWindow")  ? "TimeOutWindow"
                        : shown("BoxOutWindow") ? "BoxOutWindow"
                                                : nullptr;
    // The tried flags last while an offer or success window is open, so a choice that changed
    // nothing is not pressed forever. They clear once both kinds are gone.
    if (!offer && !shown("SuccessWindow")) {
        videoTried = false;
        coinsTried = false;
    }

    if (shown("ChestOpenWindow")) {
        // `claiming` is set by the chest buttons at home, so a chest window opened any other way
        // is claimed but not counted.
        if (Tap("ChestOpenWindow/btnClaim") && claiming) {
            ++(claiming == std::string_view("level") ? levelChestsClaimed : starChestsClaimed);
            claiming = nullptr;
        }
        return;
    }
    if (shown("RateUsWindow")) {
        Tap("RateUsWindow/btnClose");
        return;
    }
    if (shown("SuccessWindow")) {
        // A video that did not pay leaves the window open: next, then.
        if (onSuccess == SuccessChoice::Video && !videoTried) {
            if (Tap("SuccessWindow/btnClaim")) videoTried = true;
        } else {
            Tap("SuccessWindow/btnNext");
        }
        return;
    }
    if (offer) {
        const std::string window = offer;
        if (onOffer == OfferChoice::Video && !videoTried) {
            if (Tap((window + "/btnWatchVideo").c_str())) videoTried = true;
        } else if (onOffer == OfferChoice::Coins && !coinsTried) {
            if (Tap((window + "/btnCostCoin").c_str())) coinsTried = true;
        } else {
            Tap((window + "/btnClose").c_str());
        }
        return;
    }
    if (shown("FailedWindow")) {
        // After the last game home is pressed even when the choice is restart, which would begin
        // one game too many.
        Tap(onFail == FailChoice::Restart && !lastGameEnded ? "FailedWindow/btnRestart"
                                                            : "FailedWindow/btnHome");
        return;
    }
    GameController* controller = GameController::Instance();
    if (controller->State != GameState::Idle || !shown(MainWindow::Name) ||
        ui->ShowedPopupCount() > 0 || !HomeSettled())
        return;
    if (claimChests) {
        // A chest button that cannot be pressed refuses the tap, and the code moves on to the next
        // step.
        if (Tap("MainWindow/btnLevelChest")) {
            claiming = "level";
            return;
        }
        if (Tap("MainWindow/btnStarChest")) {
            claiming = "star";
            return;
        }
    }
    // Tested after the chests, so those due from the last game are claimed first. Setting `done`
    // stops further calls from Update, so onDone runs once.
    if (lastGameEnded) {
        if (onHome) onHome();
        done = true;
        if (onDone) onDone();
        return;
    }
    // Checked before onHome, which would otherwise be called again on every Update while the start
    // button is covered or disabled.
    if (!PlayerBot::ButtonPoint("MainWindow/btnStart")) return;
    if (onHome) onHome();
    Tap("MainWindow/btnStart");
}
