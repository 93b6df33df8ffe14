// Graphic: the base of everything a canvas draws (UiImage, Text). It has a
// colour, a tint that selectables and toggles drive without touching the
// authored colour, and raycastTarget: whether the pointer can hit it (an
// invisible, fully transparent image still takes touches when it is a
// raycast target, which is how full-screen blockers work). A graphic's node
// needs a RectTransform (added on Awake when missing) and a Canvas above it.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UiMesh.h"
#include "engine/ui/UiTypes.h"

namespace ph {

class Camera;
class Font;
class Material;
class Texture;

class Graphic : public Component {
public:
    Graphic();

    const Color& GetColor() const { return color_; }
    void SetColor(const Color& c) { color_ = c; }
    // Alpha of the authored colour alone (colour fades tween it).
    float Alpha() const { return color_.a; }
    void SetAlpha(float a) { color_.a = a; }
    bool RaycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool on) { raycastTarget_ = on; }
    // Multiplies the colour when drawn; selectables' colour tint and toggles
    // set it. White by default.
    const Color& TintColor() const { return tint_; }
    void SetTintColor(const Color& c) { tint_ = c; }

    // A material with its own Quad-kind shader to draw with (a spotlight
    // mask's hole), or null for the plain picture shader. Graphics with
    // different materials never share a draw.
    const std::shared_ptr<Material>& GetMaterial() const { return material_; }
    void SetMaterial(std::shared_ptr<Material> material) { material_ = std::move(material); }

    RectTransform& GetRectTransform() const;
    // The canvas drawing this graphic, or null.
    Canvas* GetCanvas() const;

    // The colour drawn: colour x tint x the canvas groups' alpha.
    Color DrawColor() const;
    // True when `screenPoint` hits this graphic (inside its rectangle; the
    // dispatcher also checks raycastTarget, groups and masks). `camera` is
    // the canvas's (null for an overlay); the first form finds it.
    bool Raycast(Vec2 screenPoint) const;
    virtual bool Raycast(Vec2 screenPoint, const Camera* camera) const;

    // Preferred size in canvas units, for fitters and layout groups; -1
    // when the graphic has none on that axis.
    virtual float PreferredWidth() { return -1; }
    virtual float PreferredHeight() { return -1; }
    // Sizes the rectangle to the preferred size (an image's sprite size).
    virtual void SetNativeSize() {}

    // --- for the UI system --------------------------------------------------
    // The texture the mesh samples (the batching key); null is plain white.
    virtual std::shared_ptr<Texture> MainTexture() const { return nullptr; }
    // The font of glyph quads, or null.
    virtual Font* GlyphFont() const { return nullptr; }
    // Outline and shadow of glyphs, in canvas units.
    virtual void GlyphStyle(Color& outline, float& outlineWidth, Color& shadow,
                            Vec2& shadowOffset) const;
    // Adds this frame's geometry in node space: the graphic's own colours
    // multiplied by `multiply` (the tint and the canvas groups' alpha).
    virtual void PopulateMesh(UiMesh& mesh, const Color& multiply) = 0;

protected:
    // Subclasses that override these call them: they enter the graphic in
    // its canvas's drawing.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    Result<void> ReadGraphicFields(const PrefabFields& fields);

private:
    std::shared_ptr<Material> material_;
    mutable RectTransform* rect_ = nullptr;
    mutable std::uint64_t rectGeneration_ = 0;
    Color color_{1, 1, 1, 1};
    Color tint_{1, 1, 1, 1};
    bool raycastTarget_ = true;
};

}  // namespace ph
