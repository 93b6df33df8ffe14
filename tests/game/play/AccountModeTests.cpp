// The two components that follow the account mode as their objects start.
// Kept apart from the play fixture: they live on window elements.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"
#include "game/core/FlowServices.h"
#include "game/core/OrganicPosition.h"
#include "game/core/OrganicVisible.h"

namespace {

// Starts a window element once per pairing of account mode and visible field, then checks whether
// it is still active and where it sits. The mode is the static UserInfoStandIn::N1, which each
// case sets before its element is built.
struct ModeCase {
    const char* name;
    std::int32_t n1;
    bool visible;  // the element's field
    bool shown;
    bool moved;
};

class AccountMode : public ::testing::Test, public ::testing::WithParamInterface<ModeCase> {
protected:
    void SetUp() override { ph::Engine::Reset(); }
    void TearDown() override { ph::Engine::Reset(); }
};

TEST_P(AccountMode, ElementsFollowTheAccountModeWhenTheyStart) {
    const ModeCase c = GetParam();
    UserInfoStandIn::N1 = c.n1;
    ph::Node* element = ph::Engine::GetScene().CreateNode("Element");
    // Kept inactive while it is built, so both components have their fields set before they start.
    element->SetActive(false);
    auto* rect = element->AddComponent<ph::RectTransform>();
    // Differs from the target (-140, 65), so an element that was not moved can be told apart.
    rect->SetAnchoredPosition({10, 20});
    element->AddComponent<OrganicVisible>()->visible = c.visible;
    element->AddComponent<OrganicPosition>()->pos = {-140, 65, 0};
    element->SetActive(true);
    ph::Engine::Frame();
    EXPECT_EQ(element->ActiveSelf(), c.shown);
    const ph::Vec2 at = rect->AnchoredPosition();
    EXPECT_EQ(at == ph::Vec2(-140, 65), c.moved) << at.x << ", " << at.y;
}

// An element stays shown when visible agrees with n1 being 1, so false with 0 is shown too. A move
// is expected only in the first row: the third also has n1 1, but its element is hidden.
INSTANTIATE_TEST_SUITE_P(
    Modes, AccountMode,
    ::testing::Values(ModeCase{"PlainModeElementInPlainMode", 1, true, true, true},
                      ModeCase{"PlainModeElementInCashMode", 0, true, false, false},
                      ModeCase{"CashModeElementInPlainMode", 1, false, false, false},
                      ModeCase{"CashModeElementInCashMode", 0, false, true, false}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
