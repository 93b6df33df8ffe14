/*
 * Loads item models from JSON text, hands out built items by prefab name and checks the models
 * against the item table. Both loaders pass each file's text to AddFile, which parses the whole
 * file before it changes the library. entries_ keeps the models in load order, byName_ maps a name
 * to its index there, and built_ keeps finished items. Build goes through Find when built_ has no
 * item yet, and Check uses both, so a check also fills built_.
 */
#include "game/core/ItemModelLibrary.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include "engine/resources/TextAsset.h"
#include "game/util/resources/ResourceManager.h"

namespace {

using nlohmann::json;
using ph::Fail;

std::string Fixed(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(v));
    return text;
}

const char* ClassName(std::int32_t itemSize) {
    switch (itemSize) {
        case 1:
            return "small";
        case 2:
            return "medium";
        case 3:
            return "big";
        case 4:
            return "giant";
        default:
            return "unsized";
    }
}

// The first figure is fixed at 1 because proportions are measured against the longest side:
// extents 1.2, 0.9 and 0.6 give "1 : 0.75 : 0.50".
std::string Proportions(const ItemSilhouette& s) {
    return "1 : " + Fixed(s.proportions.y) + " : " + Fixed(s.proportions.z);
}

// A file's own colour names over the base palette.
ph::Result<ItemPalette> ReadPalette(const json& root, const std::string& file) {
    // A copy, so a name the file redefines replaces the base colour for this file only.
    ItemPalette palette = ItemModel::BasePalette();
    const auto it = root.find("palette");
    if (it == root.end()) return palette;
    if (!it->is_object())
        return Fail(file + ": palette: expected an object of \"name\": \"#RRGGBB\"");
    for (const auto& [name, value] : it->items()) {
        const std::string where = file + ": palette: " + name;
        if (!value.is_string()) return Fail(where + ": expected \"#RRGGBB\", got " + value.dump());
        const std::string hex = value.get<std::string>();
        // Requiring the # keeps a palette entry from being an alias of another colour name. The
        // empty test comes first because front() needs a character.
        if (hex.empty() || hex.front() != '#')
            return Fail(where + ": expected \"#RRGGBB\", got \"" + hex + "\"");
        auto color = ItemModel::ParseColor(hex, {});
        if (!color) return Fail(where + ": " + color.Error());
        palette[name] = *color;
    }
    return palette;
}

}  // namespace

ph::Result<void> ItemModelLibrary::AddFile(const std::string& file, std::string_view text) {
    json root;
    try {
        root = json::parse(text);
    } catch (const json::exception& e) {
        return Fail(file + ": not valid JSON: " + e.what());
    }
    if (!root.is_object()) return Fail(file + ": expected an object with \"models\"");
    for (const auto& [key, value] : root.items()) {
        (void)value;
        // Keys that start with an underscore pass unread, which leaves room for notes; any other
        // stray key, such as a misspelt "model", is refused instead of ignored.
        if (key != "palette" && key != "models" && (key.empty() || key.front() != '_'))
            return Fail(file + ": " + key +
                        ": not a field of a model file (its fields: "
                        "palette, models)");
    }
    auto palette = ReadPalette(root, file);
    if (!palette) return Fail(palette.Error());
    const auto models = root.find("models");
    if (models == root.end() || !models->is_array())
        return Fail(file + ": models: expected a list of item models");

    // Folder files and resources give the same category: the stem of content/items/fruit.json and
    // of Items/fruit is "fruit".
    const std::string category = std::filesystem::path(file).stem().string();
    // Models wait here until the last one has passed, so a failure at any index leaves entries_
    // and byName_ untouched.
    std::vector<Entry> added;
    std::set<std::string, std::less<>> names;
    for (std::size_t i = 0; i < models->size(); ++i) {
        const std::string where = file + ": models[" + std::to_string(i) + "]";
        auto model = ItemModel::Parse((*models)[i], *palette, where);
        if (!model) return Fail(model.Error());
        const std::string& name = model->prefabName;
        // Find knows only models of files added earlier, since byName_ is filled after this loop;
        // the names set catches a repeat inside this file.
        if (const Entry* other = Find(name))
            return Fail(where + " \"" + name + "\": prefabName: already a model of " + other->file);
        if (!names.insert(name).second)
            return Fail(where + " \"" + name + "\": prefabName: a second model of that name");
        added.push_back({std::move(model).Value(), file, category});
    }
    for (Entry& e : added) {
        // The size before push_back is the index the entry is about to get. In the other order the
        // index would be one too high and the name read from a moved-from entry.
        byName_.emplace(e.model.prefabName, entries_.size());
        entries_.push_back(std::move(e));
    }
    return {};
}

ph::Result<ItemModelLibrary> ItemModelLibrary::LoadFolder(const std::filesystem::path& folder) {
    std::error_code error;
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(folder, error))
        if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
    // A folder that cannot be opened yields no entries, so this test must come before the one for
    // an empty list, which would blame missing files.
    if (error) return Fail(folder.string() + ": cannot list the folder: " + error.message());
    if (files.empty()) return Fail(folder.string() + ": no item model files (*.json)");
    // Directory order is unspecified; sorting fixes the order of Entries() and which of two files
    // sharing a prefab name gets the error.
    std::sort(files.begin(), files.end());

    ItemModelLibrary library;
    for (const std::filesystem::path& path : files) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        // Catches a file that did not open. An empty file passes, because copying nothing sets the
        // fail bit of `text`, not of `in`; AddFile then refuses it as invalid JSON.
        if (!in) return Fail(path.string() + ": cannot be read");
        if (auto r = library.AddFile(path.string(), text.str()); !r) return Fail(r.Error());
    }
    return library;
}

ph::Result<ItemModelLibrary> ItemModelLibrary::LoadResources(
    const std::vector<std::string>& categories, const std::string& folder) {
    ItemModelLibrary library;
    for (const std::string& category : categories) {
        const std::string path = folder + category;
        std::shared_ptr<ph::TextAsset> asset =
            ResourceManager::LoadResource<ph::TextAsset>(path, true);
        if (!asset) return Fail(path + ": no item model resource for category " + category);
        if (auto r = library.AddFile(path, asset->Text()); !r) return Fail(r.Error());
    }
    return library;
}

const ItemModelLibrary::Entry* ItemModelLibrary::Find(std::string_view prefabName) const {
    const auto it = byName_.find(prefabName);
    return it == byName_.end() ? nullptr : &entries_[it->second];
}

ph::Result<BuiltItem> ItemModelLibrary::Build(std::string_view prefabName) {
    // A hit returns a copy of the BuiltItem, whose shared pointer still leads to the one mesh.
    if (auto it = built_.find(std::string(prefabName)); it != built_.end()) return it->second;
    const Entry* entry = Find(prefabName);
    if (!entry) return Fail("no item model \"" + std::string(prefabName) + "\"");
    auto item = entry->model.Build();
    if (!item) return Fail(entry->file + ": " + item.Error());
    // Only successes are kept, so a model that failed is built afresh on the next call.
    built_.emplace(entry->model.prefabName, *item);
    return item;
}

float ItemModelLibrary::SizeOfClass(std::int32_t itemSize) {
    switch (itemSize) {
        case 1:
            return SmallSize;
        case 2:
            return MediumSize;
        case 3:
            return BigSize;
        case 4:
            return GiantSize;
        default:
            return 0;
    }
}

// Takes the table rows first, then models no row used, then pairs of models. Problems are gathered
// instead of stopping at the first, and rows that share a model are each tested against their own
// category and size class.
std::vector<std::string> ItemModelLibrary::Check(const std::vector<XlsxInfo::ItemInfo>& items,
                                                 std::string_view tableFile) {
    std::vector<std::string> problems;
    const std::string table(tableFile);
    std::set<std::string, std::less<>> used;
    for (const XlsxInfo::ItemInfo& row : items) {
        const std::string item =
            "item " + std::to_string(row.id) + " \"" + row.itemName + "\" (" + row.prefabName + ")";
        used.insert(row.prefabName);
        const Entry* entry = Find(row.prefabName);
        if (!entry) {
            problems.push_back(table + ": " + item + ": no model " + row.prefabName + " in " +
                               row.itemCategory + ".json");
            continue;
        }
        const std::string at = entry->file + ": " + row.prefabName;
        if (entry->category != row.itemCategory)
            problems.push_back(at + ": the table puts it in category \"" + row.itemCategory +
                               "\", so it belongs in " + row.itemCategory + ".json");
        const std::size_t parts = entry->model.parts.size();
        if (parts < MinParts || parts > MaxParts)
            problems.push_back(at + ": " + std::to_string(parts) + " parts; an item is made of " +
                               std::to_string(MinParts) + " to " + std::to_string(MaxParts));
        auto built = Build(row.prefabName);
        if (!built) {
            problems.push_back(built.Error());
            continue;
        }
        const float target = SizeOfClass(row.itemSize);
        if (target <= 0) continue;  // an unsized item is in no level; the table check warns
        const ph::Vec3 size = built->mesh->LocalBounds().Size();
        const float longest = std::max({size.x, size.y, size.z});
        // For size 1 the range is 0.6 give or take a fifth, 0.48 to 0.72; for size 3 it is 1.04 to
        // 1.56.
        const float lo = target * (1 - SizeTolerance), hi = target * (1 + SizeTolerance);
        if (longest < lo || longest > hi)
            problems.push_back(at + ": longest side " + Fixed(longest) + " is outside " +
                               Fixed(lo) + " to " + Fixed(hi) + " of a " + ClassName(row.itemSize) +
                               " item (" + row.itemName + ")");
    }

    for (const Entry& e : entries_)
        if (!used.contains(e.model.prefabName))
            problems.push_back(e.file + ": " + e.model.prefabName +
                               ": no item of the table uses this model");

    // Look-alikes, pair by pair within a category; a model that did not
    // build has been reported already.
    struct Shape {
        // Points into entries_, which does not change during the check: Build adds only to built_.
        const Entry* entry;
        ItemSilhouette silhouette;
    };
    std::map<std::string, std::vector<Shape>> byCategory;
    for (const Entry& e : entries_) {
        // Models the rows already built come from built_; those no row uses are built here, so
        // they are compared too.
        auto built = Build(e.model.prefabName);
        if (!built) continue;
        byCategory[e.category].push_back({&e, e.model.Silhouette(built->mesh->LocalBounds())});
    }
    for (const auto& [category, shapes] : byCategory) {
        (void)category;
        // j starts after i, so a pair is compared once and no model with itself. The message is
        // filed under the later model of the two.
        for (std::size_t i = 0; i < shapes.size(); ++i)
            for (std::size_t j = i + 1; j < shapes.size(); ++j) {
                const ItemSilhouette& a = shapes[i].silhouette;
                const ItemSilhouette& b = shapes[j].silhouette;
                if (!a.LooksLike(b)) continue;
                // b is printed before a to follow the order of the names. MixDifference runs from
                // 0 to 1, so 0.12 prints as 12.00%.
                problems.push_back(
                    shapes[j].entry->file + ": " + shapes[j].entry->model.prefabName +
                    ": its silhouette is nearly that of " + shapes[i].entry->model.prefabName +
                    " (proportions " + Proportions(b) + " and " + Proportions(a) +
                    ", shape mix differs by " + Fixed(a.MixDifference(b) * 100) +
                    "%); change its proportions or its primitives, not only its colour");
            }
    }
    return problems;
}
