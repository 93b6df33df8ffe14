#include "game/screens/TimeOutWindow.h"

#include "engine/ui/Button.h"

void TimeOutWindow::Init(AnimatorUpdateMode animatorUpdate) {
    UIBaseWindow::Init(animatorUpdate);
    btnWatchVideo = FindPart<ph::Button>("btnWatchVideo");
    btnCostCoin = FindPart<ph::Button>("btnCostCoin");
    btnClose = FindPart<ph::Button>("btnClose");
}
