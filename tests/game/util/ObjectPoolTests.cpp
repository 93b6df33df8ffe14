// ObjectPool and ComponentPool: reuse order, counts, callbacks, the two
// release errors, and that a double release never hands one object out twice.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/core.h"
#include "game/util/ComponentPool.h"
#include "game/util/IReference.h"
#include "game/util/ObjectPool.h"
#include "tests/game/util/LogCapture.h"

namespace {

// Compared in full against LogCapture::Bodies(), which drops the head of each line, so a change of
// wording in the pool has to be matched here.
const std::string NotActive =
    "Internal error. Trying to destroy object that is not in m_ActiveList.";
const std::string AlreadyFree =
    "Internal error. Trying to destroy object that is already released to pool.";

// Has no Clear() and no IReference base, so the pool has to work for plain types too.
struct Bullet {
    int shots = 0;
};

// Clear() empties the text but leaves its own counter alone, so a test can tell how many times an
// object was cleared, not just that it is empty now.
struct Note : IReference {
    std::string text;
    int clears = 0;
    void Clear() override {
        text.clear();
        ++clears;
    }
};

TEST(ObjectPool, CreatesOnlyWhenNothingIsFree) {
    ObjectPool<Bullet> pool;
    Bullet* a = pool.Get();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(pool.CountAll(), 1);
    EXPECT_EQ(pool.CountActive(), 1);
    EXPECT_EQ(pool.CountInactive(), 0);

    pool.Release(a);
    EXPECT_EQ(pool.CountActive(), 0);
    EXPECT_EQ(pool.CountInactive(), 1);
    EXPECT_EQ(pool.Get(), a);  // reused, not created
    EXPECT_EQ(pool.CountAll(), 1);
}

TEST(ObjectPool, TheLastReleasedIsTheNextHandedOut) {
    ObjectPool<Bullet> pool;
    Bullet* a = pool.Get();
    Bullet* b = pool.Get();
    Bullet* c = pool.Get();
    // The order b, a, c differs from the order of creation and from its reverse, so the expected
    // c, a, b can come from nothing but last in, first out.
    pool.Release(b);
    pool.Release(a);
    pool.Release(c);
    EXPECT_EQ(pool.Get(), c);
    EXPECT_EQ(pool.Get(), a);
    EXPECT_EQ(pool.Get(), b);
    EXPECT_EQ(pool.CountAll(), 3);
}

TEST(ObjectPool, CallbacksAndClearOnTheWayOutAndBack) {
    std::vector<std::string> events;
    // Both callbacks write to one list, which fixes their order against each other. The text they
    // record also dates the clearing: "release:used" means it had not happened yet, and the final
    // "get:" with nothing after it means it had.
    ObjectPool<Note> pool([&](Note* n) { events.push_back("get:" + n->text); },
                          [&](Note* n) { events.push_back("release:" + n->text); });
    Note* n = pool.Get();
    n->text = "used";
    pool.Release(n);
    // Cleared after the release callback has seen it.
    EXPECT_EQ(n->clears, 1);
    EXPECT_EQ(n->text, "");
    pool.Get();
    EXPECT_EQ(events, (std::vector<std::string>{"get:", "release:used", "get:"}));
}

TEST(ObjectPool, ReleaseAllGoesInTheOrderHandedOut) {
    std::vector<Bullet*> released;
    // The get callback is left empty, which the pool has to accept. The release callback records
    // pointers, so the order is checked and not just the number.
    ObjectPool<Bullet> pool({}, [&](Bullet* b) { released.push_back(b); });
    Bullet* a = pool.Get();
    Bullet* b = pool.Get();
    Bullet* c = pool.Get();
    pool.ReleaseAll();
    EXPECT_EQ(released, (std::vector<Bullet*>{a, b, c}));
    EXPECT_EQ(pool.CountActive(), 0);
    EXPECT_EQ(pool.CountInactive(), 3);
}

TEST(ObjectPool, ReleasingTwiceLogsBothErrorsAndStoresItOnce) {
    // Has to exist before the first release, since lines are caught from its construction on; its
    // destructor takes the sink away again.
    LogCapture log;
    int releases = 0;
    ObjectPool<Note> pool({}, [&](Note*) { ++releases; });
    Note* a = pool.Get();
    pool.Release(a);
    // By now the object has left the active list, which gives the first message, and lies on top
    // of the free stack, which gives the second. The release callback and Clear() must be skipped
    // as well, so both counters below stay at 1.
    pool.Release(a);
    EXPECT_EQ(log.Bodies(), (std::vector<std::string>{NotActive, AlreadyFree}));
    for (const auto& line : log.lines) EXPECT_EQ(line.severity, ph::LogSeverity::Error);
    EXPECT_EQ(pool.CountInactive(), 1);
    EXPECT_EQ(releases, 1);
    EXPECT_EQ(a->clears, 1);
    // Two users get two objects.
    Note* first = pool.Get();
    // The free stack held one object, so this call has to create another. Had the double release
    // stored it twice, both calls would return the same pointer.
    Note* second = pool.Get();
    EXPECT_NE(first, second);
}

TEST(ObjectPool, AReleaseOfAnObjectDeeperInTheFreeStackIsNotStoredAgain) {
    // Only the top is checked for the second message, but a copy anywhere in
    // the stack would be handed to two users.
    LogCapture log;
    ObjectPool<Bullet> pool;
    Bullet* a = pool.Get();
    Bullet* b = pool.Get();
    pool.Release(a);
    pool.Release(b);
    // The free stack is a, then b on top. The object is missing from the active list but is not
    // the top one, so one message is logged instead of two, and the inactive count stays at 2.
    pool.Release(a);
    EXPECT_EQ(log.Bodies(), (std::vector<std::string>{NotActive}));
    EXPECT_EQ(pool.CountInactive(), 2);
    EXPECT_EQ(pool.Get(), b);
    EXPECT_EQ(pool.Get(), a);
    EXPECT_NE(pool.Get(), a);  // the stack is empty: a new one
    EXPECT_EQ(pool.CountAll(), 3);
}

TEST(ObjectPool, ReleasingAStrangerLogsAndAdoptsIt) {
    LogCapture log;
    ObjectPool<Bullet> pool;
    Bullet stranger;
    // The object was never handed out by this pool. It is reported once but still goes on the free
    // stack, so the next Get() returns it and puts it on the active list like any other.
    pool.Release(&stranger);
    EXPECT_EQ(log.Bodies(), (std::vector<std::string>{NotActive}));
    EXPECT_EQ(pool.Get(), &stranger);
    pool.Release(&stranger);  // taken from the active list this time: no error
    EXPECT_EQ(log.lines.size(), 1u);
}

class Source : public ph::Component {};

// Gives each test a fresh engine and a pool whose factory builds a node with a Source on it. The
// counter made goes up once per factory call, so a test can tell a reused component from a new
// one.
class ComponentPoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        ph::Engine::Reset();
        ph::Engine::SetFixedFrameStep(1.0 / 60);
        // The lambda keeps the fixture pointer and runs later, when the pool needs a new object.
        // Nodes are named source0, source1 and so on.
        pool.Init([this] {
            ph::Node* n = ph::Engine::GetScene().CreateNode("source" + std::to_string(made++));
            return n->AddComponent<Source>();
        });
    }
    // The pool is a member of the fixture, so it is destroyed after this reset, not before it.
    void TearDown() override { ph::Engine::Reset(); }
    int made = 0;
    ComponentPool<Source> pool;
};

TEST_F(ComponentPoolTest, SwitchesNodesOnAndOff) {
    Source* s = pool.Get();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(s->GetNode()->ActiveSelf());

    pool.Release(s);
    EXPECT_FALSE(s->GetNode()->ActiveSelf());

    // Get() has to switch the node back on, because the release above left it off; made staying at
    // 1 shows that the same node came back.
    EXPECT_EQ(pool.Get(), s);
    EXPECT_TRUE(s->GetNode()->ActiveSelf());
    EXPECT_EQ(made, 1);

    pool.Release(s, true);  // ignoreVisible: stays on
    EXPECT_TRUE(s->GetNode()->ActiveSelf());
    EXPECT_EQ(pool.CountInactive(), 1);

    // The node was left on by the previous release, so this round also covers a Get() on a node
    // that is already active. An explicit false then behaves like the default.
    EXPECT_EQ(pool.Get(), s);
    pool.Release(s, false);
    EXPECT_FALSE(s->GetNode()->ActiveSelf());
}

TEST_F(ComponentPoolTest, ReleaseAllSwitchesEveryNodeOff) {
    Source* a = pool.Get();
    Source* b = pool.Get();
    // The pool's bulk release must switch nodes off just as single releases do; otherwise idle
    // components would stay active in the scene.
    pool.ReleaseAll();
    EXPECT_FALSE(a->GetNode()->ActiveSelf());
    EXPECT_FALSE(b->GetNode()->ActiveSelf());
    EXPECT_EQ(pool.CountAll(), 2);
    EXPECT_EQ(pool.CountInactive(), 2);
}

}  // namespace
