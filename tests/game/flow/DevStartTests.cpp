// The developer start on the home window: its start button starts a level.
#include <functional>

#include "FlowFixture.h"
#include "engine/ui/Button.h"
#include "game/core/DevStart.h"
#include "game/util/Dbg.h"

namespace {

class DevStartFlow : public FlowFixture {
protected:
    // Makes SetUp return before it builds the scene, so `controller` and `ui` stay null until the
    // test fills them.
    bool Boots() const override { return true; }
};

TEST_F(DevStartFlow, TheHomeWindowsStartButtonStartsTheLevel) {
    auto built = GameSceneSetup::Build({.boot = true});
    ASSERT_TRUE(built) << built.Error();
    controller = GameController::Instance();
    ui = UIManager::Instance();
    ph::Engine::GetScene().CreateNode("Developer")->AddComponent<DevStart>();
    // Waits up to 480 frames for the boot to open the home window; the button is looked up inside
    // that window, so it has to be there first.
    ASSERT_TRUE(RunUntil([this] { return ui->IsShowWindow("MainWindow"); }, Seconds(8)));
    Frames(2);
    PlayerData::CurLevel().SetValue(2);
    ph::Node* start = ui->GetWindow("MainWindow")->CachedNode();
    // A std::function, so that the lambda can call itself. The search is depth first and stops at
    // the first node named btnStart, giving null if that node has no Button.
    std::function<ph::Button*(ph::Node&)> find = [&](ph::Node& n) -> ph::Button* {
        if (n.Name() == "btnStart") return n.GetComponent<ph::Button>();
        for (std::size_t i = 0; i < n.ChildCount(); ++i)
            if (ph::Button* b = find(*n.Child(i))) return b;
        return nullptr;
    };
    ph::Button* button = find(*start);
    ASSERT_NE(button, nullptr);
    button->Press();
    EXPECT_EQ(controller->State, GameState::Gaming);
    EXPECT_TRUE(ui->IsShowWindow(GameWindow::Name));
    Dbg::DebugLevel = DEBUGLEVEL::DEBUG;
}

}  // namespace
