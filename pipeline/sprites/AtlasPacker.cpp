/*
 * Lays pictures out on shared pages and turns the result into files. Pack checks every input
 * before it places anything, then works on a sorted list of indices, so pictures are placed
 * tallest first while the result keeps the input order. IndexText and Write take its PackResult:
 * IndexText filters the shared sprites down to one atlas prefix, and Write calls it once per
 * prefix after the page images are out. ContactSheet and ReadBorders stand apart and need no
 * packing.
 */
#include "pipeline/sprites/AtlasPacker.h"

#include <algorithm>
#include <numeric>
#include <set>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/crypto/CryptoTypes.h"
#include "engine/resources/FileBytes.h"

namespace ph::pipeline {

namespace {

int PowerOfTwoAtLeast(int n) {
    int p = 1;
    while (p < n) p *= 2;
    return p;
}

// Exactly one slash with text on both sides: "icons/star" passes, "star", "icons/" and "a/b/c" do
// not. The part before the slash becomes a file name in Write, so dots, spaces and backslashes are
// kept out as well.
bool ValidName(const std::string& name) {
    const auto slash = name.find('/');
    if (slash == std::string::npos || slash == 0 || slash + 1 == name.size()) return false;
    if (name.find('/', slash + 1) != std::string::npos) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '/';
    });
}

std::string AtlasOf(const std::string& name) {
    return name.substr(0, name.find('/'));
}

// Copies `image` to (x, y) of `page` and repeats its edge pixels `pad` pixels outwards.
void Blit(Image& page, const Image& image, int x, int y, int pad) {
    for (int dy = -pad; dy < image.Height() + pad; ++dy)
        for (int dx = -pad; dx < image.Width() + pad; ++dx) {
            const int px = x + dx, py = y + dy;
            if (px < 0 || py < 0 || px >= page.Width() || py >= page.Height()) continue;
            // Clamping picks the nearest pixel of the picture, corners included: with 10 columns
            // and a pad of 2, dx = -2 and -1 read column 0, while 10 and 11 read column 9. The
            // picture must not be empty, which Pack makes sure of.
            const int sx = std::clamp(dx, 0, image.Width() - 1);
            const int sy = std::clamp(dy, 0, image.Height() - 1);
            page.Set(px, py, image.At(sx, sy));
        }
}

// `x` and `y` are the corner of the picture itself, inside its padding, not of its cell.
struct Placement {
    int page, x, y;
};

// Shelf packing of `order` (indices into inputs) into pages `width` wide and
// at most `maxHeight` tall; every picture takes a cell of its size plus the
// padding on each side, so each has a gap of its own to repeat its edge
// into. Returns the used height of every page.
std::vector<int> Shelves(const std::vector<PackInput>& inputs,
                         const std::vector<std::size_t>& order, int width, int maxHeight,
                         std::vector<Placement>& placed) {
    const int pad = AtlasPacker::Padding;
    std::vector<int> heights{0};
    int shelfX = 0, shelfY = 0, shelfHeight = 0;
    placed.assign(inputs.size(), {});
    for (std::size_t i : order) {
        const int w = inputs[i].image.Width() + 2 * pad, h = inputs[i].image.Height() + 2 * pad;
        // The shelf must be closed before the height is checked, as closing it moves `shelfY`.
        // With a width of 64 and cells of 32, the third picture starts a second shelf. A cell
        // wider than `width` would stick out, so the caller keeps `width` at least as large as the
        // widest cell.
        if (shelfX + w > width) {
            shelfY += shelfHeight;
            shelfX = 0;
            shelfHeight = 0;
        }
        if (shelfY + h > maxHeight) {
            heights.push_back(0);
            shelfX = shelfY = 0;
            shelfHeight = 0;
        }
        // Stored under the input's index, not its place in `order`, so Pack can pair the two
        // lists.
        placed[i] = {static_cast<int>(heights.size()) - 1, shelfX + pad, shelfY + pad};
        shelfX += w;
        shelfHeight = std::max(shelfHeight, h);
        heights.back() = std::max(heights.back(), shelfY + h);
    }
    return heights;
}

}  // namespace

Result<PackResult> AtlasPacker::Pack(std::vector<PackInput> inputs, int maxSize) {
    if (inputs.empty()) return Fail("no pictures to pack");
    std::set<std::string> names;
    int widest = 0;
    for (const PackInput& in : inputs) {
        const std::string where = "picture '" + in.name + "'";
        if (!ValidName(in.name))
            return Fail(where + ": names are \"<atlas>/<name>\" of letters, digits and _");
        if (!names.insert(in.name).second) return Fail(where + " is given twice");
        if (in.image.Empty()) return Fail(where + " is empty");
        if (in.image.Width() + 2 * Padding > maxSize || in.image.Height() + 2 * Padding > maxSize)
            return Fail(where + " does not fit a " + std::to_string(maxSize) + " pixel page");
        const auto& b = in.border;
        if (std::any_of(b.begin(), b.end(), [](int v) { return v < 0; }) ||
            b[0] + b[2] > in.image.Width() || b[1] + b[3] > in.image.Height())
            return Fail(where + ": its borders do not fit its " + std::to_string(in.image.Width()) +
                        "x" + std::to_string(in.image.Height()) + " pixels");
        widest = std::max(widest, in.image.Width() + 2 * Padding);
    }

    std::vector<std::size_t> order(inputs.size());
    std::iota(order.begin(), order.end(), 0);
    // Equal heights keep their input order, so the same input gives the same layout. With the
    // tallest first, the first picture of a shelf sets its height and less is wasted beside it.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return inputs[a].image.Height() > inputs[b].image.Height();
    });

    // The narrowest power-of-two width whose shelves fit one page, else the widest page.
    int width = PowerOfTwoAtLeast(widest);
    std::vector<Placement> placed;
    std::vector<int> heights;
    for (;; width *= 2) {
        width = std::min(width, maxSize);
        heights = Shelves(inputs, order, width, maxSize, placed);
        // The page must also be no taller than wide. Four pictures of 60 by 60 take cells of 64: a
        // width of 64 stacks them 256 high, so 128 is tried and gives two shelves, 128 high. At
        // `maxSize` the loop ends whatever the page count.
        if (heights.size() == 1 && heights[0] <= width) break;
        if (width >= maxSize) break;
    }

    PackResult result;
    for (int h : heights) result.pages.emplace_back(width, PowerOfTwoAtLeast(h));
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        const Placement& p = placed[i];
        Blit(result.pages[static_cast<std::size_t>(p.page)], inputs[i].image, p.x, p.y, Padding);
        result.sprites.push_back({inputs[i].name, p.page, p.x, p.y, inputs[i].image.Width(),
                                  inputs[i].image.Height(), inputs[i].border});
    }
    return result;
}

std::string AtlasPacker::IndexText(const PackResult& packed, const std::string& atlas,
                                   const std::string& pageBase) {
    nlohmann::json pages = nlohmann::json::array();
    // All pages are listed, even those this atlas does not use, because `page` in a sprite is an
    // index into this list.
    for (std::size_t i = 0; i < packed.pages.size(); ++i)
        pages.push_back({{"file", pageBase + "_" + std::to_string(i) + ".png"},
                         {"width", packed.pages[i].Width()},
                         {"height", packed.pages[i].Height()}});
    nlohmann::json sprites = nlohmann::json::array();
    for (const PackedSprite& s : packed.sprites) {
        if (AtlasOf(s.name) != atlas) continue;
        nlohmann::json entry{{"name", s.name.substr(atlas.size() + 1)},
                             {"page", s.page},
                             {"rect", {s.x, s.y, s.width, s.height}}};
        if (s.border != std::array<int, 4>{0, 0, 0, 0}) entry["border"] = s.border;
        sprites.push_back(std::move(entry));
    }
    return nlohmann::json{{"pages", pages}, {"sprites", sprites}}.dump(1) + "\n";
}

Result<void> AtlasPacker::Write(const PackResult& packed, const std::filesystem::path& folder,
                                const std::string& pageBase) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) return Fail("cannot make " + folder.string() + ": " + error.message());
    // Pages are numbered from 0, so a run with fewer pages would otherwise leave old ones behind.
    // Every .png and .atlas directly in the folder is meant, whatever its base name.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const auto ext = entry.path().extension();
        if (entry.is_regular_file() && (ext == ".png" || ext == ".atlas"))
            std::filesystem::remove(entry.path(), error);
    }
    for (std::size_t i = 0; i < packed.pages.size(); ++i) {
        // The name must match the one IndexText builds, or the index points to no file.
        const auto file = folder / (pageBase + "_" + std::to_string(i) + ".png");
        if (Result<void> written = packed.pages[i].WritePng(file.string()); !written)
            return Fail(written.Error());
    }
    std::set<std::string> atlases;
    for (const PackedSprite& s : packed.sprites) atlases.insert(AtlasOf(s.name));
    for (const std::string& atlas : atlases) {
        const std::string text = IndexText(packed, atlas, pageBase);
        if (Result<void> written = FileBytes::Write(folder / (atlas + ".atlas"), AsBytes(text));
            !written)
            return Fail(written.Error());
    }
    return {};
}

Image AtlasPacker::ContactSheet(const std::vector<PackInput>& inputs, int cell, int columns) {
    const int count = static_cast<int>(inputs.size());
    // Rounded up: 9 pictures in 8 columns take 2 rows. An empty list still gives a sheet of one
    // cell.
    const int rows = std::max(1, (count + columns - 1) / columns);
    Image sheet(cell * std::min(columns, std::max(count, 1)), cell * rows);
    for (int y = 0; y < sheet.Height(); ++y)
        for (int x = 0; x < sheet.Width(); ++x) {
            const bool dark = ((x / 16) + (y / 16)) % 2 == 0;
            const bool edge = x % cell == 0 || y % cell == 0;
            const std::uint8_t v = edge ? 150 : (dark ? 200 : 228);
            sheet.Set(x, y, {v, v, static_cast<std::uint8_t>(v + (edge ? 20 : 8)), 255});
        }
    for (int i = 0; i < count; ++i) {
        const Image& image = inputs[static_cast<std::size_t>(i)].image;
        // Centres the picture: 256 pixels in a cell of 272 start 8 in. A larger picture gets a
        // negative offset and runs into its neighbours' cells; only the sheet's edge cuts it.
        const int ox = (i % columns) * cell + (cell - image.Width()) / 2;
        const int oy = (i / columns) * cell + (cell - image.Height()) / 2;
        for (int y = 0; y < image.Height(); ++y)
            for (int x = 0; x < image.Width(); ++x) {
                const int px = ox + x, py = oy + y;
                if (px < 0 || py < 0 || px >= sheet.Width() || py >= sheet.Height()) continue;
                const Color32 s = image.At(x, y);
                const Color32 d = sheet.At(px, py);
                const auto mix = [&](std::uint8_t a, std::uint8_t b) {
                    // Blends over the background by the picture's alpha: 200 at alpha 128 over 100
                    // gives (25600 + 12700) / 255 = 150. The sheet itself stays opaque.
                    return static_cast<std::uint8_t>((a * s.a + b * (255 - s.a)) / 255);
                };
                sheet.Set(px, py, {mix(s.r, d.r), mix(s.g, d.g), mix(s.b, d.b), 255});
            }
    }
    return sheet;
}

Result<std::map<std::string, std::array<int, 4>>> AtlasPacker::ReadBorders(
    const std::string& text) {
    // The last argument turns exceptions off, so broken text gives a discarded value, checked
    // next.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object())
        return Fail("borders: expected an object of \"<atlas>/<name>\": [l, b, r, t]");
    std::map<std::string, std::array<int, 4>> borders;
    for (const auto& [name, value] : doc.items()) {
        if (!name.empty() && name[0] == '_') continue;  // notes
        std::array<int, 4> b{};
        if (!value.is_array() || value.size() != 4)
            return Fail("borders: '" + name + "': expected [left, bottom, right, top]");
        for (std::size_t i = 0; i < 4; ++i) {
            // The type is checked first, because reading a string as an int would throw.
            if (!value[i].is_number_integer() || value[i].get<int>() < 0)
                return Fail("borders: '" + name + "': borders are whole numbers of at least 0");
            b[i] = value[i].get<int>();
        }
        borders[name] = b;
    }
    return borders;
}

}  // namespace ph::pipeline
