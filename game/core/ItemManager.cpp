/*
 * Carries a level's items from creation to removal. CreateItems fills items while the bag drops
 * them in batches; touches and the result trigger then pass items through PutIntoResult into
 * resultCells, and a matching pair goes on to removingItems_, slides together, shrinks and is
 * released. A made item sits in one of those three lists until it is forgotten, while selectCells,
 * enterCells and curSelectedItem only mark it. Most steps end in a callback that starts the next
 * one, so an item must change lists before its movement begins.
 */
#include "game/core/ItemManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/routine/RoutineWait.h"
#include "engine/routine/Routines.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/InputDispatcher.h"
#include "game/audio/SoundController.h"
#include "game/core/Bag.h"
#include "game/core/FlowServices.h"
#include "game/core/GameController.h"
#include "game/core/GameData.h"
#include "game/core/Item.h"
#include "game/core/ItemModelLibrary.h"
#include "game/core/LevelInfoConfig.h"
#include "game/core/Terrain.h"
#include "game/data/GameConfig.h"
#include "game/data/PlayerData.h"
#include "game/screens/GameWindow.h"
#include "game/ui/UIManager.h"
#include "game/util/Dbg.h"
#include "game/util/Extensions.h"

namespace {

// The game's physics layers: items, and the walls of the play area.
constexpr int ItemLayer = 8;
constexpr int WallLayer = 9;
// Where a tutorial item goes when the scene has no marker for it.
constexpr ph::Vec3 GuideFallbackPosition{0, 1, 1};
// The folder of the item model resources, one text per category.
constexpr const char* ItemModelFolder = "Items/";

// The seed of one level of a run with a fixed seed: the run's seed and the
// level mixed (a 32-bit finaliser), so neighbouring levels differ.
std::uint32_t LevelSeed(std::uint32_t runSeed, std::int32_t level) {
    // Unsigned arithmetic wraps on overflow, which this mixing relies on; the cast keeps the
    // multiplication out of signed overflow. The same run seed and level give the same result on
    // every call.
    std::uint32_t h = runSeed ^ (static_cast<std::uint32_t>(level) * 0x9E3779B9u);
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    h *= 0xC2B2AE35u;
    h ^= h >> 16;
    return h;
}

template <typename T>
bool Contains(const std::vector<T*>& list, const T* value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Erases every copy and does nothing when the value is absent. Both matter to the callers: an item
// let go twice before it arrives stands twice in selectCells, and callers remove items without
// asking whether they are listed.
template <typename T>
void Remove(std::vector<T*>& list, const T* value) {
    std::erase(list, value);
}

// The HUD, when the window manager has made it.
GameWindow* Hud() {
    UIManager* ui = UIManager::InstanceIfAny();
    if (!ui || !ui->allWindows.contains(GameWindow::Name)) return nullptr;
    return ui->GetWindow<GameWindow>();
}

// Switches every window button on or off.
void SetUIInput(bool on) {
    // Both the manager and its dispatcher may be absent, in which case the call has no effect.
    if (UIManager* ui = UIManager::InstanceIfAny())
        if (ph::InputDispatcher* dispatcher = ui->InputDispatcher()) dispatcher->SetEnabled(on);
}

}  // namespace

ItemManager::ItemManager() = default;
ItemManager::~ItemManager() = default;

// A name that is already registered keeps its number, so code that needs the layer looks it up by
// name instead of using ItemLayer directly. Calling this again changes nothing.
void ItemManager::EnsureLayers() {
    if (ph::LayerMask::NameToLayer("Item") < 0) ph::LayerMask::SetLayerName(ItemLayer, "Item");
    if (ph::LayerMask::NameToLayer("Wall") < 0) ph::LayerMask::SetLayerName(WallLayer, "Wall");
}

void ItemManager::Awake() {
    EnsureLayers();
}

// Stops at the first field that fails and passes its error on; fields read before it keep their
// new values.
ph::Result<void> ItemManager::ReadFields(const ph::PrefabFields& fields) {
    if (auto r = fields.Read("itemContent", itemContent); !r) return r;
    if (auto r = fields.ReadComponent("bag", bag); !r) return r;
    if (auto r = fields.Read("gaHand", gaHand); !r) return r;
    if (auto r = fields.Read("guideContent", guideContent); !r) return r;
    if (auto r = fields.Read("dropClip", dropClip); !r) return r;
    // The burst is optional, and without the field gaBoomAni stays empty. Prefab::Parse takes
    // text, so the inline object is written back to text first.
    if (fields.Has("gaBoomAni")) {
        const nlohmann::json& json = fields.Json()["gaBoomAni"];
        if (!json.is_object()) return ph::Fail("field 'gaBoomAni': expected an inline prefab");
        ph::Result<ph::Prefab> prefab = ph::Prefab::Parse(json.dump(), "gaBoomAni");
        if (!prefab) return ph::Fail("field 'gaBoomAni': " + prefab.Error());
        gaBoomAni = std::move(prefab).Value();
    }
    return {};
}

void ItemManager::OnDestroy() {
    // Items may outlive the manager by a moment while the scene goes; they
    // must not call back into it.
    for (auto* list : {&items, &resultCells, &selectCells, &removingItems_})
        for (Item* item : *list) item->itemManager = nullptr;
    // enterCells is a set, so it cannot join the list of vectors above and needs a loop of its
    // own.
    for (Item* item : enterCells) item->itemManager = nullptr;
}

// --- scene parts ------------------------------------------------------------

Terrain* ItemManager::SceneTerrain() const {
    return GameController::Instance()->terrain;
}

// Gates the result trigger's callbacks as well as the pointer: while this is false, items entering
// or leaving the area change no list.
bool ItemManager::TakesTouches() const {
    const GameController* controller = GameController::Instance();
    return !isDropping && controller->State == GameState::Gaming && !controller->isGameWindowCover;
}

ItemModelLibrary* ItemManager::ModelLibrary() {
    // Only a successful load is kept. After a failure library_ stays empty, so the next call tries
    // again and logs again.
    if (library_) return library_.get();
    std::vector<std::string> categories;
    for (const auto& [id, info] : GameData::ItemInfoDic())
        if (std::find(categories.begin(), categories.end(), info.itemCategory) == categories.end())
            categories.push_back(info.itemCategory);
    ph::Result<ItemModelLibrary> loaded =
        ItemModelLibrary::LoadResources(categories, ItemModelFolder);
    if (!loaded) {
        Dbg::LogError("ItemManager: the item models cannot be read: " + loaded.Error());
        return nullptr;
    }
    library_ = std::make_unique<ItemModelLibrary>(std::move(loaded).Value());
    return library_.get();
}

// All the checks that can fail come before the node is created, so a null result leaves nothing
// behind in the scene.
Item* ItemManager::CreateItem(std::int32_t id, bool active) {
    const auto& dic = GameData::ItemInfoDic();
    const auto row = dic.find(id);
    if (row == dic.end()) {
        Dbg::LogError("ItemManager: the item table has no item " + std::to_string(id));
        return nullptr;
    }
    XlsxInfo::ItemInfo info = row->second.Clone();
    ItemModelLibrary* library = ModelLibrary();
    if (!library) return nullptr;
    ph::Result<BuiltItem> built = library->Build(info.prefabName);
    if (!built) {
        Dbg::LogError("ItemManager: item " + std::to_string(id) + ": " + built.Error());
        return nullptr;
    }
    if (!itemMaterial_) {
        // Glossy toys: the item colours are in the meshes, the gloss and a
        // soft rim light here, shared so every item draws in one batch.
        itemMaterial_ = ph::Material::Create("Standard", "Item");
        itemMaterial_->SetFloat("_Glossiness", 0.7f);
        itemMaterial_->SetFloat("_Rim", 0.25f);
    }

    // Repeated here because the node's layer is looked up by name just below, and this method can
    // be called from outside before Awake has named the layers. Without the layer, the touch ray,
    // which is masked to "Item", would miss the item.
    EnsureLayers();
    ph::Node* node =
        ph::Engine::GetScene().CreateNode(info.pathName + info.prefabName, itemContent);
    // Switched off before its parts arrive, so an item made ahead takes no
    // part in physics until it is dropped.
    if (!active) node->SetActive(false);
    node->SetLayer(ph::LayerMask::NameToLayer("Item"));
    auto* renderer = node->AddComponent<ph::MeshRenderer>();
    renderer->SetMesh(built->mesh);
    renderer->SetSharedMaterial(itemMaterial_);
    node->AddComponent<ph::Collider>(built->collider);
    node->AddComponent<ph::Rigidbody>()->SetMass(built->mass);
    Item* item = node->AddComponent<Item>();
    // The manager is set before Init, so the item already knows its owner while it sets itself up.
    item->itemManager = this;
    item->Init(info);
    return item;
}

// --- game flow --------------------------------------------------------------

void ItemManager::GameInit() {
    mainCamera = ph::Camera::Main();
}

void ItemManager::GameStart() {
    CreateItems();
}

void ItemManager::GameIdle() {
    ClearItems();
}

// Expects the previous game's items to be gone: it clears the list of pointers but releases
// nothing, which is the work of ClearItems. Level 1 places its items directly and is playable at
// once; other levels hold back touches, window buttons and the result trigger until the bag has
// done its work.
void ItemManager::CreateItems() {
    Terrain* terrain = SceneTerrain();
    const std::int32_t level = PlayerData::CurLevel().Value();
    // A run with a fixed seed plays a level the same way whatever came
    // before it: how many frames the loading took, which levels were played.
    if (const std::optional<std::uint32_t> seed = ph::Random::FixedSeed())
        ph::Random::Restart(LevelSeed(*seed, level));
    if (level == 1) {
        items.clear();
        for (std::size_t i = 0; i < std::size(guideIds); ++i) {
            Item* item = CreateItem(guideIds[i], true);
            if (!item) continue;
            // Marker i belongs to guideIds[i], so the order of the children under guideContent
            // matters. With only six markers, the items at indexes 6 and 7 would go to the
            // fallback position.
            if (guideContent && guideContent->ChildCount() > i) {
                const ph::Node* mark = guideContent->Child(i);
                item->tr->SetPosition(mark->Position());
                item->tr->SetLocalRotation(mark->LocalRotation());
            } else {
                item->tr->SetPosition(GuideFallbackPosition);
            }
            items.push_back(item);
        }
        PlayHandAnimation();
        if (terrain) terrain->SetResultTrigger(true);
        return;
    }

    createItemIds = LevelInfoConfig::CreateItemIds();
    items.clear();
    createdCount = 0;
    SetUIInput(false);
    isDropping = true;
    // Closed during the drop so falling items are not taken for items the player has delivered;
    // OnBagMoveOutEnded opens it again.
    if (terrain) terrain->SetResultTrigger(false);
    // A routine left from an earlier start would append to the same items list, so it is stopped
    // before the new one begins.
    ph::Routines::Stop(aheadRoutine_);
    aheadRoutine_ = ph::Routines::Start(*this, CreateItemsAhead());
    if (bag) {
        bag->MoveIn([this] { OnBagDropDown(); }, [this] { OnBagMoveOutEnded(); });
    } else {
        Dbg::LogError("ItemManager: the scene has no bag; the items cannot be dropped");
    }
}

bool ItemManager::CreateNextItem() {
    // The next id is found by the length of items, so items[i] must match createItemIds[i] while a
    // level is being made. This holds because touches are refused during the drop and nothing
    // moves items between lists.
    const std::size_t index = items.size();
    if (Item* item = CreateItem(createItemIds[index], false)) {
        items.push_back(item);
        return true;
    }
    // Both copies of a missing id go, so the level still pairs off.
    const std::int32_t missing = createItemIds[index];
    // Searching from index is enough: the first copy of an id is met first, so its partner can
    // only lie further on. With ids 5, 7, 5, 9 and no item 5, index 0 fails and the list becomes
    // 7, 9; the next call tries 7 at the same index.
    const auto from = createItemIds.begin() + static_cast<std::ptrdiff_t>(index);
    createItemIds.erase(std::remove(from, createItemIds.end(), missing), createItemIds.end());
    return false;
}

ph::Routine ItemManager::CreateItemsAhead() {
    // Makes one item per frame to spread the cost of loading. Both sizes are read anew on each
    // pass, because a missing id shortens createItemIds and OnBagDropDown may add items between
    // two frames.
    while (items.size() < createItemIds.size()) {
        CreateNextItem();
        co_await ph::EndOfFrame();
    }
}

// Drops one batch, one item per drop point, and ends the drop once the ids run out. With 10 items
// and 4 points, successive calls drop 4, 4 and 2, and the third sends the bag out. With 8 items
// the second call ends on a full batch and returns, so a third call that drops nothing is what
// ends it.
void ItemManager::OnBagDropDown() {
    Vibrate(PlayerData::BagVibrator().Value());
    const std::size_t points = bag ? bag->dropPoints.size() : 0;
    const std::size_t total = createItemIds.size();
    if (points > 0) {
        const std::size_t dropped = static_cast<std::size_t>(createdCount);
        // The inner minimum keeps the unsigned subtraction from wrapping below zero. The loop
        // after it makes whatever CreateItemsAhead has not finished, so the batch is complete even
        // if the bag arrives early. Missing ids may shorten the list meanwhile, so the conditions
        // also check its current size.
        const std::size_t n = std::min(total - std::min(total, dropped), points);
        while (items.size() < dropped + n && items.size() < createItemIds.size()) CreateNextItem();

        const ph::Vec3 velocity{GameConfig::ItemDropX().Value(), GameConfig::ItemDropY().Value(),
                                GameConfig::ItemDropZ().Value()};
        while (static_cast<std::size_t>(createdCount) < createItemIds.size() &&
               static_cast<std::size_t>(createdCount) < items.size()) {
            Item* item = items[static_cast<std::size_t>(createdCount)];
            // The remainder walks through the points in turn: with 4 points, item 5 falls from
            // point 1. An empty entry falls back to the bag's own position.
            const ph::Node* point =
                bag->dropPoints[static_cast<std::size_t>(createdCount) % points];
            // The item is placed while still inactive, then switched on, then thrown, so physics
            // first meets it at the drop point and not where it was made.
            item->tr->SetPosition(point ? point->Position() : bag->GetNode()->Position());
            item->tr->SetActive(true);
            item->Drop(velocity);
            ++createdCount;
            if (static_cast<std::size_t>(createdCount) % points == 0) return;
        }
    } else {
        Dbg::LogError("ItemManager: the bag has no drop points");
    }
    // Reached only when no full batch was dropped. Touches on items work from here on, while the
    // window buttons and the result trigger wait for the bag to be gone.
    isDropping = false;
    if (bag) bag->MoveOut();
}

void ItemManager::OnBagMoveOutEnded() {
    // The counterpart of the SetUIInput(false) in CreateItems. No other place here turns the
    // buttons back on, so each drop has to end with the bag moving out.
    SetUIInput(true);
    if (Terrain* terrain = SceneTerrain()) terrain->SetResultTrigger(true);
}

void ItemManager::PlayHandAnimation() {
    if (!gaHand) return;
    Terrain* terrain = SceneTerrain();
    gaHand->SetActive(true);
    ph::Vec3 start = gaHand->Position();
    // Child 5 marks the place of guideIds[5], which is item 2, the partner of guideIds[0]. The
    // hand takes its x and z from there and keeps its own height.
    if (guideContent && guideContent->ChildCount() > 5) {
        const ph::Vec3 sixth = guideContent->Child(5)->Position();
        start.x = sixth.x;
        start.z = sixth.z;
    }
    gaHand->SetPosition(start);
    targetPos = start;
    if (terrain && terrain->trGuidePoint) {
        const ph::Vec3 guide = terrain->trGuidePoint->Position();
        // Uses the start height, so the hand glides level. Without a guide point the target stays
        // equal to the start and the hand rests in place.
        targetPos = {guide.x, start.y, guide.z};
    }
    // The loop below has no end of its own, so an earlier tween is killed first; otherwise two
    // would move the same hand.
    handTween_.Kill();
    handTween_ = ph::Tweens::Move(*gaHand, targetPos, HandMoveDuration)
                     .SetEase(ph::Ease::OutSine)
                     .SetLoops(-1, ph::LoopType::Restart);
}

void ItemManager::StopHandAnimation() {
    handTween_.Kill();
    if (gaHand) gaHand->SetActive(false);
}

// --- touches ----------------------------------------------------------------

void ItemManager::Update() {
    HandleTouches();
}

// Press, hold and release are checked in this order, so a quick tap that begins and ends within
// one frame still selects the item and lets it go.
void ItemManager::HandleTouches() {
    if (!TakesTouches()) return;
    if (ph::Input::PointerPressed() && !ph::Input::PointerCaptured()) {
        Item* hitItem = nullptr;
        // The camera kept by GameInit is preferred; before that has run, the current main camera
        // serves.
        ph::Camera* camera = mainCamera ? mainCamera : ph::Camera::Main();
        if (camera) {
            const ph::Ray ray = camera->ScreenPointToRay(ph::Input::PointerPosition());
            // Items resting in a slot are triggers and must be hit too.
            if (auto hit = ph::PhysicsWorld::Raycast(ray.origin, ray.direction, TouchRayLength,
                                                     ph::LayerMask::GetMask({"Item"}), true))
                hitItem = hit->node->GetComponentInParent<Item>();
        }
        if (hitItem) {
            curSelectedItem = hitItem;
            // Grabbing an item from a slot frees the slot and puts the item back in play. It is
            // already inside the area, so it is entered in enterCells by hand: letting go at once
            // returns it to a slot, while dragging it out first removes the mark through
            // OnItemExitResult.
            if (Contains(resultCells, hitItem)) {
                hitItem->tr->SetParent(itemContent, true);
                Remove(resultCells, hitItem);
                items.push_back(hitItem);
                enterCells.insert(hitItem);
                // A hint's item taken out of its flight no longer arrives.
                if (auto arrived = std::move(hitItem->OnMoveToResultEndAction)) {
                    hitItem->OnMoveToResultEndAction = nullptr;
                    arrived();
                }
            }
            hitItem->OnSelect();
        } else {
            Unselect();
        }
    }
    if (ph::Input::PointerHeld() && curSelectedItem) curSelectedItem->OnMove();
    if (ph::Input::PointerReleased() && curSelectedItem) {
        Item* item = curSelectedItem;
        // Let go inside the area, the item goes straight to a slot. Let go outside, it is noted in
        // selectCells, so that if it flies in later OnItemEnterResult accepts it instead of
        // throwing it back.
        if (enterCells.contains(item)) {
            curSelectedItem = nullptr;
            PutIntoResult(item);
        } else {
            selectCells.push_back(item);
            Unselect();
        }
    }
}

void ItemManager::Unselect() {
    if (!curSelectedItem) return;
    Item* item = curSelectedItem;
    // Cleared before the call, so the item is no longer the selected one while OnUnselect runs.
    curSelectedItem = nullptr;
    item->OnUnselect();
}

// --- the result area --------------------------------------------------------

void ItemManager::OnItemEnterResult(Item* item) {
    // Three cases: a held item is only marked and waits for its release, an item nobody sent is
    // thrown back, and an item from selectCells gets a slot and loses its mark.
    if (!TakesTouches()) return;
    if (item == curSelectedItem) {
        enterCells.insert(item);
    } else if (!Contains(selectCells, item)) {
        item->ThrowToScene();
    } else {
        PutIntoResult(item);
        Remove(selectCells, item);
    }
}

void ItemManager::OnItemExitResult(Item* item) {
    if (!TakesTouches()) return;
    enterCells.erase(item);
}

void ItemManager::PutIntoResult(Item* item) {
    // An item sent by the hint is given its slot before it flies, so its contact with the trigger
    // brings it here a second time; this check keeps it from filling both slots.
    if (Contains(resultCells, item)) return;
    Terrain* terrain = SceneTerrain();
    if (resultCells.size() < 2) {
        if (gaHand && gaHand->ActiveSelf()) StopHandAnimation();
        enterCells.erase(item);
        Remove(items, item);
        resultCells.push_back(item);
        ph::Node* destination = nullptr;
        if (terrain) {
            // The size already counts this item. The first goes left and a matching second goes
            // right. A second with another id heads for the middle, and is thrown back by
            // OnAdjustResultPositionEnded.
            if (resultCells.size() == 1)
                destination = terrain->trLeftResultContent;
            else if (item->Id() == resultCells.front()->Id())
                destination = terrain->trRightResultContent;
            else
                destination = terrain->trResult;
        }
        item->MoveToResultContent(
            destination, [this](Item* arrived) { OnAdjustResultPositionEnded(arrived); },
            GameConfig::moveToResultSpeed().Value(), false);
        return;
    }
    // With both slots taken the item is refused. It was never removed from items, so it is simply
    // still in play.
    item->ThrowToScene();
    if (isRemindingCellMoving) isRemindingCellMoving = false;
    // A hint's item thrown back has ended that hint; it must not end a later
    // one when it reaches the result area after all.
    item->OnMoveToResultEndAction = nullptr;
}

void ItemManager::OnAdjustResultPositionEnded(Item* item) {
    if (item->OnMoveToResultEndAction) {
        // Moved out and cleared before it is called, so it runs once per hint, and a moved-from
        // function is not left to be tested later.
        auto arrived = std::move(item->OnMoveToResultEndAction);
        item->OnMoveToResultEndAction = nullptr;
        arrived();
    }
    // A lone item just waits in its slot for a partner.
    if (resultCells.size() != 2) return;
    Item* first = resultCells.front();
    Item* last = resultCells.back();
    // Example: item 2 waits on the left and item 8 arrives. Item 2 keeps its slot, while 8 leaves
    // resultCells, returns to items and is thrown out, which leaves the second slot free again.
    if (first->Id() != last->Id()) {
        first->WrongScale();
        SoundController::Instance()->PlaySound(SoundType::ErrorCollect);
        resultCells.pop_back();
        items.push_back(last);
        last->tr->SetParent(itemContent, true);
        last->ThrowToScene();
        return;
    }
    // Each of the two items reports its own arrival. If the other is still moving, nothing happens
    // yet, and its later report removes the pair.
    if (!first->IsMoving() && !last->IsMoving()) RemoveOneGroup();
}

void ItemManager::RemoveOneGroup() {
    // A copy, because the loop takes the items out of resultCells. Emptying the slots now lets the
    // player start the next pair while this one is still animating.
    std::vector<Item*> removeItems = resultCells;
    for (Item* item : removeItems) {
        Remove(resultCells, item);
        Remove(selectCells, item);
        item->ReleasePhysics();
        // Keeps the pair reachable for ClearItems, since it is now in neither items nor
        // resultCells.
        removingItems_.push_back(item);
    }
    Vibrate(PlayerData::RemovoGroupVibrator().Value());
    Terrain* terrain = SceneTerrain();
    ph::Node* middle = terrain ? terrain->trResult : nullptr;
    // Shared by both items' callbacks: the first arrival makes it 1, the second makes it 2, and
    // only then does the merge run, once.
    auto arrived = std::make_shared<std::size_t>(0);
    for (Item* item : removeItems) {
        item->MoveToLocalX(
            [this, removeItems, arrived] {
                if (++*arrived == removeItems.size()) OnMergedOneGroup(removeItems);
            },
            middle, GameConfig::resetXTime().Value());
    }
}

void ItemManager::OnMergedOneGroup(std::vector<Item*> removeItems) {
    Terrain* terrain = SceneTerrain();
    if (terrain) terrain->PlayResultAnimation();
    if (gaBoomAni && terrain && terrain->trResult) {
        ph::Result<ph::Node*> boom = gaBoomAni->Instantiate(terrain->trResult);
        if (boom) {
            (*boom)->SetLocalPosition({0, 0, -1});
            (*boom)->SetLocalRotation(ph::IdentityQuat());
            (*boom)->SetActive(true);
        } else {
            Dbg::LogError("ItemManager: the burst cannot be made: " + boom.Error());
        }
    }
    if (GameWindow* hud = Hud()) hud->PlayRemoveItemAnimation();

    auto shrunk = std::make_shared<std::size_t>(0);
    for (Item* item : removeItems) {
        ph::Tweens::Scale(*item->tr, 0.0f, MergeShrinkDuration)
            .OnComplete([this, removeItems, shrunk] {
                if (++*shrunk != removeItems.size()) return;
                // Checked after the shrink. This pair has already left both lists, so it does not
                // count itself as remaining, while an item still held or in flight is in one of
                // them and prevents the success.
                const bool isGameSuccess = items.empty() && resultCells.empty();
                OnRemoveOneGroupEnd(removeItems, isGameSuccess);
            });
    }
}

void ItemManager::OnRemoveOneGroupEnd(std::vector<Item*> removeItems, bool isGameSuccess) {
    const std::int32_t level = PlayerData::CurLevel().Value();
    if (level > 2) {
        ++totalRemoveGroupCount;
        // The offer falls on counts such as 60 and 120. The hook is tested before it is called,
        // because calling an empty std::function throws.
        if (totalRemoveGroupCount % PairsPerInterstitial == 0 && isInterstitialAdReady &&
            isInterstitialAdReady()) {
            if (GameWindow* hud = Hud()) hud->adInterval = InterstitialAdInterval;
            if (onRemove60Group) onRemove60Group();
        }
    }
    if (isGameSuccess)
        if (GameWindow* hud = Hud()) hud->PlayGameSuccessAnimation();
    // The list was passed by value through the callbacks, so it stays whole while the items are
    // released and taken out of the manager's lists.
    for (Item* item : removeItems) item->Release();
}

void ItemManager::ThrowBackBoxItems() {
    for (Item* item : resultCells) {
        // Back among the items in play, so the throw starts above the floor
        // of the play area and the item lives where the others do.
        item->tr->SetParent(itemContent, true);
        item->ThrowToScene();
        items.push_back(item);
    }
    // Emptied after the loop, which walks this same list; the items have by then been added to
    // items.
    resultCells.clear();
}

void ItemManager::ClearItems() {
    // Whatever is still being made or dropped stops with the game.
    ph::Routines::Stop(aheadRoutine_);
    // Collects the three lists that between them hold each item once, so none is released twice.
    // The copy also lets the lists change while the items are being released.
    const std::vector<Item*> going = [this] {
        std::vector<Item*> all = items;
        all.insert(all.end(), resultCells.begin(), resultCells.end());
        all.insert(all.end(), removingItems_.begin(), removingItems_.end());
        return all;
    }();
    for (Item* item : going) item->Release();
    items.clear();
    resultCells.clear();
    removingItems_.clear();
    selectCells.clear();
    enterCells.clear();
    curSelectedItem = nullptr;
    enterResultItem = nullptr;
    isRemindingCellMoving = false;
    createItemIds.clear();
    createdCount = 0;
    StopHandAnimation();
    // A game ended in mid-drop would otherwise leave the bag in the scene, and the window buttons
    // off, since these come back when the bag has moved out.
    if (isDropping) {
        isDropping = false;
        if (bag) bag->MoveOut();
    }
}

void ItemManager::GameFailed() {
    GameController::Instance()->BoxOut();
}

void ItemManager::ReleaseCell(Item* item) {
    item->Release();
}

// The lists hold plain pointers that do not keep an item alive, so any new list or pointer to
// items must be cleared here too.
void ItemManager::ForgetItem(Item* item) {
    Remove(items, item);
    Remove(resultCells, item);
    Remove(selectCells, item);
    Remove(removingItems_, item);
    enterCells.erase(item);
    if (curSelectedItem == item) curSelectedItem = nullptr;
    if (enterResultItem == item) enterResultItem = nullptr;
}

void ItemManager::Vibrate(std::int64_t milliseconds) {
    // Does nothing while no vibration service is connected.
    if (const auto& vibrate = FlowServices::Current().Vibrate) vibrate(milliseconds);
}

// --- hint -------------------------------------------------------------------

std::vector<Item*> ItemManager::FindRemind() {
    // With one item waiting only its partner can help, so a waiting item without a partner in play
    // gives no hint, even if other pairs exist.
    if (resultCells.size() == 1) {
        const std::int32_t waiting = resultCells.front()->Id();
        for (Item* item : items)
            if (item->Id() == waiting) return {item};
        return {};
    }
    if (items.empty()) return {};
    std::vector<Item*> shuffled = items;
    Extensions::Shuffle(shuffled);
    // Groups by id in the order their ids first occur in the shuffled copy.
    std::vector<std::vector<Item*>> groups;
    // Example: the shuffled ids 8, 2, 8, 2 give the groups 8, 8 and 2, 2, and the pair of 8s is
    // returned. Only groups of exactly two count, so an id with one or four items in play is
    // passed over.
    for (Item* item : shuffled) {
        auto group = std::find_if(groups.begin(), groups.end(),
                                  [item](const auto& g) { return g.front()->Id() == item->Id(); });
        if (group == groups.end())
            groups.push_back({item});
        else
            group->push_back(item);
    }
    for (const auto& group : groups)
        if (group.size() == 2) return group;
    return {};
}

void ItemManager::Remind() {
    if (items.empty() || isRemindingCellMoving) return;
    std::vector<Item*> found = FindRemind();
    // Nothing to send: the hint is kept for a moment when it can help.
    if (found.empty()) return;
    isRemindingCellMoving = true;
    // Paid only after items have been found, so a hint that cannot help costs nothing.
    PlayerData::RemindCount().SetValue(PlayerData::RemindCount().Value() - 1);
    // Set on the last item, before it sets off, so the hint counts as under way until that item
    // arrives. Being taken out of its slot or thrown back also ends it.
    found.back()->OnMoveToResultEndAction = [this] { isRemindingCellMoving = false; };
    for (Item* item : found) {
        // The hint takes an item out of the player's hand.
        if (item == curSelectedItem) curSelectedItem = nullptr;
        // Marked before it moves, because OnItemEnterResult throws back an item that is not in
        // selectCells.
        selectCells.push_back(item);
        PutIntoResult(item);
    }
}
