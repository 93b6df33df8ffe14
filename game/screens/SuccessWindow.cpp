#include "game/screens/SuccessWindow.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

void SuccessWindow::Init(AnimatorUpdateMode animatorUpdate) {
    UIBaseWindow::Init(animatorUpdate);
    btnClaim = FindPart<ph::Button>("btnClaim");
    btnNext = FindPart<ph::Button>("btnNext");
    txtLevel = FindPart<ph::Text>("txtLevel");
    txtStarCount = FindPart<ph::Text>("txtStarCount");
    txtStarCount1 = FindPart<ph::Text>("txtStarCount1");
    txtCashCount = FindPart<ph::Text>("txtCashCount");
    gaStar = FindPart("gaStar");
    gaStarAndCash = FindPart("gaStarAndCash");
    cashEffect = FindPart("cashEffect");
}
