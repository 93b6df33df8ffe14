/*
 * Keeps a picture's texels in memory along with what a renderer needs to notice changes: an id, a
 * version and the rectangle that changed. Decoded textures also hold their encoded bytes, so
 * ReleaseTexels can drop the texels and Texels can rebuild them on demand. Writing goes through
 * MutableTexels, which gives up the encoded bytes, followed by MarkDirty.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <filesystem>
#include <utility>

#include "engine/render/GpuResources.h"

namespace ph {

// Sizes below 1 become 1, so the texel buffer is never empty after construction; an empty buffer
// can therefore mean that the texels were let go. The factors are widened before multiplying so
// that large sizes do not overflow int.
Texture::Texture(std::string name, int width, int height, TextureFormat format)
    : Asset(std::move(name), AssetKind::Texture),
      id_(GpuResources::NewId()),
      width_(std::max(1, width)),
      height_(std::max(1, height)),
      format_(format) {
    texels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) *
                       static_cast<std::size_t>(TexelBytes()),
                   0);
}

// A copy gets its own id, while version_ and dirty_ start from their defaults, so it counts as a
// new texture. If the source has let its texels go, the copy starts without them too and decodes
// from the shared bytes.
Texture::Texture(const Texture& other)
    : Asset(other),
      id_(GpuResources::NewId()),
      width_(other.width_),
      height_(other.height_),
      format_(other.format_),
      filter_(other.filter_),
      wrap_(other.wrap_),
      mipmaps_(other.mipmaps_),
      texels_(other.texels_),
      encoded_(other.encoded_) {}

Texture::~Texture() {
    GpuResources::Released(id_);
}

std::shared_ptr<Texture> Texture::FromImage(std::string name, Image image) {
    auto t = std::make_shared<Texture>(std::move(name), std::max(1, image.Width()),
                                       std::max(1, image.Height()), TextureFormat::Rgba8);
    // An empty image keeps the constructor's single zeroed texel.
    if (!image.Empty()) t->texels_ = std::move(image.MutablePixels());
    return t;
}

std::shared_ptr<Texture> Texture::Create(std::string name, int width, int height,
                                         TextureFormat format) {
    return std::make_shared<Texture>(std::move(name), width, height, format);
}

Result<std::shared_ptr<Texture>> Texture::Decode(ByteView bytes, std::string name,
                                                 const std::string& source) {
    Result<Image> image = Image::Decode(bytes, source);
    if (!image) return Fail(image.Error());
    std::shared_ptr<Texture> t = FromImage(std::move(name), std::move(image).Value());
    // Copied because the view does not own its bytes, which the caller may free after this call.
    t->encoded_ = std::make_shared<const std::vector<std::uint8_t>>(bytes.begin(), bytes.end());
    return t;
}

std::span<const std::uint8_t> Texture::Texels() const {
    if (texels_.empty()) {
        const std::size_t size = static_cast<std::size_t>(width_) *
                                 static_cast<std::size_t>(height_) *
                                 static_cast<std::size_t>(TexelBytes());
        // The bytes decoded once already; should they fail now, the texture
        // shows clear rather than stale memory.
        Result<Image> image =
            encoded_ ? Image::Decode(*encoded_, Name()) : Result<Image>(Fail("no picture"));
        // The size must match too, since callers index the span by width_ and height_.
        if (image && image->Width() == width_ && image->Height() == height_)
            texels_ = std::move(image->MutablePixels());
        else
            texels_.assign(size, 0);
    }
    return texels_;
}

std::span<std::uint8_t> Texture::MutableTexels() {
    (void)Texels();
    // Dropped only after Texels() has run, which may need these bytes to decode. From here on
    // ReleaseTexels does nothing, so edits cannot be lost to a later decode.
    encoded_.reset();
    return texels_;
}

void Texture::ReleaseTexels() {
    if (!encoded_) return;
    // Swapping with a temporary frees the memory; clear() would keep the capacity.
    std::vector<std::uint8_t>().swap(texels_);
}

Result<std::shared_ptr<Texture>> Texture::Load(const std::string& path) {
    Result<Image> image = Image::Load(path);
    if (!image) return Fail(image.Error());
    return FromImage(std::filesystem::path(path).stem().string(), std::move(image).Value());
}

const std::shared_ptr<Texture>& Texture::White() {
    static const std::shared_ptr<Texture> white = FromImage("White", Image(1, 1, Color32{}));
    return white;
}

void Texture::SetFilter(TextureFilter filter) {
    // An unchanged setting must not raise the version, which signals a change. A real change
    // raises it but leaves dirty_ alone, as no texels changed.
    if (filter_ == filter) return;
    filter_ = filter;
    ++version_;
}

void Texture::SetWrap(TextureWrap wrap) {
    if (wrap_ == wrap) return;
    wrap_ = wrap;
    ++version_;
}

void Texture::SetMipmaps(bool mipmaps) {
    if (mipmaps_ == mipmaps) return;
    mipmaps_ = mipmaps;
    ++version_;
}

void Texture::MarkDirty(int x, int y, int width, int height) {
    // Clamping both edges cuts off what lies outside: x = -2 with width 5 leaves columns 0 to 2 of
    // a wider texture.
    const int x0 = std::clamp(x, 0, width_), y0 = std::clamp(y, 0, height_);
    const int x1 = std::clamp(x + width, 0, width_), y1 = std::clamp(y + height, 0, height_);
    if (x1 <= x0 || y1 <= y0) return;
    ++version_;
    // The first rectangle is taken as it is; a union with the empty one would stretch it to the
    // origin. Later ones grow it: (0, 0, 2, 2) and (5, 5, 1, 1) give (0, 0, 6, 6).
    if (dirty_.width <= 0) {
        dirty_ = {static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 - x0),
                  static_cast<float>(y1 - y0)};
        return;
    }
    const float nx0 = std::min(dirty_.x, static_cast<float>(x0));
    const float ny0 = std::min(dirty_.y, static_cast<float>(y0));
    const float nx1 = std::max(dirty_.x + dirty_.width, static_cast<float>(x1));
    const float ny1 = std::max(dirty_.y + dirty_.height, static_cast<float>(y1));
    dirty_ = {nx0, ny0, nx1 - nx0, ny1 - ny0};
}

std::shared_ptr<Asset> Texture::Clone() const {
    return std::make_shared<Texture>(*this);
}

}  // namespace ph
