#pragma once
#include <vector>

namespace engine::ui {

class RectTransform;

// Runs the layout of a subtree: for each axis (horizontal first), every layout element's inputs
// bottom-up, then fitters and groups top-down.
//
// Once a frame, before drawing, it rebuilds only the layouts marked since the last frame. A mark
// names a rectangle whose layout values, children or size changed; the rebuild runs from its
// layout root (climbing while the parent is a layout group) over that root's subtree. Rects,
// layout components and graphics mark themselves, so callers rarely need to. What a rebuild
// changes marks again, so a layout that needs a second pass gets it the next frame; a settled
// layout costs nothing.
class LayoutRebuilder {
public:
    static void ForceRebuildLayoutImmediate(RectTransform& root);
    // Brings the layouts of every root canvas up to date: rebuilds the marked ones under an
    // enabled canvas (marks elsewhere wait for one). With the scene's caches off, or after the
    // fonts or the sprite catalogue changed, rebuilds every root canvas. The renderer calls it
    // once a frame.
    static void RebuildAll();
    // Every root canvas now, marked or not.
    static void ForceRebuildAll();
    // `rect`'s layout changed: its layout root is rebuilt before the next frame is drawn.
    static void MarkLayoutForRebuild(RectTransform& rect);

private:
    // Takes the marks: those under an enabled canvas go to `ready`, the rest are kept.
    static void TakeMarks(std::vector<RectTransform*>& ready, std::vector<RectTransform*>& waiting);
};

}  // namespace engine::ui
