// ItemManager: the one scene component that owns the items of the current
// game. It creates the level's items and lets the bag drop them, turns the
// player's touches into selecting, dragging and tossing items, runs the
// result area (two slots in which a pair is matched), removes matched pairs
// with their burst, detects the cleared level, gives hints, and empties the
// scene when a game ends. How one item moves is Item's; the scene's places
// and the result trigger are Terrain's; the bag is Bag's.
//
// Sections: scene parts, run-time state, game flow, touches and the result
// area, hint, hooks.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Prefab.h"
#include "engine/render/RenderTypes.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "engine/tween/Tween.h"
#include "game/core/IGameStateListener.h"
#include "game/util/OptimizedComponent.h"

namespace ph {
class Camera;
class Material;
class Node;
}  // namespace ph

class Bag;
class Item;
class ItemModelLibrary;
class Terrain;

// Prefab type "ItemManager". Authored fields: "itemContent", "bag" (a node
// with a Bag), "gaHand", "guideContent" (node references) and "gaBoomAni"
// (the burst template: an inline prefab, { "name": ..., "root": {...} }).
//
// Everything runs on the main thread, driven by frame updates, trigger
// contacts and tween completions. The game controller drives it through
// IGameStateListener and reaches it as GameController::itemManager.
//
// The HUD side: a merged pair starts GameWindow::PlayRemoveItemAnimationCo on
// the window "GameWindow", the cleared level calls its
// PlayGameSuccessAnimation, and the interstitial after a 60th removal sets its
// adInterval; touches reset GameWindow::unSelectItemSecond. Vibrations go
// through FlowServices::Vibrate.
class ItemManager : public OptimizedComponent, public IGameStateListener {
public:
    // The ids of the level-1 tutorial items: four pairs.
    static constexpr std::int32_t guideIds[] = {2, 8, 8, 132, 138, 2, 132, 138};
    // Longest ray a touch casts, in world units.
    static constexpr float TouchRayLength = 100;
    // Removed pairs between two interstitial offers.
    static constexpr std::int32_t PairsPerInterstitial = 60;
    // Seconds the HUD's multiplier countdown holds for the interstitial.
    static constexpr float InterstitialAdInterval = 2.5f;
    // Seconds of the tutorial hand's move, and of a merged item's shrink.
    static constexpr float HandMoveDuration = 2.0f;
    static constexpr float MergeShrinkDuration = 0.2f;

    ItemManager();
    ~ItemManager() override;

    // --- scene parts, connected when the scene is assembled -------------------
    // The node under which all items in play live.
    ph::Node* itemContent = nullptr;
    // The scene's bag.
    Bag* bag = nullptr;
    // The burst shown where a pair merges; empty: no burst.
    std::optional<ph::Prefab> gaBoomAni;
    // The tutorial hand of level 1, and the node whose children mark the
    // places of the tutorial items.
    ph::Node* gaHand = nullptr;
    ph::Node* guideContent = nullptr;
    // An animation name the scene may set; not used.
    std::string dropClip;

    // --- run-time state ---------------------------------------------------------
    // The scene's main camera, taken at GameInit.
    ph::Camera* mainCamera = nullptr;
    // The ids of the current game, in creation and drop order.
    std::vector<std::int32_t> createItemIds;
    // The items in play outside the result area, those made ahead and not
    // yet dropped included; creation order, items back from the result area
    // appended.
    std::vector<Item*> items;
    // How many ids of createItemIds have been dropped.
    std::int32_t createdCount = 0;
    // The item under the player's finger, or null.
    Item* curSelectedItem = nullptr;
    // Kept for the scene's tools; not used.
    Item* enterResultItem = nullptr;
    // Items let go outside the result area (or sent by the hint), accepted
    // by the result area when they arrive.
    std::vector<Item*> selectCells;
    // The items in the result area, at most two; the first is the left slot's.
    std::vector<Item*> resultCells;
    // Items inside the result area while the player still holds them.
    std::set<Item*> enterCells;
    // A hint's items are on their way.
    bool isRemindingCellMoving = false;
    // Pairs removed on levels 3 and above since the application started;
    // never reset. The HUD reads it and may raise it.
    static inline std::int32_t totalRemoveGroupCount = 0;
    // From the start of a drop until the last item has dropped: no touches,
    // and the HUD clock stands still.
    bool isDropping = false;
    // Where the tutorial hand moves to.
    ph::Vec3 targetPos{0, 0, 0};

    // --- game flow (IGameStateListener) -----------------------------------------
    // Takes the scene's main camera.
    void GameInit() override;
    // The items of the level PlayerData::CurLevel: the tutorial set on level
    // 1, otherwise the level's composition dropped by the bag. In a run with
    // a fixed seed (ph::Random::FixedSeed) the random streams first start
    // again from that seed and the level, so the level's composition, the
    // bag's path and the throws repeat from run to run.
    void GameStart() override;
    // Removes every item (ClearItems).
    void GameIdle() override;
    void GameClear() override {}
    void GamePause() override {}
    void GameResume() override {}

    // --- touches and the result area -------------------------------------------
    // Called by an item when it enters or leaves the trigger "Results".
    void OnItemEnterResult(Item* item);
    void OnItemExitResult(Item* item);
    // The controller's continue after a jammed result area: the items there
    // go back into the heap.
    void ThrowBackBoxItems();
    // Use one hint: a pair (or the partner of the waiting item) flies into
    // the result area. Does nothing, and spends nothing, while a hint is on
    // its way or no item is in play.
    void Remind();
    // Releases every item and empties every list.
    void ClearItems();

    // The terrain of the scene (the game controller's), or null.
    Terrain* SceneTerrain() const;
    // The models items are built from; loaded on first use.
    ItemModelLibrary* ModelLibrary();
    // Makes the item of `id` under itemContent, inactive unless `active`;
    // null (logged) when the id or its model is missing.
    Item* CreateItem(std::int32_t id, bool active);
    // Names the game's physics layers 8 "Item" and 9 "Wall" unless named.
    static void EnsureLayers();

    // --- hooks into parts of the game still to come -----------------------------
    // The interstitial offered after every 60th removed pair on levels above
    // 2 (AdController::IsInterstitialAdReady and AdHelper::OnRemove60Group).
    // The ad helper connects both; while unset no advert is ever ready and
    // nothing is shown.
    std::function<bool()> isInterstitialAdReady;
    std::function<void()> onRemove60Group;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    ph::Result<void> ReadFields(const ph::PrefabFields& fields) override;

private:
    friend class Item;

    void CreateItems();
    // Makes the item of createItemIds at the index items.size(); a missing
    // id is logged and both its copies leave the list.
    bool CreateNextItem();
    ph::Routine CreateItemsAhead();
    void OnBagDropDown();
    void OnBagMoveOutEnded();
    void PlayHandAnimation();
    void StopHandAnimation();

    void HandleTouches();
    void Unselect();
    bool TakesTouches() const;

    void PutIntoResult(Item* item);
    void OnAdjustResultPositionEnded(Item* item);
    void RemoveOneGroup();
    void OnMergedOneGroup(std::vector<Item*> removeItems);
    void OnRemoveOneGroupEnd(std::vector<Item*> removeItems, bool isGameSuccess);
    void GameFailed();
    void ReleaseCell(Item* item);
    void OnPlayRemoveItemAnimationEnded() {}

    // The items the hint moves, in order: the waiting item's partner, or a
    // random complete pair; empty when there is none.
    std::vector<Item*> FindRemind();

    // An item is going away: it leaves every list.
    void ForgetItem(Item* item);
    void Vibrate(std::int64_t milliseconds);

    // Pairs on their way out (physics gone, sliding and shrinking).
    std::vector<Item*> removingItems_;
    std::unique_ptr<ItemModelLibrary> library_;
    std::shared_ptr<ph::Material> itemMaterial_;
    ph::RoutineHandle aheadRoutine_;
    ph::Tween handTween_;
};
