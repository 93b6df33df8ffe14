// Serialization: the stored JSON records of the persisted collections. A
// list is kept as {"values":[3,7]}, a dictionary as
// {"keys":[4,9],"values":[1,2]}: compact, members in that order.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Result.h"
#include "game/data/Dictionary.h"
#include "game/data/JsonElement.h"

// Serialization<T> is the record of a list of T, Serialization<TKey, TValue>
// the record of a dictionary. Nothing else takes this template's name.
template <typename... Ts>
class Serialization;

// The stored record of a list: one member, "values". Members other than
// "values" are ignored on reading, so a later build may add some.
template <typename T>
class Serialization<T> {
public:
    // A record holding `list`.
    explicit Serialization(std::vector<T> list) : values(std::move(list)) {}

    // The elements, written to JSON.
    std::vector<T> values;

    // The list the record holds.
    const std::vector<T>& ToList() const& { return values; }
    std::vector<T> ToList() && { return std::move(values); }

    // {"values":[...]}; a NaN or infinity, or text that is not UTF-8, is a failure.
    ph::Result<std::string> ToJson() const {
        using Element = JsonElement<T>;
        auto array = Element::WriteArray(values);
        if (!array) return ph::Fail(array.Error());
        typename Element::Json object = Element::Json::object();
        object["values"] = std::move(*array);
        return Element::Dump(object);
    }

    // The record stored as `text`; text that is not such a record is a
    // failure saying what is wrong with it.
    static ph::Result<Serialization> FromJson(std::string_view text) {
        using Element = JsonElement<T>;
        const auto object = Element::Json::parse(text, nullptr, false);
        if (object.is_discarded()) return ph::Fail("not JSON");
        if (!object.is_object()) return ph::Fail("not a JSON object");
        auto read = Element::ReadArray(object, "values");
        if (!read) return ph::Fail(read.Error());
        return Serialization(std::move(*read));
    }
};

// The stored record of a dictionary: "keys" and "values", where keys[i]
// belongs to values[i]. Lists of different lengths are read up to the
// shorter one, and the extra keys or values are dropped, which is how the
// game has always read them.
template <typename TKey, typename TValue>
class Serialization<TKey, TValue> {
public:
    // A record of `dictionary`; keys and values are filled when it is written.
    explicit Serialization(Dictionary<TKey, TValue> dictionary) : target(std::move(dictionary)) {}

    // The dictionary's keys in its order, written to JSON.
    std::vector<TKey> keys;
    // The dictionary's values in the same order, written to JSON.
    std::vector<TValue> values;

    // The dictionary the record holds.
    const Dictionary<TKey, TValue>& ToDictionary() const& { return target; }
    Dictionary<TKey, TValue> ToDictionary() && { return std::move(target); }

    // Fills keys and values from the dictionary, then gives
    // {"keys":[...],"values":[...]}; a NaN or infinity, or text that is not
    // UTF-8, is a failure.
    ph::Result<std::string> ToJson() {
        keys = target.Keys();
        values = target.Values();
        auto keyArray = JsonElement<TKey>::WriteArray(keys);
        if (!keyArray) return ph::Fail(keyArray.Error());
        auto valueArray = JsonElement<TValue>::WriteArray(values);
        if (!valueArray) return ph::Fail(valueArray.Error());
        typename JsonElement<TKey>::Json object = JsonElement<TKey>::Json::object();
        object["keys"] = std::move(*keyArray);
        object["values"] = std::move(*valueArray);
        return JsonElement<TKey>::Dump(object);
    }

    // The record stored as `text`, with the dictionary rebuilt from its
    // pairs. Text that is not such a record, or that names a key twice among
    // the pairs read, is a failure saying what is wrong.
    static ph::Result<Serialization> FromJson(std::string_view text) {
        using Json = typename JsonElement<TKey>::Json;
        const auto object = Json::parse(text, nullptr, false);
        if (object.is_discarded()) return ph::Fail("not JSON");
        if (!object.is_object()) return ph::Fail("not a JSON object");
        auto readKeys = JsonElement<TKey>::ReadArray(object, "keys");
        if (!readKeys) return ph::Fail(readKeys.Error());
        auto readValues = JsonElement<TValue>::ReadArray(object, "values");
        if (!readValues) return ph::Fail(readValues.Error());

        Serialization record{Dictionary<TKey, TValue>()};
        record.keys = std::move(*readKeys);
        record.values = std::move(*readValues);
        const std::size_t pairs = std::min(record.keys.size(), record.values.size());
        for (std::size_t i = 0; i < pairs; ++i) {
            if (!record.target.Add(record.keys[i], record.values[i])) {
                return ph::Fail("the key " + JsonElement<TKey>::Describe(record.keys[i]) +
                                " is named twice");
            }
        }
        return record;
    }

private:
    // Not written to JSON; rebuilt from keys and values when read.
    Dictionary<TKey, TValue> target;
};
