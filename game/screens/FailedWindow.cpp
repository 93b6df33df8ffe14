/*
 * Counts and reports a lost level when shown, then lets the player restart or go home. Show reads
 * the current level from PlayerData, so that must still be the lost one. Restart clears the old
 * game before it starts the new one, and both buttons hide the window first.
 */
#include "game/screens/FailedWindow.h"

#include <cstdio>

#include "engine/ui/Button.h"
#include "game/audio/SoundController.h"
#include "game/core/GameController.h"
#include "game/data/PlayerData.h"
#include "game/host/AdHelper.h"
#include "game/host/AnalysisController.h"
#include "game/localisation/LocalizationText.h"
#include "game/util/widgets/ButtonExtension.h"

void FailedWindow::Init(AnimatorUpdateMode animatorUpdate) {
    UIBaseWindow::Init(animatorUpdate);
    btnRestart = FindPart<ph::Button>("btnRestart");
    btnHome = FindPart<ph::Button>("btnHome");
    txtLevel = FindPart<LocalizationText>("txtLevel");
    if (btnRestart) ButtonExtension::AddListener(btnRestart, [this] { OnClickRestart(); });
    if (btnHome) ButtonExtension::AddListener(btnHome, [this] { OnClickHome(); });
}

// Level 7 gives "levelfail_07" and 120 gives "levelfail_120".
std::string FailedWindow::LevelFailEventName(std::int32_t level) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%02d", static_cast<int>(level));
    return std::string("levelfail_") + digits;
}

void FailedWindow::Show(std::optional<WindowParameter> parameter, WindowHideAction hideAction,
                        const std::string& showTrigger) {
    SoundController::Instance()->PlaySound(SoundType::GameFailed);
    UIBaseWindow::Show(std::move(parameter), std::move(hideAction), showTrigger);
    const std::int32_t level = PlayerData::CurLevel().Value();
    if (txtLevel) txtLevel->SetSuffix(" " + std::to_string(level));
    // Level 20 is still counted; from 21 on, showing the window changes no count and sends no
    // event.
    if (level > CountedLevels) return;
    auto& failures = PlayerData::FailedCountDic();
    std::int32_t count = 0;
    // A level without an entry starts from 0, so its first failure is stored and reported as 1.
    if (!failures.TryGetValue(level, count)) count = 0;
    ++count;
    failures.Set(level, count);
    AnalysisController::TraceEvent(LevelFailEventName(level),
                                   EventParameters{{"failed_count", std::int64_t{count}}});
}

void FailedWindow::OnClickRestart() {
    Hide();
    AdHelper::OnRestartGame();
    GameController::Instance()->Clear();
    GameController::Instance()->GameStart();
}

void FailedWindow::OnClickHome() {
    Hide();
    GameController::Instance()->GameIdle(0);
}
