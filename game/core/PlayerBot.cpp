#include "game/core/PlayerBot.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputDispatcher.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameController.h"
#include "game/core/Item.h"
#include "game/core/ItemManager.h"
#include "game/core/Terrain.h"
#include "game/ui/UIManager.h"

namespace {

// Longest a tossed item is waited for before the bot looks again.
constexpr float TossPatience = 1.5f;

bool Contains(const std::vector<Item*>& list, const Item* item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// The names of a button path, in order.
std::vector<std::string_view> PathNames(std::string_view path) {
    std::vector<std::string_view> names;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        if (!name.empty()) names.push_back(name);
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return names;
}

// True when `node`'s ancestors (nearest first) hold `names` in order, the
// last name the nearest one.
bool AncestorsMatch(const ph::Node* node, const std::vector<std::string_view>& names,
                    std::size_t count) {
    for (const ph::Node* up = node->Parent(); up && count > 0; up = up->Parent())
        if (up->Name() == names[count - 1]) --count;
    return count == 0;
}

}  // namespace

PlayerBot::PlayerBot() = default;

float PlayerBot::NextWait() {
    return std::max(0.0f, reactionTime * random.Range(2.0f / 3.0f, 4.0f / 3.0f));
}

void PlayerBot::Update() {
    if (pressFramesLeft > 0) {
        // The finger is down: it slides along a drag, then lifts once the
        // touch has lasted its frames, whatever happened meanwhile (a finger
        // is never left down).
        if (dragFramesLeft > 0) {
            pressPoint += (dragTo - pressPoint) / static_cast<float>(dragFramesLeft);
            --dragFramesLeft;
            ph::Input::Queue(ph::InputEvent::TouchMove(0, pressPoint));
        }
        if (--pressFramesLeft == 0) ph::Input::Queue(ph::InputEvent::TouchUp(0, pressPoint));
        return;
    }
    if (!playItems) return;
    GameController* controller = GameController::Instance();
    ItemManager* manager = controller->itemManager;
    if (!manager || controller->State != GameState::Gaming || controller->isGameWindowCover ||
        manager->isDropping)
        return;
    const float dt = ph::Time::DeltaTime();
    if (tossed) {
        // Wait for the toss to land before looking again; an item that is
        // gone from play (merged, released) ends the wait too.
        tossedFor += dt;
        const bool inPlay = Contains(manager->items, tossed);
        const bool arrived = Contains(manager->resultCells, tossed);
        if (!arrived && inPlay && tossedFor < TossPatience) return;
        tossed = nullptr;
    }
    if (wait > 0) {
        wait -= dt;
        return;
    }
    Item* target = ChooseTarget();
    if (!target) return;
    const std::optional<ph::Vec2> point = ReachablePoint(*target);
    if (!point) return;
    ph::Input::Queue(ph::InputEvent::TouchDown(0, *point));
    pressPoint = *point;
    pressFramesLeft = std::max(1, tapFrames);
    dragFramesLeft = 0;
    if (const std::optional<ph::Vec2> tray = TrayPoint();
        tray && FloorDistanceToTray(*target) > dragBeyond) {
        dragTo = *tray;
        dragFramesLeft = std::max(1, dragFrames);
        pressFramesLeft = dragFramesLeft + std::max(1, dragRestFrames);
    }
    ++taps;
    tossed = target;
    tossedFor = 0;
    wait = NextWait();
}

Item* PlayerBot::ChooseTarget() {
    ItemManager* manager = GameController::Instance()->itemManager;
    // Two items in the result area are being matched: nothing to do yet.
    if (manager->resultCells.size() >= 2) return nullptr;
    for (const Item* inResult : manager->resultCells)
        if (inResult->IsMoving()) return nullptr;

    // What a player can see and reach: items at rest in play, by id.
    std::vector<Item*> reachable;
    std::map<std::int32_t, std::vector<Item*>> byId;
    for (Item* item : manager->items) {
        if (!item->CachedNode()->ActiveInHierarchy() || item->IsMoving()) continue;
        if (!ReachablePoint(*item)) continue;
        reachable.push_back(item);
        byId[item->Id()].push_back(item);
    }
    if (reachable.empty()) return nullptr;
    auto pick = [this](const std::vector<Item*>& from) {
        return from[static_cast<std::size_t>(random.Range(0, static_cast<int>(from.size())))];
    };
    // The item of `from` nearest the result area: the one a toss brings in.
    const Terrain* terrain = GameController::Instance()->terrain;
    auto nearest = [&](const std::vector<Item*>& from) {
        if (!terrain || !terrain->trResult) return pick(from);
        const ph::Vec3 target = terrain->trResult->Position();
        Item* best = from.front();
        float bestDistance = 0;
        for (Item* item : from) {
            const ph::Vec3 d = item->CachedNode()->Position() - target;
            const float distance = d.x * d.x + d.z * d.z;
            if (item == from.front() || distance < bestDistance) {
                best = item;
                bestDistance = distance;
            }
        }
        return best;
    };

    if (manager->resultCells.size() == 1) {
        const std::int32_t waiting = manager->resultCells.front()->Id();
        std::vector<Item*> wrong;
        for (Item* item : reachable)
            if (item->Id() != waiting) wrong.push_back(item);
        const auto partners = byId.find(waiting);
        const bool slip = !wrong.empty() && random.Value() < mistakeRate;
        if (partners != byId.end() && !slip) return nearest(partners->second);
        if (slip) ++mistakes;
        // No partner in reach: a tap on another item stirs the heap (it is
        // thrown back) and may uncover the partner.
        return wrong.empty() ? nullptr : pick(wrong);
    }

    // An empty result area: start a pair whose both items are in reach;
    // failing that, any item in reach (its partner may be buried).
    std::vector<Item*> paired;
    for (auto& [id, list] : byId)
        if (list.size() >= 2)
            for (Item* item : list) paired.push_back(item);
    return nearest(paired.empty() ? reachable : paired);
}

std::optional<ph::Vec2> PlayerBot::TrayPoint() const {
    const GameController* controller = GameController::Instance();
    const ItemManager* manager = controller->itemManager;
    ph::Camera* camera = manager->mainCamera ? manager->mainCamera : ph::Camera::Main();
    if (!camera || !controller->terrain || !controller->terrain->trResult) return std::nullopt;
    const ph::Vec3 screen = camera->WorldToScreenPoint(controller->terrain->trResult->Position());
    return ph::Vec2{screen.x, screen.y};
}

float PlayerBot::FloorDistanceToTray(const Item& item) const {
    const Terrain* terrain = GameController::Instance()->terrain;
    if (!terrain || !terrain->trResult) return 0;
    const ph::Vec3 d = item.CachedNode()->Position() - terrain->trResult->Position();
    return std::sqrt(d.x * d.x + d.z * d.z);
}

std::optional<ph::Vec2> PlayerBot::ReachablePoint(const Item& item) const {
    const ItemManager* manager = GameController::Instance()->itemManager;
    ph::Camera* camera = manager->mainCamera ? manager->mainCamera : ph::Camera::Main();
    if (!camera) return std::nullopt;
    const ph::Rect pixels = camera->PixelRect();
    const std::uint32_t itemLayer = ph::LayerMask::GetMask({"Item"});
    auto reaches = [&](const ph::Vec3& world) -> std::optional<ph::Vec2> {
        const ph::Vec3 screen = camera->WorldToScreenPoint(world);
        const ph::Vec2 point{screen.x, screen.y};
        if (!pixels.Contains(point)) return std::nullopt;
        if (ph::InputDispatcher::Raycast(point)) return std::nullopt;
        const ph::Ray ray = camera->ScreenPointToRay(point);
        const auto hit = ph::PhysicsWorld::Raycast(ray.origin, ray.direction,
                                                   ItemManager::TouchRayLength, itemLayer, true);
        if (hit && hit->node && hit->node->GetComponentInParent<Item>() == &item) return point;
        return std::nullopt;
    };
    // The item's middle first: most items are solid there.
    const ph::Vec3 centre = item.CachedNode()->Position();
    if (auto point = reaches(centre)) return point;
    // Then a grid over the top of what is seen of it: a ring (a donut), a
    // pair of cherries or a thin cane has nothing to touch at its middle.
    ph::Bounds bounds;
    std::vector<ph::Node*> open{item.CachedNode()};
    while (!open.empty()) {
        ph::Node* node = open.back();
        open.pop_back();
        std::vector<ph::MeshRenderer*> meshes;
        node->GetComponents(meshes);
        for (const ph::MeshRenderer* mesh : meshes) {
            const ph::Bounds b = mesh->WorldBounds();
            if (b.min.x > b.max.x) continue;
            bounds.min = glm::min(bounds.min, b.min);
            bounds.max = glm::max(bounds.max, b.max);
        }
        for (std::size_t i = 0; i < node->ChildCount(); ++i) open.push_back(node->Child(i));
    }
    if (bounds.min.x > bounds.max.x) return std::nullopt;
    constexpr int Steps = 5;
    for (int i = 0; i < Steps; ++i)
        for (int j = 0; j < Steps; ++j) {
            const float u = (static_cast<float>(i) + 0.5f) / Steps;
            const float v = (static_cast<float>(j) + 0.5f) / Steps;
            const ph::Vec3 world{bounds.min.x + u * (bounds.max.x - bounds.min.x), bounds.max.y,
                                 bounds.min.z + v * (bounds.max.z - bounds.min.z)};
            if (auto point = reaches(world)) return point;
        }
    return std::nullopt;
}

// --- window buttons ------------------------------------------------------------

ph::Button* PlayerBot::FindButton(std::string_view path) {
    const std::vector<std::string_view> names = PathNames(path);
    UIManager* ui = UIManager::Instance();
    if (names.empty() || !ui || !ui->uiRoot) return nullptr;
    std::vector<ph::Node*> open{ui->uiRoot};
    while (!open.empty()) {
        ph::Node* node = open.back();
        open.pop_back();
        if (!node->ActiveInHierarchy()) continue;
        if (node->Name() == names.back() && AncestorsMatch(node, names, names.size() - 1))
            if (auto* button = node->GetComponent<ph::Button>()) return button;
        for (std::size_t i = 0; i < node->ChildCount(); ++i) open.push_back(node->Child(i));
    }
    return nullptr;
}

std::optional<ph::Vec2> PlayerBot::ButtonPoint(std::string_view path) {
    ph::Button* button = FindButton(path);
    if (!button || !button->IsActiveAndEnabled() || !button->IsInteractable()) return std::nullopt;
    const ph::InputDispatcher* dispatcher = ph::InputDispatcher::Current();
    if (!dispatcher || !dispatcher->IsActiveAndEnabled()) return std::nullopt;
    const auto* rect = button->GetNode()->GetComponent<ph::RectTransform>();
    if (!rect) return std::nullopt;
    const ph::Rect screen = rect->ScreenRect();
    const ph::Vec2 middle{screen.x + screen.width / 2, screen.y + screen.height / 2};
    // The top-most control under the finger must be the button or a part of it.
    const ph::Graphic* top = ph::InputDispatcher::Raycast(middle);
    for (const ph::Node* node = top ? top->GetNode() : nullptr; node; node = node->Parent())
        if (node == button->GetNode()) return middle;
    return std::nullopt;
}

bool PlayerBot::TapButton(std::string_view path) {
    if (pressFramesLeft > 0) return false;
    const std::optional<ph::Vec2> point = ButtonPoint(path);
    if (!point) return false;
    ph::Input::Queue(ph::InputEvent::TouchDown(0, *point));
    pressPoint = *point;
    pressFramesLeft = std::max(1, tapFrames);
    dragFramesLeft = 0;
    ++buttonTaps;
    return true;
}
