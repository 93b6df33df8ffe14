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
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto prefab = ph::Prefab::Parse(text, "fuzz window");
    if (!prefab) return 0;
    ph::Scene& scene = ph::Engine::GetScene();
    const std::size_t roots = scene.RootCount();
    auto made = prefab->Instantiate();
    if (!made) {
        if (scene.RootCount() != roots) __builtin_trap();
        return 0;
    }
    scene.DestroyImmediate(*made);
    if (scene.RootCount() != roots) __builtin_trap();
    return 0;
}
