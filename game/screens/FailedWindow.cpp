#include "game/screens/FailedWindow.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

void FailedWindow::Init(AnimatorUpdateMode animatorUpdate) {
    UIBaseWindow::Init(animatorUpdate);
    btnRestart = FindPart<ph::Button>("btnRestart");
    btnHome = FindPart<ph::Button>("btnHome");
    txtLevel = FindPart<ph::Text>("txtLevel");
}
