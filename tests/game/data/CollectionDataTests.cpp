// The collection handles: the stored JSON records, what reading an absent or
// broken key does, and the read-modify-write operations.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Error.h"
#include "game/data/DictionaryData.h"
#include "game/data/ListData.h"
#include "tests/game/data/DataFixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Pair;

using IntDictionary = Dictionary<std::int32_t, std::int32_t>;

// Runs the action and hands back the message of the ph::Error it raises, or an empty text if it
// raises nothing. A check for a non-empty part of the message therefore also fails when there was
// no error. Other exception types pass through to the test framework.
std::string ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const ph::Error& error) {
        return error.what();
    }
    return "";
}

class CollectionDataTest : public DataTest {
protected:
    // Sets `value` through a fresh handle; checks the stored text and that
    // reading it back gives the same collection in the same order.
    template <typename Handle, typename V>
    void ExpectRoundTrip(const V& value, const std::string& json) {
        // A new key for each call, "c0", then "c1" and so on, keeps one round trip from reading
        // what another stored.
        const std::string key = std::string("c").append(std::to_string(next_++));
        Handle handle(key);
        handle.SetValue(value);
        // Compares the stored text character by character, so spacing, member order and number
        // format are part of what is fixed here. Changing any of them changes what is written to
        // players' stores.
        EXPECT_EQ(Stored(key), Text(json));
        EXPECT_EQ(handle.Value(), value);
        EXPECT_EQ(handle.ToString(), json);
    }

private:
    // The framework builds a new fixture object for each test, so the numbering starts again at 0.
    int next_ = 0;
};

TEST_F(CollectionDataTest, CollectionsAreStoredAsCompactJsonRecords) {
    ExpectRoundTrip<ListData<std::int32_t>>(std::vector<std::int32_t>{3, 7}, R"({"values":[3,7]})");
    ExpectRoundTrip<ListData<std::int32_t>>(std::vector<std::int32_t>{}, R"({"values":[]})");
    // The lowest 64-bit number must come out with all 19 digits; a detour through floating point
    // would write it in another form.
    ExpectRoundTrip<ListData<std::int64_t>>(
        std::vector<std::int64_t>{std::numeric_limits<std::int64_t>::min()},
        R"({"values":[-9223372036854775808]})");
    // A float goes by its shortest text, not by the double it widens to.
    ExpectRoundTrip<ListData<float>>(std::vector<float>{0.1f, -25.0f, 1e20f},
                                     R"({"values":[0.1,-25.0,1e+20]})");
    // std::vector<bool> hands out proxy objects instead of references to bool, so generic code
    // that reads or fills a list needs this case of its own.
    ExpectRoundTrip<ListData<bool>>(std::vector<bool>{true, false}, R"({"values":[true,false]})");
    ExpectRoundTrip<ListData<std::string>>(std::vector<std::string>{"a", "\"b\"", "价格"},
                                           R"({"values":["a","\"b\"","价格"]})");

    // A dictionary is stored as two parallel lists: the key at one position belongs to the value
    // at the same position, here 4 with 1 and 9 with 2.
    ExpectRoundTrip<DictionaryData<std::int32_t, std::int32_t>>(IntDictionary{{4, 1}, {9, 2}},
                                                                R"({"keys":[4,9],"values":[1,2]})");
    ExpectRoundTrip<DictionaryData<std::int32_t, std::int32_t>>(IntDictionary{},
                                                                R"({"keys":[],"values":[]})");
    // Keys keep the order they were added in, not a sorted one.
    ExpectRoundTrip<DictionaryData<std::string, std::int32_t>>(
        Dictionary<std::string, std::int32_t>{{"b", 1}, {"a", 2}},
        R"({"keys":["b","a"],"values":[1,2]})");
    ExpectRoundTrip<DictionaryData<std::int32_t, std::string>>(
        Dictionary<std::int32_t, std::string>{{20, "x"}, {3, ""}},
        R"({"keys":[20,3],"values":["x",""]})");
    ExpectRoundTrip<DictionaryData<std::int32_t, float>>(Dictionary<std::int32_t, float>{{1, 0.7f}},
                                                         R"({"keys":[1],"values":[0.7]})");
}

// Reading has a side effect: Value() on a key without text writes the default to the store.
// Without a given default, that is an empty collection in its full JSON form, not an empty text.
TEST_F(CollectionDataTest, FirstReadOfAnAbsentKeyStoresTheDefault) {
    struct Case {
        const char* what;
        std::function<void()> read;  // reads key "c" and checks the value
        std::string stored;
    };
    const Case cases[] = {
        {"dictionary, no default",
         [] {
             EXPECT_EQ((DictionaryData<std::int32_t, std::int32_t>("c").Value()), IntDictionary{});
         },
         R"({"keys":[],"values":[]})"},
        {"dictionary with default",
         [] {
             DictionaryData<std::int32_t, std::int32_t> d("c", IntDictionary{{4, 1}});
             EXPECT_EQ(d.Value(), (IntDictionary{{4, 1}}));
         },
         R"({"keys":[4],"values":[1]})"},
        {"list, no default",
         [] { EXPECT_THAT(ListData<std::int32_t>("c").Value(), ElementsAre()); },
         R"({"values":[]})"},
        {"list with default",
         [] {
             EXPECT_THAT(ListData<std::int32_t>("c", std::vector<std::int32_t>{3, 7}).Value(),
                         ElementsAre(3, 7));
         },
         R"({"values":[3,7]})"},
    };
    for (const Case& c : cases) {
        for (const bool emptyText : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (emptyText ? ", empty text" : ", absent"));
            // The read in the previous pass stored the default, so the key has to go first;
            // otherwise this pass would find that text and prove nothing. An empty text counts as
            // absent and is replaced in the same way.
            ASSERT_TRUE(Store().DeleteKey("c").Ok());
            if (emptyText) Put("c", Text(""));
            c.read();
            EXPECT_EQ(Stored("c"), Text(c.stored));
        }
    }
}

TEST_F(CollectionDataTest, DictionaryReadsPairsUpToTheShorterList) {
    struct Case {
        std::string stored;
        IntDictionary reads;
    };
    // With keys 1, 2, 3 and values 10, 20 the pairs are 1 with 10 and 2 with 20, and key 3 is
    // dropped from the result without an error.
    const Case cases[] = {
        {R"({"keys":[1,2,3],"values":[10,20]})", {{1, 10}, {2, 20}}},
        {R"({"keys":[1,2],"values":[10,20,30]})", {{1, 10}, {2, 20}}},
        {R"({"keys":[],"values":[10]})", {}},
        // A repeated key past the pairs is never added, so it is no duplicate.
        {R"({"keys":[1,2,1],"values":[10,20]})", {{1, 10}, {2, 20}}},
        // Members the game does not know are ignored, and their order too.
        {R"({"values":[5],"extra":true,"keys":[7]})", {{7, 5}}},
    };
    // One handle serves all the cases while Put changes the text underneath it, so Value() must
    // read the store again on each call.
    DictionaryData<std::int32_t, std::int32_t> failed("FailedCountDic");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        Put("FailedCountDic", Text(c.stored));
        EXPECT_EQ(failed.Value(), c.reads);
        // Reading does not tidy the text: the unpaired key 3 and the unknown member are still in
        // the store afterwards.
        EXPECT_EQ(Stored("FailedCountDic"), Text(c.stored));
    }
}

// Broken stored text must never be "repaired" by a write: the player's data
// stays there for someone to look at.
TEST_F(CollectionDataTest, BrokenStoredTextRaisesOnEveryOperationAndIsLeftAlone) {
    // The texts go from invalid JSON through missing or wrongly typed members to bad elements.
    // 4294967296 is 2 to the power 32 and would wrap to 0 in a 32-bit key, and a null value is not
    // taken as zero. In the last text the repeated key lies within the pairs, so here it is an
    // error.
    const std::string brokenDictionaries[] = {
        "not json",
        "{",
        "[1,2]",
        R"({"keys":[1]})",
        R"({"keys":1,"values":[]})",
        R"({"keys":["a"],"values":[1]})",
        R"({"keys":[1.5],"values":[1]})",
        R"({"keys":[4294967296],"values":[1]})",
        R"({"keys":[1],"values":[null]})",
        R"({"keys":[1,1],"values":[2,3]})",
    };
    using D = DictionaryData<std::int32_t, std::int32_t>;
    // Operations that change the dictionary are listed beside those that just look, because they
    // read the stored text before they write. Add(8, 1) must therefore raise at the read, before
    // it can replace the text with a dictionary holding the new pair alone.
    const std::pair<const char*, std::function<void(D&)>> dictionaryOperations[] = {
        {"Value", [](D& d) { d.Value(); }},
        {"Count", [](D& d) { d.Count(); }},
        {"ContainsKey", [](D& d) { d.ContainsKey(1); }},
        {"Get", [](D& d) { d.Get(1); }},
        {"Add", [](D& d) { d.Add(8, 1); }},
        {"Remove", [](D& d) { d.Remove(1); }},
        {"Set", [](D& d) { d.Set(1, 5); }},
        {"ToString", [](D& d) { d.ToString(); }},
        {"enumerate", [](D& d) { d.begin(); }},
    };
    D failed("FailedCountDic");
    for (const std::string& text : brokenDictionaries) {
        for (const auto& [name, operation] : dictionaryOperations) {
            SCOPED_TRACE(text + " " + name);
            // Written again for each operation, so a result does not depend on what the operation
            // before it did to the store.
            Put("FailedCountDic", Text(text));
            // The message has to contain the key in quotes, which tells a maintainer which entry
            // of the store is broken.
            EXPECT_THAT(ErrorOf([&] { operation(failed); }), HasSubstr("'FailedCountDic'"));
            EXPECT_EQ(Stored("FailedCountDic"), Text(text));
        }
    }

    // A misnamed member, a text among numbers, an object in place of the list, and a bare null.
    // The last is valid JSON, yet it is not read as an empty list.
    const std::string brokenLists[] = {"not json", R"({"value":[1]})", R"({"values":[1,"2"]})",
                                       R"({"values":{}})", "null"};
    using L = ListData<std::int32_t>;
    const std::pair<const char*, std::function<void(L&)>> listOperations[] = {
        {"Value", [](L& l) { l.Value(); }},       {"Contains", [](L& l) { l.Contains(1); }},
        {"Add", [](L& l) { l.Add(1); }},          {"Remove", [](L& l) { l.Remove(1); }},
        {"Get", [](L& l) { l.Get(0); }},          {"Set", [](L& l) { l.Set(0, 1); }},
        {"ToString", [](L& l) { l.ToString(); }},
    };
    L levels("levels");
    for (const std::string& text : brokenLists) {
        for (const auto& [name, operation] : listOperations) {
            SCOPED_TRACE(text + " " + name);
            Put("levels", Text(text));
            EXPECT_THAT(ErrorOf([&] { operation(levels); }), HasSubstr("'levels'"));
            EXPECT_EQ(Stored("levels"), Text(text));
        }
    }
}

TEST_F(CollectionDataTest, DictionarySetRemovesThenAddsSoTheKeyEndsUpLast) {
    struct Case {
        IntDictionary before;
        std::int32_t key;
        std::int32_t value;
        std::string stored;
    };
    // Setting key 4 to 7 in 4:1, 9:2 takes out the first pair and appends the new one, giving keys
    // 9, 4 and values 2, 7. Key 9 is already last, so its place does not change. The final case
    // stores the value 0 as a real entry, not as an absent one.
    const Case cases[] = {
        {{{4, 1}, {9, 2}}, 5, 7, R"({"keys":[4,9,5],"values":[1,2,7]})"},
        {{{4, 1}, {9, 2}}, 4, 7, R"({"keys":[9,4],"values":[2,7]})"},
        {{{4, 1}, {9, 2}}, 9, 7, R"({"keys":[4,9],"values":[1,7]})"},
        {{}, 20, 0, R"({"keys":[20],"values":[0]})"},
    };
    DictionaryData<std::int32_t, std::int32_t> failed("FailedCountDic");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        failed.SetValue(c.before);
        failed.Set(c.key, c.value);
        EXPECT_EQ(Stored("FailedCountDic"), Text(c.stored));
        EXPECT_EQ(failed.Get(c.key), c.value);
    }
}

TEST_F(CollectionDataTest, DictionaryLookupsAndChanges) {
    DictionaryData<std::int32_t, std::int32_t> failed("FailedCountDic");
    failed.SetValue({{4, 1}, {9, 2}});

    std::int32_t found = -1;
    // TryGetValue reports a miss through its result, while Get on the same absent key raises an
    // error further down.
    EXPECT_TRUE(failed.TryGetValue(9, found));
    EXPECT_EQ(found, 2);
    EXPECT_FALSE(failed.TryGetValue(5, found));
    EXPECT_EQ(found, 2) << "a miss leaves the out value alone";
    EXPECT_TRUE(failed.ContainsKey(4));
    EXPECT_FALSE(failed.ContainsKey(1));
    EXPECT_TRUE(failed.ContainsValue(1));
    // 4 is a key here but not a value, so this would fail if the lookup went through the wrong
    // list.
    EXPECT_FALSE(failed.ContainsValue(4));
    EXPECT_THAT(failed.Keys(), ElementsAre(4, 9));
    EXPECT_THAT(failed.Values(), ElementsAre(1, 2));
    EXPECT_THAT(ErrorOf([&] { failed.Get(5); }), HasSubstr("the key 5 is absent"));

    // Add refuses a key that is present and leaves the stored pair as it was; replacing a value is
    // the job of Set.
    EXPECT_THAT(ErrorOf([&] { failed.Add(4, 8); }), HasSubstr("the key 4 is already present"));
    EXPECT_EQ(Stored("FailedCountDic"), Text(R"({"keys":[4,9],"values":[1,2]})"));

    EXPECT_FALSE(failed.Remove(5));
    EXPECT_TRUE(failed.Remove(4));
    // The key was removed just before, so it comes back at the end, after 9, with its new value.
    failed.Add(4, 3);
    EXPECT_EQ(Stored("FailedCountDic"), Text(R"({"keys":[9,4],"values":[2,3]})"));

    std::vector<std::pair<std::int32_t, std::int32_t>> walked;
    for (const auto& [level, count] : failed) {
        walked.emplace_back(level, count);
        failed.Clear();  // the walk goes over the read it started with
    }
    // Clear ran in the first turn of the loop, yet the second pair, 4 with 3, was still visited.
    // The store itself is empty afterwards.
    EXPECT_THAT(walked, ElementsAre(Pair(9, 2), Pair(4, 3)));
    EXPECT_EQ(Stored("FailedCountDic"), Text(R"({"keys":[],"values":[]})"));
}

TEST_F(CollectionDataTest, ListOperationsReadChangeAndWriteBackTheWholeList) {
    ListData<std::int32_t> levels("levels", std::vector<std::int32_t>{3, 7});
    // Nothing is stored yet, so Add starts from the default 3, 7 and writes the whole list back
    // with the new element at the end. Equal elements are allowed.
    levels.Add(3);
    EXPECT_EQ(Stored("levels"), Text(R"({"values":[3,7,3]})"));
    EXPECT_TRUE(levels.Remove(3));
    EXPECT_EQ(Stored("levels"), Text(R"({"values":[7,3]})")) << "only the first equal one goes";
    EXPECT_FALSE(levels.Remove(9));
    EXPECT_TRUE(levels.Contains(3));
    EXPECT_FALSE(levels.Contains(9));
    // Set on a list replaces in place: 7, 3 becomes 7, 11. This differs from Set on a dictionary,
    // which moves the key to the end.
    levels.Set(1, 11);
    EXPECT_EQ(levels.Get(1), 11);
    EXPECT_EQ(levels.Count(), 2u);

    // The list has two elements, so 2 is the first index past the end. Neither Get nor Set extends
    // the list, and the stored text stays as it was.
    EXPECT_THAT(ErrorOf([&] { levels.Get(2); }), HasSubstr("index 2"));
    EXPECT_THAT(ErrorOf([&] { levels.Set(2, 1); }), HasSubstr("index 2"));
    EXPECT_EQ(Stored("levels"), Text(R"({"values":[7,11]})"));

    // Clear stores an empty list instead of deleting the key. Deleting it would bring the default
    // 3, 7 back at the next read.
    levels.Clear();
    EXPECT_EQ(Stored("levels"), Text(R"({"values":[]})"));
}

// JSON has no number for NaN or infinity and no way to hold bytes that are
// not UTF-8; writing such a list would lose it, so the write is refused.
TEST_F(CollectionDataTest, ValuesJsonCannotHoldAreRefusedAndNothingIsWritten) {
    ListData<float> speeds("speeds", std::vector<float>{1.0f});
    ListData<std::string> names("names", std::vector<std::string>{"a"});
    // These reads store the defaults, which gives the checks at the end a known text that the
    // refused writes must leave in place.
    speeds.Value();
    names.Value();
    // The writes go through both Add and SetValue, so neither way may skip the check. The bytes
    // 0xFF and 0xFE do not occur in valid UTF-8 text.
    const std::pair<const char*, std::function<void()>> writes[] = {
        {"nan", [&] { speeds.Add(std::numeric_limits<float>::quiet_NaN()); }},
        {"inf", [&] { speeds.SetValue({std::numeric_limits<float>::infinity()}); }},
        {"bytes", [&] { names.Add("\xff\xfe"); }},
    };
    for (const auto& [what, write] : writes) {
        SCOPED_TRACE(what);
        EXPECT_THAT(ErrorOf(write), HasSubstr("cannot store"));
    }
    EXPECT_EQ(Stored("speeds"), Text(R"({"values":[1.0]})"));
    EXPECT_EQ(Stored("names"), Text(R"({"values":["a"]})"));
}

TEST_F(CollectionDataTest, ResetValueStoresValidJsonAsTypedAndRefusesTheRest) {
    DictionaryData<std::int32_t, std::int32_t> failed("FailedCountDic");
    ListData<std::int32_t> levels("levels");
    // Both kinds of handle are reached through their common base PersistedData, where ResetValue
    // takes JSON text, yet each text is judged by the rules of its own collection type.
    const std::pair<PersistedData*, std::string> accepted[] = {
        {&failed, R"({ "keys": [1, 2, 3], "values": [10, 20] })"},
        {&failed, R"({"keys":[],"values":[]})"},
        {&levels, R"({"values": [4]})"},
    };
    for (const auto& [handle, text] : accepted) {
        SCOPED_TRACE(text);
        handle->ResetValue(text);
        // The text is kept with its spaces and its unpaired key 3, not rewritten in the compact
        // form that SetValue produces.
        EXPECT_EQ(Stored(handle->Key()), Text(text));
    }

    // Puts a valid value under both keys, so a refused reset has something it could damage.
    failed.SetValue({{4, 1}});
    levels.SetValue({3});
    // In order: a key repeated within the pairs, a missing closing brace, an empty text, a number
    // that is not whole, and a bare array. An empty text counts as absent when read, but may not
    // be set on purpose.
    const std::pair<PersistedData*, std::string> refused[] = {
        {&failed, R"({"keys":[1,1],"values":[2,3]})"},
        {&failed, R"({"keys":[1],"values":[2])"},
        {&failed, ""},
        {&levels, R"({"values":[1.5]})"},
        {&levels, "[4]"},
    };
    for (const auto& [handle, text] : refused) {
        SCOPED_TRACE(text);
        const auto before = Stored(handle->Key());
        EXPECT_THAT(ErrorOf([&] { handle->ResetValue(text); }), HasSubstr(handle->Key()));
        // The text has to be checked before it is written; storing first and raising afterwards
        // would lose the value held before.
        EXPECT_EQ(Stored(handle->Key()), before);
    }
}

}  // namespace
