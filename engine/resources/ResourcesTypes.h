// Small types shared by the resource service: the kinds of asset, the byte
// containers, and forward declarations, so most files include little.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace ph {

// Owned bytes (the same alias engine/crypto uses).
using Bytes = std::vector<std::uint8_t>;
// Borrowed bytes; the caller keeps them alive for the duration of the call.
using ByteView = std::span<const std::uint8_t>;

// What an asset is. The numbers are stored in asset bundles, so a member never
// changes its number; new kinds take new numbers.
enum class AssetKind : std::uint8_t {
    Text = 1,       // TextAsset: text or raw bytes
    Prefab = 2,     // PrefabAsset: an authored node tree
    Atlas = 3,      // AtlasAsset: named pictures on pages
    AudioClip = 4,  // reserved for the audio service
    Texture = 5,    // reserved for the renderer
    Material = 6,   // reserved for the renderer
};

// The largest number a kind has today; bundles with a larger one are refused.
inline constexpr std::uint8_t LastAssetKind = static_cast<std::uint8_t>(AssetKind::Material);

// Lower-case name of a kind for messages ("text", "prefab", ...).
std::string_view AssetKindName(AssetKind kind);

class Asset;
class AssetBundle;
class AtlasAsset;
class BundleWriter;
class FileRequest;
class PrefabAsset;
class Resources;
class TextAsset;

}  // namespace ph
