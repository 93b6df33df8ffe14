// Image: RGBA pixels in memory, rows from the top, with PNG decoding and
// encoding (stb). Screenshots come back as one; textures are made from one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "engine/render/RenderTypes.h"
#include "engine/resources/ResourcesTypes.h"

namespace ph {

class Image {
public:
    Image() = default;
    // A width x height image filled with `fill`; sizes below 0 are taken as 0.
    Image(int width, int height, Color32 fill = {0, 0, 0, 0});

    // Decodes PNG (or another format stb reads) bytes to RGBA; `source` names
    // the bytes in the message of a failure.
    static Result<Image> Decode(ByteView bytes, const std::string& source);
    // Reads and decodes a picture file.
    static Result<Image> Load(const std::string& path);
    // PNG bytes of this image.
    Result<Bytes> EncodePng() const;
    // Writes this image as a PNG file, replacing what was there.
    Result<void> WritePng(const std::string& path) const;

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Empty() const { return width_ == 0 || height_ == 0; }
    // The pixel in column x of row y counted from the top; both in range.
    Color32 At(int x, int y) const;
    void Set(int x, int y, Color32 c);
    // Four bytes per pixel, row after row from the top.
    const std::vector<std::uint8_t>& Pixels() const { return pixels_; }
    std::vector<std::uint8_t>& MutablePixels() { return pixels_; }

    // Turns the rows upside down (GL reads rows from the bottom).
    void FlipRows();

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace ph
