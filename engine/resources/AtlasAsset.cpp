/*
 * Reads an atlas index from JSON, checks it and answers lookups by sprite name. Parse runs
 * ReadPages first, because ReadSprite needs the finished page list to check page numbers and
 * rectangles; the constructor then sorts an index of names, and Parse uses that order to find
 * duplicates. The helpers return messages that say which page or sprite is wrong, and Parse puts
 * the source in front. The first problem ends the parse, so no partly read atlas gets out.
 */
#include "engine/resources/AtlasAsset.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/resources/ResourcePath.h"

namespace ph {

using nlohmann::json;

namespace {
// A whole number that fits an int and is at least `least`.
bool ReadInt(const json& v, int least, int& out) {
    // True for whole numbers only as they are written: 2 passes, 2.0 is a floating-point value to
    // the JSON library and is refused.
    if (!v.is_number_integer()) return false;
    const auto n = v.get<std::int64_t>();
    // The range is checked on the 64-bit value, before the narrowing cast. An unsigned number too
    // large for int64 turns negative, 18446744073709551615 into -1 for example, and is refused as
    // well because callers pass a `least` of 0 or 1. `out` is left alone on failure.
    if (n < least || n > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(n);
    return true;
}

Result<std::vector<AtlasPage>> ReadPages(const json& doc) {
    auto it = doc.find("pages");
    if (it == doc.end() || !it->is_array() || it->empty())
        return Fail("expected \"pages\": a list of at least one page");
    std::vector<AtlasPage> pages;
    for (std::size_t i = 0; i < it->size(); ++i) {
        const json& p = (*it)[i];
        const std::string where = "page " + std::to_string(i);
        if (!p.is_object()) return Fail(where + ": expected an object");
        AtlasPage page;
        auto file = p.find("file");
        if (file == p.end() || !file->is_string())
            return Fail(where + ": expected \"file\": a text");
        page.file = file->get<std::string>();
        // Page names come from the content, so they get the same rule as resource paths.
        if (auto r = ResourcePath::Split(page.file); !r)
            return Fail(where + ": file: " + r.Error());
        // The contains test must come first: operator[] on a const JSON object requires the key to
        // exist.
        if (!p.contains("width") || !ReadInt(p["width"], 1, page.width))
            return Fail(where + ": expected \"width\" of at least 1");
        if (!p.contains("height") || !ReadInt(p["height"], 1, page.height))
            return Fail(where + ": expected \"height\" of at least 1");
        pages.push_back(std::move(page));
    }
    return pages;
}

Result<AtlasSprite> ReadSprite(const json& s, std::size_t index,
                               const std::vector<AtlasPage>& pages) {
    std::string where = "sprite " + std::to_string(index);
    if (!s.is_object()) return Fail(where + ": expected an object");
    AtlasSprite sprite;
    auto name = s.find("name");
    if (name == s.end() || !name->is_string() || name->get_ref<const std::string&>().empty())
        return Fail(where + ": expected \"name\": a non-empty text");
    sprite.name = name->get<std::string>();
    where = "sprite '" + sprite.name + "'";
    // ReadInt refuses negative numbers, so the cast to size_t cannot turn -1 into a huge index.
    // With two pages, 0 and 1 pass and 2 is refused.
    if (!s.contains("page") || !ReadInt(s["page"], 0, sprite.page) ||
        static_cast<std::size_t>(sprite.page) >= pages.size())
        return Fail(where + ": \"page\" must number one of the " + std::to_string(pages.size()) +
                    " pages");
    auto rect = s.find("rect");
    if (rect == s.end() || !rect->is_array() || rect->size() != 4 ||
        !ReadInt((*rect)[0], 0, sprite.x) || !ReadInt((*rect)[1], 0, sprite.y) ||
        !ReadInt((*rect)[2], 1, sprite.width) || !ReadInt((*rect)[3], 1, sprite.height))
        return Fail(
            where +
            ": expected \"rect\": [x, y, width, height] with x, y >= 0 and width, height >= 1");
    // Has to follow the rect, whose width and height limit the borders. The order is left, bottom,
    // right, top, so entries 0 and 2 share the width and 1 and 3 the height. In a sprite 32 wide,
    // left 20 and right 12 just fit, while right 13 is refused. The sums are 64-bit since two ints
    // may add up past the int range.
    if (auto border = s.find("border"); border != s.end()) {
        if (!border->is_array() || border->size() != 4 ||
            !ReadInt((*border)[0], 0, sprite.border[0]) ||
            !ReadInt((*border)[1], 0, sprite.border[1]) ||
            !ReadInt((*border)[2], 0, sprite.border[2]) ||
            !ReadInt((*border)[3], 0, sprite.border[3]) ||
            std::int64_t{sprite.border[0]} + sprite.border[2] > sprite.width ||
            std::int64_t{sprite.border[1]} + sprite.border[3] > sprite.height)
            return Fail(where +
                        ": expected \"border\": [left, bottom, right, top], each >= 0 and "
                        "fitting the rect");
    }
    // The page number was checked above, so this subscript is in range. A rect may touch the page
    // edge: on a page 1024 wide, x 1000 with width 24 ends at 1024 and fits, and width 25 does
    // not.
    const AtlasPage& page = pages[static_cast<std::size_t>(sprite.page)];
    // 64-bit sums: x + width may pass the int range on a hostile index.
    if (std::int64_t{sprite.x} + sprite.width > page.width ||
        std::int64_t{sprite.y} + sprite.height > page.height)
        return Fail(where + ": rect reaches outside page " + std::to_string(sprite.page) + " (" +
                    std::to_string(page.width) + "x" + std::to_string(page.height) + ")");
    return sprite;
}
}  // namespace

AtlasAsset::AtlasAsset(std::string name, std::vector<AtlasPage> pages,
                       std::vector<AtlasSprite> sprites)
    : Asset(std::move(name), StaticKind), pages_(std::move(pages)), sprites_(std::move(sprites)) {
    // Sorting indices leaves sprites_ in the order of the file. Indices also stay right when the
    // asset is copied, where pointers would still lead into the old vector.
    byName_.resize(sprites_.size());
    for (std::size_t i = 0; i < byName_.size(); ++i) byName_[i] = i;
    std::sort(byName_.begin(), byName_.end(),
              [&](std::size_t a, std::size_t b) { return sprites_[a].name < sprites_[b].name; });
}

Result<std::shared_ptr<AtlasAsset>> AtlasAsset::Parse(std::string_view jsonText, std::string name,
                                                      const std::string& source) {
    const std::string prefix = "atlas '" + source + "': ";
    // The last argument switches exceptions off: bad JSON comes back as a discarded value, tested
    // on the next line.
    json doc = json::parse(jsonText, nullptr, false);
    if (doc.is_discarded()) return Fail(prefix + "not valid JSON");
    if (!doc.is_object()) return Fail(prefix + "expected an object with \"pages\" and \"sprites\"");
    Result<std::vector<AtlasPage>> pages = ReadPages(doc);
    if (!pages) return Fail(prefix + pages.Error());

    auto list = doc.find("sprites");
    if (list == doc.end() || !list->is_array())
        return Fail(prefix + "expected \"sprites\": a list");
    std::vector<AtlasSprite> sprites;
    sprites.reserve(list->size());
    for (std::size_t i = 0; i < list->size(); ++i) {
        Result<AtlasSprite> sprite = ReadSprite((*list)[i], i, *pages);
        if (!sprite) return Fail(prefix + sprite.Error());
        sprites.push_back(std::move(sprite).Value());
    }
    auto atlas =
        std::make_shared<AtlasAsset>(std::move(name), std::move(pages).Value(), std::move(sprites));
    // The constructor has sorted byName_, so equal names are neighbours and one pass over adjacent
    // pairs finds them. For names b, a, b the order starts with index 1, then 0 and 2 meet and the
    // atlas is refused. Starting at 1 also covers an empty sprite list.
    for (std::size_t i = 1; i < atlas->byName_.size(); ++i) {
        const AtlasSprite& s = atlas->sprites_[atlas->byName_[i]];
        if (s.name == atlas->sprites_[atlas->byName_[i - 1]].name)
            return Fail(prefix + "sprite '" + s.name + "' is named twice");
    }
    return atlas;
}

const AtlasSprite* AtlasAsset::FindSprite(std::string_view spriteName) const {
    auto it =
        std::lower_bound(byName_.begin(), byName_.end(), spriteName,
                         [&](std::size_t i, std::string_view n) { return sprites_[i].name < n; });
    // lower_bound gives the first name not less than the wanted one, which may be a different
    // name: among "coin" and "gem", "cup" lands on "gem". Hence the comparison, and the end test
    // before it.
    if (it == byName_.end() || sprites_[*it].name != spriteName) return nullptr;
    return &sprites_[*it];
}

std::shared_ptr<Asset> AtlasAsset::Clone() const {
    // The copy has its own sprites, so pointers that FindSprite gave on the original still point
    // into the original.
    return std::make_shared<AtlasAsset>(*this);
}

}  // namespace ph
