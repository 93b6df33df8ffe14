// UiImage: a sprite (or plain colour) drawn over a rectangle; the UI's
// "Image" (the prefab type name). Simple stretches the sprite; Sliced keeps
// the sprite's nine-slice borders at their size and stretches the rest;
// Filled shows part of it: horizontally or vertically up to fillAmount, or
// radially (a clock's sweep) through fillAmount of a full turn from
// fillOrigin, clockwise or not. Without a sprite it is a rectangle of its
// colour. Pictures are 100 canvas units per sprite unit: a sprite of 100
// pixels per unit has its pixel size as native size.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/ui/Graphic.h"

namespace ph {

class Sprite;

class UiImage : public Graphic {
public:
    const std::shared_ptr<Sprite>& GetSprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> sprite);
    // Looks the sprite up by "atlas/name" through UiAssets; a miss logs an
    // error and leaves the image without a sprite. The image keeps the name:
    // when pictures are registered later (a bundle's atlases replacing the
    // stand-ins drawn before it loaded) it takes the new picture of that name
    // before it next draws.
    void SetSprite(std::string_view path);

    ImageType GetImageType() const { return type_; }
    void SetImageType(ImageType type) { type_ = type; }
    FillMethod GetFillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod method) { fillMethod_ = method; }
    // 0..1 (clamped).
    float FillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);
    bool FillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool clockwise) { fillClockwise_ = clockwise; }
    // See FillMethod in UiTypes.h for the values.
    int FillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int origin) { fillOrigin_ = origin; }
    // Sliced images without this draw only the border.
    bool FillCenter() const { return fillCenter_; }
    void SetFillCenter(bool on) { fillCenter_ = on; }
    // Simple and Filled images keep the sprite's shape inside the rectangle.
    bool PreserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool on) { preserveAspect_ = on; }

    float PreferredWidth() override;
    float PreferredHeight() override;
    // The rectangle becomes the sprite's size in canvas units.
    void SetNativeSize() override;

    std::shared_ptr<Texture> MainTexture() const override;
    void PopulateMesh(UiMesh& mesh, const Color& multiply) override;

protected:
    Result<void> ReadFields(const PrefabFields& fields) override;

private:
    void Simple(UiMesh& mesh, const Rect& r, Color32 c) const;
    void Sliced(UiMesh& mesh, const Rect& r, Color32 c) const;
    void FilledLinear(UiMesh& mesh, const Rect& r, Color32 c) const;
    void FilledRadial(UiMesh& mesh, const Rect& r, Color32 c) const;
    Rect DrawRect() const;

    // Takes the picture now registered under spritePath_ once the pictures
    // have changed since it was looked up.
    void RefreshSprite();

    std::shared_ptr<Sprite> sprite_;
    std::string spritePath_;  // the name it was set by, or empty
    std::uint64_t spriteRevision_ = 0;
    ImageType type_ = ImageType::Simple;
    FillMethod fillMethod_ = FillMethod::Radial360;
    float fillAmount_ = 1;
    bool fillClockwise_ = true;
    int fillOrigin_ = 0;
    bool fillCenter_ = true;
    bool preserveAspect_ = false;
};

}  // namespace ph
