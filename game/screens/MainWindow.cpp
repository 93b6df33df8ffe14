#include "game/screens/MainWindow.h"

#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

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
    txtLevel = FindPart<ph::Text>("txtLevel");
    txtLevelChest = FindPart<ph::Text>("txtLevelChest");
    txtStarChest = FindPart<ph::Text>("txtStarChest");
    txtCoin = FindPart<ph::Text>("txtCoin");
    gaLevelChestProgress = FindPart("gaLevelChestProgress");
    gaStarChestProgress = FindPart("gaStarChestProgress");
    explodeOutAndFlyEffect = FindPart("explodeOutAndFlyEffect");
    trStarFrom = FindPart("trStarFrom");
    trStarTo = FindPart("trStarTo");
    trStrengthTo = FindPart("trStrengthTo");
    levelUpParticles = FindPart("levelUpParticles");
    guideCash = FindPart("guideCash");
}
