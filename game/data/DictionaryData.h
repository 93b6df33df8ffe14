// DictionaryData: a persisted dictionary, kept as the JSON of a
// Serialization<TKey, TValue> in one text value of the store.
#pragma once

#include <cstddef>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/data/Dictionary.h"
#include "game/data/PersistedData.h"
#include "game/data/Serialization.h"

// A dictionary from TKey to TValue (bools, numbers or texts) under one key.
// Every operation reads the dictionary from the store and the changing ones
// write it back whole; nothing is cached. The value of a key is read with
// Get(key) and replaced with Set(key, value), the two halves of an indexer.
// A range-for enumerates the pairs of one fresh read.
//
// The game's collection-of-pairs extras (adding, finding or removing a whole
// pair, copying to an array, asking for read-only) never worked on this
// handle, so they are left out here rather than built to fail.
//
// Stored text that is not the dictionary's JSON, or that names a key twice,
// raises ph::Error naming the key, and nothing is written; an operation that
// would have written stops there.
template <typename TKey, typename TValue>
class DictionaryData final : public PersistedData {
public:
    using DictionaryType = Dictionary<TKey, TValue>;

    // Walks the pairs of one read of the dictionary, which it keeps alive;
    // changes to the store while walking are not seen.
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = typename DictionaryType::Entry;
        using difference_type = std::ptrdiff_t;
        using pointer = const value_type*;
        using reference = const value_type&;

        Iterator() = default;
        reference operator*() const { return *at_; }
        pointer operator->() const { return &*at_; }
        Iterator& operator++() {
            ++at_;
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++at_;
            return before;
        }
        // Any two iterators at the end are equal, which is what end() relies on.
        bool operator==(const Iterator& other) const {
            if (AtEnd() || other.AtEnd()) return AtEnd() && other.AtEnd();
            return at_ == other.at_;
        }

    private:
        friend class DictionaryData;
        explicit Iterator(std::shared_ptr<const DictionaryType> read)
            : read_(std::move(read)), at_(read_->begin()) {}
        bool AtEnd() const { return !read_ || at_ == read_->end(); }

        std::shared_ptr<const DictionaryType> read_;
        typename DictionaryType::const_iterator at_{};
    };

    // A handle on `storeKey`; `defaultDictionary` (or an empty one when none) is
    // stored the first time the key is read while absent.
    explicit DictionaryData(std::string storeKey,
                            std::optional<DictionaryType> defaultDictionary = std::nullopt)
        : PersistedData(std::move(storeKey)), defaultValue(std::move(defaultDictionary)) {}

    // A new dictionary read from the store. An absent key (or empty text)
    // first stores the default, so from then on the key holds it.
    DictionaryType Value() const {
        std::string text = Store().GetString(key, "");
        if (text.empty()) {
            Write(defaultValue.value_or(DictionaryType()));
            text = Store().GetString(key, "");
        }
        auto record = Serialization<TKey, TValue>::FromJson(text);
        if (!record) Fail("stored text is not a dictionary (" + record.Error() + "): " + text);
        return std::move(*record).ToDictionary();
    }
    // Stores `value` whole, in its order; a float NaN or infinity, or text
    // that is not UTF-8, raises ph::Error and writes nothing.
    void SetValue(const DictionaryType& value) { Write(value); }

    // Number of entries.
    std::size_t Count() const { return Value().Count(); }
    // The keys in stored order.
    std::vector<TKey> Keys() const { return Value().Keys(); }
    // The values in stored order.
    std::vector<TValue> Values() const { return Value().Values(); }
    // True when `dictionaryKey` has an entry.
    bool ContainsKey(const TKey& dictionaryKey) const { return Value().ContainsKey(dictionaryKey); }
    // True when some entry holds `value`.
    bool ContainsValue(const TValue& value) const { return Value().ContainsValue(value); }
    // Copies the value of `dictionaryKey` into `value` and returns true, or
    // returns false and leaves `value` alone.
    bool TryGetValue(const TKey& dictionaryKey, TValue& value) const {
        return Value().TryGetValue(dictionaryKey, value);
    }

    // Adds the entry last and stores the dictionary; a key already present
    // raises ph::Error and writes nothing.
    void Add(const TKey& dictionaryKey, const TValue& value) {
        DictionaryType dictionary = Value();
        if (!dictionary.Add(dictionaryKey, value))
            Fail("the key " + JsonElement<TKey>::Describe(dictionaryKey) + " is already present");
        Write(dictionary);
    }
    // Removes the entry of `dictionaryKey`, if any, and stores the
    // dictionary; true when there was one.
    bool Remove(const TKey& dictionaryKey) {
        DictionaryType dictionary = Value();
        const bool removed = dictionary.Remove(dictionaryKey);
        Write(dictionary);
        return removed;
    }
    // The value of `dictionaryKey`; an absent key raises ph::Error.
    TValue Get(const TKey& dictionaryKey) const {
        const DictionaryType dictionary = Value();
        const TValue* found = dictionary.Find(dictionaryKey);
        if (!found) Fail("the key " + JsonElement<TKey>::Describe(dictionaryKey) + " is absent");
        return *found;
    }
    // Removes the key and adds it again with `value`, so the key always ends
    // up last in the stored order. One read and one write: a process killed
    // in the middle keeps the old entry or the new one, never neither.
    void Set(const TKey& dictionaryKey, const TValue& value) {
        DictionaryType dictionary = Value();
        dictionary.Remove(dictionaryKey);
        dictionary.Add(dictionaryKey, value);
        Write(dictionary);
    }
    // Stores an empty dictionary.
    void Clear() { Write(DictionaryType()); }

    // The pairs of a fresh read, in stored order.
    Iterator begin() const { return Iterator(std::make_shared<const DictionaryType>(Value())); }
    Iterator end() const { return Iterator(); }

    // The JSON of the current dictionary.
    std::string ToString() const override { return Json(Value()); }
    // Stores `text` exactly as given once it reads as this dictionary's
    // JSON; other text raises ph::Error and the stored dictionary is unchanged.
    void ResetValue(std::string_view text) override {
        auto record = Serialization<TKey, TValue>::FromJson(text);
        if (!record) Fail("\"" + std::string(text) + "\" is not a dictionary: " + record.Error());
        Check(Store().SetString(key, text));
    }

private:
    std::string Json(const DictionaryType& dictionary) const {
        auto json = Serialization<TKey, TValue>(dictionary).ToJson();
        if (!json) Fail("cannot store the dictionary: " + json.Error());
        return std::move(*json);
    }
    // Writing the default is part of reading, so this is const like Value.
    void Write(const DictionaryType& dictionary) const {
        Check(Store().SetString(key, Json(dictionary)));
    }

    const std::optional<DictionaryType> defaultValue;
};
