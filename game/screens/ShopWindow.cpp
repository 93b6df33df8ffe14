#include "game/screens/ShopWindow.h"

#include "engine/ui/Button.h"

void ShopWindow::Init(AnimatorUpdateMode animatorUpdate) {
    UIBaseWindow::Init(animatorUpdate);
    btnPurchaseRemind = FindPart<ph::Button>("btnPurchaseRemind");
    btnPurchaseFreeze = FindPart<ph::Button>("btnPurchaseFreeze");
    btnPurchaseAll = FindPart<ph::Button>("btnPurchaseAll");
    btnPurchaseCoin = FindPart<ph::Button>("btnPurchaseCoin");
    btnClose = FindPart<ph::Button>("btnClose");
}
