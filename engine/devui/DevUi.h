// DevUi: the Dear ImGui context of the run and its place in Engine::Frame.
//
// One frame:
//   UiInput step: the watchers run (every frame, drawn or not; a tool checks
//                 its opening key here even while it is hidden)
//   UiDraw step, after the UI: when at least one drawer is registered, the
//                 context gets this frame's display size, clock, pointer,
//                 keys and typed text, the drawers run in the order they
//                 were added, and the frame is rendered; with a renderer its
//                 triangles go into the renderer's 2D overlay, so they are
//                 drawn over the UI and show in screenshots
//
// The overlay is drawn at a scale: one overlay unit is `Scale()` pixels, so
// the display an ImGui window sees is the screen divided by the scale. The
// font is rasterised at the scaled size, so text stays sharp. Its glyphs
// are Latin, the common simplified Chinese characters and whatever was
// passed to AddGlyphs, from the system's Noto Sans CJK SC.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/FrameSystem.h"
#include "engine/core/Math.h"

struct ImGuiContext;
struct ImFontAtlas;

namespace ph {

class Texture;

class DevUi final : public FrameSystem {
public:
    using Hook = std::function<void()>;

    // The one instance, installed into the frame (after Input and the UI)
    // on first use.
    static DevUi& Instance();
    ~DevUi() override;

    // Adds a drawer, called inside the overlay's frame; returns its id.
    int AddDrawer(Hook drawer);
    // Adds a watcher, called every frame in the UI input step; returns its id.
    int AddWatcher(Hook watcher);
    // Removes the drawer or watcher with this id (safe from inside a hook).
    void Remove(int id);

    // Pixels per overlay unit (1 at start). A change rebuilds the font.
    void SetScale(float scale);
    float Scale() const { return scale_; }
    // Makes sure the font holds the characters of `utf8` (labels the tools
    // draw); the font is rebuilt before the next pass when one is new.
    void AddGlyphs(std::string_view utf8);
    // True when the font holds `codepoint` (after the first pass).
    bool HasGlyph(unsigned codepoint) const;
    // The family the font came from, or "" when the system has no CJK font
    // and ImGui's built-in Latin font stands in.
    const std::string& FontFamily() const { return fontFamily_; }

    // Overlay units to screen pixels (origin bottom-left, y up) and back.
    Vec2 OverlayToScreen(Vec2 overlay) const;
    Vec2 ScreenToOverlay(Vec2 screen) const;

    // What the last frame's pass did.
    struct FrameStats {
        bool ran = false;  // a pass ran (some drawer was registered)
        int windows = 0;   // windows drawn
        int vertices = 0;  // triangles' vertices produced
        bool wantsPointer = false;
    };
    const FrameStats& LastFrame() const { return stats_; }

    void Step(FramePhase phase) override;
    // Drops the drawers, the watchers and the windows' state; the font stays.
    void Reset() override;

private:
    DevUi();
    struct Entry {
        int id;
        Hook hook;
    };
    void RunHooks(std::vector<Entry>& list);
    void Pass();
    void EnsureContext();
    void EnsureFont();
    void FeedInput();

    std::vector<Entry> drawers_;
    std::vector<Entry> watchers_;
    std::vector<int> removed_;
    int nextId_ = 1;
    int running_ = 0;  // hooks running now; removals wait until they return
    float scale_ = 1;
    ImGuiContext* context_ = nullptr;
    ImFontAtlas* atlas_ = nullptr;
    std::shared_ptr<Texture> fontTexture_;
    std::string extraGlyphs_;
    std::vector<unsigned short> ranges_;
    std::string fontFamily_;
    bool fontDirty_ = true;
    bool startedTextInput_ = false;
    FrameStats stats_;
};

}  // namespace ph
