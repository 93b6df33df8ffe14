// Texture: a picture the renderer samples, kept in memory so it can be
// changed (the glyph atlas adds glyphs to its pages) and uploaded again. The
// renderer uploads it on first use and after each change, only the changed
// rectangle when it can. A texture decoded from a picture file's bytes keeps
// those (a few times smaller) instead: the renderer lets its texels go once
// they are uploaded, and they are decoded again if they are asked for (a
// second renderer, or a change). Rows are stored from the top, so texture
// coordinate v = 0 is the top of the picture, as in atlas rectangles.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTypes.h"
#include "engine/resources/Asset.h"

namespace ph {

class Texture : public Asset {
public:
    static constexpr AssetKind StaticKind = AssetKind::Texture;

    // A texture holding `image` (RGBA).
    static std::shared_ptr<Texture> FromImage(std::string name, Image image);
    // A blank texture of the given size and format, every byte 0.
    static std::shared_ptr<Texture> Create(std::string name, int width, int height,
                                           TextureFormat format);
    // Decodes picture bytes; `source` names them in a failure. The texture
    // keeps a copy of the bytes, so its texels can be let go after upload.
    static Result<std::shared_ptr<Texture>> Decode(ByteView bytes, std::string name,
                                                   const std::string& source);
    // Reads and decodes a picture file; the name is the file's stem.
    static Result<std::shared_ptr<Texture>> Load(const std::string& path);
    // A 1 x 1 white texture shared by everything drawn without a picture.
    static const std::shared_ptr<Texture>& White();

    Texture(std::string name, int width, int height, TextureFormat format);
    Texture(const Texture& other);
    Texture& operator=(const Texture&) = delete;
    ~Texture() override;

    int Width() const { return width_; }
    int Height() const { return height_; }
    TextureFormat Format() const { return format_; }
    // Bytes per texel: 4 for Rgba8, 1 for R8.
    int TexelBytes() const { return format_ == TextureFormat::Rgba8 ? 4 : 1; }

    TextureFilter Filter() const { return filter_; }
    void SetFilter(TextureFilter filter);
    TextureWrap Wrap() const { return wrap_; }
    void SetWrap(TextureWrap wrap);
    // Whether the renderer builds mipmaps (smoother when drawn small).
    bool Mipmaps() const { return mipmaps_; }
    void SetMipmaps(bool mipmaps);

    // The texels, row after row from the top (decoded again if they were let
    // go).
    std::span<const std::uint8_t> Texels() const;
    // Writable texels; call MarkDirty for what was changed. A texture changed
    // so is no longer its picture file's: it keeps its texels from then on.
    std::span<std::uint8_t> MutableTexels();
    // Records that a rectangle of texels (x, y from the top-left) changed.
    void MarkDirty(int x, int y, int width, int height);

    // --- for the renderer ---------------------------------------------------
    std::uint64_t Id() const { return id_; }
    // Grows with every change of texels or sampling.
    std::uint32_t Version() const { return version_; }
    // The union of changed rectangles since the last ClearDirty, or an
    // empty rect; x, y, width, height in texels from the top-left.
    const Rect& DirtyRect() const { return dirty_; }
    void ClearDirty() { dirty_ = {}; }
    // Lets the texels go when they can be decoded again from the picture
    // file's bytes (after an upload); otherwise keeps them.
    void ReleaseTexels();
    // Whether the texels are in memory now.
    bool HoldsTexels() const { return !texels_.empty(); }

    std::shared_ptr<Asset> Clone() const override;

private:
    std::uint64_t id_;
    std::uint32_t version_ = 1;
    int width_;
    int height_;
    TextureFormat format_;
    TextureFilter filter_ = TextureFilter::Linear;
    TextureWrap wrap_ = TextureWrap::Clamp;
    bool mipmaps_ = false;
    mutable std::vector<std::uint8_t> texels_;  // empty while let go
    // The picture file's bytes the texels were decoded from, while they
    // still describe them; shared by clones.
    std::shared_ptr<const std::vector<std::uint8_t>> encoded_;
    Rect dirty_;
};

}  // namespace ph
