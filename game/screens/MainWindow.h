// MainWindow: the home screen between levels: the level, the coins, the two chests and the start
// button. A Normal window with lucency Impenetrable, named "MainWindow". Its parts are bound by
// node name once, at registration.
#pragma once

#include "game/ui/UIBaseWindow.h"

namespace ph {
class Button;
class Slider;
class Text;
}  // namespace ph

class MainWindow : public UIBaseWindow {
public:
    static constexpr const char* Name = "MainWindow";
    const char* WindowClassName() const override { return Name; }
    void Init(AnimatorUpdateMode animatorUpdate) override;

    // --- authored parts ---
    ph::Button* btnSetting = nullptr;
    ph::Button* btnCoin = nullptr;
    ph::Button* btnPaypel = nullptr;
    ph::Button* btnLevelChest = nullptr;
    ph::Button* btnStarChest = nullptr;
    ph::Button* btnStart = nullptr;
    ph::Button* btnShop = nullptr;
    ph::Slider* levelChestSlider = nullptr;
    ph::Slider* starChestSlider = nullptr;
    ph::Text* txtLevel = nullptr;
    ph::Text* txtLevelChest = nullptr;
    ph::Text* txtStarChest = nullptr;
    ph::Text* txtCoin = nullptr;
    ph::Node* gaLevelChestProgress = nullptr;
    ph::Node* gaStarChestProgress = nullptr;
    ph::Node* explodeOutAndFlyEffect = nullptr;
    ph::Node* trStarFrom = nullptr;
    ph::Node* trStarTo = nullptr;
    ph::Node* trStrengthTo = nullptr;
    ph::Node* levelUpParticles = nullptr;
    ph::Node* guideCash = nullptr;
};
