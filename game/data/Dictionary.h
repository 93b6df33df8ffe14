// Dictionary: the in-memory dictionary that DictionaryData reads and writes.
#pragma once

#include <cassert>
#include <cstddef>
#include <initializer_list>
#include <utility>
#include <vector>

// Key-value pairs with unique keys, enumerated in the order they were added.
// The stored form lists keys in enumeration order and the game relies on a
// re-added key going last, so a sorted or hashed map would not do. Lookups
// are linear: the dictionaries kept this way hold a handful of entries.
template <typename TKey, typename TValue>
class Dictionary {
public:
    using Entry = std::pair<TKey, TValue>;
    using const_iterator = typename std::vector<Entry>::const_iterator;

    Dictionary() = default;
    // The entries in the given order; naming a key twice is a programmer error.
    Dictionary(std::initializer_list<Entry> entries) {
        for (const Entry& entry : entries) {
            [[maybe_unused]] const bool added = Add(entry.first, entry.second);
            assert(added && "Dictionary: a key is given twice");
        }
    }

    // Number of entries.
    std::size_t Count() const { return entries_.size(); }
    // True when `key` has an entry.
    bool ContainsKey(const TKey& key) const { return Find(key) != nullptr; }
    // True when some entry holds `value`.
    bool ContainsValue(const TValue& value) const {
        for (const Entry& entry : entries_)
            if (entry.second == value) return true;
        return false;
    }
    // The value of `key`, or null; valid until the dictionary next changes.
    const TValue* Find(const TKey& key) const {
        for (const Entry& entry : entries_)
            if (entry.first == key) return &entry.second;
        return nullptr;
    }
    // Copies the value of `key` into `value` and returns true, or returns
    // false and leaves `value` alone.
    bool TryGetValue(const TKey& key, TValue& value) const {
        const TValue* found = Find(key);
        if (found) value = *found;
        return found != nullptr;
    }

    // Appends the entry last; returns false and changes nothing when `key` is present.
    bool Add(const TKey& key, const TValue& value) {
        if (ContainsKey(key)) return false;
        entries_.emplace_back(key, value);
        return true;
    }
    // Replaces the value of `key` where it stands, or appends the entry last.
    void Set(const TKey& key, const TValue& value) {
        for (Entry& entry : entries_) {
            if (entry.first == key) {
                entry.second = value;
                return;
            }
        }
        entries_.emplace_back(key, value);
    }
    // Removes the entry of `key`, keeping the others' order; false when absent.
    bool Remove(const TKey& key) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (it->first == key) {
                entries_.erase(it);
                return true;
            }
        }
        return false;
    }
    // Removes every entry.
    void Clear() { entries_.clear(); }

    // The keys in enumeration order.
    std::vector<TKey> Keys() const {
        std::vector<TKey> keys;
        keys.reserve(entries_.size());
        for (const Entry& entry : entries_) keys.push_back(entry.first);
        return keys;
    }
    // The values in enumeration order; Values()[i] belongs to Keys()[i].
    std::vector<TValue> Values() const {
        std::vector<TValue> values;
        values.reserve(entries_.size());
        for (const Entry& entry : entries_) values.push_back(entry.second);
        return values;
    }

    // The entries in enumeration order.
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }

    // Same entries in the same order: order is part of what gets stored.
    bool operator==(const Dictionary&) const = default;

private:
    std::vector<Entry> entries_;
};
