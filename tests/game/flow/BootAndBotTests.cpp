// The boot in its order, the server time request, the developer start on the
// home window, and the player bot clearing a big level through the pointer.
#include <vector>

#include "FlowFixture.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/core/GameData.h"
#include "game/core/GameEntry.h"
#include "game/core/ItemManager.h"
#include "game/core/LevelInfoConfig.h"
#include "game/core/LevelRunner.h"
#include "game/core/PlayerBot.h"
#include "game/util/Dbg.h"

namespace {

class BootFlow : public FlowFixture {
protected:
    bool Boots() const override { return true; }
    void Boot() {
        auto built = GameSceneSetup::Build({.boot = true});
        ASSERT_TRUE(built) << built.Error();
        controller = GameController::Instance();
        ui = UIManager::Instance();
    }
};

TEST_F(BootFlow, TheBootRunsItsStepsAtTheEndOfTheFirstFrame) {
    std::vector<std::string> calls;
    FlowServices::Current().InitHost = [&] { calls.push_back("host"); };
    FlowServices::Current().NotchHeight = [&] {
        calls.push_back("notch");
        return 0;
    };
    FlowServices::Current().GetUnixTime = [&](const FlowServices::TimeAnswer& answer) {
        calls.push_back("time");
        answer(200, "1700000000");
    };
    const ph::Vec3 gravity = ph::PhysicsWorld::Gravity();
    ph::Input::SetMultiTouchEnabled(true);
    Boot();
    EXPECT_TRUE(calls.empty());
    Frames(1);
    EXPECT_TRUE(GameEntry::Instance()->Booted());
    EXPECT_EQ(calls, (std::vector<std::string>{"host", "notch", "time"}));
    EXPECT_EQ(Dbg::DebugLevel, DEBUGLEVEL::NOLOG);
    EXPECT_FALSE(ph::Input::MultiTouchEnabled());
    EXPECT_EQ(ph::Time::TargetFrameRate(), 60);
    EXPECT_FLOAT_EQ(ph::PhysicsWorld::Gravity().y, gravity.y * 2);
    EXPECT_EQ(controller->State, GameState::Idle);
    EXPECT_NE(controller->itemManager, nullptr);
    EXPECT_GT(GameEntry::BuildInfo.InternalGameVersion, 0);
    EXPECT_FALSE(GameEntry::BuildInfo.GameVersion.empty());
    EXPECT_EQ(PlayerData::InstallVersion().Value(), GameEntry::BuildInfo.InternalGameVersion);
    EXPECT_EQ(UserInfo::ts, 1700000000000LL);
    EXPECT_TRUE(ui->IsShowWindow("LoadingWindow"));
    Dbg::DebugLevel = DEBUGLEVEL::DEBUG;
}

TEST_F(BootFlow, ALaterBootKeepsTheFirstInstallVersion) {
    PlayerData::InstallVersion().SetValue(7);
    Boot();
    Frames(2);
    EXPECT_EQ(PlayerData::InstallVersion().Value(), 7);
    Dbg::DebugLevel = DEBUGLEVEL::DEBUG;
}

TEST_F(BootFlow, TheServerTimeIsAskedForUntilAnAnswerComes) {
    int asked = 0;
    FlowServices::Current().GetUnixTime = [&](const FlowServices::TimeAnswer& answer) {
        ++asked;
        if (asked == 1)
            answer(500, "");
        else if (asked == 2)
            answer(200, "not a number");
        else if (asked == 3)
            answer(200, "9223372036854775807");  // would overflow as milliseconds
        else if (asked == 4)
            answer(200, "-5");
        else
            answer(200, "1234");
    };
    Boot();
    Frames(1);
    EXPECT_EQ(asked, 5);
    EXPECT_EQ(UserInfo::ts, 1234000);

    // Back in the foreground the time is asked for again, after the frame.
    bool advert = false;
    FlowServices::Current().OnApplicationResume = [&] { advert = true; };
    GameEntry::Instance()->OnApplicationPause(true);
    Frames(1);
    EXPECT_FALSE(advert);
    GameEntry::Instance()->OnApplicationPause(false);
    Frames(1);
    EXPECT_TRUE(advert);
    EXPECT_EQ(asked, 6);
    Dbg::DebugLevel = DEBUGLEVEL::DEBUG;
}

class BotFlow : public FlowFixture {};

// The first level of about forty pairs, played to its end by the bot. The
// run is not seeded: every run drops a different heap, so the last pair
// comes to rest anywhere in the play area, in any pose.
TEST_F(BotFlow, TheBotClearsALevelOfFortyPairs) {
    int level = 0;
    for (const auto& [id, info] : GameData::LevelInfoDic())
        if (LevelInfoConfig::CreateItemIds(info).size() >= 80) {
            level = id;
            break;
        }
    ASSERT_GT(level, 0) << "no level has forty pairs";
    ph::Node* dev = ph::Engine::GetScene().CreateNode("Developer");
    auto* bot = dev->AddComponent<PlayerBot>();
    bot->reactionTime = 0.3f;
    bot->Seed(3);
    auto* runner = dev->AddComponent<LevelRunner>();
    runner->waitForHome = false;
    runner->startLevel = level;
    ASSERT_TRUE(RunUntil([&] { return controller->State == GameState::Gaming; }, 10));
    ASSERT_TRUE(RunUntil([&] { return !controller->itemManager->isDropping; }, Seconds(40)));
    Hud()->countDownTime = 900;  // the bot's pace is not what is tested here
    ASSERT_TRUE(RunUntil([&] { return runner->Done(); }, Seconds(900)));
    ASSERT_EQ(runner->results.size(), 1u);
    EXPECT_TRUE(runner->results[0].passed);
    EXPECT_GT(bot->taps, 79);
}

}  // namespace
