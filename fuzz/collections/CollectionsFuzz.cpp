// The persisted lists and dictionaries as they read their stored text: the
// text is read as the record of each element type the game keeps, and a
// record that reads must write back to text that reads as the same record.
// Reading must end in a record or a failure, never in a crash or a throw.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/Serialization.h"

namespace {

template <typename T>
bool Same(const std::vector<T>& a, const std::vector<T>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if constexpr (std::is_floating_point_v<T>) {
            // A float is written as its shortest text, which reads back as itself.
            if (a[i] != b[i] && !(std::isnan(a[i]) && std::isnan(b[i]))) return false;
        } else {
            if (!(a[i] == b[i])) return false;
        }
    }
    return true;
}

template <typename T>
void List(std::string_view text) {
    auto read = Serialization<T>::FromJson(text);
    if (!read) return;
    auto written = Serialization<T>(read->ToList()).ToJson();
    // Only a text that is not UTF-8 may refuse to be written back.
    if (!written) return;
    auto again = Serialization<T>::FromJson(*written);
    if (!again || !Same(again->ToList(), read->ToList())) __builtin_trap();
}

template <typename TKey, typename TValue>
void Map(std::string_view text) {
    auto read = Serialization<TKey, TValue>::FromJson(text);
    if (!read) return;
    Serialization<TKey, TValue> record(read->ToDictionary());
    auto written = record.ToJson();
    if (!written) return;
    auto again = Serialization<TKey, TValue>::FromJson(*written);
    if (!again || !(again->ToDictionary().Keys() == read->ToDictionary().Keys()) ||
        !Same(again->ToDictionary().Values(), read->ToDictionary().Values()))
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // The element types the game keeps, and one of each other kind.
    List<bool>(text);
    List<std::int32_t>(text);
    List<float>(text);
    List<std::string>(text);
    Map<std::int32_t, std::int32_t>(text);
    Map<std::string, std::int64_t>(text);
    return 0;
}
