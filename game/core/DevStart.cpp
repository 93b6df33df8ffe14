/*
 * Tries on each Update to find the home window's start button, and stops trying once a listener is
 * on it. A window or button that is not there yet just leaves the attempt to a later frame.
 */
#include "game/core/DevStart.h"

#include "engine/ui/Button.h"
#include "game/core/GameController.h"
#include "game/ui/UIManager.h"

namespace {

// Depth first, a node before its children; the first match wins.
ph::Node* FindByName(ph::Node& under, std::string_view name) {
    if (under.Name() == name) return &under;
    for (std::size_t i = 0; i < under.ChildCount(); ++i)
        if (ph::Node* found = FindByName(*under.Child(i), name)) return found;
    return nullptr;
}

}  // namespace

void DevStart::Update() {
    if (hooked) return;
    UIManager* ui = UIManager::Instance();
    if (!ui->IsShowWindow("MainWindow")) return;
    UIBaseWindow* home = ui->GetWindow("MainWindow");
    if (!home) return;
    ph::Node* start = FindByName(*home->CachedNode(), "btnStart");
    ph::Button* button = start ? start->GetComponent<ph::Button>() : nullptr;
    if (!button) return;
    button->onClick.AddListener([] {
        GameController* controller = GameController::Instance();
        // The state is checked at the click, so clicks during a running game do nothing.
        if (controller->State == GameState::Idle) controller->GameStart();
    });
    hooked = button;
}
