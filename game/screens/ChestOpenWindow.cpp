#include "game/screens/ChestOpenWindow.h"

#include <string>

#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

void ChestOpenWindow::Init(AnimatorUpdateMode animatorUpdate) {
    UIBaseWindow::Init(animatorUpdate);
    btnClaim = FindPart<ph::Button>("btnClaim");
    imgCap = FindPart<ph::UiImage>("imgCap");
    imgBox = FindPart<ph::UiImage>("imgBox");
    imgBorder = FindPart<ph::UiImage>("imgBorder");
    spCapLevel = FindPart<ph::UiImage>("spCapLevel");
    spBoxLevel = FindPart<ph::UiImage>("spBoxLevel");
    spBorderLevel = FindPart<ph::UiImage>("spBorderLevel");
    spCapStar = FindPart<ph::UiImage>("spCapStar");
    spBoxStar = FindPart<ph::UiImage>("spBoxStar");
    spBorderStar = FindPart<ph::UiImage>("spBorderStar");
    spRemind = FindPart<ph::UiImage>("spRemind");
    spFreeze = FindPart<ph::UiImage>("spFreeze");
    spCoin = FindPart<ph::UiImage>("spCoin");

    std::vector<ph::UiImage*>* images[] = {&imgRewards1, &imgRewards2, &imgRewards3};
    std::vector<ph::Text*>* texts[] = {&txtRewards1, &txtRewards2, &txtRewards3};
    gaRewards.clear();
    for (int layout = 1; layout <= 3; ++layout) {
        ph::Node* group = FindPart("gaRewards" + std::to_string(layout));
        gaRewards.push_back(group);
        images[layout - 1]->clear();
        texts[layout - 1]->clear();
        for (int k = 1; group && k <= layout; ++k) {
            ph::Node* reward = group->Find("Reward" + std::to_string(k));
            ph::Node* count = reward ? reward->Find("txtCount") : nullptr;
            images[layout - 1]->push_back(reward ? reward->GetComponent<ph::UiImage>() : nullptr);
            texts[layout - 1]->push_back(count ? count->GetComponent<ph::Text>() : nullptr);
        }
    }
    imgRewards = {imgRewards1, imgRewards2, imgRewards3};
    txtRewards = {txtRewards1, txtRewards2, txtRewards3};
}
