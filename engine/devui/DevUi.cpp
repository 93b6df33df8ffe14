/*
 * Runs the Dear ImGui overlay as one of the engine's frame systems. Step runs the watchers in the
 * input phase and, in the draw phase, makes a pass if some drawer has a hook. A pass readies the
 * context and font, feeds in input, runs the drawers between NewFrame and Render, and hands the
 * triangles to the renderer. The font atlas is owned separately from the context, so it survives a
 * Reset. Hooks may add or remove hooks while they run; removals are completed once the outermost
 * run ends.
 */
#include "engine/devui/DevUi.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <exception>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/devui/ImGuiDrawList.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/SystemFonts.h"
#include "engine/render/Texture.h"
#include "engine/ui/UiSystem.h"

namespace ph {

namespace {
// ImGui's own default size, in overlay units.
constexpr float FontUnits = 13.0f;

// The keys ImGui's text fields and navigation use, by the slot they take in
// io.KeysDown (our Key's value).
constexpr std::pair<ImGuiKey_, Key> KeyMap[] = {
    {ImGuiKey_Tab, Key::Tab},
    {ImGuiKey_LeftArrow, Key::Left},
    {ImGuiKey_RightArrow, Key::Right},
    {ImGuiKey_UpArrow, Key::Up},
    {ImGuiKey_DownArrow, Key::Down},
    {ImGuiKey_PageUp, Key::PageUp},
    {ImGuiKey_PageDown, Key::PageDown},
    {ImGuiKey_Home, Key::Home},
    {ImGuiKey_End, Key::End},
    {ImGuiKey_Delete, Key::Delete},
    {ImGuiKey_Backspace, Key::Backspace},
    {ImGuiKey_Space, Key::Space},
    {ImGuiKey_Enter, Key::Enter},
    {ImGuiKey_Escape, Key::Escape},
    {ImGuiKey_A, Key::A},
    {ImGuiKey_C, Key::C},
    {ImGuiKey_V, Key::V},
    {ImGuiKey_X, Key::X},
    {ImGuiKey_Y, Key::Y},
    {ImGuiKey_Z, Key::Z},
};
}  // namespace

DevUi& DevUi::Instance() {
    // The lambda runs on the first call only, so the overlay is installed once.
    static DevUi* instance = [] {
        // Input rolls over and the UI draws before the overlay in the same
        // steps, so both must be in the frame before it.
        InputSystem::Instance();
        UiSystem::Instance();
        static DevUi ui;
        Engine::Install(ui);
        return &ui;
    }();
    return *instance;
}

DevUi::DevUi() = default;

DevUi::~DevUi() {
    // The context only borrows the atlas passed to CreateContext, so the context goes first and
    // the atlas is deleted separately.
    if (context_) ImGui::DestroyContext(context_);
    delete atlas_;
}

int DevUi::AddDrawer(Hook drawer) {
    // Drawers and watchers draw ids from one counter, so Remove needs only the id to find an entry
    // in either list.
    const int id = nextId_++;
    drawers_.push_back({id, std::move(drawer)});
    return id;
}

int DevUi::AddWatcher(Hook watcher) {
    const int id = nextId_++;
    watchers_.push_back({id, std::move(watcher)});
    return id;
}

void DevUi::Remove(int id) {
    // Erasing now would shift entries under the index loop in RunHooks. The hook is blanked
    // instead, so it is not called again, and the id is kept for erasing later. An unknown id
    // changes nothing.
    if (running_ > 0) {
        removed_.push_back(id);
        for (auto* list : {&drawers_, &watchers_})
            for (Entry& e : *list)
                if (e.id == id) e.hook = nullptr;
        return;
    }
    for (auto* list : {&drawers_, &watchers_})
        std::erase_if(*list, [id](const Entry& e) { return e.id == id; });
}

void DevUi::SetScale(float scale) {
    // The scale is used as a divisor, so it is kept at 0.1 or more. Clamping before the comparison
    // means that repeated requests below the limit do not rebuild the font each time.
    scale = std::max(0.1f, scale);
    if (scale == scale_) return;
    scale_ = scale;
    fontDirty_ = true;
}

void DevUi::AddGlyphs(std::string_view utf8) {
    if (utf8.empty()) return;
    // A font already built is rebuilt only for characters it lacks.
    if (atlas_ && !fontDirty_ && !atlas_->Fonts.empty()) {
        const char* p = utf8.data();
        const char* end = p + utf8.size();
        bool missing = false;
        while (p < end) {
            unsigned c = 0;
            const int n = ImTextCharFromUtf8(&c, p, end);
            if (n <= 0) break;
            p += n;
            // Control characters such as line breaks need no glyph and must not trigger a rebuild.
            if (c >= 0x20 && !HasGlyph(c)) missing = true;
        }
        if (!missing) return;
        fontDirty_ = true;
    }
    // Text given before the first build, or while a rebuild is pending, is simply queued here for
    // EnsureFont.
    extraGlyphs_.append(utf8);
}

bool DevUi::HasGlyph(unsigned codepoint) const {
    if (!atlas_ || atlas_->Fonts.empty()) return false;
    const ImFont* font = atlas_->Fonts[0];
    return font->FindGlyphNoFallback(static_cast<ImWchar>(codepoint)) != nullptr;
}

Vec2 DevUi::OverlayToScreen(Vec2 overlay) const {
    // Flips y as well as scaling. On a screen 1080 pixels high at scale 2, overlay (10, 20)
    // becomes screen (20, 1040), and ScreenToOverlay turns that back into (10, 20).
    return {overlay.x * scale_, static_cast<float>(Screen::Height()) - overlay.y * scale_};
}

Vec2 DevUi::ScreenToOverlay(Vec2 screen) const {
    return {screen.x / scale_, (static_cast<float>(Screen::Height()) - screen.y) / scale_};
}

void DevUi::RunHooks(std::vector<Entry>& list) {
    ++running_;
    // Index loop: a hook may add another.
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].hook) {
            // The copy also keeps the running hook alive when it adds another and the vector
            // reallocates. The size is read afresh on each turn, so a hook added to this list runs
            // in the same pass.
            Hook hook = list[i].hook;  // the hook may remove itself
            // A tool that fails is logged and the frame goes on; windows it
            // left open are closed before the frame is rendered.
            try {
                hook();
            } catch (const std::exception& e) {
                Log::Error(std::string("devui: a tool failed: ") + e.what());
            }
        }
    // The counter reaches zero only in the outermost run, so the Remove calls below take the
    // erasing path.
    if (--running_ == 0 && !removed_.empty()) {
        std::vector<int> removed = std::move(removed_);
        removed_.clear();
        for (int id : removed) Remove(id);
    }
}

void DevUi::Step(FramePhase phase) {
    if (phase == FramePhase::UiInput) {
        RunHooks(watchers_);
    } else if (phase == FramePhase::UiDraw) {
        stats_ = {};
        // Whether the overlay had the pointer this frame decides who gets
        // the next frame's presses; a hidden overlay has none.
        Input::SetPointerCaptured(false);
        // Looks at the hooks rather than the list's size, so entries with an empty hook do not
        // count. Without a usable drawer, the context and font are not touched.
        if (std::none_of(drawers_.begin(), drawers_.end(),
                         [](const Entry& e) { return static_cast<bool>(e.hook); }))
            return;
        Pass();
    }
}

// The id counter is left alone, so an id from before the reset can never match an entry added
// later.
void DevUi::Reset() {
    drawers_.clear();
    watchers_.clear();
    removed_.clear();
    stats_ = {};
    if (context_) {
        ImGui::DestroyContext(context_);
        context_ = nullptr;
    }
    if (startedTextInput_) Input::StopTextInput();
    startedTextInput_ = false;
    scale_ = 1;
}

void DevUi::EnsureContext() {
    if (!atlas_) atlas_ = new ImFontAtlas();
    if (context_) return;
    context_ = ImGui::CreateContext(atlas_);
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // windows start where the tools put them
    io.LogFilename = nullptr;
    io.BackendPlatformName = "ph-input";
    io.BackendRendererName = "ph-drawlist2d";
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
    // ImGui looks up each of its keys through this map, and FeedInput fills the matching KeysDown
    // slots. Both go through KeyMap, so a key added there is covered in both places.
    for (const auto& [imguiKey, key] : KeyMap) io.KeyMap[imguiKey] = static_cast<int>(key);
    ImGui::StyleColorsDark();
}

void DevUi::EnsureFont() {
    // Rebuilds on the first pass, and after SetScale or AddGlyphs has marked the font dirty.
    if (!fontDirty_ && fontTexture_) return;
    fontDirty_ = false;
    atlas_->Clear();
    ImFontGlyphRangesBuilder builder;
    builder.AddRanges(atlas_->GetGlyphRangesDefault());
    builder.AddRanges(atlas_->GetGlyphRangesChineseSimplifiedCommon());
    // Pairs of first and last character, closed by a zero.
    static const ImWchar punctuation[] = {0x3000, 0x30FF, 0xFF00, 0xFFEF, 0};
    builder.AddRanges(punctuation);
    builder.AddText(extraGlyphs_.data(), extraGlyphs_.data() + extraGlyphs_.size());
    ImVector<ImWchar> ranges;
    builder.BuildRanges(&ranges);
    // The atlas keeps a pointer to this array, not a copy, so it lives in a member. The old fonts
    // were cleared above, before their ranges are overwritten here.
    ranges_.assign(ranges.begin(), ranges.end());

    ImFontConfig config;
    config.SizePixels = FontUnits * scale_;
    config.OversampleH = 1;
    config.OversampleV = 1;
    config.PixelSnapH = true;
    ImFont* font = nullptr;
    Result<FontFile> file = FindSystemFont("Noto Sans CJK SC", "Regular");
    if (file) {
        config.FontNo = file.Value().faceIndex;
        font = atlas_->AddFontFromFileTTF(file.Value().path.c_str(), config.SizePixels, &config,
                                          ranges_.data());
        if (font) fontFamily_ = file.Value().family;
    }
    // Reached both when no font was found and when the file could not be loaded; the log line
    // shows the lookup error in the first case and the path in the second.
    if (!font) {
        Log::Error("devui: no CJK font (" + (file ? file.Value().path : file.Error()) +
                   "); the overlay shows Latin text only");
        fontFamily_.clear();
        font = atlas_->AddFontDefault(&config);
    }
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    // This call builds the atlas, so all fonts must have been added by now.
    atlas_->GetTexDataAsRGBA32(&pixels, &width, &height);
    Image image(width, height);
    std::copy(pixels, pixels + static_cast<std::size_t>(width) * height * 4,
              image.MutablePixels().begin());
    fontTexture_ = Texture::FromImage("devui-font", std::move(image));
    atlas_->SetTexID(static_cast<ImTextureID>(fontTexture_.get()));
    atlas_->ClearTexData();  // the texture holds the pixels now
    // Undoes the enlarged rasterising in layout: at scale 2 the glyphs are 26 pixels high but
    // measure 13 units, and drawing multiplies them back to 26 pixels.
    ImGui::GetIO().FontGlobalScale = 1.0f / scale_;
}

void DevUi::FeedInput() {
    ImGuiIO& io = ImGui::GetIO();
    // At scale 2, a 1920 by 1080 screen is a 960 by 540 display to ImGui.
    io.DisplaySize = ImVec2(static_cast<float>(Screen::Width()) / scale_,
                            static_cast<float>(Screen::Height()) / scale_);
    io.DisplayFramebufferScale = ImVec2(scale_, scale_);
    // ImGui asserts that the time step is above zero once its first frame is past, so a frame with
    // no elapsed time still reports 0.1 ms.
    io.DeltaTime = std::max(Time::UnscaledDeltaTime(), 1e-4f);

    const Vec2 pointer = ScreenToOverlay(Input::PointerPosition());
    io.MousePos = ImVec2(pointer.x, pointer.y);
    io.MouseDown[0] = Input::PointerHeld();
    io.MouseDown[1] = Input::MouseButtonHeld(1);
    io.MouseDown[2] = Input::MouseButtonHeld(2);

    for (const auto& [imguiKey, key] : KeyMap)
        io.KeysDown[static_cast<int>(key)] = Input::KeyHeld(key) || Input::KeyPressed(key);
    io.KeyCtrl = Input::KeyHeld(Key::Control);
    io.KeyShift = Input::KeyHeld(Key::Shift);
    io.KeyAlt = Input::KeyHeld(Key::Alt);
    if (!Input::TypedText().empty()) io.AddInputCharactersUTF8(Input::TypedText().c_str());
}

void DevUi::Pass() {
    EnsureContext();
    // EnsureContext makes the context current only when it creates it, and the font and input
    // steps below reach it through ImGui::GetIO.
    ImGui::SetCurrentContext(context_);
    EnsureFont();
    FeedInput();

    ImGui::NewFrame();
    RunHooks(drawers_);
    ImGui::ErrorCheckEndFrameRecover(nullptr);
    ImGui::Render();

    ImGuiIO& io = ImGui::GetIO();
    // Text fields of the overlay take typed text like the UI's fields do;
    // the overlay stops only what it started.
    if (io.WantTextInput && !Input::TextInputActive()) {
        Input::StartTextInput();
        startedTextInput_ = true;
    } else if (!io.WantTextInput && startedTextInput_) {
        Input::StopTextInput();
        startedTextInput_ = false;
    }

    const ImDrawData* data = ImGui::GetDrawData();
    stats_.ran = true;
    stats_.windows = io.MetricsRenderWindows;
    stats_.vertices = data ? data->TotalVtxCount : 0;
    stats_.wantsPointer = io.WantCaptureMouse;
    Input::SetPointerCaptured(io.WantCaptureMouse);
    // Without a renderer the pass has still run the drawers and filled the statistics; only the
    // triangles are dropped.
    if (Renderer* renderer = Renderer::Current(); renderer && data)
        AppendImGuiDrawData(*data, renderer->Overlay(), scale_,
                            static_cast<float>(Screen::Height()), fontTexture_);
}

}  // namespace ph
