// Window and UI prefabs: any text is parsed as a prefab and, when it parses,
// built into the scene with every UI component (and the animator windows
// use) known to the registry, then taken down again. Building must end in a
// tree or in a failure that leaves nothing behind, whatever the fields hold.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/core/core.h"
#include "engine/ui/UiRegistry.h"
#include "fuzz/PrefabCheck.h"

namespace {

// The game's own window components sit in the same prefabs; here they read
// nothing, so the UI components behind them are still reached.
class GameComponentStandIn : public ph::Component {};

constexpr const char* GameComponents[] = {
    "LocalizationText", "UIClipPlayer",  "MainWindow",      "GameWindow",   "PauseWindow",
    "FailedWindow",     "SuccessWindow", "TimeOutWindow",   "BoxOutWindow", "ChestOpenWindow",
    "SettingWindow",    "ShopWindow",    "VideoShopWindow", "RateUsWindow", "PaypelWindow"};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ph::Engine::Reset();
    ph::RegisterUiComponents();
    ph::Animator::RegisterComponent();
    for (const char* name : GameComponents) {
        if (!ph::ComponentRegistry::Has(name))
            ph::ComponentRegistry::Register<GameComponentStandIn>(name);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return ph::fuzz::CheckPrefab(data, size, "fuzz window");
}
