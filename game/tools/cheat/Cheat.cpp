/*
 * Drives the developer overlay: its opening gesture, frame counter, window and button bar. Two
 * callbacks registered with DevUi do the work outside the node's own update: a watcher, held from
 * Awake to OnDestroy, looks for the gesture, and a drawer, held from OnEnable to OnDisable, draws
 * the window. Toggle switches the node, and with it the drawer. The buttons only change windowType
 * and windowRect, and OnGUI applies a changed rectangle on its next pass.
 */
#include "game/tools/cheat/Cheat.h"

#include <imgui.h>

#include <cfloat>

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/devui/devui.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "game/tools/cheat/CheatLogInfo.h"
#include "game/tools/cheat/CheatPlayerDataInfo.h"

ph::Color Cheat::FpsColor(int fps, int targetFrameRate) {
    // The comparisons are strict and use whole numbers: with a target of 60 the limits are 45, 30
    // and 15, so 46 is white, 45 yellow, 30 red and 15 black.
    if (fps > targetFrameRate * 3 / 4) return {1, 1, 1, 1};
    if (fps > targetFrameRate * 2 / 4) return {1, 0.92f, 0.016f, 1};
    if (fps > targetFrameRate / 4) return {1, 0, 0, 1};
    return {0, 0, 0, 1};
}

std::string Cheat::FpsLabel() const {
    return "FPS:" + std::to_string(fps_);
}

void Cheat::Awake() {
    SingletonComponent<Cheat>::Awake();
    ph::DevUi& ui = ph::DevUi::Instance();
    // The overlay's labels include Chinese text, so their glyphs are handed to the interface up
    // front.
    ui.AddGlyphs(AllLabels());
    // The watcher must not depend on the node being active, since it is what opens a hidden
    // overlay. An id of 0 means not registered, which keeps a second watcher from being added.
    if (InDeveloperBuild && watcherId_ == 0) watcherId_ = ui.AddWatcher([this] { WatchOpening(); });
}

void Cheat::Start() {
    // Subscribing comes before the node is hidden, so lines are collected while the overlay is
    // closed.
    if (Enable) CheatLogInfo::Subscribe();
    GetNode()->SetActive(false);
}

void Cheat::OnEnable() {
    ph::DevUi& ui = ph::DevUi::Instance();
    ui.SetScale(scale);
    if (drawerId_ == 0) drawerId_ = ui.AddDrawer([this] { OnGUI(); });
}

void Cheat::OnDisable() {
    if (drawerId_ != 0) ph::DevUi::Instance().Remove(drawerId_);
    drawerId_ = 0;
}

void Cheat::OnDestroy() {
    CheatLogInfo::Unsubscribe();
    if (watcherId_ != 0) ph::DevUi::Instance().Remove(watcherId_);
    watcherId_ = 0;
}

void Cheat::Update() {
    if (!Enable) return;
    ++frames_;
    seconds_ += ph::Time::UnscaledDeltaTime();
    if (seconds_ >= 1.0f) {
        // Divides by the time really passed, which is seldom exactly one second: 61 frames in 1.02
        // seconds give 59.8, cut to 59. Unscaled time keeps the rate right when the game is paused
        // or slowed.
        fps_ = static_cast<int>(static_cast<float>(frames_) / seconds_);
        frames_ = 0;
        seconds_ = 0;
    }
}

void Cheat::Toggle() {
    GetNode()->SetActive(!GetNode()->ActiveSelf());
}

void Cheat::WatchOpening() {
    if (IsDestroying()) return;
    bool open = ph::Input::KeyPressed(ph::Key::F12);
    // Three fingers down, the last of them just now.
    if (ph::Input::TouchCount() == 3) {
        int down = 0;
        bool began = false;
        for (int i = 0; i < 3; ++i) {
            const ph::Touch t = ph::Input::GetTouch(i);
            // A finger being lifted can still be in the touch list, so only touches that have not
            // ended or been cancelled count as down.
            if (t.phase != ph::TouchPhase::Ended && t.phase != ph::TouchPhase::Canceled) ++down;
            if (t.phase == ph::TouchPhase::Began) began = true;
        }
        // Requiring a touch that began in this frame makes the tap fire as the last finger lands;
        // three resting fingers would otherwise toggle the overlay every frame.
        open = open || (down == 3 && began);
    }
    if (open) Toggle();
}

void Cheat::PressFpsButton() {
    if (windowType == DisplayWindowType::FPS) {
        windowType = DisplayWindowType::PlayerData;
        windowRect = fullRect;
    } else {
        windowType = DisplayWindowType::FPS;
        windowRect = partRect;
    }
}

void Cheat::ShowPage(DisplayWindowType page) {
    windowType = page;
}

void Cheat::OnGUI() {
    if (!inited) {
        // Pixels become overlay units by dividing by scale: at 2.5 a screen 1920 pixels wide gives
        // 768 units, and the small window is 250 / 2.5 = 100 by 150 / 2.5 = 60.
        fullRect = {0, 0, static_cast<float>(ph::Screen::Width()) / scale,
                    static_cast<float>(ph::Screen::Height()) / scale};
        partRect = {0, 0, 250 / scale, 150 / scale};
        inited = true;
    }
    ph::DevUi::Instance().SetScale(scale);
    if (!Enable) return;

    // Position and size are forced only after a change made in code. Forcing them on every pass
    // would undo the user's dragging.
    if (windowRect != appliedRect_) {
        ImGui::SetNextWindowPos(ImVec2(windowRect.x, windowRect.y));
        ImGui::SetNextWindowSize(ImVec2(windowRect.width, windowRect.height));
    }
    ImGuiWindowFlags flags = ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings;
    // The small window holds the rate button alone.
    if (windowType == DisplayWindowType::FPS) flags |= ImGuiWindowFlags_NoScrollbar;
    ImGui::Begin("DEBUGGER", nullptr, flags);
    const ImVec2 pos = ImGui::GetWindowPos();
    const ImVec2 size = ImGui::GetWindowSize();
    windowRect = {pos.x, pos.y, size.x, size.y};
    // Recorded before the buttons are drawn, so a rectangle set by PressFpsButton differs from it
    // and is applied on the next pass.
    appliedRect_ = windowRect;
    DrawButtonBar();
    DrawPage();
    ImGui::End();
}

void Cheat::DrawButtonBar() {
    constexpr float Height = 30;
    const ph::Color c = FpsColor(fps_, ph::Time::TargetFrameRate());
    const float spacing = ImGui::GetStyle().ItemSpacing.x;
    // Three buttons have two gaps between them: 316 units with a spacing of 8 give (316 - 16) / 3
    // = 100 each.
    const float third = (ImGui::GetContentRegionAvail().x - 2 * spacing) / 3;
    auto fpsButton = [&](float width) {
        ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(c.r, c.g, c.b, c.a));
        // The part after ### alone forms the control's id, so the button stays the same one while
        // the rate in its text changes.
        const std::string label = FpsLabel() + "###fps";
        const bool pressed = ImGui::Button(label.c_str(), ImVec2(width, Height));
        ImGui::PopStyleColor();
        if (pressed) PressFpsButton();
    };
    if (windowType == DisplayWindowType::FPS) {
        // A tiny negative width makes ImGui stretch the button to the right edge.
        fpsButton(-FLT_MIN);
        return;
    }
    // The last flag ends a row, as without SameLine the next button starts a new line. With the
    // rate button this gives rows of three, three and two.
    auto pageButton = [&](const char* label, DisplayWindowType page, bool last) {
        if (ImGui::Button(label, ImVec2(third, Height))) ShowPage(page);
        if (!last) ImGui::SameLine();
    };
    fpsButton(third);
    ImGui::SameLine();
    pageButton("数据", DisplayWindowType::PlayerData, false);
    pageButton("输出", DisplayWindowType::Console, true);
    pageButton("内存", DisplayWindowType::Memory, false);
    pageButton("系统", DisplayWindowType::System, false);
    pageButton("屏幕", DisplayWindowType::Screen, true);
    pageButton("画质", DisplayWindowType::Quality, false);
    pageButton("环境", DisplayWindowType::Environment, true);
}
