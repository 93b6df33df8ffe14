// ItemModelLibrary: every item model, by the item table's prefab name, and
// the items built from them. A category's models sit in one file named after
// the category (content/items/fruit.json); the game reads the copies in its
// resources ("Items/fruit"), the content tools read the content folder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Result.h"
#include "game/core/ItemInfo.h"
#include "game/core/ItemModel.h"

// Models are read once and built on first use; a built item is kept, so both
// items of a pair, and every later copy, share one mesh and draw as one batch.
class ItemModelLibrary {
public:
    // One model and the file it came from.
    struct Entry {
        ItemModel model;
        std::string file;      // as given to AddFile, for messages
        std::string category;  // the file's name without folder and extension
    };

    // Longest side, in world units, of an item of each size class.
    static constexpr float SmallSize = 0.6f;
    static constexpr float MediumSize = 0.9f;
    static constexpr float BigSize = 1.3f;
    static constexpr float GiantSize = 1.8f;
    // How far an item's longest side may stray from its class size, as a share.
    static constexpr float SizeTolerance = 0.2f;
    // Primitives an item is made of: fewer reads as a placeholder, more gets
    // fussy at the size items are seen at (an animal's eyes and ears included).
    static constexpr std::size_t MinParts = 2;
    static constexpr std::size_t MaxParts = 7;

    // Adds the models of one file's text: {"palette": {...}, "models": [...]}.
    // `file` names it in messages and gives the category. On failure (the
    // message names the file and the place) nothing of the file is added.
    ph::Result<void> AddFile(const std::string& file, std::string_view text);

    // Every *.json file of `folder`, in name order.
    static ph::Result<ItemModelLibrary> LoadFolder(const std::filesystem::path& folder);
    // The text resources "<folder><category>", one per category, through
    // ResourceManager (cached there).
    static ph::Result<ItemModelLibrary> LoadResources(const std::vector<std::string>& categories,
                                                      const std::string& folder = "Items/");

    // Every model, in file order, then model order.
    const std::vector<Entry>& Entries() const { return entries_; }
    // The model named `prefabName`, or null. Valid while the library lives.
    const Entry* Find(std::string_view prefabName) const;

    // The built item of `prefabName`, made on the first call and kept. A
    // failure names the file and the model.
    ph::Result<BuiltItem> Build(std::string_view prefabName);

    // The class size of `itemSize` 1 to 4, or 0 for any other value.
    static float SizeOfClass(std::int32_t itemSize);

    // The content checks, each problem one line naming the file and the item:
    // every row of `items` (read from `tableFile`) has a model in the file of
    // its category; every model is used; each builds, has MinParts to
    // MaxParts parts and a longest side that fits its size class; and no two
    // models of one category look alike (ItemSilhouette::LooksLike).
    std::vector<std::string> Check(const std::vector<XlsxInfo::ItemInfo>& items,
                                   std::string_view tableFile);

private:
    std::vector<Entry> entries_;
    std::map<std::string, std::size_t, std::less<>> byName_;
    std::unordered_map<std::string, BuiltItem> built_;
};
