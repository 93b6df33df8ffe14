// RateUsWindow: asks for a star rating; five stars lead to the store page.
// A Popup window with lucency Impenetrable, named "RateUsWindow". Its parts are bound by node name
// once, at registration.
#pragma once

#include <vector>

#include "game/ui/UIBaseWindow.h"

namespace ph {
class Button;
class UiImage;
}  // namespace ph

class RateUsWindow : public UIBaseWindow {
public:
    static constexpr const char* Name = "RateUsWindow";
    const char* WindowClassName() const override { return Name; }
    ::WindowType WindowType() const override { return ::WindowType::Popup; }
    // Binds the parts; the buttons are wired at the first show.
    void Init(AnimatorUpdateMode animatorUpdate) override;
    // Chooses `count` stars: submit becomes possible and the chosen parts show.
    void SelectStars(int count);
    // The chosen stars lit, the others unlit.
    void RefreshStars();
    // All stars chosen: the store page; in every case the window closes.
    void OnClickSubmit();

    // --- authored parts ---
    // The star buttons in order (the children of "btnStars").
    std::vector<ph::Button*> btnStars;
    // Shown once a star is chosen (the children of "selectParts").
    std::vector<ph::Node*> selectParts;
    // The chosen number of stars; 0 at first.
    int selectStartCount = 0;
    ph::UiImage* selectSp = nullptr;
    ph::UiImage* unSelectSp = nullptr;
    ph::Button* btnSubmit = nullptr;
    ph::Button* btnClose = nullptr;
    ph::Button* btnNo = nullptr;
    ph::Node* ratePos = nullptr;

protected:
    // The first show: the buttons wired and the stars shown.
    void Start() override;
};
