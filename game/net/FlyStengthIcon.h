// FlyStengthIcon: the strength icon that flies to the start button when a
// level starts. While it flies (0.9 s) the user-interface input is off, so
// no button reacts. The last enabled icon is `Instance`.
#pragma once

#include <functional>

#include "engine/core/Node.h"
#include "engine/routine/Routine.h"
#include "game/util/OptimizedComponent.h"

class FlyStengthIcon : public OptimizedComponent {
public:
    static constexpr const char* ClassName = "FlyStengthIcon";
    static inline FlyStengthIcon* Instance = nullptr;

    ph::Node* originParent = nullptr;
    ph::Vec3 originLocalPos{};
    ph::Vec3 originLocalScale{1, 1, 1};
    int sibling = 0;

    // Flies to `target` and calls `callback` 0.9 s after the start.
    void Fly(std::function<void()> callback, ph::Node* target);
    // Back under originParent at its recorded place, scale and sibling index.
    void ResetPos();

protected:
    void OnEnable() override;
    void OnDestroy() override;

private:
    ph::Routine Move(ph::Node* target);
};
