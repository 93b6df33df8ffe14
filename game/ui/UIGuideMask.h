// UIGuideMask: a spotlight overlay. A full-screen image whose material
// ("UI/GuideMask") darkens everything but a rounded window around a target
// element, inside a circle that shrinks from the whole screen onto the
// target. No part of the game opens it; the guide window ("GuideWindow")
// carries one for the guides to come.
//
// Material properties written: "_EXTENX", "_EXTENY" (half width and height
// of the target), "_Center" (x, y, 0, 0) and "_Silder" (the circle's current
// radius), all in the mask's local units; "_MaskRect" (the mask's own
// rectangle: x min, y min, width, height) lets the shader place its pixels
// in the same units.
#pragma once

#include <functional>
#include <memory>

#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "game/util/OptimizedComponent.h"

namespace ph {
class UiImage;
class Material;
class RectTransform;
}  // namespace ph

class UIGuideMask : public OptimizedComponent {
public:
    // The shader the mask's material draws with.
    static constexpr const char* ShaderName = "UI/GuideMask";
    // Registers the spotlight shader with the shader library; done by
    // RegisterUIFramework, harmless to repeat.
    static void RegisterShader();

    // The overlay image; its material receives the values.
    ph::UiImage* maskImg = nullptr;
    // The circle's final radius (authored) and its starting radius.
    float radius = 0;
    float circleRadius = 0;
    // Half width and half height of the target in the mask's local units.
    float extenX = 0;
    float extenY = 0;
    std::function<void()> onShrinkEnd;
    float currentRadius = 0;
    float timer = 0;
    float shrinkSeconds = 1;

    // The material the spotlight draws with, made on first use. The UI's
    // images draw without materials, so the mask draws its spotlight itself,
    // over the whole UI, and maskImg stays the touch blocker and gives the
    // spotlight its colour.
    std::shared_ptr<ph::Material> MaskMaterial();
    // Frames `target` and starts the circle shrinking; `onShrinkEnd` runs
    // when it is done.
    void Show(ph::RectTransform* target, std::function<void()> onShrinkEnd);
    // A position of the overlay canvas (its x and y taken as a screen point)
    // in the mask's local rectangle coordinates.
    ph::Vec2 WordToMaskPos(const ph::Vec3& worldPos) const;
    // Calls onShrinkEnd when set (for a button of the guide).
    void ShrinkEnd();

    ~UIGuideMask() override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    ph::Result<void> ReadFields(const ph::PrefabFields& fields) override;

private:
    ph::Routine Shrink();

    std::shared_ptr<ph::Material> material_;
};
