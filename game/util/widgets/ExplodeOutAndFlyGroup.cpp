/*
 * Runs one burst from start to self-destruction. ExplodeOut stores the target and callbacks and
 * starts the Spawn routine, which makes the objects one by one and hands each its timings and a
 * callback into OnOneObjectFlyEnd. That method counts flyingCount down, and at zero OnFlyEnd
 * reports the end and destroys the node. The flag ended_ guards both methods, so late or nested
 * calls do nothing.
 */
#include "game/util/widgets/ExplodeOutAndFlyGroup.h"

#include <utility>

#include "engine/core/Node.h"
#include "engine/core/Prefab.h"
#include "engine/core/Scene.h"
#include "engine/routine/RoutineWait.h"
#include "engine/routine/Routines.h"
#include "engine/tween/Tweens.h"
#include "game/util/Dbg.h"
#include "game/util/widgets/ExplodeOutAndFlyObject.h"
#include "game/util/widgets/WidgetFields.h"

ExplodeOutAndFlyGroup::ExplodeOutAndFlyGroup() {
    SetReceivesUpdates(false);
}

void ExplodeOutAndFlyGroup::ExplodeOut(int count, ph::Node* target,
                                       std::function<void()> onObjectArrived,
                                       std::function<void()> onAllArrived) {
    GetNode()->SetActive(true);
    trTarget = target;
    onFlyTo = std::move(onObjectArrived);
    onFlyEnd = std::move(onAllArrived);
    ended_ = false;
    if (count <= 0) {
        // Nothing will arrive, so nothing would ever end the group.
        flyingCount = 0;
        OnFlyEnd();
        return;
    }
    ph::Routines::Start(*this, Spawn(count));
}

ph::Routine ExplodeOutAndFlyGroup::Spawn(int count) {
    // The full count is set before the first spawn, so an early arrival cannot end the group while
    // others are still to come: with 3 objects and one arrival it stands at 2, even if only one
    // has been made.
    flyingCount = count;
    for (int i = 0; i < count; ++i) {
        ExplodeOutAndFlyObject* object = nullptr;
        if (objPrefab) {
            ph::Result<ph::Node*> made = objPrefab->Instantiate(GetNode());
            if (made)
                object = (*made)->GetComponent<ExplodeOutAndFlyObject>();
            else
                Dbg::LogError(made.Error());
        }
        if (!object) {
            // Counted as arrived at once, so the group still ends.
            Dbg::LogError(
                "ExplodeOutAndFlyGroup: the object template makes no ExplodeOutAndFlyObject");
            OnOneObjectFlyEnd(nullptr);
            // If that was the last object outstanding, the node is already given up for
            // destruction, so nothing more may be spawned under it.
            if (ended_) co_return;
        } else {
            // The index staggers the arrivals: with the default flyDuration 0.3 and flyInterval
            // 0.1, object 0 flies for 0.3 seconds and object 3 for 0.6.
            const float index = static_cast<float>(i);
            const ph::Vec3 targetPos = trTarget ? trTarget->Position() : ph::Vec3(0, 0, 0);
            object->ExplodeOutAndFly(
                config.radiusRange, config.angleRange, config.explodeOutDuration,
                config.explodeEase,
                config.explodeOutPauseDuration + config.explodeOutPauseInterval * index, targetPos,
                config.flyDuration + config.flyInterval * index, config.flyEase,
                [this](ExplodeOutAndFlyObject* arrived) { OnOneObjectFlyEnd(arrived); });
        }
        co_await ph::WaitSeconds(config.spawnInterval);
    }
}

void ExplodeOutAndFlyGroup::OnOneObjectFlyEnd(ExplodeOutAndFlyObject* object) {
    if (ended_) return;
    // Lowered before onFlyTo runs, so a callback that reads flyingCount sees how many are still to
    // arrive.
    --flyingCount;
    if (object) object->GetNode()->SetActive(false);
    if (onFlyTo) onFlyTo();
    if (config.scaleTarget && trTarget) {
        // The pulse keeps the target's depth scale: a zero depth would leave
        // its transform without an inverse, and points could no longer be
        // mapped into it.
        const float depth = trTarget->LocalScale().z;
        // One half grows the target to 1.1 and the other brings it back: a scaleDuration of 0.1
        // gives 0.05 seconds each way. Width and height end at 1 whatever they were before.
        const float half = config.scaleDuration * 0.5f;
        ph::Tweens::NewSequence()
            .Append(ph::Tweens::Scale(*trTarget, ph::Vec3(1.1f, 1.1f, depth), half))
            .Append(ph::Tweens::Scale(*trTarget, ph::Vec3(1, 1, depth), half));
    }
    if (flyingCount <= 0) OnFlyEnd();
}

void ExplodeOutAndFlyGroup::OnFlyEnd() {
    if (ended_) return;
    // Set before the callback, so a call that comes back here through it returns at once.
    ended_ = true;
    if (onFlyEnd) {
        // A copy keeps the running function alive if the callback assigns a new onFlyEnd.
        const std::function<void()> ended = onFlyEnd;
        ended();
    }
    GetNode()->GetScene().Destroy(GetNode());
}

ph::Result<void> ExplodeOutAndFlyGroup::ReadFields(const ph::PrefabFields& fields) {
    if (fields.Has("config")) {
        const nlohmann::json& json = fields.Json().at("config");
        if (!json.is_object()) return ph::Fail("field 'config': an object is expected");
        // The config's members are plain values; they name no nodes.
        if (auto r = config.Read(ph::PrefabFields(json, *GetNode())); !r)
            return ph::Fail("field 'config': " + r.Error());
    }
    // A target read here lasts until ExplodeOut, which stores its own argument over it, null
    // included.
    if (auto r = fields.Read("trTarget", trTarget); !r) return r;
    return WidgetFields::ReadTemplate(fields, "objPrefab", "ExplodeOutAndFlyObject", objPrefab);
}
