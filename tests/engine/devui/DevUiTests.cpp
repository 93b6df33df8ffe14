// The immediate-mode layer: its pass runs only while something draws, hooks
// may remove themselves, input reaches ImGui in overlay units, and ImGui's
// triangles land in the 2D overlay scaled, flipped and clipped.
#include "engine/devui/devui.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/devui/ImGuiDrawList.h"
#include "engine/input/Input.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Screen.h"

namespace ph {
namespace {

// The hooks hold references to a test's locals and are mostly left registered, so no frame may run
// between the end of a test body and the reset in TearDown.
class DevUiTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Engine::SetFixedFrameStep(1.0 / 60);
    }
    void TearDown() override { Engine::Reset(); }
};

TEST_F(DevUiTest, ThePassRunsOnlyWhileADrawerIsRegistered) {
    DevUi& ui = DevUi::Instance();
    int watched = 0, drawn = 0;
    // A watcher runs on every frame, even when no drawer makes the ImGui pass run.
    ui.AddWatcher([&] { ++watched; });
    Engine::Frame();
    EXPECT_EQ(watched, 1);
    EXPECT_FALSE(ui.LastFrame().ran);

    const int drawer = ui.AddDrawer([&] {
        ++drawn;
        ImGui::Begin("probe");
        ImGui::TextUnformatted("hello");
        ImGui::End();
    });
    Engine::Frame();
    Engine::Frame();  // a new window shows from its second frame, once sized
    // The drawer is called on both frames, although the window only shows on the second.
    EXPECT_EQ(drawn, 2);
    EXPECT_TRUE(ui.LastFrame().ran);
    EXPECT_EQ(ui.LastFrame().windows, 1);
    EXPECT_GT(ui.LastFrame().vertices, 0);

    ui.Remove(drawer);
    Engine::Frame();
    EXPECT_EQ(drawn, 2);
    EXPECT_FALSE(ui.LastFrame().ran);
    // One frame before the drawer, two with it and one after.
    EXPECT_EQ(watched, 4);
}

TEST_F(DevUiTest, AHookMayRemoveItselfAndOthers) {
    DevUi& ui = DevUi::Instance();
    int first = 0, second = 0;
    int secondId = 0;
    int firstId = 0;
    // The ids must be captured by reference. The lambda is built before AddWatcher returns its id
    // and before the second hook exists, so copies would both hold 0.
    firstId = ui.AddWatcher([&] {
        ++first;
        ui.Remove(firstId);
        ui.Remove(secondId);
    });
    // Registered later, so its turn would come after the first hook in the same frame. Its count
    // of 0 shows that a removal takes effect within the running round.
    secondId = ui.AddWatcher([&] { ++second; });
    Engine::Frame();
    Engine::Frame();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0) << "removed before its turn";
}

TEST_F(DevUiTest, APointerClickPressesAButtonAtItsOverlayPlace) {
    DevUi& ui = DevUi::Instance();
    // One overlay unit is now two screen pixels, so a missing conversion in either direction would
    // miss the button.
    ui.SetScale(2);
    int pressed = 0;
    ui.AddDrawer([&] {
        ImGui::SetNextWindowPos(ImVec2(10, 10));
        ImGui::SetNextWindowSize(ImVec2(100, 80));
        ImGui::Begin("buttons", nullptr, ImGuiWindowFlags_NoTitleBar);
        // A width of -FLT_MIN stretches the button to the right edge of the content area, which
        // puts the overlay point (50, 30) on it.
        if (ImGui::Button("press", ImVec2(-FLT_MIN, 40))) ++pressed;
        ImGui::End();
    });
    // ImGui finds the hovered window from what was laid out before, so the window needs a frame
    // before the pointer arrives.
    Engine::Frame();
    const Vec2 at = ui.OverlayToScreen({50, 30});
    EXPECT_EQ(at.x, 100);
    // The overlay counts y down from the top and the screen counts up from the bottom, so 30 units
    // become 60 pixels below the top edge.
    EXPECT_EQ(at.y, static_cast<float>(Screen::Height()) - 60);
    Input::Queue(InputEvent::MouseMove(at));
    // The move gets a frame of its own, so that capture is already in force when the press comes.
    Engine::Frame();
    EXPECT_TRUE(ui.LastFrame().wantsPointer);
    EXPECT_TRUE(Input::PointerCaptured()) << "the UI and the game leave this press alone";
    Input::Queue(InputEvent::MouseDown(at));
    Input::Queue(InputEvent::MouseUp(at));
    Engine::Frame();
    // ImGui counts the press on release, and it may spread a down and up queued together over two
    // frames.
    Engine::Frame();
    EXPECT_EQ(pressed, 1);

    // A click outside the window presses nothing.
    const Vec2 outside = ui.OverlayToScreen({300, 300});
    Input::Queue(InputEvent::MouseMove(outside));
    Input::Queue(InputEvent::MouseDown(outside));
    Input::Queue(InputEvent::MouseUp(outside));
    // Enough frames for the move, the down and the up to be handled one at a time.
    for (int i = 0; i < 3; ++i) Engine::Frame();
    EXPECT_EQ(pressed, 1);
    EXPECT_FALSE(Input::PointerCaptured());
}

TEST_F(DevUiTest, TypedTextReachesAFocusedField) {
    DevUi& ui = DevUi::Instance();
    char text[32] = "";
    bool active = false;
    ui.AddDrawer([&] {
        ImGui::Begin("field");
        // Focus is requested for the next widget, and only until the field reports itself active,
        // so later frames don't ask again and disturb the typing.
        if (!active) ImGui::SetKeyboardFocusHere();
        ImGui::InputText("##t", text, sizeof text);
        active = ImGui::IsItemActive();
        ImGui::End();
    });
    // Focus asked for in one frame is granted in a later one, so the field needs a few frames
    // before text is sent.
    for (int i = 0; i < 4; ++i) Engine::Frame();
    ASSERT_TRUE(active);
    EXPECT_TRUE(Input::TextInputActive()) << "the overlay asks for text entry";
    Input::Queue(InputEvent::TextTyped("8.5"));
    Engine::Frame();
    Engine::Frame();
    EXPECT_STREQ(text, "8.5");
}

TEST_F(DevUiTest, AToolThatFailsMidWindowIsLoggedAndTheNextFrameDraws) {
    std::vector<std::string> logged;
    Log::SetSink([&](LogSeverity, std::string_view line) { logged.emplace_back(line); });
    DevUi& ui = DevUi::Instance();
    bool fail = true;
    ui.AddDrawer([&] {
        ImGui::Begin("fragile");
        ImGui::TextUnformatted("text");
        // Thrown between Begin and End, so ImGui is left with an open window that has to be closed
        // before the next frame can draw.
        if (fail) throw std::runtime_error("no figures");
        ImGui::End();
    });
    Engine::Frame();
    // The same drawer runs again, so a failure doesn't unregister it.
    fail = false;
    Engine::Frame();
    Engine::Frame();
    // The sink refers to the local vector, so it is removed before the first ASSERT, which could
    // return early.
    Log::SetSink(nullptr);
    // One line for the one failed frame, with nothing logged by the two that follow.
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0], "devui: a tool failed: no figures");
    EXPECT_EQ(ui.LastFrame().windows, 1);
}

TEST(MachineFiguresTest, TheProcessMemoryAndTheDeviceIdentifierAreThisMachines) {
    const MemoryFigures m = MachineFigures::Memory();
    EXPECT_GT(m.residentBytes, 0);
    // Resident memory is the part of the reserved address space that is in RAM, so it can't be the
    // larger figure.
    EXPECT_GE(m.reservedBytes, m.residentBytes);
    // A sanitizer's allocator reports no heap of the system allocator's kind.
    EXPECT_GE(m.heapUsedBytes, 0);
    EXPECT_GE(m.heapBytes, m.heapUsedBytes);

    const std::string id = MachineFigures::DeviceUniqueIdentifier("com.example.a");
    if (id.empty()) GTEST_SKIP() << "no machine id here";
    EXPECT_EQ(id.size(), 16u);
    EXPECT_EQ(id, MachineFigures::DeviceUniqueIdentifier("com.example.a"));
    // The package name goes into the identifier, so two applications on one machine get different
    // ones, while the same name gives the same answer each time.
    EXPECT_NE(id, MachineFigures::DeviceUniqueIdentifier("com.example.b"));
    EXPECT_FALSE(MachineFigures::FullScreen()) << "no window";
    EXPECT_FALSE(MachineFigures::SetFullScreen(true));
}

TEST(QualitySettingsTest, LevelsStepWithinTheirRangeAndTellTheListener) {
    // The level is shared by the whole process and no fixture resets it, so the test does so at
    // both ends.
    QualitySettings::Reset();
    std::vector<int> told;
    QualitySettings::SetListener([&](int level) { told.push_back(level); });
    const int highest = static_cast<int>(QualitySettings::Names().size()) - 1;
    EXPECT_EQ(QualitySettings::Level(), highest);
    QualitySettings::IncreaseLevel();
    EXPECT_TRUE(told.empty()) << "already the highest";
    QualitySettings::DecreaseLevel();
    // -3 is clamped to 0, and the listener hears the level reached, not the one asked for.
    QualitySettings::SetLevel(-3);
    EXPECT_EQ(QualitySettings::Level(), 0);
    EXPECT_EQ(told, (std::vector<int>{highest - 1, 0}));
    // The listener writes to a local vector, so it must be gone before the test returns.
    QualitySettings::SetListener(nullptr);
    QualitySettings::Reset();
}

TEST(ImGuiDrawListTest, TrianglesAreScaledFlippedAndClipped) {
    ImGuiContext* context = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // Keeps ImGui from reading or writing its layout file during the test.
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(50, 40);
    io.DeltaTime = 1.0f / 60;
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    // Fetching the pixels also builds the font atlas, which NewFrame needs when no renderer
    // backend has prepared it.
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    ImGui::NewFrame();
    ImDrawList* list = ImGui::GetForegroundDrawList();
    list->PushClipRect(ImVec2(5, 5), ImVec2(25, 15));
    // The rectangle runs down to y = 30, past the clip's bottom at 15, so clipping and geometry
    // can be told apart below.
    list->AddRectFilled(ImVec2(10, 10), ImVec2(20, 30), IM_COL32(10, 20, 30, 255));
    list->PopClipRect();
    ImGui::Render();

    DrawList2D out;
    // Scale 2 turns the 40-unit display height into 80 pixels, the height that y is flipped
    // against.
    const int appended = AppendImGuiDrawData(*ImGui::GetDrawData(), out, 2, 80, nullptr);
    // Frees the ImGui draw data, so the checks below can rely only on what was copied into the
    // output list.
    ImGui::DestroyContext(context);

    ASSERT_EQ(appended, 4);
    ASSERT_EQ(out.Commands().size(), 1u);
    const DrawList2D::Command& cmd = out.Commands()[0];
    EXPECT_TRUE(cmd.clipped);
    // The lower clip edge at 15 doubles to 30, and 80 - 30 gives y = 50. The size 20 by 10 doubles
    // to 40 by 20.
    EXPECT_EQ(cmd.clip, (Rect{10, 50, 40, 20})) << "(5,5)-(25,15) doubled, from the bottom";
    float minY = 1e9f, maxY = -1e9f, minX = 1e9f, maxX = -1e9f;
    for (const QuadVertex& v : out.Vertices()) {
        minX = std::min(minX, v.position.x);
        maxX = std::max(maxX, v.position.x);
        minY = std::min(minY, v.position.y);
        maxY = std::max(maxY, v.position.y);
        EXPECT_EQ(v.color, (Color32{10, 20, 30, 255}));
    }
    EXPECT_EQ(minX, 20);
    EXPECT_EQ(maxX, 40);
    // The full rectangle is kept: its lower edge at 30 lands at 20, below the clip's 50. Clipping
    // travels with the command and doesn't cut the vertices.
    EXPECT_EQ(minY, 80 - 60);
    EXPECT_EQ(maxY, 80 - 20);
    // Two triangles over four shared corners.
    EXPECT_EQ(out.Indices().size(), 6u);
}

}  // namespace
}  // namespace ph
