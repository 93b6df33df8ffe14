/*
 * Schedules its node's destruction and runs a callback when it goes.
 */
#include "game/util/widgets/DelayDestroy.h"

#include <utility>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"

DelayDestroy::DelayDestroy() {
    SetReceivesUpdates(false);
}

void DelayDestroy::Init(float delayTime, std::function<void()> callback) {
    onDestroy = std::move(callback);
    GetNode()->GetScene().Destroy(GetNode(), delayTime);
}

void DelayDestroy::OnDestroy() {
    if (onDestroy) {
        // Taken out and cleared before the call, so the callback runs once even if OnDestroy is
        // entered again.
        const std::function<void()> destroyed = std::move(onDestroy);
        onDestroy = {};
        destroyed();
    }
}
