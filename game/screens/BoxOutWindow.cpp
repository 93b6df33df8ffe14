#include "game/screens/BoxOutWindow.h"

#include "engine/ui/Button.h"

void BoxOutWindow::Init(AnimatorUpdateMode animatorUpdate) {
    UIBaseWindow::Init(animatorUpdate);
    btnWatchVideo = FindPart<ph::Button>("btnWatchVideo");
    btnCostCoin = FindPart<ph::Button>("btnCostCoin");
    btnClose = FindPart<ph::Button>("btnClose");
}
