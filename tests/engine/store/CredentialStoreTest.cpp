#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/crypto/crypto.h"
#include "engine/store/store.h"
#include "tests/engine/store/TempFolder.h"

namespace ph {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// A token that cannot turn up in a file by chance.
const std::string Token = "tok-9f2c61e0b7d84a53-" + std::string(24, 'Z') + "-sign-in";

class CredentialStoreTest : public ::testing::Test {
protected:
    CredentialStore OpenStore() {
        auto store = CredentialStore::Open(userFolder);
        EXPECT_TRUE(store.Ok()) << store.Error();
        return std::move(store).Value();
    }

    unsigned ModeOf(const std::filesystem::path& file) {
        struct stat info {};
        EXPECT_EQ(::stat(file.c_str(), &info), 0) << file;
        return info.st_mode & 07777;
    }

    test::TempFolder folder;
    const std::filesystem::path userFolder = folder / "user";
    const std::filesystem::path keyFile = userFolder / CredentialStore::KeyFileName;
    const std::filesystem::path databaseFile = userFolder / CredentialStore::DatabaseFileName;
};

TEST_F(CredentialStoreTest, SecretsRoundTripAcrossReopening) {
    const std::vector<std::pair<std::string, std::string>> secrets = {
        {"token", Token},
        {"refresh", "eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiI0MiJ9.c2lnbmF0dXJl"},
        {"empty", ""},
        {"utf8", "пароль-密码-🔐"},
        {"long", std::string(20000, 'k')},
        {"it's", "quote in the key"},
    };
    {
        CredentialStore store = OpenStore();
        for (const auto& [key, secret] : secrets) {
            ASSERT_TRUE(store.Set(key, secret).Ok());
        }
        ASSERT_TRUE(store.Set("token", Token + "-renewed").Ok());
    }
    CredentialStore store = OpenStore();
    for (const auto& [key, secret] : secrets) {
        SCOPED_TRACE(key);
        const auto got = store.Get(key);
        ASSERT_TRUE(got.Ok()) << got.Error();
        ASSERT_TRUE(got->has_value());
        EXPECT_EQ(**got, key == "token" ? Token + "-renewed" : secret);
    }
    const auto absent = store.Get("never set");
    ASSERT_TRUE(absent.Ok()) << absent.Error();
    EXPECT_FALSE(absent->has_value());

    ASSERT_TRUE(store.Erase("token").Ok());
    ASSERT_TRUE(store.Erase("token").Ok());
    const auto erased = store.Get("token");
    ASSERT_TRUE(erased.Ok()) << erased.Error();
    EXPECT_FALSE(erased->has_value());
}

TEST_F(CredentialStoreTest, NoFileHoldsTheTokenInTheClear) {
    auto scan = [&](std::string_view when) {
        for (const auto& name : test::ListFolder(userFolder)) {
            SCOPED_TRACE(std::string(when) + ": " + name);
            const std::string bytes = test::ReadFileBytes(userFolder / name);
            EXPECT_EQ(bytes.find(Token), std::string::npos);
            EXPECT_EQ(bytes.find(Base64Encode(AsBytes(Token))), std::string::npos);
        }
    };
    {
        CredentialStore store = OpenStore();
        ASSERT_TRUE(store.Set("token", Token).Ok());
        const auto got = store.Get("token");
        ASSERT_TRUE(got.Ok() && got->has_value());
        // While open, the newest pages sit in the -wal file; they are scanned too.
        scan("open");
    }
    scan("closed");
    EXPECT_GT(test::ReadFileBytes(databaseFile).size(), 0u);
}

TEST_F(CredentialStoreTest, KeyAndDatabaseAreOwnerOnly) {
    CredentialStore store = OpenStore();
    ASSERT_TRUE(store.Set("token", Token).Ok());
    EXPECT_EQ(ModeOf(keyFile), 0600u);
    EXPECT_EQ(std::filesystem::file_size(keyFile), GcmKeySize);
    EXPECT_EQ(ModeOf(databaseFile), 0600u);
    // No temporary key file is left behind.
    for (const auto& name : test::ListFolder(userFolder)) {
        EXPECT_THAT(name, Not(HasSubstr(".new-")));
    }
}

TEST_F(CredentialStoreTest, UnsafeOrDamagedKeyFileIsRefusedAndLeftAlone) {
    using Path = std::filesystem::path;
    const std::string goodKey(GcmKeySize, 'k');
    struct Case {
        std::string_view name;
        std::function<void(const Path& keyFile)> prepare;
        std::string_view errorMentions;
    };
    const Case cases[] = {
        {"readable by group",
         [&](const Path& f) {
             test::WriteFileBytes(f, goodKey);
             ::chmod(f.c_str(), 0640);
         },
         "mode 0640"},
        {"readable by others",
         [&](const Path& f) {
             test::WriteFileBytes(f, goodKey);
             ::chmod(f.c_str(), 0604);
         },
         "mode 0604"},
        {"writable by group",
         [&](const Path& f) {
             test::WriteFileBytes(f, goodKey);
             ::chmod(f.c_str(), 0620);
         },
         "mode 0620"},
        {"one byte short",
         [&](const Path& f) {
             test::WriteFileBytes(f, goodKey.substr(1));
             ::chmod(f.c_str(), 0600);
         },
         "31 bytes"},
        {"one byte long",
         [&](const Path& f) {
             test::WriteFileBytes(f, goodKey + "k");
             ::chmod(f.c_str(), 0600);
         },
         "33 bytes"},
        {"empty",
         [&](const Path& f) {
             test::WriteFileBytes(f, "");
             ::chmod(f.c_str(), 0600);
         },
         "0 bytes"},
        {"symbolic link",
         [&](const Path& f) {
             const Path real = f.parent_path() / "elsewhere.key";
             test::WriteFileBytes(real, goodKey);
             ::chmod(real.c_str(), 0600);
             std::filesystem::create_symlink(real, f);
         },
         "symbolic link"},
        {"folder", [](const Path& f) { std::filesystem::create_directory(f); }, "not a plain file"},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        const Path caseFolder = folder / ("case" + std::to_string(round++));
        std::filesystem::create_directories(caseFolder);
        const Path key = caseFolder / CredentialStore::KeyFileName;
        c.prepare(key);
        const auto modeBefore = std::filesystem::symlink_status(key).permissions();
        const std::string bytesBefore = test::ReadFileBytes(key);

        const auto store = CredentialStore::Open(caseFolder);
        ASSERT_FALSE(store.Ok());
        EXPECT_THAT(store.Error(), HasSubstr(std::string(c.errorMentions)));
        EXPECT_THAT(store.Error(), HasSubstr(key.string()));
        EXPECT_TRUE(test::ReadFileBytes(key) == bytesBefore) << "the key file was changed";
        EXPECT_EQ(std::filesystem::symlink_status(key).permissions(), modeBefore);
    }
}

// Runs `sql` on its own connection to `file`, as someone editing the file would.
void RunSql(const std::filesystem::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// Rewrites the sealed bytes stored at `key` through `edit`, outside the store.
void EditSealed(const std::filesystem::path& file, const char* key,
                const std::function<void(std::string& sealed)>& edit) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* read = nullptr;
    ASSERT_EQ(
        sqlite3_prepare_v2(db, "SELECT sealed FROM credential WHERE key = ?1", -1, &read, nullptr),
        SQLITE_OK);
    sqlite3_bind_text(read, 1, key, -1, SQLITE_STATIC);
    ASSERT_EQ(sqlite3_step(read), SQLITE_ROW);
    std::string sealed(static_cast<const char*>(sqlite3_column_blob(read, 0)),
                       static_cast<std::size_t>(sqlite3_column_bytes(read, 0)));
    sqlite3_finalize(read);
    edit(sealed);
    sqlite3_stmt* write = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "UPDATE credential SET sealed = ?2 WHERE key = ?1", -1, &write,
                                 nullptr),
              SQLITE_OK);
    sqlite3_bind_text(write, 1, key, -1, SQLITE_STATIC);
    sqlite3_bind_blob(write, 2, sealed.data(), static_cast<int>(sealed.size()), SQLITE_STATIC);
    EXPECT_EQ(sqlite3_step(write), SQLITE_DONE);
    sqlite3_finalize(write);
    sqlite3_close(db);
}

TEST_F(CredentialStoreTest, ValueThatDoesNotOpenReadsAsAFailureNotASecret) {
    using Path = std::filesystem::path;
    struct Case {
        std::string_view name;
        std::string_view readKey;
        std::function<void(const Path& db, const Path& key)> change;
    };
    const Case cases[] = {
        // Table name and layout are the stored format the store documents.
        {"copied under another key", "refresh",
         [](const Path& db, const Path&) {
             RunSql(db,
                    "INSERT INTO credential (key, sealed)"
                    " SELECT 'refresh', sealed FROM credential WHERE key = 'token';");
         }},
        {"renamed to another key", "refresh",
         [](const Path& db, const Path&) {
             RunSql(db, "UPDATE credential SET key = 'refresh' WHERE key = 'token';");
         }},
        {"nonce byte changed", "token",
         [](const Path& db, const Path&) {
             EditSealed(db, "token", [](std::string& b) { b[3] ^= 0x01; });
         }},
        {"cipher byte changed", "token",
         [](const Path& db, const Path&) {
             EditSealed(db, "token", [](std::string& b) { b[20] ^= 0x01; });
         }},
        {"tag byte changed", "token",
         [](const Path& db, const Path&) {
             EditSealed(db, "token", [](std::string& b) { b.back() ^= 0x80; });
         }},
        {"cut short", "token",
         [](const Path& db, const Path&) {
             EditSealed(db, "token", [](std::string& b) { b.resize(20); });
         }},
        {"another install's key", "token",
         [](const Path&, const Path& key) {
             test::WriteFileBytes(key, std::string(GcmKeySize, 'o'));
         }},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        std::filesystem::remove_all(userFolder);
        {
            CredentialStore store = OpenStore();
            ASSERT_TRUE(store.Set("token", Token).Ok());
        }
        c.change(databaseFile, keyFile);
        CredentialStore store = OpenStore();
        const auto got = store.Get(c.readKey);
        ASSERT_FALSE(got.Ok()) << "round " << round;
        EXPECT_THAT(got.Error(), HasSubstr("does not open"));
        EXPECT_THAT(got.Error(), Not(HasSubstr(Token)));
        // The damaged value stays where it was; a new Set replaces it.
        ASSERT_TRUE(store.Set(c.readKey, "fresh").Ok());
        const auto renewed = store.Get(c.readKey);
        ASSERT_TRUE(renewed.Ok()) << renewed.Error();
        EXPECT_EQ(renewed->value_or(""), "fresh");
        ++round;
    }
}

// Two copies of the game starting at once must agree on one key: neither may
// read the other's half-written file, and neither may replace it.
TEST(CredentialKeyFile, RacingFirstRunsAllGetTheSameKey) {
    test::TempFolder folder;
    constexpr int Rounds = 20;
    constexpr int Racers = 4;
    for (int round = 0; round < Rounds; ++round) {
        const auto file = folder / ("race" + std::to_string(round) + ".key");
        std::vector<Result<Bytes>> keys(Racers, Failure{"not run"});
        std::vector<std::thread> racers;
        for (int i = 0; i < Racers; ++i) {
            racers.emplace_back([&, i] { keys[i] = LoadOrCreateCredentialKey(file); });
        }
        for (auto& racer : racers) racer.join();
        for (int i = 0; i < Racers; ++i) {
            ASSERT_TRUE(keys[i].Ok()) << keys[i].Error();
            EXPECT_EQ(*keys[i], *keys[0]) << "round " << round << ", racer " << i;
        }
        EXPECT_EQ(test::ReadFileBytes(file), AsText(*keys[0]));
    }
    EXPECT_EQ(test::ListFolder(folder.Path()).size(), static_cast<std::size_t>(Rounds));
}

}  // namespace
}  // namespace ph
