// ListData: a persisted list, kept as the JSON of a Serialization<T> in one
// text value of the store.
#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/data/PersistedData.h"
#include "game/data/Serialization.h"

// A list of T (bools, numbers or texts) under one key. Every operation reads
// the list from the store and the changing ones write it back whole: the
// lists kept this way are small, and nothing is cached, so the store stays
// the one source of truth. The element at an index is read with Get(i) and
// replaced with Set(i, v), the two halves of an indexer.
//
// Stored text that is not the list's JSON raises ph::Error naming the key,
// and nothing is written; an operation that would have written stops there.
template <typename T>
class ListData final : public PersistedData {
public:
    // A handle on `storeKey`; `defaultList` (or an empty list when none) is stored
    // the first time the key is read while absent.
    explicit ListData(std::string storeKey,
                      std::optional<std::vector<T>> defaultList = std::nullopt)
        : PersistedData(std::move(storeKey)), defaultValue(std::move(defaultList)) {}

    // A new list read from the store. An absent key (or empty text) first
    // stores the default, so from then on the key holds it.
    std::vector<T> Value() const {
        std::string text = Store().GetString(key, "");
        if (text.empty()) {
            Write(defaultValue.value_or(std::vector<T>()));
            text = Store().GetString(key, "");
        }
        auto record = Serialization<T>::FromJson(text);
        if (!record) Fail("stored text is not a list (" + record.Error() + "): " + text);
        return std::move(*record).ToList();
    }
    // Stores `value` whole; a float NaN or infinity, or text that is not
    // UTF-8, raises ph::Error and writes nothing.
    void SetValue(const std::vector<T>& value) { Write(value); }

    // Number of elements.
    std::size_t Count() const { return Value().size(); }
    // True when some element equals `item`.
    bool Contains(const T& item) const {
        const std::vector<T> list = Value();
        return std::find(list.begin(), list.end(), item) != list.end();
    }
    // Appends `item` and stores the list.
    void Add(const T& item) {
        std::vector<T> list = Value();
        list.push_back(item);
        Write(list);
    }
    // Removes the first element equal to `item`, if any, and stores the list;
    // true when one was removed.
    bool Remove(const T& item) {
        std::vector<T> list = Value();
        const auto found = std::find(list.begin(), list.end(), item);
        const bool removed = found != list.end();
        if (removed) list.erase(found);
        Write(list);
        return removed;
    }
    // Element `index`; an index past the end raises ph::Error.
    T Get(std::size_t index) const {
        const std::vector<T> list = Value();
        CheckIndex(index, list.size());
        return list[index];
    }
    // Replaces element `index` and stores the list; an index past the end
    // raises ph::Error and writes nothing.
    void Set(std::size_t index, const T& item) {
        std::vector<T> list = Value();
        CheckIndex(index, list.size());
        list[index] = item;
        Write(list);
    }
    // Stores an empty list.
    void Clear() { Write({}); }

    // The JSON of the current list.
    std::string ToString() const override { return Json(Value()); }
    // Stores `text` exactly as given once it reads as this list's JSON;
    // other text raises ph::Error and the stored list is unchanged.
    void ResetValue(std::string_view text) override {
        auto record = Serialization<T>::FromJson(text);
        if (!record) Fail("\"" + std::string(text) + "\" is not a list: " + record.Error());
        Check(Store().SetString(key, text));
    }

private:
    std::string Json(const std::vector<T>& list) const {
        auto json = Serialization<T>(list).ToJson();
        if (!json) Fail("cannot store the list: " + json.Error());
        return std::move(*json);
    }
    // Writing the default is part of reading, so this is const like Value.
    void Write(const std::vector<T>& list) const { Check(Store().SetString(key, Json(list))); }
    void CheckIndex(std::size_t index, std::size_t size) const {
        if (index >= size) {
            Fail("index " + std::to_string(index) + " is past the end of a list of " +
                 std::to_string(size));
        }
    }

    const std::optional<std::vector<T>> defaultValue;
};
