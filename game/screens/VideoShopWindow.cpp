#include "game/screens/VideoShopWindow.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

void VideoShopWindow::Init(AnimatorUpdateMode animatorUpdate) {
    UIBaseWindow::Init(animatorUpdate);
    btnClose = FindPart<ph::Button>("btnClose");
    btnWatchVideo = FindPart<ph::Button>("btnWatchVideo");
    imgIcon = FindPart<ph::UiImage>("imgIcon");
    txtCount = FindPart<ph::Text>("txtCount");
    spRemind = FindPart<ph::UiImage>("spRemind");
    spFreeze = FindPart<ph::UiImage>("spFreeze");
    spCoin = FindPart<ph::UiImage>("spCoin");
    spStrength = FindPart<ph::UiImage>("spStrength");
}
