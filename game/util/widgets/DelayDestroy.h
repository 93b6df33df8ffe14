// DelayDestroy: destroys its node after a delay and reports when the node
// goes, whatever the reason (the delay, a parent destroyed, a scene change).
#pragma once

#include <functional>

#include "engine/core/Component.h"

class DelayDestroy : public ph::Component {
public:
    DelayDestroy();

    // Stores `callback` and asks for the node to be destroyed after
    // `delayTime` seconds of game time.
    void Init(float delayTime, std::function<void()> callback);

    // Called when the node is destroyed; empty: nothing.
    std::function<void()> onDestroy;

protected:
    void OnDestroy() override;
};
