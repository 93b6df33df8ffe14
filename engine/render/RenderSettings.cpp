/*
 * Keeps the two ambient colours in one static value made on first use. Every accessor goes through
 * V(), which also makes sure RenderSystem is installed, so a changed colour is put back even when
 * no renderer exists.
 */
#include "engine/render/RenderSettings.h"

#include "engine/render/RenderSystem.h"

namespace ph {

namespace {
struct Values {
    Color sky{0.52f, 0.52f, 0.56f, 1};
    Color ground{0.40f, 0.36f, 0.34f, 1};
};
Values& V() {
    static Values values;
    // Installed so that Engine::Reset brings the defaults back.
    RenderSystem::Instance();
    return values;
}
}  // namespace

const Color& RenderSettings::AmbientSky() {
    return V().sky;
}
void RenderSettings::SetAmbientSky(const Color& c) {
    V().sky = c;
}
const Color& RenderSettings::AmbientGround() {
    return V().ground;
}
void RenderSettings::SetAmbientGround(const Color& c) {
    V().ground = c;
}
void RenderSettings::Reset() {
    V() = Values{};
}

}  // namespace ph
