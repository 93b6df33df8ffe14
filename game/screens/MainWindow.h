// MainWindow: the home screen between levels: the level, the coins, the two
// chests and the start button. After a passed level the level's stars fly
// into the star-chest counter and a level-up animation shows the new level.
// A Normal window with lucency Impenetrable, named "MainWindow". Its parts are
// bound by node name once, at registration.
#pragma once

#include <cstdint>
#include <vector>

#include "game/ui/UIBaseWindow.h"

namespace ph {
class Button;
class ParticleSystem;
class Slider;
class Text;
}  // namespace ph

class ExplodeOutAndFlyEffect;
class LocalizationText;

class MainWindow : public UIBaseWindow {
public:
    static constexpr const char* Name = "MainWindow";
    // The number of flying star icons of a pass is drawn from this range
    // (both included), and lowered to the star count when that is smaller.
    static constexpr int MinFlyIcons = 10;
    static constexpr int MaxFlyIcons = 15;
    // The strength a video gives when a level is started without strength.
    static constexpr std::int32_t VideoStrength = 2;

    const char* WindowClassName() const override { return Name; }
    // Binds the parts and wires every button.
    void Init(AnimatorUpdateMode animatorUpdate) override;
    // The parameter is the stars of a passed level (an integer) or none.
    void Show(std::optional<WindowParameter> parameter, WindowHideAction hideAction,
              const std::string& showTrigger) override;
    // The chest window has closed: the chest displays follow the record.
    void OnWindowHide(UIIBaseWindow* basewindow) override;

    // --- the displays -------------------------------------------------------------
    // The level chest as it stands for level `curLevel`.
    void RefreshLevelChest(std::int32_t curLevel);
    // The star chest as it stands for `starCount` stars.
    void RefreshStarChest(std::int32_t starCount);

    // --- the pass animation ---------------------------------------------------------
    // The stars fly to the star counter; then the level-up animation.
    void PlayPassAnimation(std::int32_t starCount);
    // Called by the level-up animation: the new level and the level chest.
    void PlayLeveUpEffect();
    // Called at the end of the level-up animation; does nothing.
    void OnPlayLevelUpAnimationEnded() {}
    // `starCount` shared among `iconCount` icons as evenly as possible: each
    // carries starCount / iconCount, and the first starCount % iconCount one more.
    static std::vector<std::int32_t> ShareStars(std::int32_t starCount, int iconCount);

    // --- the buttons ------------------------------------------------------------------
    void OnClickSetting();
    void OnClickShop();
    void OnClickPaypel();
    void OnClickLevelChest();
    void OnClickStarChest();
    // The start rules: the last-level tip, plain mode, no strength, or the
    // strength taken on the server and flown to the button.
    void OnClickStart();

    // --- run-time state ---------------------------------------------------------------
    // The star number the counter shows during the flight.
    std::int32_t curStarCount = 0;
    // The icon that arrives next.
    int curFlyIndex = 0;
    // The stars each flying icon carries.
    std::vector<std::int32_t> starCounts;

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
    LocalizationText* txtLevel = nullptr;
    ph::Text* txtLevelChest = nullptr;
    ph::Text* txtStarChest = nullptr;
    ph::Text* txtCoin = nullptr;
    ph::Node* gaLevelChestProgress = nullptr;
    ph::Node* gaStarChestProgress = nullptr;
    ExplodeOutAndFlyEffect* explodeOutAndFlyEffect = nullptr;
    ph::Node* trStarFrom = nullptr;
    ph::Node* trStarTo = nullptr;
    ph::Node* trStrengthTo = nullptr;
    std::vector<ph::ParticleSystem*> levelUpParticles;
    ph::Node* guideCash = nullptr;
    // What only cash mode shows: the cash and strength bar, the strength
    // under the start button and the cash button.
    std::vector<ph::Node*> cashModeParts;

protected:
    // The coins, each frame.
    void Update() override;
    // The animation events ("PlayLeveUpEffect", "OnPlayLevelUpAnimationEnded").
    bool HandleMessage(std::string_view method, std::string_view arg) override;

private:
    void SetLevelSuffix(std::int32_t level);
    void OnStarIconArrived();
    void OnAllStarIconsArrived();
    void StartGame();
};
