#include "game/screens/RateUsWindow.h"

#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiImage.h"

void RateUsWindow::Init(AnimatorUpdateMode animatorUpdate) {
    UIBaseWindow::Init(animatorUpdate);
    btnStars.clear();
    if (ph::Node* stars = FindPart("btnStars"))
        for (std::size_t i = 0; i < stars->ChildCount(); ++i)
            if (auto* star = stars->Child(i)->GetComponent<ph::Button>()) btnStars.push_back(star);
    selectParts.clear();
    if (ph::Node* parts = FindPart("selectParts"))
        for (std::size_t i = 0; i < parts->ChildCount(); ++i)
            selectParts.push_back(parts->Child(i));
    selectSp = FindPart<ph::UiImage>("selectSp");
    unSelectSp = FindPart<ph::UiImage>("unSelectSp");
    btnSubmit = FindPart<ph::Button>("btnSubmit");
    btnClose = FindPart<ph::Button>("btnClose");
    btnNo = FindPart<ph::Button>("btnNo");
    ratePos = FindPart("ratePos");
}
