/*
 * Drives a window through its display states. Show, Hide, Freeze and UnFreeze each stop the
 * window's pending routine, set the state and pass a trigger with a completion method to
 * PlayTransition. The completion runs at once when no animation can play, otherwise from a routine
 * that waits out the animator state. UIManager is told at the start and end of a show or hide, and
 * the touch mask count is given back when one of them interrupts the other.
 */
#include "game/ui/UIBaseWindow.h"

#include <algorithm>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/input/Input.h"
#include "engine/routine/RoutineWait.h"
#include "engine/routine/Routines.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIMaskManager.h"
#include "game/util/Dbg.h"

namespace {
// Depth first below `node` (inactive nodes too), `node` itself excluded.
ph::Node* FindBelow(const ph::Node& node, std::string_view name) {
    // A child's whole subtree is searched before its next sibling, so with duplicate names a match
    // deep under the first child beats a direct second child.
    for (std::size_t i = 0; i < node.ChildCount(); ++i) {
        ph::Node* child = node.Child(i);
        if (child->Name() == name) return child;
        if (ph::Node* found = FindBelow(*child, name)) return found;
    }
    return nullptr;
}
}  // namespace

UIBaseWindow::~UIBaseWindow() {
    // Windows stay for the run, but a window destroyed on purpose must not
    // linger in the manager's lists.
    if (UIManager* manager = UIManager::InstanceIfAny()) manager->Forget(this);
}

void UIBaseWindow::OnDestroy() {}

void UIBaseWindow::Init(AnimatorUpdateMode animatorUpdate) {
    if (ph::Animator* animator = CachedAnimator())
        animator->SetUnscaledTime(animatorUpdate == AnimatorUpdateMode::UnscaledTime);
    // WindowName() returns the node's name, so from here on it equals WindowClassName().
    CachedNode()->SetName(WindowClassName());
    CachedNode()->SetActive(false);
}

void UIBaseWindow::Show(std::optional<WindowParameter> parameter, WindowHideAction hideAction,
                        const std::string& showTrigger) {
    // Drops the completion of a transition still playing; otherwise an old HideComplete could
    // switch the window off after this show.
    ph::Routines::StopAll(*this);
    windowShowParameter = std::move(parameter);
    windowHideAction = std::move(hideAction);
    // Nested shows of a Multi window are only counted: show, show, hide, hide gives 1, 2, 1, 0,
    // and only the first show and the last hide get past this block. The parameter and action
    // above are replaced by every show.
    if (ExistType() == ::ExistType::Multi) {
        ++existCount_;
        if (existCount_ > 1) return;
    }
    // The hide being cancelled raised the touch mask for its animation.
    if (displayState_ == ::DisplayState::Hiding) UIMaskManager::Instance()->SubTouchCount();
    displayState_ = ::DisplayState::Showing;
    UIManager::Instance()->OnOpenWindow(this);
    CachedNode()->SetAsLastSibling();
    // Must come before PlayTransition, which completes at once on a node that is not active.
    CachedNode()->SetActive(true);
    RefreshDisplay();
    // Without the trigger, ShowComplete runs inside this call, so the state is already Show when
    // Show returns to an override.
    PlayTransition(showTrigger, &UIBaseWindow::ShowComplete);
}

void UIBaseWindow::ShowComplete() {
    displayState_ = ::DisplayState::Show;
    UIManager::Instance()->OnWindowShowed(this);
}

void UIBaseWindow::Hide(const std::string& hideTrigger, bool invokeHideAction) {
    ph::Routines::StopAll(*this);
    // Taken out before it runs: the action may show this window again with
    // a new action, or hide it once more.
    WindowHideAction action = std::move(windowHideAction);
    // A moved-from callable need not be empty, so it is cleared explicitly to keep a second hide
    // from running it again.
    windowHideAction = nullptr;
    if (invokeHideAction && action) action(windowHideParameter ? &*windowHideParameter : nullptr);
    if (ExistType() == ::ExistType::Multi) {
        --existCount_;
        if (existCount_ > 0) return;
    }
    // Mirrors Show: a show cut short gives its touch count back here.
    if (displayState_ == ::DisplayState::Showing) UIMaskManager::Instance()->SubTouchCount();
    displayState_ = ::DisplayState::Hiding;
    UIManager::Instance()->OnCloseWindow(this);
    PlayTransition(hideTrigger, &UIBaseWindow::HideComplete);
}

void UIBaseWindow::HideComplete() {
    displayState_ = ::DisplayState::Hide;
    CachedNode()->SetAsFirstSibling();
    CachedNode()->SetActive(false);
    UIManager::Instance()->OnWindowHid(this);
}

void UIBaseWindow::Freeze() {
    if (!IsShow()) return;
    // A show still completing would otherwise bring the frozen window back.
    ph::Routines::StopAll(*this);
    displayState_ = ::DisplayState::Freeze;
    // Reuses HideComplete, so the Freeze state lasts only until the animation ends. Unlike Hide,
    // OnCloseWindow is not called.
    PlayTransition(FreezeTrigger, &UIBaseWindow::HideComplete);
}

void UIBaseWindow::UnFreeze() {
    ph::Routines::StopAll(*this);
    UIManager::Instance()->OnUnFreezeWindow(this);
    // Set to Show before the animation, not Showing, so a Hide during the unfreeze does not take
    // the touch count down.
    displayState_ = ::DisplayState::Show;
    CachedNode()->SetAsLastSibling();
    CachedNode()->SetActive(true);
    RefreshDisplay();
    PlayTransition(UnfreezeTrigger, &UIBaseWindow::ShowComplete);
}

void UIBaseWindow::UpdateRoate() {
    if (!RotateConfig.allowRotate) return;
    const ph::Vec3 acceleration = ph::Input::Acceleration();
    CachedNode()->SetLocalEulerAngles(
        {10 * std::min(acceleration.x * RotateConfig.rotateXSpeed, RotateConfig.maxRotationX),
         10 * std::min(acceleration.y * RotateConfig.rotateYSpeed, RotateConfig.maxRotationY), 0});
}

bool UIBaseWindow::HasTrigger(std::string_view trigger) const {
    const ph::Animator* animator = CachedAnimator();
    return animator && animator->Controller() &&
           animator->HasParameter(trigger, ph::AnimatorParameterType::Trigger);
}

// The completions are virtual, so a call through the member pointer reaches a derived window's
// override.
void UIBaseWindow::PlayTransition(const std::string& trigger, void (UIBaseWindow::*completion)()) {
    if (!HasTrigger(trigger)) {
        (this->*completion)();
        return;
    }
    CachedAnimator()->SetTrigger(trigger);
    // A window whose node cannot run routines (its layer switched off) would
    // otherwise wait for ever.
    if (!IsActiveAndEnabled()) {
        (this->*completion)();
        return;
    }
    // Started on the window itself, which is what lets StopAll(*this) cancel it.
    ph::Routines::Start(*this, DelayedCompletion(completion));
}

ph::Routine UIBaseWindow::DelayedCompletion(void (UIBaseWindow::*completion)()) {
    // By the end of this frame the animator has entered the state the
    // trigger started.
    co_await ph::EndOfFrame();
    const ph::Animator* animator = CachedAnimator();
    const float seconds = animator ? animator->GetCurrentStateLength() : 0;
    // A zero length is only logged; the completion below still runs, so the window does not stay
    // in mid-transition.
    if (seconds <= 0) Dbg::LogError(WindowName() + "animationTime Error");
    // The wait must use the animator's clock: with game time paused, a scaled wait would not end
    // although an unscaled animation plays on.
    if (animator && animator->UnscaledTime())
        co_await ph::WaitRealSeconds(seconds);
    else
        co_await ph::WaitSeconds(seconds);
    (this->*completion)();
}

ph::Node* UIBaseWindow::FindPart(std::string_view partName) const {
    ph::Node* node = FindBelow(*CachedNode(), partName);
    if (!node) LogMissingPart(partName, false);
    return node;
}

void UIBaseWindow::LogMissingPart(std::string_view partName, bool missingComponent) const {
    Dbg::LogError(std::string(WindowClassName()) + ": the part '" + std::string(partName) +
                  (missingComponent ? "' lacks the component asked for" : "' is missing"));
}
