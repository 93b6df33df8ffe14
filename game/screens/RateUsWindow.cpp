/*
 * Lets the player pick a number of stars and submit it. Init collects the star buttons in child
 * order, and Start ties each to its count. SelectStars stores the count that RefreshStars draws
 * and OnClickSubmit compares with the number of stars.
 */
#include "game/screens/RateUsWindow.h"

#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiImage.h"
#include "game/screens/ScreenServices.h"
#include "game/util/widgets/ButtonExtension.h"

void RateUsWindow::Init(AnimatorUpdateMode animatorUpdate) {
    UIBaseWindow::Init(animatorUpdate);
    // Emptied first, so that running Init again does not list a star twice.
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

void RateUsWindow::Start() {
    // The stars and submit take plain clicks, without the click sound and vibration.
    for (std::size_t i = 0; i < btnStars.size(); ++i) {
        // Copied into the lambda by value: the first button stands for 1 star, not 0.
        const int count = static_cast<int>(i) + 1;
        btnStars[i]->onClick.AddListener([this, count] { SelectStars(count); });
    }
    if (btnSubmit) {
        // Locked until SelectStars runs, so a rating of 0 cannot be submitted by a click.
        btnSubmit->SetInteractable(false);
        btnSubmit->onClick.AddListener([this] { OnClickSubmit(); });
    }
    if (btnClose) ButtonExtension::AddListener(btnClose, [this] { Hide(); });
    if (btnNo) ButtonExtension::AddListener(btnNo, [this] { Hide(); });
    RefreshStars();
}

void RateUsWindow::SelectStars(int count) {
    selectStartCount = count;
    if (btnSubmit) btnSubmit->SetInteractable(true);
    for (ph::Node* part : selectParts) part->SetActive(true);
    RefreshStars();
}

void RateUsWindow::RefreshStars() {
    for (std::size_t i = 0; i < btnStars.size(); ++i) {
        // With 3 chosen, indices 0 to 2 take the selected sprite and the rest the unselected one.
        const ph::UiImage* picture = static_cast<int>(i) < selectStartCount ? selectSp : unSelectSp;
        auto* image = btnStars[i]->GetNode()->GetComponent<ph::UiImage>();
        if (image && picture) image->SetSprite(picture->GetSprite());
    }
}

void RateUsWindow::OnClickSubmit() {
    // Compared with the stars found by Init, not with a fixed five; a lower rating only closes the
    // window.
    if (selectStartCount == static_cast<int>(btnStars.size())) {
        const ScreenServices& services = ScreenServices::Current();
        services.OpenUrl(services.StoreUrl());
    }
    Hide();
}
