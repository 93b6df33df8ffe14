#include "game/util/widgets/RotateAnimation.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Node.h"
#include "engine/core/Prefab.h"
#include "engine/core/Time.h"
#include "game/util/widgets/WidgetFields.h"

void RotateAnimation::Awake() {
    tr = GetNode();
}

void RotateAnimation::Update() {
    if (!tr) return;
    const float degrees = (direction == 0 ? -speed : speed) * ph::Time::DeltaTime();
    if (degrees == 0) return;
    ph::Vec3 around(0, 0, 0);
    around[static_cast<int>(axis)] = 1;
    // Turned about the node's own axis rather than by rewriting Euler
    // angles, which fold over at 90 degrees about X and would reverse the
    // turn there.
    tr->SetLocalRotation(tr->LocalRotation() * glm::angleAxis(glm::radians(degrees), around));
}

ph::Result<void> RotateAnimation::ReadFields(const ph::PrefabFields& fields) {
    if (auto r = fields.Read("speed", speed); !r) return r;
    if (auto r = fields.Read("direction", direction); !r) return r;
    return WidgetFields::ReadEnum(fields, "axis", {"X", "Y", "Z"}, axis);
}
