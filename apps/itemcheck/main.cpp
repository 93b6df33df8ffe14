// itemcheck: checks the item models of content/items against the item table
// before they ship, the step of the content build that stops it when a model
// is missing, unused, broken, the wrong size, or a look-alike of another item
// of its category.
//
//   itemcheck --content <content-folder> [--list]
//
// Reads <content>/items/*.json and <content>/tables/ItemInfo.json. Every
// problem is one line naming the file and the item; the exit status is 0 when
// there are none, 1 when there are, 2 for a wrong command line. --list also
// prints each model's measurements, for designers tuning sizes.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Error.h"
#include "game/core/ItemInfo.h"
#include "game/core/ItemModelLibrary.h"
#include "game/core/XlsxJsonReader.h"

namespace {

int Usage() {
    std::fputs("usage: itemcheck --content <content-folder> [--list]\n", stderr);
    return 2;
}

void List(ItemModelLibrary& library, const std::vector<XlsxInfo::ItemInfo>& items) {
    std::printf("%-26s %-8s %5s %6s %6s %6s %9s %5s\n", "model", "category", "parts", "size",
                "class", "mass", "collider", "verts");
    for (const ItemModelLibrary::Entry& e : library.Entries()) {
        auto built = library.Build(e.model.prefabName);
        if (!built) continue;  // reported with the problems
        const auto row = std::find_if(items.begin(), items.end(), [&](const auto& r) {
            return r.prefabName == e.model.prefabName;
        });
        const ph::Vec3 s = built->mesh->LocalBounds().Size();
        const ph::ColliderShape& c = built->collider;
        const std::string collider = c.kind == ph::ShapeKind::Compound
                                         ? std::to_string(c.parts.size()) + " parts"
                                         : std::to_string(c.points.size()) + " pts";
        std::printf("%-26s %-8s %5zu %6.2f %6.2f %6.2f %9s %5zu\n", e.model.prefabName.c_str(),
                    e.category.c_str(), e.model.parts.size(),
                    static_cast<double>(std::max({s.x, s.y, s.z})),
                    static_cast<double>(
                        row == items.end() ? 0 : ItemModelLibrary::SizeOfClass(row->itemSize)),
                    static_cast<double>(built->mass), collider.c_str(), built->mesh->VertexCount());
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path content;
    bool list = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--content" && i + 1 < argc)
            content = argv[++i];
        else if (a == "--list")
            list = true;
        else
            return Usage();
    }
    if (content.empty()) return Usage();

    const std::filesystem::path tableFile = content / "tables" / "ItemInfo.json";
    std::vector<XlsxInfo::ItemInfo> items;
    {
        std::ifstream in(tableFile, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        if (!in) {
            std::fprintf(stderr, "itemcheck: %s: cannot be read\n", tableFile.string().c_str());
            return 1;
        }
        try {
            items = XlsxJsonReader::ReadTable<XlsxInfo::ItemInfo>(text.str(), tableFile.string());
        } catch (const ph::Error& e) {
            std::fprintf(stderr, "itemcheck: %s\n", e.what());
            return 1;
        }
    }

    auto library = ItemModelLibrary::LoadFolder(content / "items");
    if (!library) {
        std::fprintf(stderr, "itemcheck: %s\n", library.Error().c_str());
        return 1;
    }
    const std::vector<std::string> problems = library->Check(items, tableFile.string());
    if (list) List(*library, items);
    for (const std::string& p : problems) std::fprintf(stderr, "itemcheck: %s\n", p.c_str());
    std::printf("itemcheck: %zu models, %zu items, %zu problems\n", library->Entries().size(),
                items.size(), problems.size());
    return problems.empty() ? 0 : 1;
}
