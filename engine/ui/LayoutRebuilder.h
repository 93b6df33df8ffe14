// LayoutRebuilder: brings rectangles up to date. Every frame, before the UI
// takes pointer input and again before it is drawn, each canvas is rebuilt:
// the scaler sets the scale, root canvases cover the screen, fitters and
// layout groups size their nodes (children before parents), layout groups
// place their children and every rectangle places its node (parents before
// children). Code that needs sizes in the same frame, after changing a text
// or adding children, calls ForceRebuildLayoutImmediate.
#pragma once

namespace ph {

class Canvas;
class Node;
class RectTransform;

class LayoutRebuilder {
public:
    // Rebuilds the branch of `rect` now (its sizes, then its placements).
    static void ForceRebuildLayoutImmediate(RectTransform& rect);
    // Asks for `rect`'s canvas to be rebuilt before it is next used.
    static void MarkLayoutForRebuild(RectTransform& rect);
    // Rebuilds a whole canvas now.
    static void RebuildCanvas(Canvas& canvas);
    // Rebuilds a branch starting at `node` (which need not have a rectangle).
    static void RebuildBranch(Node& node);
};

}  // namespace ph
