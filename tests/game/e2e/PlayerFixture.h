// The whole game as a player meets it, in process: the boot with its loading
// window, the home window, levels played by the player bot through the
// pointer input with real physics, every window's button pressed by the
// bot's taps, and the desktop host behind the bridge as the game executable
// installs it (adverts as an overlay with short timings, analytics as JSON
// lines in the test's own folder). Frames are real Engine::Frame calls with
// a fixed 1/60 s step.
//
// What the tests expect is worked out here from the authored tables read
// straight from content/tables, not from the game's own loaders.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Settings.h"
#include "engine/host/Host.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/GameEntry.h"
#include "game/core/LevelRunner.h"
#include "game/core/PlayerBot.h"
#include "game/localisation/LocalizationText.h"
#include "game/screens/MainWindow.h"
#include "game/screens/SuccessWindow.h"
#include "game/ui/Tips.h"
#include "hosts/desktop/DesktopHost.h"
#include "tests/game/flow/FlowFixture.h"
#include "tests/game/ui/TipKeys.h"

// One row of an authored table, by column name.
using TableRow = std::map<std::string, double>;

inline std::map<int, TableRow> ReadTable(const std::string& name) {
    std::ifstream in(std::string(PAIRHEAP_CONTENT_TABLES) + "/" + name + ".json");
    std::map<int, TableRow> rows;
    if (!in) return rows;
    const nlohmann::json sheet = nlohmann::json::parse(in);
    for (const nlohmann::json& r : sheet.at("data")) {
        TableRow row;
        for (const auto& [key, value] : r.items())
            if (value.is_number()) row[key] = value.get<double>();
        rows[r.at("id").get<int>()] = row;
    }
    return rows;
}

// The player's record as the tests compare it.
struct Record {
    int level = 0, stars = 0, coins = 0, reminds = 0, freezes = 0;
    int levelChest = 0, starChest = 0;
    bool operator==(const Record&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Record& r) {
    return out << "{level " << r.level << ", stars " << r.stars << ", coins " << r.coins
               << ", hints " << r.reminds << ", freezes " << r.freezes << ", level chest row "
               << r.levelChest << ", star chest row " << r.starChest << "}";
}

// What one game showed: the level, when each pair left the result area
// (seconds of game time) and the clock when the level was cleared.
struct GameLog {
    int level = 0;
    std::vector<float> pairTimes;
    float clockBeforeClear = -1;
    bool cleared = false;
};

class PlayerFixture : public FlowFixture {
protected:
    bool Boots() const override { return true; }

    void SetUp() override {
        FlowFixture::SetUp();
        if (HasFatalFailure()) return;
        ph::Host::SetPlatform(nullptr);
        ItemManager::totalRemoveGroupCount = 0;
        levels = ReadTable("LevelInfo");
        levelChests = ReadTable("LevelBoxInfo");
        starChests = ReadTable("StarBoxInfo");
        multiIntervals = ReadTable("MultiStarInterval");
        ASSERT_FALSE(levels.empty() || levelChests.empty() || starChests.empty());
    }
    void TearDown() override {
        FlowFixture::TearDown();
        ph::Host::SetDefaultPlatform(nullptr);
        desktop.reset();
    }

    // A new player on a fresh device: the record set to `start`, the desktop
    // host with adverts `ads` (the settings' "desktopHost.ads") and short
    // timings, the boot, and frames until the home window takes taps.
    void Launch(const char* ads, const Record& start = {1, 0, 0, 0, 0, 1, 1}) {
        PlayerData::CurLevel().SetValue(start.level);
        PlayerData::CurStarCount().SetValue(start.stars);
        PlayerData::CoinCount().SetValue(start.coins);
        PlayerData::RemindCount().SetValue(start.reminds);
        PlayerData::FreezeCount().SetValue(start.freezes);
        PlayerData::CurLevelChestLevel().SetValue(start.levelChest);
        PlayerData::CurStarChestLevel().SetValue(start.starChest);

        ph::DesktopHostSettings settings;
        settings.ads = ads;
        settings.adLoadSeconds = 0.2;
        settings.adSeconds = 1;
        settings.attributionSeconds = 0.1;
        desktop = std::make_unique<DesktopHost>(settings, folder / "analytics.jsonl");
        ph::Host::SetDefaultPlatform(desktop.get());
        // As the game executable wires it: an advert sends the game to the
        // background and back.
        desktop->SetPauseListener([](bool paused) {
            if (GameEntry* entry = GameEntry::Instance()) entry->OnApplicationPause(paused);
        });
        auto built = GameSceneSetup::Build({.boot = true});
        ASSERT_TRUE(built) << built.Error();
        controller = GameController::Instance();
        ui = UIManager::Instance();

        ph::Node* player = ph::Engine::GetScene().CreateNode("Player");
        bot = player->AddComponent<PlayerBot>();
        bot->reactionTime = 0.3f;
        bot->Seed(5);
        controller->AddOutcomeListener([this](GameOutcome outcome, std::int32_t, std::int32_t) {
            if (outcome != GameOutcome::Started) return;
            games.push_back({PlayerData::CurLevel().Value(), {}, -1, false});
            lastInPlay = 0;
        });
        ASSERT_TRUE(Run([] { return PlayerBot::ButtonPoint("MainWindow/btnStart").has_value(); },
                        Seconds(20)))
            << "the home window did not come";
    }

    // A level runner that plays through the buttons with the bot.
    LevelRunner* AddRunner(int gamesToPlay) {
        auto* runner = bot->GetNode()->AddComponent<LevelRunner>();
        runner->bot = bot;
        runner->levelsToPlay = gamesToPlay;
        return runner;
    }

    // Frames until `done`, watching each game; false after `limit` frames.
    bool Run(const std::function<bool()>& done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            ph::Engine::Frame();
            Watch();
        }
        return done();
    }
    // Taps the button at `path` as soon as a tap can reach it, then lets the
    // tap finish.
    bool Tap(const char* path, int limit = Seconds(10)) {
        if (!Run([&] { return bot->TapButton(path); }, limit)) return false;
        Run([&] { return !bot->FingerBusy(); }, 60);
        // The click comes in the UI input step after the finger has lifted.
        Run([] { return false; }, 2);
        return true;
    }
    // Waits for the drop of the level in play to end.
    bool WaitForPlay() {
        return Run(
            [this] {
                return controller->State == GameState::Gaming &&
                       !controller->itemManager->isDropping && ui->IsShowWindow(GameWindow::Name) &&
                       ph::Time::TimeScale() == 1;
            },
            Seconds(30));
    }

    // Starts the level on the record from the home window and waits for its drop.
    bool StartFromHome() { return Tap("MainWindow/btnStart") && WaitForPlay(); }
    // Lets the clock run out with the items left alone (a second is left on it).
    bool RunOutOfTime() {
        bot->playItems = false;
        Hud()->countDownTime = 1;
        return Run(
            [this] {
                return ui->IsShowWindow("TimeOutWindow") || ui->IsShowWindow("FailedWindow");
            },
            Seconds(5));
    }
    // The bot clears the level in play; true once the success window takes taps.
    bool ClearLevel() {
        bot->playItems = true;
        return Run([] { return PlayerBot::ButtonPoint("SuccessWindow/btnNext").has_value(); },
                   Seconds(120));
    }
    // Taps the success window's next; true once home's start takes taps again.
    bool NextToHome() {
        return Tap("SuccessWindow/btnNext") &&
               Run([] { return PlayerBot::ButtonPoint("MainWindow/btnStart").has_value(); },
                   Seconds(20));
    }
    // The stars of the last game, as the success window shows them.
    int StarsShown() {
        const std::string text = ui->GetWindow<SuccessWindow>()->txtStarCount->GetText();
        return std::stoi(text);
    }

    Record Now() const {
        return {PlayerData::CurLevel().Value(),         PlayerData::CurStarCount().Value(),
                PlayerData::CoinCount().Value(),        PlayerData::RemindCount().Value(),
                PlayerData::FreezeCount().Value(),      PlayerData::CurLevelChestLevel().Value(),
                PlayerData::CurStarChestLevel().Value()};
    }

    // The record after a pass that earned `stars` (tripled by a video), with
    // the chests that are then due claimed when `claim`, by the rules of the
    // outcome and home windows and the chest tables.
    enum Claims { Unclaimed, Claimed };
    Record AfterPass(Record r, int stars, bool video, Claims claim) const {
        r.level += 1;
        r.stars += video ? 3 * stars : stars;
        if (claim == Unclaimed) return r;
        for (auto row = levelChests.find(r.levelChest);
             row != levelChests.end() && row->second.at("unlockLevel") < r.level;
             row = levelChests.find(r.levelChest)) {
            Pay(r, row->second);
            ++r.levelChest;
        }
        for (auto row = starChests.find(r.starChest);
             row != starChests.end() && r.stars >= row->second.at("unlockStar");
             row = starChests.find(r.starChest)) {
            Pay(r, row->second);
            r.stars -= static_cast<int>(row->second.at("unlockStar"));
            ++r.starChest;
        }
        return r;
    }
    static void Pay(Record& r, const TableRow& row) {
        r.reminds += static_cast<int>(row.at("remindCount"));
        r.freezes += static_cast<int>(row.at("freezeCount"));
        r.coins += static_cast<int>(row.at("coinCount"));
    }

    // The star counts a cleared game can have earned by the HUD's rules: one
    // star a pair on levels 1 and 2; from level 3 the pair's multiplier, which
    // grows by one with each pair and falls back to 1 when the next pair takes
    // longer than the table's interval for it; from level 2 one star for each
    // started 20 seconds left. A gap or a clock within a few frames of a
    // limit allows both outcomes.
    std::set<int> ExpectedStars(const GameLog& game) const {
        constexpr float Slack = 3.0f / 60;
        std::set<std::pair<int, int>> states{{1, 0}};  // (multiplier, stars so far)
        const std::size_t pairs = game.pairTimes.size();
        for (std::size_t k = 0; k < pairs; ++k) {
            std::set<std::pair<int, int>> next;
            for (const auto& [multiplier, stars] : states) {
                if (game.level <= 2) {
                    next.insert({1, stars + 1});
                    continue;
                }
                const int grown = std::min(multiplier + 1, 20);
                const auto row = multiIntervals.find(grown);
                const float window = row == multiIntervals.end()
                                         ? 2.5f
                                         : static_cast<float>(row->second.at("interval"));
                const float gap = k + 1 < pairs ? game.pairTimes[k + 1] - game.pairTimes[k] : 0;
                if (gap < window + Slack) next.insert({grown, stars + multiplier});
                if (gap > window - Slack) next.insert({1, stars + multiplier});
            }
            states = next;
        }
        std::set<int> timeStars{0};
        if (game.level >= 2) {
            timeStars.clear();
            for (float clock : {game.clockBeforeClear, game.clockBeforeClear - Slack})
                timeStars.insert(static_cast<int>(std::ceil(std::max(0.0f, clock) / 20)));
        }
        std::set<int> totals;
        for (const auto& state : states)
            for (int t : timeStars) totals.insert(state.second + t);
        return totals;
    }

    // The analytics events in the host's file, in order.
    std::vector<nlohmann::json> Analytics() const {
        std::vector<nlohmann::json> out;
        std::ifstream in(desktop->AnalyticsFile());
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) out.push_back(nlohmann::json::parse(line));
        return out;
    }
    std::vector<std::string> EventNames(const std::string& prefix = "") const {
        std::vector<std::string> names;
        for (const nlohmann::json& e : Analytics()) {
            const std::string name = e.at("name").get<std::string>();
            if (name.rfind(prefix, 0) == 0) names.push_back(name);
        }
        return names;
    }
    // The placements of the rewarded videos that were displayed.
    std::vector<std::string> VideoPlacements() const {
        std::vector<std::string> out;
        for (const nlohmann::json& e : Analytics())
            if (e.at("name") == "ad_video") out.push_back(e.at("parameters").at("placement"));
        return out;
    }

    // The keys of the tips on screen now.
    std::vector<std::string> TipKeys() const { return ph::test::TipKeys(ui->uiRoot); }

    std::unique_ptr<DesktopHost> desktop;
    PlayerBot* bot = nullptr;
    std::vector<GameLog> games;
    std::map<int, TableRow> levels, levelChests, starChests, multiIntervals;

private:
    // After each frame: the pairs that left the result area and the clock.
    void Watch() {
        if (games.empty() || !controller || !controller->itemManager) return;
        GameLog& game = games.back();
        const ItemManager* manager = controller->itemManager;
        const int inPlay = static_cast<int>(manager->items.size() + manager->resultCells.size());
        if (controller->State != GameState::Idle && !game.cleared) {
            for (int gone = lastInPlay - inPlay; gone >= 2; gone -= 2)
                game.pairTimes.push_back(ph::Time::TimeSinceStart());
            if (GameWindow* hud = ui->IsShowWindow(GameWindow::Name) ? Hud() : nullptr) {
                if (hud->isGameSuccess)
                    game.cleared = true;
                else
                    game.clockBeforeClear = hud->countDownTime;
            }
        }
        lastInPlay = inPlay;
    }
    int lastInPlay = 0;
};
