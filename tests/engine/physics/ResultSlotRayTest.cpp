// Ray casts that take triggers find a body switched to a trigger while game
// code carries it about by its node: an item lifted out of a settled heap,
// flown into a slot of a turned and scaled holder, and picked there by a
// touch. Each case changes one thing about how the body gets there.
#include "PhysicsFixture.h"

namespace ph::test {
namespace {

constexpr int ItemLayer = 8;
const Vec3 HeapPlace{0, 0.5f, 0};
const Vec3 SlotPlace{4, 2, 0};

class ResultSlotRayTest : public PhysicsFixture {
protected:
    void SetUp() override {
        PhysicsFixture::SetUp();
        LayerMask::SetLayerName(ItemLayer, "Item");
    }
    void TearDown() override {
        Time::SetTimeScale(1);
        PhysicsFixture::TearDown();
    }
    // Straight down onto `at` from well above, items only, triggers too.
    static std::optional<RaycastHit> DownOnto(const Vec3& at) {
        return PhysicsWorld::Raycast(at + Vec3(0, 10, 0), {0, -1, 0}, 30,
                                     LayerMask::GetMask({"Item"}), true);
    }
};

struct SlotCase {
    const char* name;
    bool kinematic;     // made kinematic on the way (else dynamic with gravity off)
    bool settledFirst;  // resting, frozen, in the heap before it is taken
    bool reparented;    // made a child of the slot first
    bool scaled;        // shrunk and turned on the way, as the flight does
    float timeScale;    // of the frames it flies in
    bool holderMoves;   // the holder moves it afterwards, the item untouched
};

TEST_F(ResultSlotRayTest, ACarriedTriggerIsHitWhereItsNodeIs) {
    const SlotCase cases[] = {
        {"kinematic", true, false, false, false, 1, false},
        {"kinematic, frozen first", true, true, false, false, 1, false},
        {"kinematic, in the slot", true, true, true, false, 1, false},
        {"kinematic, shrunk and turned", true, true, true, true, 1, false},
        {"kinematic, time stopped", true, true, true, false, 0, false},
        {"kinematic, shrunk with time stopped", true, true, true, true, 0, false},
        {"kinematic, holder moves", true, true, true, false, 1, true},
        {"dynamic", false, false, false, false, 1, false},
        {"dynamic, frozen first", false, true, false, false, 1, false},
        {"dynamic, in the slot", false, true, true, false, 1, false},
        {"dynamic, shrunk and turned", false, true, true, true, 1, false},
        {"dynamic, time stopped", false, true, true, false, 0, false},
        {"dynamic, shrunk with time stopped", false, true, true, true, 0, false},
        {"dynamic, holder moves", false, true, true, false, 1, true},
    };
    for (const SlotCase& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();  // each case in a fresh world
        SetUp();
        Floor();
        Node* holder = GetScene().CreateNode("Holder");
        holder->SetPosition(SlotPlace);
        holder->SetLocalEulerAngles({30, 20, 0});
        holder->SetLocalScale(Vec3(0.8f));
        Node* slot = GetScene().CreateNode("Slot", holder);
        slot->SetPosition(SlotPlace);
        Node* item =
            Make("Item", HeapPlace,
                 ColliderShape::Compound(
                     {{ColliderShape::Box(Vec3(1)), {0, 0, 0}},
                      {ColliderShape::Sphere(0.4f), {0.3f, 0.5f, 0}, EulerToQuat({0, 0, 30})}}));
        item->SetLayer(ItemLayer);
        Cube("OnTop", HeapPlace + Vec3(0, 1.1f, 0));
        Rigidbody& body = BodyOf(item);
        if (c.settledFirst) {
            Seconds(3);
            ASSERT_TRUE(body.IsSleeping());
        }

        // Taken the way the game takes it: parent, motion, trigger switch.
        Time::SetTimeScale(c.timeScale);
        if (c.reparented) item->SetParent(slot, true);
        if (c.kinematic) {
            body.SetIsKinematic(true);
        } else {
            body.SetUseGravity(false);
            body.SetVelocity({0, 0, 0});
            body.SetAngularVelocity({0, 0, 0});
        }
        ColliderOf(item).SetIsTrigger(true);
        constexpr int FlightFrames = 30;
        for (int i = 1; i <= FlightFrames; ++i) {
            const float t = static_cast<float>(i) / FlightFrames;
            item->SetPosition(HeapPlace + (SlotPlace - HeapPlace) * t);
            if (c.scaled) {
                item->SetLocalScale(Vec3(1 - 0.5f * t));
                item->SetLocalEulerAngles({0, 90 * t, 0});
            }
            Frames(1);
        }
        // It rests there long enough to fall asleep again.
        Seconds(3);
        Vec3 expected = SlotPlace;
        if (c.holderMoves) {
            for (int i = 1; i <= 20; ++i) {
                holder->SetPosition(SlotPlace + Vec3(0, 0, 0.1f * i));
                Frames(1);
            }
            expected = item->Position();
            EXPECT_NEAR(expected.z, 2, 1e-3f);
        }

        const auto hit = DownOnto(expected);
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->node, item);
        EXPECT_GT(hit->point.y, expected.y);
        EXPECT_LT(hit->point.y, expected.y + 1);
        // Not where it was, nor left behind on the way.
        EXPECT_FALSE(DownOnto(HeapPlace).has_value());
        if (c.holderMoves) {
            EXPECT_FALSE(DownOnto(SlotPlace).has_value());
        }
        // And without triggers it is not hit at all.
        EXPECT_FALSE(PhysicsWorld::Raycast(expected + Vec3(0, 10, 0), {0, -1, 0}, 30,
                                           LayerMask::GetMask({"Item"}), false)
                         .has_value());
        EXPECT_TRUE(errors.empty());
    }
}

}  // namespace
}  // namespace ph::test
