// RawImage: a whole texture (or the part uvRect names, in 0..1 texture
// coordinates from the top-left) stretched over the rectangle: a camera's
// picture, a generated texture. Sprites from atlases belong in UiImage.
#pragma once

#include <memory>

#include "engine/render/RenderTypes.h"
#include "engine/ui/Graphic.h"

namespace ph {

class RawImage : public Graphic {
public:
    const std::shared_ptr<Texture>& GetTexture() const { return texture_; }
    void SetTexture(std::shared_ptr<Texture> texture) { texture_ = std::move(texture); }
    const Rect& UvRect() const { return uvRect_; }
    void SetUvRect(const Rect& uv) { uvRect_ = uv; }

    float PreferredWidth() override;
    float PreferredHeight() override;
    void SetNativeSize() override;

    std::shared_ptr<Texture> MainTexture() const override { return texture_; }
    void PopulateMesh(UiMesh& mesh, const Color& multiply) override;

protected:
    Result<void> ReadFields(const PrefabFields& fields) override;

private:
    std::shared_ptr<Texture> texture_;
    Rect uvRect_{0, 0, 1, 1};
};

}  // namespace ph
