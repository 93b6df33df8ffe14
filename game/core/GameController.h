// GameController: the spine of a game. It owns the state of the current game
// (idle, playing, paused), starts a level, and turns every outcome of play
// (level passed, time out, result area jammed, continue bought, restart,
// return home) into the next window and the next state of the scene.
//
// The scene's ItemManager and Terrain are its two fixed members. They are
// placed in the scene by its prefab, not made here: a prefab may name them
// in the controller's fields "itemManager" and "terrain" ({ "node": path });
// whichever is still unset when InitGame runs is looked up in the scene
// (the first one below any root, inactive nodes included).
//
// Everything runs on the main thread; every operation returns nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "game/core/GameState.h"
#include "game/util/SingletonComponent.h"

class ItemManager;
class Terrain;

// What a transition has just decided, for the tools that run levels in a
// row and count their outcomes (the autoplay runner, the balance tool).
enum class GameOutcome : std::int32_t {
    Started,       // GameStart ran
    Passed,        // PassLevel ran (the level has been raised)
    TimeOutOffer,  // TimeOut or BoxOut opened the continue offer
    Continued,     // a continue was taken
    Failed,        // the failure window was opened
    WentIdle,      // GameIdle ran
};

class GameController : public SingletonComponent<GameController> {
public:
    static constexpr const char* ClassName = "GameController";

    // Told after each transition that decides an outcome; the level is the
    // one that was played (for Passed, the level before the raise) and the
    // stars those of the game (for Passed, those handed to the success window).
    using OutcomeListener =
        std::function<void(GameOutcome outcome, std::int32_t level, std::int32_t stars)>;

    // --- the scene's parts ---------------------------------------------------
    // The item manager; set by the prefab or found by InitGame.
    ItemManager* itemManager = nullptr;
    // The scene geometry; set by the prefab or found by InitGame.
    Terrain* terrain = nullptr;

    // --- the current game ------------------------------------------------------
    // Idle until a level starts.
    GameState State = GameState::Idle;
    // True once this game has used its one continue (after a time-out or a
    // jammed result area); only Clear grants it again.
    bool hasRevived = false;
    // Stars collected in this game. The HUD adds 1 for each star that lands
    // on its star counter; zeroed when a game starts and after the success
    // window has been handed it.
    std::int32_t starCount = 0;
    // True while at least one popup covers the HUD (kept by the HUD); the
    // item manager ignores touches then. Clear resets it.
    bool isGameWindowCover = false;

    // --- transitions -------------------------------------------------------------
    // Once, at boot: Idle, then terrain.GameInit(), then itemManager.GameInit().
    void InitGame();
    // Starts the level PlayerData::CurLevel: hides "MainWindow", shows
    // "GameWindow" with the level's time, Gaming, builds the level's items
    // and shows the scene; starCount = 0.
    void GameStart();
    // Clear, then GameStart.
    void GameRestart();
    // Time scale 0, Pausing.
    void GamePause();
    // Time scale 1, Gaming.
    void GameResume();
    // The HUD's level-end star animation is over: raises the level, unlocks
    // props at 5 and 10, hides the HUD and shows "SuccessWindow" with the
    // stars; in cash mode reports the level to the game server.
    void PassLevel();
    // Reports a passed level to the game server; a failure repeats it
    // through the network-error window.
    void PassMission();
    // The HUD clock reached 0: the continue offer, or after a used continue
    // the failure window.
    void TimeOut();
    // The result area jammed (never reported by the item manager's rules):
    // as TimeOut with the box-out offer.
    void BoxOut();
    // A continue with more time: the HUD clock becomes 60 s; continue used.
    void ContinueGameByAddTime();
    // A continue that empties the result area back into the heap.
    void ContinueGameByClearBox();
    // The player declined to continue: time scale 1, "FailedWindow".
    void GameFailed();
    // Back to the home window, which lets `starCount` stars fly in when
    // above 0; Idle; the scene is cleared; time scale 1.
    void GameIdle(std::int32_t starCount);
    // Removes the current game from the scene and grants the continue again.
    void Clear();

    // Adds a listener for the rest of the controller's life; returns its id.
    int AddOutcomeListener(OutcomeListener listener);
    void RemoveOutcomeListener(int id);

protected:
    ph::Result<void> ReadFields(const ph::PrefabFields& fields) override;

private:
    // Finds the scene's item manager and terrain where no prefab set them.
    void FindSceneParts();
    void Tell(GameOutcome outcome, std::int32_t level, std::int32_t stars);

    struct Listener {
        int id;
        OutcomeListener call;
    };
    std::vector<Listener> outcomeListeners;
    int nextListenerId = 1;
};
