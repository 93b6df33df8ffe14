/*
 * Runs the key-value store against real files in a temporary folder and checks typed reads, key
 * matching, deletes and refusals. The tests share one path and often open it a second time after
 * the first store has gone out of scope, so what they read then has come from the file.
 * ExpectReads compares every getter with one expected value, and RunSql or a second SQLite
 * connection puts the file into states the store's own calls are not used to make. Cases that must
 * fail also check the message and that the existing data was left as it was.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <bit>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/store/store.h"
#include "tests/engine/store/TempFolder.h"

namespace ph {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using namespace std::string_view_literals;

// GoogleTest builds a new fixture for each test, so every test starts with an empty folder and no
// database file.
class KeyValueStoreTest : public ::testing::Test {
protected:
    // Opens the same path on every call. A test that wants to see only what reached the file lets
    // the earlier store go out of scope first, then calls this again.
    KeyValueStore OpenStore() {
        auto store = KeyValueStore::Open(file);
        EXPECT_TRUE(store.Ok()) << store.Error();
        return std::move(store).Value();
    }

    // Must stay declared before `file`, whose initialiser uses it: members are initialised in
    // order of declaration.
    test::TempFolder folder;
    // One level deeper than the temporary folder, so opening must create it.
    const std::filesystem::path file = folder / "user" / "prefs.db";
};

// What the getters must report for a key holding `stored` (or nothing).
void ExpectReads(const KeyValueStore& store, std::string_view key,
                 const std::optional<StoreValue>& stored) {
    // No value passed in by the tests equals one of these defaults, so a getter that wrongly falls
    // back cannot be mistaken for one that read the value.
    constexpr std::int32_t IntDefault = -7;
    constexpr float FloatDefault = 2.5f;
    constexpr std::string_view TextDefault = "default";

    // Read must succeed for an absent key as well: a missing key is not an error, while a stored
    // value that contradicts its type is.
    const auto read = store.Read(key);
    ASSERT_TRUE(read.Ok()) << read.Error();
    EXPECT_EQ(store.HasKey(key), stored.has_value());

    // At most one of these three pointers is set, so the other getters must return their defaults.
    // With 5.5f stored, GetFloat gives 5.5, GetInt gives -7 and GetString gives "default".
    const auto* whole = stored ? std::get_if<std::int32_t>(&*stored) : nullptr;
    const auto* decimal = stored ? std::get_if<float>(&*stored) : nullptr;
    const auto* text = stored ? std::get_if<std::string>(&*stored) : nullptr;
    EXPECT_EQ(store.GetInt(key, IntDefault), whole ? *whole : IntDefault);
    EXPECT_EQ(store.GetString(key, TextDefault), text ? *text : std::string(TextDefault));
    const float gotFloat = store.GetFloat(key, FloatDefault);
    // NaN never compares equal to itself, so it needs its own check; its payload bits are not
    // compared.
    if (decimal && std::isnan(*decimal)) {
        EXPECT_TRUE(std::isnan(gotFloat));
    } else {
        // Bit for bit, so -0.0 and the smallest denormal survive too.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(gotFloat),
                  std::bit_cast<std::uint32_t>(decimal ? *decimal : FloatDefault));
    }
}

// Every value goes through all the getters twice: once from the store that wrote it and once from
// a new store on the same file.
TEST_F(KeyValueStoreTest, TypedValuesReadBackAndOtherTypesReadAsDefault) {
    struct Case {
        std::string_view name;
        std::optional<StoreValue> value;  // nothing: the key is never written
    };
    // The names double as keys, so they must differ from one another. The text with NUL is built
    // from a string_view literal, which keeps all three bytes; a plain char pointer would stop
    // after the "a".
    const Case cases[] = {
        {"absent", std::nullopt},
        {"int", std::int32_t{1250}},
        {"int zero", std::int32_t{0}},
        {"int lowest", std::numeric_limits<std::int32_t>::min()},
        {"int highest", std::numeric_limits<std::int32_t>::max()},
        {"float", 0.1f},
        {"float negative zero", -0.0f},
        {"float infinity", std::numeric_limits<float>::infinity()},
        {"float smallest denormal", std::numeric_limits<float>::denorm_min()},
        {"float largest", std::numeric_limits<float>::max()},
        {"float NaN", std::numeric_limits<float>::quiet_NaN()},
        {"text", std::string("hello")},
        {"text empty", std::string()},
        {"text that looks like a number", std::string("42")},
        {"text UTF-8", std::string("Уровень 12 — 配对 🍒")},
        {"text with NUL", std::string("a\0b"sv)},
        {"text long", std::string(100000, 'x')},
    };
    {
        // This store is destroyed at the end of the block, before the file is opened again below.
        KeyValueStore store = OpenStore();
        for (const Case& c : cases) {
            // Skipped here but still read below, which covers a key that was never written.
            if (!c.value) continue;
            const std::string key(c.name);
            const Result<void> written = std::visit(
                [&](const auto& v) -> Result<void> {
                    using T = std::decay_t<decltype(v)>;
                    // decay_t strips the const reference so that T matches an alternative of the
                    // variant exactly. The branches must be `if constexpr`, because this body is
                    // instantiated for each alternative and a string cannot be passed on as an int
                    // or a float.
                    if constexpr (std::is_same_v<T, std::int32_t>) return store.SetInt(key, v);
                    if constexpr (std::is_same_v<T, float>) return store.SetFloat(key, v);
                    if constexpr (std::is_same_v<T, std::string>) return store.SetString(key, v);
                },
                *c.value);
            ASSERT_TRUE(written.Ok()) << written.Error();
        }
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", same session");
            ExpectReads(store, c.name, c.value);
        }
    }
    const KeyValueStore reopened = OpenStore();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + ", after reopening");
        ExpectReads(reopened, c.name, c.value);
    }
}

// Each write changes the type under one key, and ExpectReads then also proves that the getter of
// the previous type no longer finds its old value.
TEST_F(KeyValueStoreTest, WritingAnotherTypeReplacesTheValue) {
    KeyValueStore store = OpenStore();
    ASSERT_TRUE(store.SetInt("coins", 5).Ok());
    ExpectReads(store, "coins", std::int32_t{5});
    ASSERT_TRUE(store.SetString("coins", "five").Ok());
    ExpectReads(store, "coins", std::string("five"));
    ASSERT_TRUE(store.SetFloat("coins", 5.5f).Ok());
    ExpectReads(store, "coins", 5.5f);
    ASSERT_TRUE(store.SetInt("coins", 6).Ok());
    ExpectReads(store, "coins", std::int32_t{6});

    // Four writes must leave a single entry, not one for each type.
    const auto keys = store.Keys();
    ASSERT_TRUE(keys.Ok()) << keys.Error();
    EXPECT_THAT(*keys, ElementsAre("coins"));
}

TEST_F(KeyValueStoreTest, KeysAreAnyTextAndOnlyEverMatchThemselves) {
    // "with\0nul" is given its length of 8 so that the bytes after the NUL belong to the key. Its
    // partner "with" catches a key cut at the NUL: the two would then share an entry, and "value
    // 17" would overwrite "value 16".
    const std::vector<std::string> keys = {
        "",
        "'",
        "\"",
        "''",
        "a' OR '1'='1",
        "x'); DELETE FROM pref; --",
        "%",
        "_",
        "*",
        "?1",
        "a",
        "A",
        "a ",
        " a",
        "ключ",
        "🔑",
        std::string("with\0nul", 8),
        std::string("with"),
    };
    KeyValueStore store = OpenStore();
    // All keys are written before any is read, so a key that matched another, such as "A" and "a",
    // would show the later value in the loop below.
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const auto written = store.SetString(keys[i], "value " + std::to_string(i));
        ASSERT_TRUE(written.Ok()) << written.Error();
    }
    for (std::size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE("key #" + std::to_string(i));
        EXPECT_EQ(store.GetString(keys[i], "missing"), "value " + std::to_string(i));
    }
    auto listed = store.Keys();
    ASSERT_TRUE(listed.Ok()) << listed.Error();
    // std::string sorts by unsigned byte values, so Keys is held to that order too: "A" comes
    // before "a", and the keys outside ASCII come last.
    std::vector<std::string> sorted = keys;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(*listed, sorted);

    // Deleting a key that is a pattern or an injection deletes that key alone.
    for (std::string_view doomed : {"%"sv, "x'); DELETE FROM pref; --"sv, ""sv}) {
        ASSERT_TRUE(store.DeleteKey(doomed).Ok());
        EXPECT_FALSE(store.HasKey(doomed));
    }
    listed = store.Keys();
    ASSERT_TRUE(listed.Ok()) << listed.Error();
    // 18 keys were written and three deleted, so 15 must remain.
    EXPECT_EQ(listed->size(), keys.size() - 3);
    // "_" was written at index 7. It would be gone if deleting "%" had matched as a pattern.
    EXPECT_EQ(store.GetString("_", "missing"), "value 7");
}

// A default string_view points nowhere; SQLite would read that as NULL, and
// an empty key or text would then be refused or read back as missing.
TEST_F(KeyValueStoreTest, EmptyViewsAreEmptyTextNotNull) {
    KeyValueStore store = OpenStore();
    const auto written = store.SetString(std::string_view(), std::string_view());
    ASSERT_TRUE(written.Ok()) << written.Error();
    EXPECT_TRUE(store.HasKey(""));
    EXPECT_EQ(store.GetString("", "default"), "");
    // The int replaces the text written above, so an empty view and "" name the same entry.
    ASSERT_TRUE(store.SetInt(std::string_view(), 3).Ok());
    EXPECT_EQ(store.GetInt("", 0), 3);
}

TEST_F(KeyValueStoreTest, DeletesLastAcrossReopening) {
    {
        KeyValueStore store = OpenStore();
        ASSERT_TRUE(store.SetInt("level", 3).Ok());
        ASSERT_TRUE(store.SetInt("sound", 1).Ok());
        ASSERT_TRUE(store.SetString("name", "Ada").Ok());
        ASSERT_TRUE(store.DeleteKey("sound").Ok());
        // Deleting a key that does not exist counts as success.
        ASSERT_TRUE(store.DeleteKey("never written").Ok());
    }
    {
        KeyValueStore store = OpenStore();
        const auto keys = store.Keys();
        ASSERT_TRUE(keys.Ok()) << keys.Error();
        EXPECT_THAT(*keys, ElementsAre("level", "name"));
        // Clearing and then writing in the same session shows that the store stays usable. The new
        // value 1 differs from the earlier 3, so an old entry that came back would be noticed
        // below.
        ASSERT_TRUE(store.DeleteAll().Ok());
        EXPECT_FALSE(store.HasKey("level"));
        ASSERT_TRUE(store.SetInt("level", 1).Ok());
    }
    KeyValueStore store = OpenStore();
    const auto keys = store.Keys();
    ASSERT_TRUE(keys.Ok()) << keys.Error();
    EXPECT_THAT(*keys, ElementsAre("level"));
    EXPECT_EQ(store.GetInt("level", 0), 1);
}

// Runs `sql` on its own connection to `file`; for shaping files in tests.
void RunSql(const std::filesystem::path& file, const char* sql) {
    // sqlite3_open creates a missing file, which the case with the newer database relies on. The
    // connection is closed before returning, so it holds no lock when a store opens the file next.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int code = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    EXPECT_EQ(code, SQLITE_OK) << (error ? error : "");
    // The message is allocated by sqlite3_exec and has to be released with sqlite3_free, which
    // accepts null when there was no error.
    sqlite3_free(error);
    sqlite3_close(db);
}

// Each case puts something unusable at the target path, then expects Open to fail with a message
// that names both the problem and the path.
TEST_F(KeyValueStoreTest, FileThatCannotBeAStoreIsAFailureAndLeftAlone) {
    using Path = std::filesystem::path;
    struct Case {
        std::string_view name;
        std::string_view target;  // inside the case's own folder
        std::function<void(const Path& caseFolder, const Path& target)> prepare;
        std::string_view errorMentions;
    };
    const Case cases[] = {
        {"text file", "prefs.db",
         [](const Path&, const Path& target) {
             test::WriteFileBytes(target, "coins=1250\nlevel=3\n");
         },
         "not a database"},
        {"binary noise", "prefs.db",
         [](const Path&, const Path& target) {
             std::string noise(8192, '\0');
             // Only the low byte is kept, so the content starts 0, 131, 6, 137 and runs through
             // all 256 byte values before repeating. It lacks the header text that SQLite expects
             // at the start of a file.
             for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>(i * 131);
             test::WriteFileBytes(target, noise);
         },
         "not a database"},
        {"database from a newer game", "prefs.db",
         [](const Path&, const Path& target) {
             // This is a valid database with a table named like the store's own, so the refusal
             // has to come from its user_version.
             RunSql(target,
                    "CREATE TABLE pref (key TEXT PRIMARY KEY, type, value);"
                    "PRAGMA user_version = 2;");
         },
         "newer version"},
        {"folder in its place", "prefs.db",
         [](const Path&, const Path& target) { std::filesystem::create_directories(target / "x"); },
         "cannot"},
        {"file where its folder should be", "blocker/prefs.db",
         [](const Path& caseFolder, const Path&) {
             // A plain file takes the name of the parent folder, so that folder cannot be created.
             test::WriteFileBytes(caseFolder / "blocker", "x");
         },
         "cannot create the folder"},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        // A separate folder for each case keeps the files of one case out of the listing of the
        // next.
        const Path caseFolder = folder / ("case" + std::to_string(round++));
        std::filesystem::create_directories(caseFolder);
        const Path target = caseFolder / c.target;
        c.prepare(caseFolder, target);
        // Taken after `prepare`, so whatever the case set up counts as the starting state. The
        // listing also reveals a journal or other side file left behind by a failed Open.
        const auto before = test::ListFolder(caseFolder);
        // The blocker case has no file at the target, so both reads return an empty string and the
        // listing is what is left to compare.
        const std::string bytesBefore = test::ReadFileBytes(target);

        const auto store = KeyValueStore::Open(target);
        ASSERT_FALSE(store.Ok());
        EXPECT_THAT(store.Error(), HasSubstr(std::string(c.errorMentions)));
        EXPECT_THAT(store.Error(), HasSubstr(target.string()));
        // Nothing deleted, replaced or added beside it.
        EXPECT_TRUE(test::ReadFileBytes(target) == bytesBefore) << "the file was changed";
        EXPECT_EQ(test::ListFolder(caseFolder), before);
    }
}

// Another process (here: another connection) holding the file must not make
// the store lose a value or hang; it reports "locked" and recovers after.
TEST_F(KeyValueStoreTest, LockedFileIsAFailureAndLosesNothing) {
    KeyValueStore store = OpenStore();
    ASSERT_TRUE(store.SetInt("coins", 10).Ok());

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes SQLite's write lock at once, and the DELETE stays uncommitted.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE; DELETE FROM pref;", nullptr, nullptr, nullptr),
              SQLITE_OK);

    const auto blocked = store.SetInt("coins", 20);
    ASSERT_FALSE(blocked.Ok());
    EXPECT_THAT(blocked.Error(), HasSubstr("locked"));
    EXPECT_THAT(blocked.Error(), HasSubstr(file.string()));
    // A reader sees the last committed state, so neither the refused 20 nor the other connection's
    // pending DELETE may show.
    EXPECT_EQ(store.GetInt("coins", 0), 10);

    // The rollback undoes the DELETE and frees the lock. The same store object must then be able
    // to write, without being reopened.
    ASSERT_EQ(sqlite3_exec(other, "ROLLBACK;", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_TRUE(store.SetInt("coins", 20).Ok());
    EXPECT_EQ(store.GetInt("coins", 0), 20);
    sqlite3_close(other);
}

TEST_F(KeyValueStoreTest, FileHeldExclusivelyCannotBeOpenedAndIsLeftAlone) {
    const auto held = folder / "held.db";
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(held.c_str(), &other), SQLITE_OK);
    // The open exclusive transaction keeps other connections out, and the exclusive locking mode
    // holds the file lock even between transactions.
    ASSERT_EQ(sqlite3_exec(other,
                           "PRAGMA locking_mode = EXCLUSIVE; CREATE TABLE mine (x);"
                           "BEGIN EXCLUSIVE; INSERT INTO mine VALUES (1);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);

    const auto store = KeyValueStore::Open(held);
    ASSERT_FALSE(store.Ok());
    EXPECT_THAT(store.Error(), HasSubstr("locked"));
    EXPECT_THAT(store.Error(), HasSubstr(held.string()));

    ASSERT_EQ(sqlite3_exec(other, "COMMIT;", nullptr, nullptr, nullptr), SQLITE_OK);
    // In exclusive locking mode the COMMIT alone does not release the file; closing the connection
    // does, so this must come before the next Open.
    sqlite3_close(other);
    // The other program's data is still there, and the store can now move in beside it.
    auto reopened = KeyValueStore::Open(held);
    ASSERT_TRUE(reopened.Ok()) << reopened.Error();
    // The query can only succeed while the table `mine` still exists. It runs on a second
    // connection while the store has the file open.
    RunSql(held, "SELECT x FROM mine;");
}

TEST_F(KeyValueStoreTest, ValueEditedOutsideTheGameReadsAsDefault) {
    {
        KeyValueStore store = OpenStore();
        ASSERT_TRUE(store.SetInt("big", 1).Ok());
        ASSERT_TRUE(store.SetInt("texty", 1).Ok());
    }
    // Only the value column changes, so both rows still claim to be ints. 4294967296 is 2 to the
    // power 32: cut down to 32 bits it would read as 0, and SQLite also converts 'one' to 0, so a
    // careless read would return 0 instead of the default.
    RunSql(file,
           "UPDATE pref SET value = 4294967296 WHERE key = 'big';"
           "UPDATE pref SET value = 'one' WHERE key = 'texty';");
    KeyValueStore store = OpenStore();
    for (std::string_view key : {"big"sv, "texty"sv}) {
        SCOPED_TRACE(std::string(key));
        // GetInt returns a plain number and falls back to the default, while Read on the same key
        // reports the mismatch as an error.
        EXPECT_EQ(store.GetInt(key, -1), -1);
        const auto read = store.Read(key);
        ASSERT_FALSE(read.Ok());
        EXPECT_THAT(read.Error(), HasSubstr("does not match its type"));
    }
}

}  // namespace
}  // namespace ph
