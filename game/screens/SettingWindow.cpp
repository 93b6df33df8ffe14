#include "game/screens/SettingWindow.h"

#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"

void SettingWindow::Init(AnimatorUpdateMode animatorUpdate) {
    UIBaseWindow::Init(animatorUpdate);
    btnClose = FindPart<ph::Button>("btnClose");
    toggleMusic = FindPart<ph::Toggle>("toggleMusic");
    toggleSound = FindPart<ph::Toggle>("toggleSound");
    toggleVibration = FindPart<ph::Toggle>("toggleVibration");
}
