// The picture atlases of a built "ui" bundle, read the way the game reads
// them: every Atlas entry is an index ("icons", "ui", "chest") whose page
// files ("UiAtlas_0.png") are the bundle's Texture entries of the same name
// without the extension; nine-slice borders are each sprite's "border"
// ([left, bottom, right, top] pixels) in the index text.
#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Result.h"
#include "engine/crypto/CryptoTypes.h"
#include "engine/render/Image.h"
#include "engine/resources/AssetBundle.h"
#include "engine/resources/AtlasAsset.h"
#include "engine/resources/FileBytes.h"

namespace ph::testing {

struct BundleAtlas {
    std::shared_ptr<AtlasAsset> index;
    std::vector<Image> pages;                           // in page order
    std::map<std::string, std::array<int, 4>> borders;  // by sprite name
};

struct UiBundle {
    std::vector<std::string> entries;
    std::map<std::string, BundleAtlas> atlases;  // by atlas name
};

inline Result<UiBundle> LoadUiBundle(const std::filesystem::path& file) {
    Result<Bytes> bytes = FileBytes::Read(file);
    if (!bytes) return Fail(bytes.Error());
    Result<AssetBundle> bundle = AssetBundle::LoadFromBytes(std::move(bytes).Value(), "ui");
    if (!bundle) return Fail(bundle.Error());
    UiBundle out;
    out.entries = bundle->EntryNames();
    for (const std::string& entry : out.entries) {
        if (bundle->KindOf(entry) != AssetKind::Atlas) continue;
        Result<std::shared_ptr<AtlasAsset>> index = bundle->Load<AtlasAsset>(entry);
        if (!index) return Fail(index.Error());
        BundleAtlas atlas;
        atlas.index = index.Value();
        for (const AtlasPage& page : atlas.index->Pages()) {
            const std::string pageEntry = std::filesystem::path(page.file).stem().string();
            if (bundle->KindOf(pageEntry) != AssetKind::Texture)
                return Fail("atlas '" + entry + "': page '" + page.file + "' is no texture entry");
            Result<Image> image = Image::Decode(bundle->EntryBytes(pageEntry), pageEntry);
            if (!image) return Fail(image.Error());
            atlas.pages.push_back(std::move(image).Value());
        }
        const nlohmann::json doc =
            nlohmann::json::parse(AsText(bundle->EntryBytes(entry)), nullptr, false);
        for (const auto& s : doc.at("sprites"))
            if (s.contains("border"))
                atlas.borders[s.at("name").get<std::string>()] =
                    s.at("border").get<std::array<int, 4>>();
        out.atlases.emplace(entry, std::move(atlas));
    }
    return out;
}

}  // namespace ph::testing
