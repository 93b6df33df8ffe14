/*
 * Holds a picture as one tightly packed byte array and uses stb to turn file bytes into it and
 * back. Load reads a file and passes its bytes to Decode; WritePng sends what EncodePng made to a
 * file. Failures come back in the Result, whereas At and Set only assert their coordinates.
 */
#include "engine/render/Image.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "engine/resources/FileBytes.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#define STBI_FAILURE_USERMSG
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

namespace ph {

Image::Image(int width, int height, Color32 fill)
    : width_(std::max(0, width)), height_(std::max(0, height)) {
    // Widened before multiplying, since the byte count can pass a 32-bit int: 20000 x 30000 x 4 is
    // 2.4 billion.
    pixels_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4);
    for (std::size_t i = 0; i < pixels_.size(); i += 4) {
        pixels_[i] = fill.r;
        pixels_[i + 1] = fill.g;
        pixels_[i + 2] = fill.b;
        pixels_[i + 3] = fill.a;
    }
}

Result<Image> Image::Decode(ByteView bytes, const std::string& source) {
    if (bytes.empty()) return Fail("picture '" + source + "': no bytes");
    // stb takes the length as an int, so a larger size has to be turned away before the cast
    // below.
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return Fail("picture '" + source + "': too large");
    int w = 0, h = 0, channels = 0;
    // The final 4 makes stb deliver RGBA whatever the file holds; channels receives the file's own
    // count, which may differ.
    stbi_uc* data =
        stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!data) return Fail("picture '" + source + "': " + stbi_failure_reason());
    Image image;
    image.width_ = w;
    image.height_ = h;
    image.pixels_.assign(data,
                         data + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    stbi_image_free(data);
    return image;
}

Result<Image> Image::Load(const std::string& path) {
    Result<Bytes> bytes = FileBytes::Read(path);
    if (!bytes) return Fail(bytes.Error());
    return Decode(*bytes, path);
}

Result<Bytes> Image::EncodePng() const {
    if (Empty()) return Fail("an empty image has no PNG form");
    Bytes out;
    // A lambda without captures converts to the plain function pointer stb wants, so the output
    // vector travels through context.
    auto append = [](void* context, void* data, int size) {
        auto* bytes = static_cast<Bytes*>(context);
        const auto* p = static_cast<const std::uint8_t*>(data);
        bytes->insert(bytes->end(), p, p + size);
    };
    if (!stbi_write_png_to_func(append, &out, width_, height_, 4, pixels_.data(), width_ * 4))
        return Fail("the PNG encoder failed");
    return out;
}

Result<void> Image::WritePng(const std::string& path) const {
    // Encoding comes first, so an image that cannot be encoded leaves an existing file untouched.
    Result<Bytes> png = EncodePng();
    if (!png) return Fail("picture '" + path + "': " + png.Error());
    return FileBytes::Write(path, *png);
}

Color32 Image::At(int x, int y) const {
    assert(x >= 0 && y >= 0 && x < width_ && y < height_ && "Image::At out of range");
    // Pixels before this one, times four bytes: in a picture 10 wide, x 3 and y 2 give (2 * 10 +
    // 3) * 4 = 92.
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                           static_cast<std::size_t>(x)) *
                          4;
    return {pixels_[i], pixels_[i + 1], pixels_[i + 2], pixels_[i + 3]};
}

void Image::Set(int x, int y, Color32 c) {
    assert(x >= 0 && y >= 0 && x < width_ && y < height_ && "Image::Set out of range");
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                           static_cast<std::size_t>(x)) *
                          4;
    pixels_[i] = c.r;
    pixels_[i + 1] = c.g;
    pixels_[i + 2] = c.b;
    pixels_[i + 3] = c.a;
}

void Image::FlipRows() {
    const std::size_t row = static_cast<std::size_t>(width_) * 4;
    std::vector<std::uint8_t> tmp(row);
    // Swaps pairs from the outside in; with 5 rows, 0 and 4 then 1 and 3 trade places and row 2
    // stays.
    for (int y = 0; y < height_ / 2; ++y) {
        std::uint8_t* a = pixels_.data() + static_cast<std::size_t>(y) * row;
        std::uint8_t* b = pixels_.data() + static_cast<std::size_t>(height_ - 1 - y) * row;
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
}

}  // namespace ph
