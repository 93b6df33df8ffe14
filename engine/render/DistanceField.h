// Signed distance fields from glyph coverage, so one small rasterisation of
// a glyph draws sharp at every size and outlines cost nothing. Internal to
// engine/render.
#pragma once

#include <cstdint>
#include <vector>

namespace ph {

// A distance field of a coverage bitmap (`width` x `height`, rows `pitch`
// bytes apart, 0 empty .. 255 full), padded by `spread` texels on every side.
// Texel value 128 lies on the outline; each texel further in adds and each
// further out takes away 127 / spread. The result is (width + 2 spread) x
// (height + 2 spread), rows from the top.
std::vector<std::uint8_t> MakeDistanceField(const std::uint8_t* coverage, int width, int height,
                                            int pitch, int spread);

}  // namespace ph
