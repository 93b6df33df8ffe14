/*
 * Registers lights with RenderWorld while they are enabled, takes the front of that list as the
 * main one, and fills a light from prefab fields.
 */
#include "engine/render/Light.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/core/Prefab.h"
#include "engine/render/RenderWorld.h"

namespace ph {

void Light::SetShadowStrength(float strength) {
    shadowStrength_ = std::clamp(strength, 0.0f, 1.0f);
}

Vec3 Light::Direction() const {
    return glm::normalize(GetNode()->Forward());
}

Light* Light::Main() {
    const auto& lights = RenderWorld::List<Light>();
    return lights.empty() ? nullptr : lights.front();
}

void Light::OnEnable() {
    RenderWorld::Add(this);
}
void Light::OnDisable() {
    RenderWorld::Remove(this);
}

Result<void> Light::ReadFields(const PrefabFields& fields) {
    // Strength goes through a local so that a prefab value is clamped too: 1.5 becomes 1. The
    // first failed read returns at once, keeping the fields already read.
    float strength = shadowStrength_;
    if (auto r = fields.Read("color", color_); !r) return r;
    if (auto r = fields.Read("intensity", intensity_); !r) return r;
    if (auto r = fields.Read("shadows", shadows_); !r) return r;
    if (auto r = fields.Read("shadowStrength", strength); !r) return r;
    SetShadowStrength(strength);
    return {};
}

}  // namespace ph
