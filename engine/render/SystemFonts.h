// SystemFonts: finding installed fonts by family and style through
// fontconfig, so no font path is written into the game. Internal to
// engine/render; Font::LoadSystem is the public way in.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Result.h"

namespace ph {

struct FontFile {
    std::string path;
    int faceIndex = 0;
    std::string family;
    std::string style;
};

// The installed face of `family` in `style` ("Regular", "Bold"). A family
// that is not installed is a failure naming what fontconfig offered instead.
Result<FontFile> FindSystemFont(std::string_view family, std::string_view style);

}  // namespace ph
