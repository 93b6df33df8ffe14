#include "game/screens/NetErrorWindow.h"

#include "engine/ui/Button.h"
#include "game/util/widgets/ButtonExtension.h"

void NetErrorWindow::Init(AnimatorUpdateMode animatorUpdate) {
    UIBaseWindow::Init(animatorUpdate);
    btnRetry = FindPart<ph::Button>("btnRetry");
}

void NetErrorWindow::Start() {
    if (btnRetry) ButtonExtension::AddListener(btnRetry, [this] { OnClickRetry(); });
}

void NetErrorWindow::OnClickRetry() {
    // A copy: the action may set a new one for the next failure.
    if (std::function<void()> confirm = OnConfirm) confirm();
    Hide();
}
