/*
 * Draws the texture as a single quad over the node's rectangle and derives the preferred size from
 * the texture's size and uvRect_.
 */
#include "engine/ui/RawImage.h"

#include "engine/core/Prefab.h"
#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"

namespace ph {

float RawImage::PreferredWidth() {
    // A texture 512 wide with uvRect_.width 0.5 prefers 256; without a texture the preferred size
    // is 0.
    return texture_ ? static_cast<float>(texture_->Width()) * uvRect_.width : 0;
}

float RawImage::PreferredHeight() {
    return texture_ ? static_cast<float>(texture_->Height()) * uvRect_.height : 0;
}

void RawImage::SetNativeSize() {
    if (!texture_) return;
    RectTransform& rt = GetRectTransform();
    // With both anchors at one point the parent adds nothing to the size, so sizeDelta alone
    // becomes the width and height.
    rt.SetAnchorMax(rt.AnchorMin());
    rt.SetSizeDelta({PreferredWidth(), PreferredHeight()});
}

void RawImage::PopulateMesh(UiMesh& mesh, const Color& multiply) {
    const Rect r = GetRectTransform().GetRect();
    if (r.width <= 0 || r.height <= 0) return;
    const Color& c = GetColor();
    // uvRect is from the top-left; the quad's lower-left corner samples its
    // bottom edge.
    mesh.AddQuad(
        r.Min(), r.Max(), {uvRect_.x, uvRect_.y + uvRect_.height},
        {uvRect_.x + uvRect_.width, uvRect_.y},
        ToColor32({c.r * multiply.r, c.g * multiply.g, c.b * multiply.b, c.a * multiply.a}));
}

Result<void> RawImage::ReadFields(const PrefabFields& fields) {
    if (auto r = ReadGraphicFields(fields); !r) return r;
    std::vector<float> uv;
    if (auto r = fields.Read("uvRect", uv); !r) return r;
    // The count is checked only when the field is present, so a prefab without it keeps the
    // current uvRect_.
    if (fields.Has("uvRect")) {
        if (uv.size() != 4) return Fail("field 'uvRect': expected [x, y, width, height]");
        uvRect_ = {uv[0], uv[1], uv[2], uv[3]};
    }
    return {};
}

}  // namespace ph
