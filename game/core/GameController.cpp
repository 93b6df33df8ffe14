/*
 * Moves a game from one state to the next by setting State and the time scale, switching windows
 * and passing the step on to the item manager and the terrain. InitGame has to run before the
 * first start, since GameStart uses the scene parts but does not look them up. Play then ends in
 * PassLevel, TimeOut or BoxOut; hasRevived decides whether the latter two offer a continue or fail
 * the game. Listeners are told at the end of a transition, when its changes are in place.
 */
#include "game/core/GameController.h"

#include <cstdio>
#include <string>

#include "engine/core/Prefab.h"
#include "engine/core/Time.h"
#include "game/audio/SoundController.h"
#include "game/core/FlowServices.h"
#include "game/core/GameData.h"
#include "game/core/ItemManager.h"
#include "game/core/Terrain.h"
#include "game/data/PlayerData.h"
#include "game/screens/GameWindow.h"
#include "game/ui/UIManager.h"

namespace {

// The analytics event of a passed early level: "Level_" and the level as at
// least two digits.
std::string LevelEventName(std::int32_t level) {
    char digits[16];
    // Level 5 gives "Level_05" and level 120 gives "Level_120": the width is a minimum, not a
    // limit.
    std::snprintf(digits, sizeof digits, "%02d", static_cast<int>(level));
    return std::string("Level_") + digits;
}

template <typename T>
T* FirstInScene() {
    ph::Scene& scene = ph::Engine::GetScene();
    for (std::size_t i = 0; i < scene.RootCount(); ++i)
        if (T* found = scene.Root(i)->GetComponentInChildren<T>(true)) return found;
    return nullptr;
}

}  // namespace

ph::Result<void> GameController::ReadFields(const ph::PrefabFields& fields) {
    if (auto r = fields.ReadComponent("itemManager", itemManager); !r) return r;
    return fields.ReadComponent("terrain", terrain);
}

void GameController::FindSceneParts() {
    // A part set by the prefab is kept. One that is still missing is logged and left null, which
    // is why the transitions test both pointers before use.
    if (!itemManager) itemManager = FirstInScene<ItemManager>();
    if (!terrain) terrain = FirstInScene<Terrain>();
    if (!itemManager) Dbg::LogError("GameController: the scene has no ItemManager");
    if (!terrain) Dbg::LogError("GameController: the scene has no Terrain");
}

int GameController::AddOutcomeListener(OutcomeListener listener) {
    outcomeListeners.push_back({nextListenerId, std::move(listener)});
    // Ids count up from 1 and are not handed out again after a removal, so an old id cannot remove
    // someone else's listener.
    return nextListenerId++;
}

void GameController::RemoveOutcomeListener(int id) {
    std::erase_if(outcomeListeners, [id](const Listener& l) { return l.id == id; });
}

void GameController::Tell(GameOutcome outcome, std::int32_t level, std::int32_t stars) {
    // A copy: a listener may add or remove listeners, or start the next game.
    const std::vector<Listener> listeners = outcomeListeners;
    for (const Listener& l : listeners)
        if (l.call) l.call(outcome, level, stars);
}

void GameController::InitGame() {
    State = GameState::Idle;
    FindSceneParts();
    if (terrain) terrain->GameInit();
    if (itemManager) itemManager->GameInit();
}

void GameController::GameStart() {
    UIManager* ui = UIManager::Instance();
    ui->HideWindow("MainWindow");
    ui->ShowWindow(GameWindow::Name,
                   WindowParameter(GameWindow::ShowInfo{GameData::LevelTime(), false}));
    State = GameState::Gaming;
    if (itemManager) itemManager->GameStart();
    if (terrain) terrain->GameStart();
    // Zeroed before Tell, so listeners hear of the start with 0 stars.
    starCount = 0;
    Tell(GameOutcome::Started, PlayerData::CurLevel().Value(), starCount);
}

void GameController::GameRestart() {
    Clear();
    GameStart();
}

void GameController::GamePause() {
    ph::Time::SetTimeScale(0);
    State = GameState::Pausing;
}

void GameController::GameResume() {
    ph::Time::SetTimeScale(1);
    State = GameState::Gaming;
}

void GameController::PassLevel() {
    SoundController::Instance()->PlaySound(SoundType::PassLevel);
    // Kept from before the raise, because the event and the listeners need the level that was
    // played.
    const std::int32_t passed = PlayerData::CurLevel().Value();
    if (passed <= 20) FlowServices::Current().TraceEvent(LevelEventName(passed), "");
    // The unlock is saved before the level it comes with: each is a write of
    // its own, and a game stopped between the two must not keep the new
    // level without its unlock, which only the step onto that level grants.
    const std::int32_t next = passed + 1;
    // Passing level 4 makes next 5 and grants the first unlock; passing level 9 grants the second.
    if (next == 5)
        PlayerData::IsUnlockRemind().SetValue(true);
    else if (next == 10)
        PlayerData::IsUnlockFreeze().SetValue(true);
    PlayerData::CurLevel().SetValue(next);
    UIManager* ui = UIManager::Instance();
    ui->HideWindow(GameWindow::Name);
    // A copy, since starCount is zeroed before the listeners are told: with 12 stars collected,
    // both the window and the listeners get 12.
    const std::int32_t stars = starCount;
    ui->ShowWindow("SuccessWindow", WindowParameter(stars));
    starCount = 0;
    if (UserInfoStandIn::N1 == 0) PassMission();
    Tell(GameOutcome::Passed, passed, stars);
}

void GameController::PassMission() {
    // Nothing follows a success, hence the null callback. Each repeat reads the level counter
    // afresh, and the error callback uses this controller, which must still exist when the answer
    // comes.
    FlowServices::Current().PassMission(UserInfoStandIn::Level, nullptr, [this] {
        // The network-error window's retry sends the report again; until that
        // window exists the report is repeated at once.
        PassMission();
    });
}

void GameController::TimeOut() {
    UIManager* ui = UIManager::Instance();
    // The one continue is used up, so the game fails without another offer.
    if (hasRevived) {
        ui->HideWindow(GameWindow::Name);
        ui->ShowWindow("FailedWindow");
        Tell(GameOutcome::Failed, PlayerData::CurLevel().Value(), starCount);
        return;
    }
    // Play stands still while the offer is open; the ContinueGame methods or GameFailed set the
    // time scale back to 1.
    ph::Time::SetTimeScale(0);
    State = GameState::Pausing;
    ui->ShowWindow("TimeOutWindow");
    Tell(GameOutcome::TimeOutOffer, PlayerData::CurLevel().Value(), starCount);
}

void GameController::BoxOut() {
    UIManager* ui = UIManager::Instance();
    if (hasRevived) {
        ui->HideWindow(GameWindow::Name);
        ui->ShowWindow("FailedWindow");
        Tell(GameOutcome::Failed, PlayerData::CurLevel().Value(), starCount);
        return;
    }
    ph::Time::SetTimeScale(0);
    State = GameState::Pausing;
    ui->ShowWindow("BoxOutWindow");
    // Reported with the same outcome as a time-out, so listeners cannot tell the two offers apart.
    Tell(GameOutcome::TimeOutOffer, PlayerData::CurLevel().Value(), starCount);
}

void GameController::ContinueGameByAddTime() {
    // Sets the clock to 60 and does not add to what is left. Without a HUD window the clock is
    // skipped, but the continue still counts as used.
    if (GameWindow* hud = UIManager::Instance()->GetWindow<GameWindow>()) hud->countDownTime = 60;
    hasRevived = true;
    ph::Time::SetTimeScale(1);
    State = GameState::Gaming;
    Tell(GameOutcome::Continued, PlayerData::CurLevel().Value(), starCount);
}

void GameController::ContinueGameByClearBox() {
    hasRevived = true;
    // The box is emptied while the time scale is still 0 and the state not yet Gaming.
    if (itemManager) itemManager->ThrowBackBoxItems();
    ph::Time::SetTimeScale(1);
    State = GameState::Gaming;
    Tell(GameOutcome::Continued, PlayerData::CurLevel().Value(), starCount);
}

void GameController::GameFailed() {
    ph::Time::SetTimeScale(1);
    UIManager::Instance()->ShowWindow("FailedWindow");
    Tell(GameOutcome::Failed, PlayerData::CurLevel().Value(), starCount);
}

void GameController::GameIdle(std::int32_t stars) {
    UIManager::Instance()->ShowWindow("MainWindow", WindowParameter(stars));
    State = GameState::Idle;
    Clear();
    ph::Time::SetTimeScale(1);
    // Listeners get the member starCount, not the `stars` handed to the home window. After a
    // passed level the member is already 0, while a game left midway still reports what it had
    // collected.
    Tell(GameOutcome::WentIdle, PlayerData::CurLevel().Value(), starCount);
}

// Leaves starCount, State and the time scale alone; GameRestart and GameIdle deal with those
// around this call.
void GameController::Clear() {
    hasRevived = false;
    if (itemManager) itemManager->GameIdle();
    if (terrain) terrain->GameIdle();
    isGameWindowCover = false;
}
