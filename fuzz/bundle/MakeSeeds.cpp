// Writes the seed bundles of the bundle fuzz target into the folder named
// on the command line: small bundles of each entry kind, each once as it is
// (first byte 0) and once to be mended (first byte 1). They are made at
// build time so that no binary file is kept with the sources.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/resources/BundleWriter.h"

namespace {

ph::ByteView View(std::string_view text) {
    return ph::ByteView(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

void Write(const std::filesystem::path& file, std::uint8_t mode, const ph::Bytes& bundle) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.put(static_cast<char>(mode));
    out.write(reinterpret_cast<const char*>(bundle.data()),
              static_cast<std::streamsize>(bundle.size()));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder(argv[1]);
    std::filesystem::create_directories(folder);
    using Entries = std::vector<std::pair<std::string, std::pair<ph::AssetKind, std::string>>>;
    const std::vector<std::pair<std::string, Entries>> seeds = {
        {"empty", {}},
        {"text", {{"Jsons/Hello", {ph::AssetKind::Text, "hello"}}}},
        {"prefab",
         {{"Popups/Tip",
           {ph::AssetKind::Prefab,
            R"({"name":"Tip","root":{"name":"Tip","children":[{"name":"Label"}]}})"}}}},
        {"atlas",
         {{"Icons",
           {ph::AssetKind::Atlas, R"({"pages":[{"file":"icons_0.png","width":64,"height":64}],)"
                                  R"("sprites":[{"name":"coin","page":0,"rect":[0,0,32,32]}]})"}}}},
        {"mixed",
         {{"A", {ph::AssetKind::Text, ""}},
          {"B/C", {ph::AssetKind::Prefab, R"({"name":"C","root":{"name":"C"}})"}},
          {"D", {ph::AssetKind::Material, "{}"}}}},
    };
    for (const auto& [name, entries] : seeds) {
        ph::BundleWriter writer;
        for (const auto& [entryName, entry] : entries) {
            if (auto added = writer.AddBytes(entryName, entry.first, View(entry.second)); !added) {
                std::fprintf(stderr, "%s: %s\n", name.c_str(), added.Error().c_str());
                return 1;
            }
        }
        const ph::Bytes bundle = writer.Finish();
        Write(folder / (name + ".bundle"), 0, bundle);
        Write(folder / (name + ".mend.bundle"), 1, bundle);
    }
    return 0;
}
