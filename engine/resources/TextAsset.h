// TextAsset: a text or byte resource (tables, stored paths, the build record).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/resources/Asset.h"

namespace ph {

// The bytes of one file as loaded, readable as text or as bytes.
class TextAsset : public Asset {
public:
    static constexpr AssetKind StaticKind = AssetKind::Text;

    // A copy of `bytes`, or the text itself, named `name`.
    TextAsset(std::string name, ByteView bytes);
    TextAsset(std::string name, std::string text);

    // The content as text, without a leading UTF-8 byte-order mark (editors and
    // the path tool write one; no reader wants it). Valid while the asset lives.
    std::string_view Text() const;
    // The content exactly as stored, byte-order mark included.
    ByteView Bytes() const;

    std::shared_ptr<Asset> Clone() const override;

private:
    std::string content_;
};

}  // namespace ph
