/*
 * Moves one collectible object through its life by switching its body between physics and tweens.
 * OnSelect(), OnMove() and OnUnselect() follow one touch and share `moveCount`, which decides at
 * release whether it was a tap or a drag. MoveToResultContent() flies the item into a slot, and
 * ThrowToScene() returns it to the heap. Contacts with the result area go to the item manager,
 * which must be told through ForgetItem() before the item disappears. Init() has to run first,
 * since the other methods use the node it stores.
 */
#include "game/core/Item.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/core/ItemManager.h"
#include "game/core/Terrain.h"
#include "game/data/GameConfig.h"
#include "game/screens/GameWindow.h"

namespace {

// Offsets with a squared length up to this count as "already there".
constexpr float NearEnough = 0.1f;
// Frames of a touch below which (without sideways moves) it is a tap.
constexpr std::int32_t TapCount = 10;
// Upward speed limits of a dragged and of a tossed item.
constexpr float MaxDragRise = 10;
// The lower limit makes a toss go upwards even when the result area lies level with or below the
// item.
constexpr float MinTossRise = 5;
constexpr float MaxTossRise = 10;
// The held item's size, and the wrong item's pulse.
constexpr float SelectScale = 1.2f;
// A factor on the record's slot scale, unlike SelectScale, which is an absolute size.
constexpr float WrongPulse = 1.1f;
constexpr float WrongPulseDuration = 0.1f;
constexpr float ThrowScaleDuration = 0.1f;

void CollectRenderers(const ph::Node& node, std::vector<ph::MeshRenderer*>& out) {
    node.GetComponents(out);
    for (std::size_t i = 0; i < node.ChildCount(); ++i) CollectRenderers(*node.Child(i), out);
}

// Every touch of an item restarts the HUD's count of idle seconds.
void ResetIdleTimer() {
    GameWindow::unSelectItemSecond = 0;
}

}  // namespace

void Item::Init(const XlsxInfo::ItemInfo& info) {
    itemInfo = info;
    tr = GetNode();
    tr->SetLocalScale({1, 1, 1});
    // A repeated Init() replaces the record and resets the scale but keeps the parts found the
    // first time.
    if (!initComponent) InitComponent();
}

void Item::InitComponent() {
    itemBody = GetComponent<ph::Rigidbody>();
    itemCollider = tr->GetComponentInChildren<ph::Collider>(true);
    meshRenderers.clear();
    CollectRenderers(*tr, meshRenderers);
    initComponent = true;
}

void Item::Drop(const ph::Vec3& velocity) {
    if (itemBody) itemBody->SetVelocity(velocity);
}

void Item::KillTweens() {
    // Two targets are in use: the node for its own tweens and the wrong-item pulse, and this
    // component for the height tween of OnSelect(). Killing only one would leave the other running
    // against the next motion.
    ph::Tweens::Kill(tr);
    ph::Tweens::Kill(this);
}

void Item::OnSelect() {
    KillTweens();
    // A flight into the result area stopped here never completes, so the
    // item is no longer on its way anywhere.
    isMoving_ = false;
    moveCount = 0;
    ph::Tweens::Scale(*tr, SelectScale, scaleDuration);
    // Only y is written, onto the position read at that moment, so the lift does not undo the
    // sideways movement from OnMove().
    ph::Tweens::To([this] { return tr->LocalPosition().y; },
                   [this](float y) {
                       ph::Vec3 p = tr->LocalPosition();
                       p.y = y;
                       tr->SetLocalPosition(p);
                   },
                   GameConfig::ItemSelectHeight().Value(), scaleDuration)
        .SetTarget(this);
    // Gravity would pull against the lift. The collider is made solid again because a flight into
    // the result area turns it into a trigger.
    if (itemBody) itemBody->SetUseGravity(false);
    if (itemCollider) itemCollider->SetIsTrigger(false);
    ResetIdleTimer();
}

void Item::OnMove() {
    ++moveCount;
    ph::Camera* camera =
        itemManager && itemManager->mainCamera ? itemManager->mainCamera : ph::Camera::Main();
    if (!camera) return;
    const ph::Vec2 pointer = ph::Input::PointerPosition();
    // The point is taken on the near plane and its height is then replaced, so only x and z come
    // from the pointer.
    ph::Vec3 target = camera->ScreenToWorldPoint({pointer.x, pointer.y, camera->NearClip()});
    target.y = GameConfig::ItemSelectHeight().Value();
    const ph::Vec3 offset = target - tr->Position();
    // Height is left out, so the lift itself does not count as dragging. The limit is a squared
    // length: 0.1 means about 0.32 units. One sideways frame adds 10 on top of the frame's 1,
    // which rules out a tap for the rest of the touch.
    if (offset.x * offset.x + offset.z * offset.z > NearEnough) moveCount += TapCount;
    if (itemBody) {
        // The speed grows with the distance still to cover, so the item slows as it nears the
        // finger. Within the limit it is stopped outright, which keeps it from drifting on with
        // its last velocity.
        if (glm::dot(offset, offset) > NearEnough) {
            ph::Vec3 velocity = offset * GameConfig::ItemMoveVelocityScale().Value();
            velocity.y = std::min(velocity.y, MaxDragRise);
            itemBody->SetVelocity(velocity);
        } else {
            itemBody->SetVelocity({0, 0, 0});
        }
    }
    ResetIdleTimer();
}

void Item::OnUnselect() {
    KillTweens();
    isMoving_ = false;
    ph::Tweens::Scale(*tr, 1.0f, scaleDuration);
    if (itemBody) {
        itemBody->SetUseGravity(true);
        // Nine held frames without sideways movement give 9 and count as a tap; a tenth makes it a
        // drag.
        if (moveCount < TapCount) {
            Terrain* terrain = itemManager ? itemManager->SceneTerrain() : nullptr;
            if (terrain && terrain->trResult) {
                const ph::Vec3 offset = terrain->trResult->Position() - tr->Position();
                if (glm::dot(offset, offset) > NearEnough) {
                    ph::Vec3 velocity = offset * GameConfig::ItemTouchVelocityScale().Value();
                    // Only the rise is limited: -3 becomes 5 and 14 becomes 10, while x and z keep
                    // the scaled offset.
                    velocity.y = std::clamp(velocity.y, MinTossRise, MaxTossRise);
                    itemBody->SetVelocity(velocity);
                }
            }
        } else {
            // A released drag keeps its direction and carries on with a scaled share of its speed.
            itemBody->SetVelocity(itemBody->Velocity() *
                                  GameConfig::ItemStopMoveVelocityScale().Value());
        }
    }
    ResetIdleTimer();
}

float Item::MoveToResultContent(ph::Node* target, std::function<void(Item*)> onMoveEnd, float speed,
                                bool isSame) {
    (void)isSame;
    KillTweens();
    isMoving_ = true;
    tr->SetParent(target, true);
    // Measured to the target's origin, though the tween ends at the record's box position, so
    // `speed` is approximate. A distance of 6 at speed 12 takes 0.5 seconds. Without a target, the
    // distance is the length of the local position.
    const float distance = target ? glm::length(tr->Position() - target->Position())
                                  : glm::length(tr->LocalPosition());
    if (itemBody) {
        itemBody->SetUseGravity(false);
        itemBody->SetVelocity({0, 0, 0});
        itemBody->SetAngularVelocity({0, 0, 0});
    }
    if (itemCollider) itemCollider->SetIsTrigger(true);
    tr->SetLocalRotation(ph::IdentityQuat());

    // A speed of zero or less gives a duration of 0 instead of a division by zero.
    const float duration = speed > 0 ? distance / speed : 0;
    const XlsxInfo::ItemInfo& i = itemInfo;
    // The flag is cleared before the callback, so `onMoveEnd` sees an item that is no longer
    // moving. If KillTweens() cuts the flight short, the callback does not run.
    ph::Tweens::LocalMove(*tr, {i.boxPositionX, i.boxPositionY, i.boxPositionZ}, duration)
        .OnComplete([this, onMoveEnd = std::move(onMoveEnd)] {
            isMoving_ = false;
            if (onMoveEnd) onMoveEnd(this);
        });
    ph::Tweens::LocalRotate(*tr, ph::Vec3{i.boxAngleX, i.boxAngleY, i.boxAngleZ}, duration);
    ph::Tweens::Scale(*tr, i.boxScaleRate, duration);
    return duration;
}

void Item::MoveToLocalX(std::function<void()> onMergedAction, ph::Node* target, float duration) {
    // Without a target the item tweens to where it already is, so the callback still comes at the
    // end of `duration`.
    const ph::Vec3 to = target ? target->Position() : tr->Position();
    ph::Tweens::Move(*tr, to, duration).OnComplete([onMergedAction = std::move(onMergedAction)] {
        if (onMergedAction) onMergedAction();
    });
}

void Item::ReleasePhysics() {
    ph::Scene& scene = tr->GetScene();
    if (itemBody) scene.Destroy(itemBody);
    if (itemCollider) scene.Destroy(itemCollider);
    // The other methods test these pointers before use, so clearing them lets later calls skip the
    // physics.
    itemBody = nullptr;
    itemCollider = nullptr;
}

void Item::Release() {
    itemInfo = {};
    OnMoveToResultEndAction = nullptr;
    KillTweens();
    // The manager drops the item while the pointer is still set; clearing it afterwards keeps
    // OnDestroy() from reporting the item a second time.
    if (itemManager) itemManager->ForgetItem(this);
    itemManager = nullptr;
    GetNode()->GetScene().Destroy(GetNode());
}

void Item::ThrowToScene() {
    const ph::Vec3 direction = ph::Random::OnUnitSphere();
    if (itemBody) itemBody->SetUseGravity(true);
    ph::Vec3 p = tr->LocalPosition();
    p.y = GameConfig::ItemThrowHeight().Value();
    tr->SetLocalPosition(p);
    if (itemBody) {
        itemBody->SetVelocity({GameConfig::ItemThrowVelocityX().Value(),
                               GameConfig::ItemThrowVelocityY().Value(),
                               GameConfig::ItemThrowVelocityZ().Value()});
        // The direction has length 1, so the spin axis is random but its speed is exactly the
        // configured value.
        itemBody->SetAngularVelocity(direction * GameConfig::ItemThrowAngleVelocity().Value());
    }
    if (itemCollider) itemCollider->SetIsTrigger(false);
    ph::Tweens::Scale(*tr, 1.0f, ThrowScaleDuration);
}

void Item::WrongScale() {
    // With a rate of 0.5 the item grows to 0.55 and returns to 0.5, taking 0.2 seconds in all.
    const float rate = itemInfo.boxScaleRate;
    ph::Tweens::NewSequence()
        .Append(ph::Tweens::Scale(*tr, WrongPulse * rate, WrongPulseDuration))
        .Append(ph::Tweens::Scale(*tr, rate, WrongPulseDuration))
        .SetTarget(tr);
}

void Item::OnTriggerEnter(ph::Node& other) {
    if (itemManager && other.Name() == ResultsName) itemManager->OnItemEnterResult(this);
}

void Item::OnTriggerExit(ph::Node& other) {
    if (itemManager && other.Name() == ResultsName) itemManager->OnItemExitResult(this);
}

// Covers a node destroyed without Release(), so the manager is not left holding a dead item.
void Item::OnDestroy() {
    if (itemManager) itemManager->ForgetItem(this);
    itemManager = nullptr;
}
