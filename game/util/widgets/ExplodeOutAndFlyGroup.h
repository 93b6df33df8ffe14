// ExplodeOutAndFlyGroup: one burst: it spawns `count` copies of its object
// template, each bursting out and flying to the target one after another,
// pulses the target on every arrival and goes away after the last one.
#pragma once

#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"
#include "game/util/widgets/ExplodeOutAndFlyConfig.h"

namespace ph {
class Prefab;
}
class ExplodeOutAndFlyObject;

class ExplodeOutAndFlyGroup : public ph::Component {
public:
    ExplodeOutAndFlyGroup();

    // Activates the group and spawns `count` objects, one every
    // config.spawnInterval seconds: object i pauses explodeOutPauseDuration +
    // explodeOutPauseInterval x i after its burst and flies flyDuration +
    // flyInterval x i seconds to where `target` is when it spawns.
    // `onObjectArrived` runs once per arrival, `onAllArrived` once after the
    // last; then the group is destroyed with its objects. A count of 0 or
    // less ends at once (onAllArrived, then the group goes).
    void ExplodeOut(int count, ph::Node* target, std::function<void()> onObjectArrived,
                    std::function<void()> onAllArrived);
    // One object arrived: hides it, reports it, pulses the target and ends
    // the group after the last.
    void OnOneObjectFlyEnd(ExplodeOutAndFlyObject* object);
    // Reports the end and destroys the group.
    void OnFlyEnd();

    ExplodeOutAndFlyConfig config;
    // The template of one flying object: a node description whose root
    // carries an ExplodeOutAndFlyObject.
    std::shared_ptr<const ph::Prefab> objPrefab;
    ph::Node* trTarget = nullptr;
    std::function<void()> onFlyEnd;
    std::function<void()> onFlyTo;
    int flyingCount = 0;

protected:
    ph::Result<void> ReadFields(const ph::PrefabFields& fields) override;

private:
    ph::Routine Spawn(int count);
    // Whether OnFlyEnd has run (a group ends once).
    bool ended_ = false;
};
