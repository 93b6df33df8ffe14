/*
 * Shows the player's record as level, coin and chest displays, and leads from the home screen into
 * the other windows or a game. Show either paints the displays straight from the record or, when
 * given stars, replays the gain: icons fly, each arrival raises a local star count, and the last
 * one triggers the level-up animation, whose event finally updates the level text and the level
 * chest. The refresh methods take the number to display as an argument, so the star chest can lag
 * behind the record during the flight. Init must have bound the parts first; displays tolerate a
 * missing part.
 */
#include "game/screens/MainWindow.h"

#include <algorithm>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/GameController.h"
#include "game/core/GameData.h"
#include "game/data/PlayerData.h"
#include "game/host/AdHelper.h"
#include "game/localisation/LocalizationText.h"
#include "game/screens/ChestInfo.h"
#include "game/screens/NetErrorWindow.h"
#include "game/screens/PropType.h"
#include "game/screens/RewardInfo.h"
#include "game/screens/ScreenServices.h"
#include "game/ui/UIManager.h"
#include "game/ui/UITipsManager.h"
#include "game/util/Utils.h"
#include "game/util/widgets/ButtonExtension.h"
#include "game/util/widgets/ExplodeOutAndFlyEffect.h"

namespace {

// The trigger of the level-up animation on the window's animator.
constexpr const char* LevelUpTrigger = "levelUp";

// Accepts null, so callers can pass parts that were not found in the authored window.
void SetActive(ph::Node* node, bool on) {
    if (node) node->SetActive(on);
}

void Wire(ph::Button* button, std::function<void()> onClick) {
    if (button) ButtonExtension::AddListener(button, std::move(onClick));
}

}  // namespace

void MainWindow::Init(AnimatorUpdateMode animatorUpdate) {
    UIBaseWindow::Init(animatorUpdate);
    btnSetting = FindPart<ph::Button>("btnSetting");
    btnCoin = FindPart<ph::Button>("btnCoin");
    btnPaypel = FindPart<ph::Button>("btnPaypel");
    btnLevelChest = FindPart<ph::Button>("btnLevelChest");
    btnStarChest = FindPart<ph::Button>("btnStarChest");
    btnStart = FindPart<ph::Button>("btnStart");
    btnShop = FindPart<ph::Button>("btnShop");
    levelChestSlider = FindPart<ph::Slider>("levelChestSlider");
    starChestSlider = FindPart<ph::Slider>("starChestSlider");
    txtLevel = FindPart<LocalizationText>("txtLevel");
    txtLevelChest = FindPart<ph::Text>("txtLevelChest");
    txtStarChest = FindPart<ph::Text>("txtStarChest");
    txtCoin = FindPart<ph::Text>("txtCoin");
    gaLevelChestProgress = FindPart("gaLevelChestProgress");
    gaStarChestProgress = FindPart("gaStarChestProgress");
    explodeOutAndFlyEffect = FindPart<ExplodeOutAndFlyEffect>("explodeOutAndFlyEffect");
    trStarFrom = FindPart("trStarFrom");
    trStarTo = FindPart("trStarTo");
    trStrengthTo = FindPart("trStrengthTo");
    levelUpParticles.clear();
    // Two levels are visited: the node itself, then its direct children.
    if (ph::Node* particles = FindPart("levelUpParticles")) {
        particles->GetComponents(levelUpParticles);
        for (std::size_t i = 0; i < particles->ChildCount(); ++i)
            particles->Child(i)->GetComponents(levelUpParticles);
    }
    guideCash = FindPart("guideCash");
    // Entries may be null when a part is not authored; SetActive skips those.
    cashModeParts = {FindPart("gaCashAndStrength"), FindPart("gaStrength"),
                     btnPaypel ? btnPaypel->GetNode() : nullptr};

    Wire(btnSetting, [this] { OnClickSetting(); });
    Wire(btnCoin, [this] { OnClickShop(); });
    Wire(btnShop, [this] { OnClickShop(); });
    Wire(btnPaypel, [this] { OnClickPaypel(); });
    Wire(btnLevelChest, [this] { OnClickLevelChest(); });
    Wire(btnStarChest, [this] { OnClickStarChest(); });
    Wire(btnStart, [this] { OnClickStart(); });
}

void MainWindow::Show(std::optional<WindowParameter> parameter, WindowHideAction hideAction,
                      const std::string& showTrigger) {
    // The base call comes first and takes over the parameter, so the stars below are read from
    // windowShowParameter and not from the moved-from argument.
    UIBaseWindow::Show(std::move(parameter), std::move(hideAction), showTrigger);
    const std::int32_t stars = windowShowParameter && windowShowParameter->Is<std::int32_t>()
                                   ? windowShowParameter->IntValue()
                                   : 0;
    // With stars to play, the level text and level chest are left as they were until
    // PlayLeveUpEffect runs. A missing, non-integer or non-positive parameter paints everything
    // from the record at once.
    if (stars > 0) {
        PlayPassAnimation(stars);
    } else {
        SetLevelSuffix(PlayerData::CurLevel().Value());
        RefreshLevelChest(PlayerData::CurLevel().Value());
        RefreshStarChest(PlayerData::CurStarCount().Value());
    }
    SetActive(guideCash, PlayerData::IsGuidingCash().Value());
    // Cash, strength and the cash button are shown in cash mode only.
    const bool cashMode = ScreenServices::Current().N1() == 0;
    for (ph::Node* part : cashModeParts) SetActive(part, cashMode);
}

void MainWindow::Update() {
    // Read anew each frame, so a coin change needs no notice to this window.
    if (txtCoin) txtCoin->SetText(std::to_string(PlayerData::CoinCount().Value()));
}

void MainWindow::OnWindowHide(UIIBaseWindow* basewindow) {
    // Only the chest window is of interest here; a null window or the closing of another one
    // leaves the displays alone.
    if (!basewindow || basewindow->WindowName() != "ChestOpenWindow") return;
    RefreshLevelChest(PlayerData::CurLevel().Value());
    RefreshStarChest(PlayerData::CurStarCount().Value());
}

// These strings have to match the event names in the authored animation letter for letter,
// including the spelling of "PlayLeveUpEffect". Other messages go on to the base class.
bool MainWindow::HandleMessage(std::string_view method, std::string_view arg) {
    if (method == "PlayLeveUpEffect") {
        PlayLeveUpEffect();
        return true;
    }
    if (method == "OnPlayLevelUpAnimationEnded") {
        OnPlayLevelUpAnimationEnded();
        return true;
    }
    return UIBaseWindow::HandleMessage(method, arg);
}

void MainWindow::SetLevelSuffix(std::int32_t level) {
    if (txtLevel) txtLevel->SetSuffix(" " + std::to_string(level));
}

// --- the displays -------------------------------------------------------------------

void MainWindow::RefreshLevelChest(std::int32_t curLevel) {
    const auto& rows = GameData::LevelBoxInfoDic();
    const auto row = rows.find(PlayerData::CurLevelChestLevel().Value());
    // No row for the player's chest number means there is no further chest to earn, so both the
    // bar and the button are hidden.
    if (row == rows.end()) {
        SetActive(gaLevelChestProgress, false);
        SetActive(btnLevelChest ? btnLevelChest->GetNode() : nullptr, false);
        return;
    }
    const std::int32_t unlockLevel = row->second.unlockLevel;
    // curLevel is the level to play next, so curLevel - 1 levels are passed. With unlockLevel 5,
    // level 5 shows 4/5 and a bar of 0.8; level 6 makes the chest claimable and swaps the bar for
    // the button.
    const bool claimable = unlockLevel < curLevel;
    SetActive(btnLevelChest ? btnLevelChest->GetNode() : nullptr, claimable);
    SetActive(gaLevelChestProgress, !claimable);
    if (claimable) return;
    if (txtLevelChest)
        txtLevelChest->SetText(std::to_string(curLevel - 1) + "/" + std::to_string(unlockLevel));
    if (levelChestSlider)
        levelChestSlider->SetValue(unlockLevel > 0 ? static_cast<float>(curLevel - 1) /
                                                         static_cast<float>(unlockLevel)
                                                   : 1.0f);
}

void MainWindow::RefreshStarChest(std::int32_t starCount) {
    const auto& rows = GameData::StarBoxInfoDic();
    const auto row = rows.find(PlayerData::CurStarChestLevel().Value());
    if (row == rows.end()) {
        SetActive(gaStarChestProgress, false);
        SetActive(btnStarChest ? btnStarChest->GetNode() : nullptr, false);
        return;
    }
    const std::int32_t unlockStar = row->second.unlockStar;
    // Reaching the number exactly is enough: with unlockStar 100, 40 stars show 40/100 and a bar
    // of 0.4, while 100 show the button. A non-negative count against an unlockStar of 0 also
    // counts as claimable, so it returns before the division below.
    const bool claimable = starCount >= unlockStar;
    SetActive(btnStarChest ? btnStarChest->GetNode() : nullptr, claimable);
    SetActive(gaStarChestProgress, !claimable);
    if (claimable) return;
    if (txtStarChest)
        txtStarChest->SetText(std::to_string(starCount) + "/" + std::to_string(unlockStar));
    if (starChestSlider)
        starChestSlider->SetValue(static_cast<float>(starCount) / static_cast<float>(unlockStar));
}

// --- the pass animation ---------------------------------------------------------------

std::vector<std::int32_t> MainWindow::ShareStars(std::int32_t starCount, int iconCount) {
    // Avoids dividing by zero below. For 23 stars and 10 icons each share starts at 2 and the
    // first 3 get one more: 3 * 3 + 7 * 2 = 23, so no star is lost.
    if (iconCount <= 0) return {};
    std::vector<std::int32_t> shares(static_cast<std::size_t>(iconCount), starCount / iconCount);
    const std::int32_t extra = starCount % iconCount;
    for (std::int32_t i = 0; i < extra; ++i) ++shares[static_cast<std::size_t>(i)];
    return shares;
}

void MainWindow::PlayPassAnimation(std::int32_t starCount) {
    // Capping the count at starCount gives every icon at least one star.
    const int iconCount =
        std::min<int>(CoreUtils::Utils::Random(MinFlyIcons, MaxFlyIcons), starCount);
    curFlyIndex = 0;
    // The record is taken to include the new stars already, so the counter starts below it. With
    // 120 on record and 23 just earned it starts at 97, and the shares bring it back to 120. This
    // state must be ready before the effect starts, because the arrival callbacks use it.
    curStarCount = PlayerData::CurStarCount().Value() - starCount;
    starCounts = ShareStars(starCount, iconCount);
    if (!explodeOutAndFlyEffect ||
        !explodeOutAndFlyEffect->ExplodeOutAndFly(
            0, iconCount, trStarFrom, trStarTo, [this] { OnStarIconArrived(); },
            [this] { OnAllStarIconsArrived(); })) {
        // Without the effect the stars arrive at once.
        for (int i = 0; i < iconCount; ++i) OnStarIconArrived();
        OnAllStarIconsArrived();
    }
}

void MainWindow::OnStarIconArrived() {
    // An arrival beyond the end of the list adds nothing, so the counter cannot pass the planned
    // total.
    if (curFlyIndex < static_cast<int>(starCounts.size()))
        curStarCount += starCounts[static_cast<std::size_t>(curFlyIndex)];
    // Passes the running count and not the record, so the chest can turn claimable in mid-flight,
    // at the icon that reaches the goal.
    RefreshStarChest(curStarCount);
    ++curFlyIndex;
}

void MainWindow::OnAllStarIconsArrived() {
    // With the trigger present, PlayLeveUpEffect is left to the animation's event, which arrives
    // through HandleMessage. Checking for the parameter first keeps the new level from staying
    // hidden when no such animation exists.
    auto* animator = CachedNode()->GetComponent<ph::Animator>();
    if (animator && animator->HasParameter(LevelUpTrigger, ph::AnimatorParameterType::Trigger))
        animator->SetTrigger(LevelUpTrigger);
    else
        PlayLeveUpEffect();  // no level-up animation authored: its effect at once
}

void MainWindow::PlayLeveUpEffect() {
    SetLevelSuffix(PlayerData::CurLevel().Value());
    RefreshLevelChest(PlayerData::CurLevel().Value());
    for (ph::ParticleSystem* particles : levelUpParticles) particles->Play();
}

// --- the buttons ------------------------------------------------------------------------

void MainWindow::OnClickSetting() {
    UIManager::Instance()->ShowWindow("SettingWindow");
}

void MainWindow::OnClickShop() {
    UIManager::Instance()->ShowWindow("ShopWindow", WindowParameter(PropType::Null));
}

void MainWindow::OnClickPaypel() {
    if (PlayerData::IsGuidingCash().Value()) {
        // Clearing the flag in the record, and not just hiding the guide, keeps the next Show from
        // bringing it back.
        PlayerData::IsGuidingCash().SetValue(false);
        SetActive(guideCash, false);
    }
    UIManager::Instance()->ShowWindow("PaypelWindow");
}

void MainWindow::OnClickLevelChest() {
    const auto& rows = GameData::LevelBoxInfoDic();
    const auto row = rows.find(PlayerData::CurLevelChestLevel().Value());
    // Without a row there is nothing to offer, so the click is ignored.
    if (row == rows.end()) return;
    // The row's contents are only handed over here; this window's chest displays are refreshed in
    // OnWindowHide once the chest window closes.
    UIManager::Instance()->ShowWindow(
        "ChestOpenWindow",
        WindowParameter(ChestInfo(BoxType::Level, row->second.remindCount, row->second.freezeCount,
                                  row->second.coinCount)));
}

void MainWindow::OnClickStarChest() {
    const auto& rows = GameData::StarBoxInfoDic();
    const auto row = rows.find(PlayerData::CurStarChestLevel().Value());
    if (row == rows.end()) return;
    UIManager::Instance()->ShowWindow(
        "ChestOpenWindow",
        WindowParameter(ChestInfo(BoxType::Star, row->second.remindCount, row->second.freezeCount,
                                  row->second.coinCount)));
}

void MainWindow::OnClickStart() {
    // The row count serves as the highest level: with 100 rows, level 100 still starts and level
    // 101 gets the tip.
    if (static_cast<std::int32_t>(GameData::LevelInfoDic().size()) <
        PlayerData::CurLevel().Value()) {
        UITipsManager::Instance()->Show("已经到达最大关");
        return;
    }
    ScreenServices& services = ScreenServices::Current();
    if (services.N1() != 0) {
        StartGame();
        return;
    }
    // Nothing is started after the video offer; the player has to press start again.
    if (services.Strength() <= 0) {
        UIManager::Instance()->ShowWindow(
            "VideoShopWindow", WindowParameter(RewardInfo(PropType::Strength, VideoStrength)));
        return;
    }
    // The game starts only at the end of a chain: the strength is taken, then the icon flies to
    // trStrengthTo, and its arrival puts the icon back and starts the level. A failed cost skips
    // all of this.
    services.CostStrength(
        [this] {
            ScreenServices::Current().FlyStrengthIcon(
                [this] {
                    AdHelper::OnStartGame();
                    ScreenServices::Current().ResetStrengthIcon();
                    GameController::Instance()->GameStart();
                },
                trStrengthTo);
        },
        [this] {
            // Set before the error window opens, so its confirm button has an action. Confirming
            // runs OnClickStart from the top, which checks the level and the strength again.
            NetErrorWindow::OnConfirm = [this] { OnClickStart(); };
            UIManager::Instance()->ShowWindow(NetErrorWindow::Name);
        });
}

// The same start as at the end of the strength flight, without an icon to reset.
void MainWindow::StartGame() {
    AdHelper::OnStartGame();
    GameController::Instance()->GameStart();
}
