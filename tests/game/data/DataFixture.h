// DataTest: each test gets a real store file of its own in a fresh temporary
// folder, installed as the store every persisted handle uses, so tests can
// run side by side and look at exactly what was written.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

#include "engine/store/KeyValueStore.h"
#include "game/data/PersistedStore.h"
#include "game/data/TextForm.h"
#include "game/util/DateTime.h"

inline void PrintTo(const DateTime& d, std::ostream* out) {
    *out << TextForm::FormatDateTime(d);
}

// A folder of its own, removed with its content at the end.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "pairheap-data-XXXXXX");
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot make a temporary folder from " + pattern);
        path_ = pattern;
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

inline ph::StoreValue Int(std::int32_t v) {
    return ph::StoreValue(v);
}
inline ph::StoreValue Float(float v) {
    return ph::StoreValue(v);
}
inline ph::StoreValue Text(std::string v) {
    return ph::StoreValue(std::move(v));
}

class DataTest : public ::testing::Test {
protected:
    void SetUp() override { UseStoreAt(dir / "prefs.db"); }
    void TearDown() override { PersistedStore::Reset(); }

    // Makes the store in `file` the one the handles use.
    static void UseStoreAt(const std::filesystem::path& file) {
        auto opened = ph::KeyValueStore::Open(file);
        ASSERT_TRUE(opened.Ok()) << opened.Error();
        PersistedStore::UseForTests(std::make_unique<ph::KeyValueStore>(std::move(*opened)));
    }

    static ph::KeyValueStore& Store() { return PersistedStore::Current(); }

    // What the store holds at `key` with its type, or nothing when absent.
    static std::optional<ph::StoreValue> Stored(std::string_view key) {
        auto read = Store().Read(key);
        EXPECT_TRUE(read.Ok()) << read.Error();
        return read.Ok() ? *read : std::nullopt;
    }

    static void Put(std::string_view key, const ph::StoreValue& value) {
        const ph::Result<void> written = std::visit(
            [&](const auto& v) -> ph::Result<void> {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, std::int32_t>) return Store().SetInt(key, v);
                if constexpr (std::is_same_v<V, float>) return Store().SetFloat(key, v);
                if constexpr (std::is_same_v<V, std::string>) return Store().SetString(key, v);
            },
            value);
        ASSERT_TRUE(written.Ok()) << written.Error();
    }

    TempDir dir;
};
