// UiSystem: the UI's place in Engine::Frame. In the UI input step it
// rebuilds the layout and lets the live InputDispatcher send pointer events;
// in the UI draw step it rebuilds the layout again (Update and the tweens may
// have changed things) and, when a renderer exists, fills the renderer's 2D
// overlay with every canvas. Headless, layout and input still run and
// nothing is drawn. It keeps the list of live canvases.
#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

#include "engine/core/FrameSystem.h"
#include "engine/render/RenderTypes.h"

namespace ph {

class Canvas;
class CanvasGroup;
class Component;
class ContentSizeFitter;
class DrawList2D;
class Graphic;
class InputDispatcher;
class LayoutGroup;
class RectMask2D;
class RectTransform;

// The live UI parts of one node, kept by the UI system as they are enabled
// and disabled, so the per-frame walks over the UI find them without
// searching every node's components.
struct NodeParts {
    RectTransform* rect = nullptr;
    CanvasGroup* group = nullptr;
    RectMask2D* mask = nullptr;
    Canvas* canvas = nullptr;
    ContentSizeFitter* fitter = nullptr;
    LayoutGroup* layout = nullptr;
    std::vector<Graphic*> graphics;  // in the order they were enabled
    int count = 0;
};

// What the last BuildDrawList did.
struct UiStats {
    std::size_t canvases = 0;
    std::size_t graphics = 0;   // graphics drawn
    std::size_t culled = 0;     // graphics skipped: outside their clip, or clear
    std::size_t drawCalls = 0;  // draw commands added to the list
};

class UiSystem final : public FrameSystem {
public:
    // The one instance, installed into the frame on first use.
    static UiSystem& Instance();
    // The instance while it exists (null during process exit, after it went).
    static UiSystem* Existing();
    ~UiSystem() override;

    void Step(FramePhase phase) override;
    void Reset() override;
    void NodeDestroyed(Node& node) override;

    // Rebuilds the layout of every live root canvas.
    void RebuildLayout();
    // Draws every live root canvas into `list`, in drawing order, sorted
    // and batched; returns what it did. The draw step uses the renderer's
    // overlay; tests and benchmarks may pass their own list.
    UiStats BuildDrawList(DrawList2D& list);
    const UiStats& LastStats() const { return stats_; }

    // Live root canvases in drawing order (lowest sortingOrder first).
    std::vector<Canvas*> RootCanvasesInOrder() const;
    // Every live graphic of the root canvases in drawing order (last drawn
    // is top-most), with what the canvas groups and masks above it make of
    // it: its alpha, whether it can be hit, and the screen clip it is drawn in.
    struct DrawnGraphic {
        Graphic* graphic = nullptr;
        Canvas* unit = nullptr;  // the canvas it is sorted with
        float alpha = 1;
        bool blocksRaycasts = true;
        bool clipped = false;
        Rect clip;  // pixels, when clipped
    };
    void CollectGraphics(std::vector<DrawnGraphic>& out) const;

    // --- for the UI components ------------------------------------------------
    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);
    // Dispatchers register for their whole life; the first live one serves.
    void AddDispatcher(InputDispatcher& dispatcher);
    void RemoveDispatcher(InputDispatcher& dispatcher);
    InputDispatcher* CurrentDispatcher() const;
    // Live parts by node: the components call these from OnEnable and
    // OnDisable.
    void AddPart(RectTransform& part);
    void AddPart(Graphic& part);
    void AddPart(CanvasGroup& part);
    void AddPart(RectMask2D& part);
    void AddPart(Canvas& part);
    void AddPart(ContentSizeFitter& part);
    void AddPart(LayoutGroup& part);
    void RemovePart(Component& part);
    // The live parts of `node`, or null when it has none.
    const NodeParts* PartsOf(const Node& node) const;

private:
    struct Batcher;
    std::vector<Canvas*> canvases_;
    std::vector<InputDispatcher*> dispatchers_;
    std::unordered_map<const Node*, NodeParts> parts_;
    UiStats stats_;
};

}  // namespace ph
