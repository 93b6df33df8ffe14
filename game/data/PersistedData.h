// PersistedData: the common base of the typed handles over the persisted
// key-value store. A handle is a key and a default, nothing more: every read
// and every write goes to the store, so the store stays the one source of
// truth and two handles with the same key always agree.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Result.h"
#include "engine/store/KeyValueStore.h"

// A typed view of one key of the persisted store (PersistedStore::Current()).
// The debug overlay lists handles by their text form and writes edited text
// back through ResetValue. Handles are not copied: the static holders own
// them and hand out references.
//
// Each concrete handle reads with Value() and writes with SetValue(v), the
// two halves of a property; there is no increment, so a counter is changed
// by reading, computing and setting (two store accesses).
//
// Errors: text that a handle cannot parse (from the store or from
// ResetValue) raises ph::Error naming the key, and nothing is written; a
// store write that fails raises ph::Error with the store's message.
class PersistedData {
public:
    PersistedData(const PersistedData&) = delete;
    PersistedData& operator=(const PersistedData&) = delete;
    virtual ~PersistedData() = default;

    // The store key; fixed for the handle's life.
    const std::string& Key() const { return key; }

    // The current value's text form, read from the store now.
    virtual std::string ToString() const = 0;

    // Overwrites the stored value with the value `text` stands for. Text that
    // does not parse raises ph::Error and leaves the stored value unchanged.
    virtual void ResetValue(std::string_view text) = 0;

protected:
    explicit PersistedData(std::string storeKey) : key(std::move(storeKey)) {}

    // The store every handle uses at this moment.
    static ph::KeyValueStore& Store();

    // Raises ph::Error "persisted value '<key>': <problem>" (bad text, bad index, missing key).
    [[noreturn]] void Fail(std::string_view problem) const;

    // Raises ph::Error with the store's message when `written` failed.
    void Check(const ph::Result<void>& written) const;

    const std::string key;
};
