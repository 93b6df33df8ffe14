/*
 * Drives the display of a running level: the clock, the freeze, the prop buttons, the multiplier
 * and the stars that fly to the counter. Show resets this state from a ShowInfo, and Update runs
 * the clock while the controller is Gaming. A removed pair raises leftStarCount and launches stars
 * that lower it again on landing. After a success the remaining time is turned into more stars.
 * The level passes once isTimeAddStarEnd is set and leftStarCount is 0, whichever comes last;
 * level 1 passes after a plain delay.
 */
#include "game/screens/GameWindow.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Prefab.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "engine/routine/RoutineWait.h"
#include "engine/routine/Routines.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputDispatcher.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/audio/SoundController.h"
#include "game/core/GameController.h"
#include "game/core/GameData.h"
#include "game/core/ItemManager.h"
#include "game/core/path/CurveUtils.h"
#include "game/data/GameConfig.h"
#include "game/data/PlayerData.h"
#include "game/localisation/LocalizationText.h"
#include "game/screens/PropType.h"
#include "game/ui/UIManager.h"
#include "game/util/Extensions.h"
#include "game/util/widgets/ButtonExtension.h"

namespace {

// Points of a star's flight curve.
constexpr int StarCurvePoints = 300;
// Seconds a freeze adds, and the frost overlay's fade-in.
constexpr float FreezeSeconds = 10;
constexpr float FrostFadeIn = 0.2f;
// What a fully frozen clock's overlay looks like: the frost picture is
// translucent already; a little more keeps the heap readable under it.
constexpr ph::Color FrostTint{1.0f, 1.0f, 1.0f, 0.6f};
// Seconds of running clock without a touch after which the next removed
// pair is made the 60th (the interstitial's turn).
constexpr float IdleSecondsForInterstitial = 600;

std::int32_t CurLevel() {
    return PlayerData::CurLevel().Value();
}

// Does nothing without a dispatcher. The success animation switches input off and PassLevel
// switches it on again, so the two calls belong together.
void SetUiInput(bool on) {
    if (ph::InputDispatcher* dispatcher = UIManager::Instance()->InputDispatcher())
        dispatcher->SetEnabled(on);
}

// A copy of a UI template node: its rectangle and image, and its children.
ph::Node* CopyUiNode(const ph::Node& from, ph::Node* parent) {
    // Only the rectangle, text and image are carried over; a template with other components would
    // lose them in the copy.
    ph::Node* copy = ph::Engine::GetScene().CreateNode(from.Name(), parent);
    if (const auto* rect = from.GetComponent<ph::RectTransform>()) {
        ph::RectTransform& to = ph::RectTransform::Of(*copy);
        to.SetAnchors(rect->AnchorMin(), rect->AnchorMax());
        to.SetPivot(rect->Pivot());
        to.SetSizeDelta(rect->SizeDelta());
        to.SetAnchoredPosition(rect->AnchoredPosition());
    }
    copy->SetLocalRotation(from.LocalRotation());
    copy->SetLocalScale(from.LocalScale());
    if (const auto* text = from.GetComponent<ph::Text>()) {
        auto* to = copy->AddComponent<ph::Text>();
        to->SetFont(text->GetFont());
        to->SetFontSize(text->FontSize());
        to->SetAlignment(text->Alignment());
        to->SetHorizontalOverflow(text->HorizontalOverflow());
        to->SetVerticalOverflow(text->VerticalOverflow());
        to->SetColor(text->GetColor());
        ph::Color outline, shadow;
        float outlineWidth = 0;
        ph::Vec2 shadowOffset{0, 0};
        text->GlyphStyle(outline, outlineWidth, shadow, shadowOffset);
        to->SetOutline(outline, outlineWidth);
        to->SetShadow(shadow, shadowOffset);
        to->SetText(text->GetText());
        // A flying copy must not catch touches meant for the buttons under it; the image below is
        // treated the same way.
        to->SetRaycastTarget(false);
    }
    if (const auto* image = from.GetComponent<ph::UiImage>()) {
        auto* to = copy->AddComponent<ph::UiImage>();
        to->SetSprite(image->GetSprite());
        to->SetColor(image->GetColor());
        to->SetImageType(image->GetImageType());
        to->SetPreserveAspect(image->PreserveAspect());
        to->SetRaycastTarget(false);
    }
    for (std::size_t i = 0; i < from.ChildCount(); ++i) CopyUiNode(*from.Child(i), copy);
    return copy;
}

}  // namespace

// --- the window ----------------------------------------------------------------

void GameWindow::Init(AnimatorUpdateMode animatorUpdate) {
    UIBaseWindow::Init(animatorUpdate);
    btnPause = FindPart<ph::Button>("btnPause");
    btnRemind = FindPart<ph::Button>("btnRemind");
    btnFreeze = FindPart<ph::Button>("btnFreeze");
    txtLevel = FindPart<LocalizationText>("txtLevel");
    txtStarCount = FindPart<ph::Text>("txtStarCount");
    txtLeftTime = FindPart<ph::Text>("txtLeftTime");
    txtRemindCount = FindPart<ph::Text>("txtRemindCount");
    txtFreezeCount = FindPart<ph::Text>("txtFreezeCount");
    txtMultiProgress = FindPart<ph::Text>("txtMultiProgress");
    sliderLeftTime = FindPart<ph::Slider>("sliderLeftTime");
    gaRemindUnlockPart = FindPart("gaRemindUnlockPart");
    gaRemindLockPart = FindPart("gaRemindLockPart");
    gaFreezeUnlockPart = FindPart("gaFreezeUnlockPart");
    gaFreezeLockPart = FindPart("gaFreezeLockPart");
    gaTime = FindPart("gaTime");
    gaMulti = FindPart("gaMulti");
    snowEffect = FindPart("snowEffect");
    gaStar = FindPart("gaStar");
    imgFreeze = FindPart<ph::UiImage>("imgFreeze");
    imgMultiProgress = FindPart<ph::UiImage>("imgMultiProgress");
    trResult = FindPart("trResult");
    trStatTarget = FindPart("trStatTarget");
    trTime = FindPart("trTime");
    trTimeCenter = FindPart("trTimeCenter");
    // Collects the particle systems of the node and its direct children; deeper nodes are not
    // visited.
    starParticles.clear();
    if (ph::Node* particles = FindPart("starParticles")) {
        particles->GetComponents(starParticles);
        for (std::size_t i = 0; i < particles->ChildCount(); ++i)
            particles->Child(i)->GetComponents(starParticles);
    }
    // This node is only the template for MakeStar, which switches each copy on itself.
    if (gaStar) gaStar->SetActive(false);
    // The overlay's colour runs from clear to white; the tint softens the
    // frost a little, so the heap stays readable under it.
    if (imgFreeze) imgFreeze->SetTintColor(FrostTint);

    WireButton(btnPause, [this] { OnClickPause(); });
    WireButton(btnRemind, [this] { OnClickRemind(); });
    WireButton(btnFreeze, [this] { OnClickFreeze(); });
}

// A ShowInfo resets the clock and the freeze. On a revive the multiplier, leftStarCount, the stars
// in flight and the idle time stay as they were. Without content none of these change.
void GameWindow::Show(std::optional<WindowParameter> parameter, WindowHideAction hideAction,
                      const std::string& showTrigger) {
    const std::int32_t level = CurLevel();
    // Level 1 has no clock, and the multiplier appears from level 3. Update and
    // PlayRemoveItemAnimationCo test the same limits, so they have to change together.
    if (gaTime) gaTime->SetActive(level > 1);
    if (gaMulti) gaMulti->SetActive(level > 2);
    SetLevelSuffix(" " + std::to_string(level));
    if (txtStarCount) txtStarCount->SetText("0");
    isGameSuccess = false;

    if (parameter && parameter->HasContent()) {
        // Read before the base call below, which moves the parameter away.
        const ShowInfo info = *parameter->GetContent<ShowInfo>();
        freezeTime = 0;
        countDownTime = info.leftTime;
        if (imgFreeze) {
            // A fade still running would go on writing its own colour over the clear one.
            ph::Tweens::Kill(imgFreeze);
            imgFreeze->SetColor({1, 1, 1, 0});
        }
        if (snowEffect) snowEffect->SetActive(false);
        isUnfreeze = false;
        if (!info.isRevived) {
            multiProgress = 1;
            if (txtMultiProgress) txtMultiProgress->SetText("X1");
            SetMultiFill(0);
            isTimeAddStarEnd = false;
            leftStarCount = 0;
            ClearStars();
            unSelectItemSecond = 0;
        }
    }
    UIBaseWindow::Show(std::move(parameter), std::move(hideAction), showTrigger);
    RefreshTime();
}

// Only popups count as cover. OnWindowHide drops the flag when no popup is left, so closing one of
// two stacked popups keeps it set.
void GameWindow::OnWindowShow(UIIBaseWindow* basewindow) {
    if (basewindow && basewindow->WindowType() == ::WindowType::Popup)
        GameController::Instance()->isGameWindowCover = true;
}

void GameWindow::OnWindowHide(UIIBaseWindow* basewindow) {
    if (basewindow && basewindow->WindowType() == ::WindowType::Popup &&
        UIManager::Instance()->ShowedPopupCount() <= 0)
        GameController::Instance()->isGameWindowCover = false;
}

ph::Result<void> GameWindow::ReadFields(const ph::PrefabFields& fields) {
    // Pairs each field name with its member so one loop can read them; the first failure ends the
    // read and is returned.
    for (auto [name, field] : {std::pair{"starDelayInterval", &starDelayInterval},
                               std::pair{"starFlyFromResultInterval", &starFlyFromResultInterval},
                               std::pair{"starFlyFromTimeInterval", &starFlyFromTimeInterval},
                               std::pair{"countDownInterval", &countDownInterval},
                               std::pair{"multiInterval", &multiInterval}})
        if (auto r = fields.Read(name, *field); !r) return r;
    return fields.Read("multiProgress", multiProgress);
}

// --- per frame -------------------------------------------------------------------

void GameWindow::Update() {
    GameController* controller = GameController::Instance();
    const ItemManager* items = controller->itemManager;
    const std::int32_t level = CurLevel();
    // The clock stands still on level 1, after a success, while items are dropping and in any
    // state but Gaming. The props at the end are refreshed regardless.
    if (controller->State == GameState::Gaming && !isGameSuccess && level > 1 &&
        !(items && items->isDropping)) {
        const float dt = ph::Time::DeltaTime();
        // A freeze uses up its own time first; countDownTime and the idle counter do not move in
        // these frames.
        if (freezeTime > 0) {
            freezeTime -= dt;
            // Starts the thaw in the last 0.2 seconds and gives it just the time left: at 0.19 the
            // fade takes 0.19 seconds. The flag keeps later frames from starting it again.
            if (freezeTime <= 0.2f && !isUnfreeze) {
                isUnfreeze = true;
                FadeFrost(0, std::max(freezeTime, 0.0f));
            }
            if (freezeTime <= 0) freezeTime = 0;
        } else {
            const float oldTime = countDownTime;
            countDownTime -= dt;
            unSelectItemSecond += dt;
            // A count up to 58 is lifted to 59, and a higher one is left alone, so this never
            // lowers it.
            if (unSelectItemSecond >= IdleSecondsForInterstitial &&
                ItemManager::totalRemoveGroupCount <= 58 && level > 2)
                ItemManager::totalRemoveGroupCount = 59;
            // Compares whole seconds before and after the frame, so the sound plays once per
            // second: 6.01 to 5.99 gives 6 and 5 and sounds, 5.99 to 5.97 gives 5 twice and does
            // not.
            const int newWhole = static_cast<int>(countDownTime);
            if (newWhole <= 5 && newWhole != static_cast<int>(oldTime))
                SoundController::Instance()->PlaySound(SoundType::CountDown, false, 1);
            if (countDownTime <= 0) {
                // Set to 0 and drawn before TimeOut, so neither the display nor the controller
                // meets a negative time.
                countDownTime = 0;
                RefreshTime();
                controller->TimeOut();
            }
            RefreshTime();
        }
    }
    RefreshProps();
}

void GameWindow::RefreshTime() {
    if (txtLeftTime) txtLeftTime->SetText(Extensions::ToShortTimeString(countDownTime));
    if (sliderLeftTime) {
        // 30 seconds left of 120 gives 0.25; a level time of 0 shows an empty slider instead of
        // dividing by it.
        const float levelTime = GameData::LevelTime();
        sliderLeftTime->SetValue(levelTime > 0 ? countDownTime / levelTime : 0);
    }
}

// Update calls this even while the clock stands, so a count changed elsewhere, as by a chest
// claim, shows up without a notification.
void GameWindow::RefreshProps() {
    const bool remind = PlayerData::IsUnlockRemind().Value();
    if (gaRemindUnlockPart) gaRemindUnlockPart->SetActive(remind);
    if (gaRemindLockPart) gaRemindLockPart->SetActive(!remind);
    if (txtRemindCount) txtRemindCount->SetText(std::to_string(PlayerData::RemindCount().Value()));
    const bool freeze = PlayerData::IsUnlockFreeze().Value();
    if (gaFreezeUnlockPart) gaFreezeUnlockPart->SetActive(freeze);
    if (gaFreezeLockPart) gaFreezeLockPart->SetActive(!freeze);
    if (txtFreezeCount) txtFreezeCount->SetText(std::to_string(PlayerData::FreezeCount().Value()));
}

// --- buttons -------------------------------------------------------------------------

void GameWindow::PauseForWindow() {
    ph::Time::SetTimeScale(0);
    GameController::Instance()->State = GameState::Pausing;
}

void GameWindow::OnClickPause() {
    UIManager::Instance()->ShowWindow("PauseWindow");
    // Paused, not stopped, so the freeze sound can go on from where it was.
    if (ph::AudioSource* freezing = SoundController::Instance()->GetSound(SoundType::Freezen))
        freezing->Pause();
    PauseForWindow();
}

void GameWindow::OnClickRemind() {
    // The stock is not lowered here, unlike in OnClickFreeze; the request is only passed to the
    // item manager.
    if (PlayerData::RemindCount().Value() > 0) {
        if (ItemManager* items = GameController::Instance()->itemManager) items->Remind();
        return;
    }
    PauseForWindow();
    UIManager::Instance()->ShowWindow("ShopWindow", WindowParameter(PropType::Remind));
}

void GameWindow::OnClickFreeze() {
    if (PlayerData::FreezeCount().Value() <= 0) {
        PauseForWindow();
        UIManager::Instance()->ShowWindow("ShopWindow", WindowParameter(PropType::Freeze));
        return;
    }
    PlayerData::FreezeCount().SetValue(PlayerData::FreezeCount().Value() - 1);
    // Snow, sound and frost start only when no freeze is running. A further press just adds time,
    // so 4 seconds left become 14.
    if (freezeTime < 0.01f) {
        if (snowEffect) snowEffect->SetActive(true);
        SoundController::Instance()->PlaySound(SoundType::Freezen, false, 1);
        FadeFrost(1, FrostFadeIn);
    }
    freezeTime += FreezeSeconds;
    // Arms the thaw in Update again; left set from an earlier freeze, it would keep the frost from
    // fading.
    isUnfreeze = false;
}

void GameWindow::FadeFrost(float alpha, float seconds) {
    if (!imgFreeze) return;
    ph::UiImage* image = imgFreeze;
    // Fade-in and fade-out share the image as their target, which is how Kill finds the earlier
    // one. Without it two fades would write the colour at once.
    ph::Tweens::Kill(image);
    ph::Tweens::ToColor([image] { return image->GetColor(); },
                        [image](const ph::Color& c) { image->SetColor(c); }, {1, 1, 1, alpha},
                        seconds)
        .SetTarget(image)
        .SetEase(ph::Ease::Linear);
}

// --- stars of a removed pair ------------------------------------------------------------

void GameWindow::PlayRemoveItemAnimation() {
    ph::Routines::Start(*this, PlayRemoveItemAnimationCo());
}

ph::Routine GameWindow::PlayRemoveItemAnimationCo() {
    // Taken before AddMultiProgress raises it, so the pair pays the multiplier on display: at X3
    // it sends 3 stars, and then the display goes to X4.
    const std::int32_t starCount = multiProgress;
    if (CurLevel() > 2) {
        // The whole pair is counted before its first star is launched, so the level cannot pass
        // between two launches.
        leftStarCount += multiProgress;
        AddMultiProgress();
    } else {
        leftStarCount += 1;
    }
    // Spaces the launches so that the last star lands within the total time. With 2 seconds in
    // total, a 1 second flight and 10 stars the gap is 0.1: the last star starts at 0.9, grows
    // until 1.0 and lands at 2.0. Few stars use starDelayInterval as the upper limit.
    const float delayInterval =
        std::min((GameConfig::TotalStarFlyInterval().Value() - starFlyFromResultInterval) /
                     static_cast<float>(starCount),
                 starDelayInterval);
    // Rises from 1 with the number of stars up to PitchMax; with a PitchAdd of 0.1, 4 stars give
    // 1.3. The stars of one pair share the pitch.
    const float pitch =
        std::min(GameConfig::PitchAdd().Value() * static_cast<float>(starCount - 1) + 1,
                 GameConfig::PitchMax().Value());
    // Each star runs in its own routine and only the gap is awaited, so the flights overlap.
    for (std::int32_t i = 0; i < starCount; ++i) {
        ph::Routines::Start(*this, PlayOneRemoveItemAnimationCo(delayInterval, pitch));
        co_await ph::WaitSeconds(delayInterval);
    }
}

ph::Routine GameWindow::PlayOneRemoveItemAnimationCo(float delayInterval, float pitch) {
    SoundController::Instance()->PlaySound(SoundType::StarCollect, false, pitch);
    ph::Node* star = MakeStar(trResult);
    if (!star) co_return;
    // The star grows for exactly one gap, so it takes off about when the next one appears.
    ph::Tweens::Scale(*star, ph::Vec3(2, 2, 2), delayInterval);
    co_await ph::WaitSeconds(delayInterval);
    if (!trResult || !trStatTarget) co_return;

    // Ends the growing tween so that it cannot work against the shrinking one.
    ph::Tweens::Kill(star);
    ph::Tweens::Scale(*star, ph::Vec3(1, 1, 1), starFlyFromResultInterval);
    const ph::Vec3 from = trResult->Position();
    const ph::Vec3 to = trStatTarget->Position();
    // The control point has the target's x and a quarter of the climb: from (0, 0) to (100, 400)
    // it is (100, 100). The star swings sideways first and then heads up to the counter.
    const ph::Vec3 control{to.x, from.y + (to.y - from.y) * 0.25f, to.z};
    const std::vector<ph::Vec3> points =
        CurveUtils::GetBezierPoints(from, control, to, StarCurvePoints);
    ph::Tweens::Path(*star, points, starFlyFromResultInterval)
        .SetEase(ph::Ease::Linear)
        .OnComplete([this, star] {
            // Raised before OnStarLanded, which writes the counter's text from it.
            GameController::Instance()->starCount += 1;
            OnStarLanded(star);
            // Lowered only on landing and tested right after, so the last pair star passes the
            // level if the time stars are already done.
            leftStarCount -= 1;
            if (isTimeAddStarEnd && leftStarCount == 0) PassLevel();
        });
}

void GameWindow::OnStarLanded(ph::Node* star) {
    // Taken off the list before it is destroyed, so ClearStars cannot destroy it a second time.
    startEffects.remove(star);
    for (ph::ParticleSystem* particles : starParticles) particles->Play();
    if (txtStarCount) txtStarCount->SetText(std::to_string(GameController::Instance()->starCount));
    if (trStatTarget) {
        // Stars can land faster than the 0.2 second pop lasts; the old one is ended so that two
        // sequences do not scale the counter together.
        ph::Tweens::Kill(trStatTarget);
        ph::Tweens::NewSequence()
            .Append(ph::Tweens::Scale(*trStatTarget, ph::Vec3(1.2f, 1.2f, 1), 0.1f))
            .Append(ph::Tweens::Scale(*trStatTarget, ph::Vec3(1, 1, 1), 0.1f));
    }
    ph::Engine::GetScene().Destroy(star);
}

// Puts a copy of the template at the local origin of the given node and lists it in startEffects,
// where ClearStars can find it. Returns null when either node is missing, so callers must check.
ph::Node* GameWindow::MakeStar(ph::Node* under) {
    if (!gaStar || !under) return nullptr;
    ph::Node* star = CopyUiNode(*gaStar, under);
    star->SetLocalPosition({0, 0, 0});
    startEffects.push_back(star);
    star->SetActive(true);
    return star;
}

void GameWindow::ClearStars() {
    for (ph::Node* star : startEffects) ph::Engine::GetScene().Destroy(star);
    // The pointers are of no use after Destroy, so the list is emptied with them.
    startEffects.clear();
}

// --- the multiplier ------------------------------------------------------------------------

void GameWindow::AddMultiProgress() {
    // The multiplier stops at 20, but the bar still starts afresh for each pair.
    if (multiProgress < 20) ++multiProgress;
    // The old routine must end first, or it would run out in the middle of the new interval and
    // set the multiplier back to 1.
    if (!multiProgressCo.IsEmpty()) multiProgressCo.Stop();
    multiProgressCo = ph::Routines::Start(*this, MultiProgressCo());
}

// Drains the bar over the interval of the current multiplier, 2.5 seconds if the table has none,
// and then drops the multiplier to 1. The next pair gets its higher multiplier only if it is
// removed before that.
ph::Routine GameWindow::MultiProgressCo() {
    if (txtMultiProgress) txtMultiProgress->SetText("X" + std::to_string(multiProgress));
    const auto& intervals = GameData::MultiStarIntervalDic();
    const auto it = intervals.find(multiProgress);
    float spendTime = it != intervals.end() ? it->second : 2.5f;
    // Keeps the full length as the divisor of the fill: 1.5 seconds left of 2.5 gives 0.6.
    multiInterval = spendTime;
    adInterval = 0;
    while (spendTime > 0) {
        SetMultiFill(multiInterval > 0 ? spendTime / multiInterval : 0);
        co_await ph::EndOfFrame();
        // While adInterval is above 0 it is used up first and the bar stands still.
        if (adInterval > 0)
            adInterval -= ph::Time::DeltaTime();
        else
            spendTime -= ph::Time::DeltaTime();
    }
    multiProgress = 1;
    SetMultiFill(0);
    if (txtMultiProgress) txtMultiProgress->SetText("X1");
}

void GameWindow::SetMultiFill(float fill) {
    if (imgMultiProgress) imgMultiProgress->SetFillAmount(fill);
}

// --- the level end ----------------------------------------------------------------------------

void GameWindow::PlayGameSuccessAnimation() {
    SetUiInput(false);
    // Stops the clock in Update, so that only TimeAddStarCo lowers countDownTime from here on.
    isGameSuccess = true;
    // Level 1 has no clock to turn into stars, so it waits for the length of a star's growth and
    // flight.
    if (CurLevel() == 1) {
        ph::Routines::Start(*this, PassLevelAfter(starDelayInterval + starFlyFromResultInterval));
        return;
    }
    ph::Routines::Start(*this, TimeAddStarCo());
}

ph::Routine GameWindow::PassLevelAfter(float seconds) {
    co_await ph::WaitSeconds(seconds);
    PassLevel();
}

ph::Routine GameWindow::TimeAddStarCo() {
    bool anyTimeStar = false;
    // Each started 20 seconds is worth one star: 45 goes to 25, 5 and 0, which gives three. The
    // clamp to 0 marks the last one as the end.
    while (countDownTime > 0) {
        countDownTime = std::max(countDownTime - 20, 0.0f);
        RefreshTime();
        PlayTimeAddStarAnimation(countDownTime <= 0);
        anyTimeStar = true;
        co_await ph::WaitSeconds(countDownInterval);
    }
    if (!anyTimeStar) {
        // Cleared with no time left: no time star will end the level, so it
        // passes once the pair stars still in flight have landed.
        isTimeAddStarEnd = true;
        // Passes at once if the pair stars have already landed; otherwise the last landing makes
        // the same test.
        CheckPassLevel();
    }
}

void GameWindow::PlayTimeAddStarAnimation(bool isEnded) {
    ph::Node* star = MakeStar(trTime);
    if (!star || !trTime || !trTimeCenter || !trStatTarget) return;
    ph::Tweens::Scale(*star, ph::Vec3(1, 1, 1), starFlyFromTimeInterval);
    const std::vector<ph::Vec3> points = CurveUtils::GetBezierPoints(
        trTime->Position(), trTimeCenter->Position(), trStatTarget->Position(), StarCurvePoints);
    ph::Tweens::Path(*star, points, starFlyFromResultInterval)
        .SetEase(ph::Ease::Linear)
        .OnComplete([this, star, isEnded] {
            SoundController::Instance()->PlaySound(SoundType::Star, false, 1);
            GameController::Instance()->starCount += 1;
            if (txtStarCount)
                txtStarCount->SetText(std::to_string(GameController::Instance()->starCount));
            // Set on landing, not at launch, so a pair star landing earlier does not pass the
            // level while the last time star is still in the air.
            isTimeAddStarEnd = isEnded;
            // If pair stars are still out, the last of them passes the level instead.
            if (isEnded && leftStarCount == 0) PassLevel();
            OnStarLanded(star);
        });
}

void GameWindow::CheckPassLevel() {
    if (isTimeAddStarEnd && leftStarCount == 0) PassLevel();
}

// The endings in this class come through here, so touches are back on before the controller takes
// over.
void GameWindow::PassLevel() {
    SetUiInput(true);
    GameController::Instance()->PassLevel();
}

// --- wiring -------------------------------------------------------------------------------------

void GameWindow::WireButton(ph::Button* button, std::function<void()> onClick) {
    ButtonExtension::AddListener(button, std::move(onClick));
}

// Only the number is set, as a suffix; the words before it are left to the LocalizationText.
void GameWindow::SetLevelSuffix(const std::string& suffix) {
    if (txtLevel) txtLevel->SetSuffix(suffix);
}
