/*
 * Stores text and raw bytes alike in one string and hands out views into it, without copying.
 */
#include "engine/resources/TextAsset.h"

namespace ph {

namespace {
constexpr std::string_view Utf8ByteOrderMark = "\xEF\xBB\xBF";
}

// The explicit size keeps zero bytes inside the content.
TextAsset::TextAsset(std::string name, ByteView bytes)
    : Asset(std::move(name), StaticKind),
      content_(reinterpret_cast<const char*>(bytes.data()), bytes.size()) {}

TextAsset::TextAsset(std::string name, std::string text)
    : Asset(std::move(name), StaticKind), content_(std::move(text)) {}

std::string_view TextAsset::Text() const {
    std::string_view text = content_;
    // Only the view shrinks, by three bytes; content_ keeps the mark for Bytes and Clone.
    if (text.starts_with(Utf8ByteOrderMark)) text.remove_prefix(Utf8ByteOrderMark.size());
    return text;
}

ByteView TextAsset::Bytes() const {
    return {reinterpret_cast<const std::uint8_t*>(content_.data()), content_.size()};
}

std::shared_ptr<Asset> TextAsset::Clone() const {
    return std::make_shared<TextAsset>(*this);
}

}  // namespace ph
