// AtlasPacker: packs the rasterised UI pictures onto atlas pages and writes
// the pages (PNG) with their atlas indices (engine/resources/AtlasAsset.h).
//
// Pictures are named "<atlas>/<name>" ("icons/star"); every atlas prefix gets
// its own index file "<atlas>.atlas" over the shared pages, so a prefab names
// a picture "icons/star" and the UI finds it in the atlas "icons". Pictures
// lie on shelves, tallest first, each with a margin of its own of 2 pixels
// (4 between neighbours, 2 to the page edge) that repeats its edge pixels, so
// filtering at the edge never picks up a neighbour. Nine-slice borders
// (left, bottom, right, top, in pixels) are written per sprite as "border".
#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "engine/render/Image.h"

namespace ph::pipeline {

// One picture to pack.
struct PackInput {
    std::string name;  // "<atlas>/<name>"
    Image image;
    std::array<int, 4> border{0, 0, 0, 0};  // left, bottom, right, top
};

// Where a picture landed.
struct PackedSprite {
    std::string name;
    int page = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    std::array<int, 4> border{0, 0, 0, 0};
};

struct PackResult {
    std::vector<Image> pages;
    std::vector<PackedSprite> sprites;  // in input order
};

class AtlasPacker {
public:
    // The margin every picture has to itself, filled with its edge pixels.
    static constexpr int Padding = 2;

    // Packs onto pages at most `maxSize` square (width fixed at the smallest
    // power of two that fits the widest picture and holds the area, height
    // the smallest power of two that holds the shelves). Fails on an empty
    // list, a picture wider or taller than a page, a bad name, a name given
    // twice, or borders that do not fit their picture.
    static Result<PackResult> Pack(std::vector<PackInput> inputs, int maxSize = 2048);

    // The index text of one atlas: the pages "<pageBase>_<n>.png" and the
    // sprites whose names start with "<atlas>/" (written without the prefix).
    static std::string IndexText(const PackResult& packed, const std::string& atlas,
                                 const std::string& pageBase);

    // Writes "<pageBase>_<n>.png" and "<atlas>.atlas" for every atlas prefix
    // into `folder`, removing the .png and .atlas files left there by an
    // earlier run first.
    static Result<void> Write(const PackResult& packed, const std::filesystem::path& folder,
                              const std::string& pageBase);

    // A contact sheet: every picture in a grid of `cell`-pixel squares over a
    // checkered background, in input order.
    static Image ContactSheet(const std::vector<PackInput>& inputs, int cell = 272,
                              int columns = 8);

    // Nine-slice borders read from JSON text: { "ui/panel": [l, b, r, t] }.
    static Result<std::map<std::string, std::array<int, 4>>> ReadBorders(const std::string& text);
};

}  // namespace ph::pipeline
