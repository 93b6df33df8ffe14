// Asset bundles: what the writer packs the reader gives back, the bytes are
// the same however the entries were added, and a bundle that is cut short,
// damaged or badly built fails as a whole without reading out of bounds.
#include <gtest/gtest.h>

#include <random>

#include "engine/core/core.h"
#include "engine/resources/resources.h"
#include "tests/engine/resources/TempFolder.h"

namespace ph {
namespace {

using ph::testing::TempFolder;

constexpr const char* WindowPrefab =
    R"({"name": "Popup", "root": {"name": "Popup", "children": [{"name": "btnClose"}]}})";
constexpr const char* IconsAtlas =
    R"({"pages": [{"file": "Icons_0.png", "width": 64, "height": 64}], "sprites": [{"name": "coin", "page": 0, "rect": [0, 0, 16, 16]}]})";

// The view borrows the characters, so the text must outlive it; the string literals passed here
// live as long as the program. Going through string_view leaves out the closing null, so "hello"
// is packed as 5 bytes.
ByteView AsBytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Three entries with names of one length, so index records sit at fixed places:
// record i starts at 24 + 24 * i (2 length, 5 name, 1 kind, 8 offset, 8 size).
Bytes SmallBundle() {
    // The finished index is sorted by name, so whatever the order here, record 0 is Icons at 24,
    // record 1 Notes at 48 and record 2 Popup at 72. EXPECT is used because ASSERT returns without
    // a value, which a function returning Bytes cannot do.
    BundleWriter writer;
    EXPECT_TRUE(writer.AddBytes("Popup", AssetKind::Prefab, AsBytes(WindowPrefab)));
    EXPECT_TRUE(writer.AddBytes("Notes", AssetKind::Text, AsBytes("hello")));
    EXPECT_TRUE(writer.AddBytes("Icons", AssetKind::Atlas, AsBytes(IconsAtlas)));
    return writer.Finish();
}

// Writes a fresh checksum, as a tool that builds bundles wrongly would.
void Reseal(Bytes& bytes) {
    // Needs at least TrailerSize bytes, or the subtraction wraps around. The checksum covers all
    // bytes ahead of the trailer, so this has to run after the last change to them.
    const std::size_t sealed = bytes.size() - BundleFormat::TrailerSize;
    const std::uint32_t crc = BundleFormat::Crc32({bytes.data(), sealed});
    // Lowest byte first, whatever the machine's own byte order: 0xCBF43926 is stored as 26 39 F4
    // CB.
    for (int i = 0; i < 4; ++i)
        bytes[sealed + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(crc >> (8 * i));
}

class AssetBundleTest : public ::testing::Test {
protected:
    // Loaded bundles sit in a table shared by the whole process; clearing it keeps a name taken in
    // one test from being refused in the next.
    void SetUp() override { Engine::Reset(); }
    void TearDown() override { Engine::Reset(); }
};

TEST_F(AssetBundleTest, GivesBackWhatWasPacked) {
    auto bundle = AssetBundle::LoadFromBytes(SmallBundle(), "ui");
    ASSERT_TRUE(bundle) << bundle.Error();
    EXPECT_EQ(bundle->Name(), "ui");
    EXPECT_EQ(bundle->EntryNames(), (std::vector<std::string>{"Icons", "Notes", "Popup"}));
    EXPECT_TRUE(bundle->Contains("Popup"));
    EXPECT_FALSE(bundle->Contains("popup"));
    EXPECT_EQ(bundle->KindOf("Icons"), AssetKind::Atlas);
    const ByteView notes = bundle->EntryBytes("Notes");
    EXPECT_EQ(std::string(notes.begin(), notes.end()), "hello");

    auto popup = bundle->Load<PrefabAsset>("Popup");
    ASSERT_TRUE(popup) << popup.Error();
    auto again = bundle->Load<PrefabAsset>("Popup");
    ASSERT_TRUE(again);
    EXPECT_EQ(popup->get(), again->get());  // parsed once, shared
    auto made = (*popup)->Instantiate();
    ASSERT_TRUE(made) << made.Error();
    EXPECT_NE((*made)->Find("btnClose"), nullptr);

    auto icons = bundle->Load<AtlasAsset>("Icons");
    ASSERT_TRUE(icons) << icons.Error();
    EXPECT_NE((*icons)->FindSprite("coin"), nullptr);

    // Popup has been loaded as a prefab by now. Asking for another type must still compare kinds
    // and fail, not hand back the shared asset.
    auto wrongKind = bundle->Load<TextAsset>("Popup");
    ASSERT_FALSE(wrongKind);
    EXPECT_NE(wrongKind.Error().find("is of kind prefab, not text"), std::string::npos)
        << wrongKind.Error();
    auto missing = bundle->Load("MainWindow");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.Error(), "asset bundle 'ui': entry 'MainWindow' not found");
}

TEST_F(AssetBundleTest, OutputDependsOnlyOnTheEntries) {
    BundleWriter reversed;
    ASSERT_TRUE(reversed.AddBytes("Icons", AssetKind::Atlas, AsBytes(IconsAtlas)));
    ASSERT_TRUE(reversed.AddBytes("Notes", AssetKind::Text, AsBytes("hello")));
    ASSERT_TRUE(reversed.AddBytes("Popup", AssetKind::Prefab, AsBytes(WindowPrefab)));
    EXPECT_EQ(reversed.Finish(), SmallBundle());

    // A folder packs to the same bytes as the same entries added by hand.
    TempFolder folder;
    folder.Write("in/Popup.prefab", WindowPrefab);
    folder.Write("in/Notes.txt", "hello");
    folder.Write("in/Icons.atlas", IconsAtlas);
    // AddFolder must pass over names that begin with a dot, folders as well as files. A .psd it
    // did look at would make the whole call fail, so success here shows that skip.psd was not
    // considered.
    folder.Write("in/.hidden/skip.psd", "x");
    folder.Write("in/.DS_Store", "x");
    BundleWriter fromFolder;
    ASSERT_TRUE(fromFolder.AddFolder(folder.Path() / "in"));
    const auto out = folder.Path() / "ui";
    ASSERT_TRUE(fromFolder.WriteTo(out));
    auto written = FileBytes::Read(out);
    ASSERT_TRUE(written);
    EXPECT_EQ(*written, SmallBundle());
}

TEST_F(AssetBundleTest, FolderEntriesAreNamedByTheirPathWithoutExtension) {
    TempFolder folder;
    folder.Write("in/Popups/RateWindow.prefab", WindowPrefab);
    folder.Write("in/MainWindow.prefab", WindowPrefab);
    BundleWriter writer;
    // Names are relative to the packed folder, with "/" between parts: in/Popups/RateWindow.prefab
    // becomes Popups/RateWindow. The list is sorted on the whole name, which puts M before P.
    ASSERT_TRUE(writer.AddFolder(folder.Path() / "in"));
    auto bundle = AssetBundle::LoadFromBytes(writer.Finish(), "windows");
    ASSERT_TRUE(bundle) << bundle.Error();
    EXPECT_EQ(bundle->EntryNames(), (std::vector<std::string>{"MainWindow", "Popups/RateWindow"}));
}

TEST_F(AssetBundleTest, WriterRefusesEntriesItCannotStoreFaithfully) {
    TempFolder folder;
    folder.Write("mixed/Good.prefab", WindowPrefab);
    folder.Write("mixed/Picture.psd", "layers");
    folder.Write("twice/Popup.prefab", WindowPrefab);
    folder.Write("twice/Popup.json", "{}");

    BundleWriter writer;
    ASSERT_TRUE(writer.AddBytes("Popup", AssetKind::Prefab, AsBytes(WindowPrefab)));
    struct Case {
        const char* what;
        Result<void> result;
        const char* failure;
    };
    // The initializers run from top to bottom against the one writer, before any result is looked
    // at. The same-name case needs the Popup added above, and a refused call must leave the writer
    // usable for the next one. 1025 letters is one more than the limit.
    const Case cases[] = {
        {"empty name", writer.AddBytes("", AssetKind::Text, {}), "empty"},
        {"long name", writer.AddBytes(std::string(1025, 'a'), AssetKind::Text, {}),
         "longer than 1024"},
        {"control character", writer.AddBytes("a\tb", AssetKind::Text, {}), "control character"},
        {"same name", writer.AddBytes("Popup", AssetKind::Text, {}), "added twice"},
        {"no kind", writer.AddBytes("Raw", static_cast<AssetKind>(0), {}), "unknown kind"},
        {"unknown extension", writer.AddFile(folder.Path() / "mixed/Picture.psd"), "no asset kind"},
        {"missing file", writer.AddFile(folder.Path() / "mixed/None.prefab"), "not found"},
        {"folder with an unknown file", writer.AddFolder(folder.Path() / "mixed"), "Picture.psd"},
        {"folder with a name twice", writer.AddFolder(folder.Path() / "twice"), "added twice"},
        {"no folder", writer.AddFolder(folder.Path() / "none"), "not a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(c.result);
        EXPECT_NE(c.result.Error().find(c.failure), std::string::npos) << c.result.Error();
    }
    // Good.prefab would have been accepted by itself, so a count of 1 shows that AddFolder adds
    // all of a folder or none of it.
    EXPECT_EQ(writer.EntryCount(), 1u);  // the failed folders added nothing
}

TEST_F(AssetBundleTest, ChecksumIsTheCommonCrc32) {
    // The check value of CRC-32 as zlib and PNG compute it, so tools in other
    // languages can write bundles.
    EXPECT_EQ(BundleFormat::Crc32(AsBytes("123456789")), 0xCBF43926u);
    const Bytes bytes = SmallBundle();
    const std::size_t sealed = bytes.size() - 4;
    EXPECT_EQ(BundleFormat::Crc32({bytes.data(), sealed}),
              BundleFormat::ReadU32(bytes.data() + sealed));
}

TEST_F(AssetBundleTest, BundleCutShortAtAnyByteFails) {
    const Bytes whole = SmallBundle();
    // Stops short of the full size, which would load. From 4 bytes on the error must say truncated
    // and not blame the checksum; below that the mark at bytes 0 to 3 is itself incomplete, so any
    // error will do.
    for (std::size_t size = 0; size < whole.size(); ++size) {
        SCOPED_TRACE(size);
        auto bundle = AssetBundle::LoadFromBytes(
            Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size)), "ui");
        ASSERT_FALSE(bundle);
        if (size >= 4) {
            EXPECT_NE(bundle.Error().find("truncated"), std::string::npos) << bundle.Error();
        }
    }
    // One byte too many is caught by comparing the real size with the one recorded in the header,
    // so trailing data is not ignored.
    Bytes longer = whole;
    longer.push_back(0);
    auto bundle = AssetBundle::LoadFromBytes(longer, "ui");
    ASSERT_FALSE(bundle);
    EXPECT_NE(bundle.Error().find("where the header says"), std::string::npos) << bundle.Error();
}

TEST_F(AssetBundleTest, DamagedBytesFail) {
    const Bytes whole = SmallBundle();
    std::mt19937 random(20240303);
    std::uniform_int_distribution<std::size_t> position(0, whole.size() - 1);
    // Starts at 1 because XOR with 0 would leave the byte as it was.
    std::uniform_int_distribution<int> change(1, 255);
    for (int round = 0; round < 3000; ++round) {
        Bytes damaged = whole;
        const int flips = 1 + round % 3;
        for (int f = 0; f < flips; ++f)
            damaged[position(random)] ^= static_cast<std::uint8_t>(change(random));
        if (damaged == whole) continue;  // two flips of one byte cancelled out
        ASSERT_FALSE(AssetBundle::LoadFromBytes(damaged, "ui")) << "round " << round;
    }
}

TEST_F(AssetBundleTest, BadStructureWithARightChecksumFailsSayingWhat) {
    struct Case {
        const char* what;
        std::function<void(Bytes&)> change;
        const char* failure;
    };
    // Lowest byte first, as the header stores its numbers. The entry count is at 8 and the index
    // size at 12, normally 3 and 3 * 24 = 72. A count of 2 leaves the third record's 24 bytes
    // over; an index size of 71 moves the expected start of the data from 96 to 95, where no entry
    // begins.
    const auto put32 = [](Bytes& b, std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    // Byte 50 is the first letter of Notes: 'A' makes it Aotes, which sorts before Icons, and
    // copying Icons over the name shows that equal names break the order too. Byte 47 is the
    // highest byte of the size of Icons. Byte 88 is the lowest byte of the size of Popup, 80, so
    // 79 leaves one byte that belongs to no entry.
    const Case cases[] = {
        {"magic", [](Bytes& b) { b[0] = 'X'; }, "not an asset bundle"},
        {"newer version", [](Bytes& b) { b[4] = 2; }, "format version 2"},
        {"flags", [](Bytes& b) { b[6] = 1; }, "unknown flags"},
        {"count too large", [&](Bytes& b) { put32(b, 8, 0xFFFFFFFFu); }, "cannot fit"},
        {"index one byte short", [&](Bytes& b) { put32(b, 12, 71); }, "not where the index says"},
        {"count one less", [&](Bytes& b) { put32(b, 8, 2); }, "after its last record"},
        {"index past the end", [&](Bytes& b) { put32(b, 12, 0x7FFFFFFFu); }, "index runs past"},
        {"name length 0", [](Bytes& b) { b[24] = 0; }, "name length 0"},
        {"name length past the index",
         [](Bytes& b) {
             // Together 0x03FF = 1023, still within the 1024 a name may have, so the bound of the
             // index and not the limit on names must stop the read.
             b[24] = 0xFF;
             b[25] = 0x03;
         },
         "runs past the index"},
        {"control character", [](Bytes& b) { b[27] = '\n'; }, "control character"},
        {"names out of order", [](Bytes& b) { b[50] = 'A'; }, "out of order"},
        {"name twice", [](Bytes& b) { std::copy(b.begin() + 26, b.begin() + 31, b.begin() + 50); },
         "out of order"},
        {"kind 0", [](Bytes& b) { b[31] = 0; }, "unknown kind 0"},
        {"kind from the future", [](Bytes& b) { b[31] = 200; }, "unknown kind 200"},
        {"offset moved", [](Bytes& b) { b[32] += 1; }, "not where the index says"},
        {"size too large", [](Bytes& b) { b[47] = 0x80; }, "not where the index says"},
        {"size short", [](Bytes& b) { b[88] -= 1; }, "between the last entry and the checksum"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes bytes = SmallBundle();
        c.change(bytes);
        // Without a matching checksum the bundle would be damaged in a second way, and the error
        // could name that instead of the structure.
        Reseal(bytes);
        auto bundle = AssetBundle::LoadFromBytes(bytes, "ui");
        ASSERT_FALSE(bundle);
        EXPECT_NE(bundle.Error().find(c.failure), std::string::npos) << bundle.Error();
        EXPECT_EQ(bundle.Error().rfind("asset bundle 'ui': ", 0), 0u) << bundle.Error();
    }
}

TEST_F(AssetBundleTest, AnyBytesWithARightChecksumAreReadSafely) {
    // Sanitizer builds turn any read out of bounds here into a failure.
    const Bytes whole = SmallBundle();
    std::mt19937 random(7);
    std::uniform_int_distribution<std::size_t> position(0, whole.size() - 5);
    std::uniform_int_distribution<int> value(0, 255);
    for (int round = 0; round < 4000; ++round) {
        Bytes bytes = whole;
        // One to four overwrites. A byte may get the value it had, so a round can leave the bundle
        // intact.
        for (int f = 0; f <= round % 4; ++f)
            bytes[position(random)] = static_cast<std::uint8_t>(value(random));
        Reseal(bytes);
        auto bundle = AssetBundle::LoadFromBytes(bytes, "ui");
        // Either outcome is fine. When the structure holds, the entries are fetched and parsed,
        // because a changed byte inside the data gets past the structure checks and reaches the
        // parsers.
        if (!bundle) continue;
        for (const std::string& name : bundle->EntryNames()) {
            (void)bundle->EntryBytes(name).size();
            (void)bundle->Load(name);
        }
    }
}

TEST_F(AssetBundleTest, AnEntryThatDoesNotParseFailsAloneNamingBundleAndEntry) {
    BundleWriter writer;
    // Cut off after a key, so it is not valid JSON. The writer and LoadFromBytes take it all the
    // same: contents are parsed on Load, which lets Popup in the same bundle still load.
    ASSERT_TRUE(writer.AddBytes("Broken", AssetKind::Prefab, AsBytes("{\"name\": ")));
    ASSERT_TRUE(writer.AddBytes("Popup", AssetKind::Prefab, AsBytes(WindowPrefab)));
    auto bundle = AssetBundle::LoadFromBytes(writer.Finish(), "windows");
    ASSERT_TRUE(bundle) << bundle.Error();
    auto broken = bundle->Load("Broken");
    ASSERT_FALSE(broken);
    EXPECT_EQ(broken.Error().rfind("asset bundle 'windows': entry 'Broken': ", 0), 0u)
        << broken.Error();
    EXPECT_TRUE(bundle->Load<PrefabAsset>("Popup"));
}

TEST_F(AssetBundleTest, LoadedBundlesKeepOneBundleOfANameUntilReset) {
    auto ui = AssetBundle::LoadFromBytes(SmallBundle(), "ui");
    ASSERT_TRUE(ui);
    auto kept = LoadedBundles::Add(std::move(ui).Value());
    ASSERT_TRUE(kept);
    EXPECT_EQ(LoadedBundles::Find("ui"), *kept);

    auto second = AssetBundle::LoadFromBytes(SmallBundle(), "ui");
    ASSERT_TRUE(second);
    // Refused, not replaced: code that already holds the first bundle keeps agreeing with what
    // Find returns.
    auto refused = LoadedBundles::Add(std::move(second).Value());
    ASSERT_FALSE(refused);
    EXPECT_EQ(LoadedBundles::Find("ui"), *kept);

    Engine::Reset();
    EXPECT_EQ(LoadedBundles::Find("ui"), nullptr);
}

}  // namespace
}  // namespace ph
