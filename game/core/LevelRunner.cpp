#include "game/core/LevelRunner.h"

#include "engine/core/Time.h"
#include "game/core/GameController.h"
#include "game/data/PlayerData.h"
#include "game/screens/GameWindow.h"
#include "game/ui/UIManager.h"

std::int32_t LevelRunner::LevelsPassed() const {
    std::int32_t n = 0;
    for (const LevelResult& r : results) n += r.passed ? 1 : 0;
    return n;
}

std::int32_t LevelRunner::LevelsFailed() const {
    return static_cast<std::int32_t>(results.size()) - LevelsPassed();
}

void LevelRunner::Start() {
    listenerId = GameController::Instance()->AddOutcomeListener(
        [this](GameOutcome outcome, std::int32_t level, std::int32_t stars) {
            UIManager* ui = UIManager::Instance();
            switch (outcome) {
                case GameOutcome::Passed:
                    lastStars = stars;
                    Finish(true, level);
                    Schedule([this, ui, stars] {
                        ui->HideWindow("SuccessWindow");
                        GameController::Instance()->GameIdle(stars);
                        if (!done) StartLevel();
                    });
                    break;
                case GameOutcome::TimeOutOffer:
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
    if (listenerId != 0)
        if (GameController* controller = GameController::Instance())
            controller->RemoveOutcomeListener(listenerId);
}

void LevelRunner::Update() {
    GameController* controller = GameController::Instance();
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
    if (controller->State == GameState::Gaming) {
        UIManager* ui = UIManager::Instance();
        if (ui->IsShowWindow(GameWindow::Name))
            if (auto* hud = dynamic_cast<GameWindow*>(ui->GetWindow(GameWindow::Name));
                hud && !hud->isGameSuccess)
                lastTimeLeft = hud->countDownTime;
    }
    if (pending) {
        pendingIn -= ph::Time::UnscaledDeltaTime();
        if (pendingIn <= 0) {
            auto action = std::move(pending);
            pending = nullptr;
            action();
        }
    }
}

void LevelRunner::StartLevel() {
    lastTimeLeft = 0;
    lastStars = 0;
    startedAt = ph::Time::TimeSinceStart();
    GameController::Instance()->GameStart();
}

void LevelRunner::Schedule(std::function<void()> action) {
    pending = std::move(action);
    pendingIn = outcomePause;
}

void LevelRunner::Finish(bool passed, std::int32_t level) {
    results.push_back({level, passed, passed ? lastTimeLeft : 0, lastStars,
                       ph::Time::TimeSinceStart() - startedAt});
    if (static_cast<std::int32_t>(results.size()) >= levelsToPlay && !done) {
        done = true;
        if (onDone) onDone();
    }
}
