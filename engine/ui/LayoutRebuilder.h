#pragma once

namespace engine::ui {

class RectTransform;

// Runs the layout of a subtree: for each axis (horizontal first), every layout element's inputs
// bottom-up, then fitters and groups top-down.
class LayoutRebuilder {
public:
    static void ForceRebuildLayoutImmediate(RectTransform& root);
    static void RebuildAll();  // every root canvas (the renderer calls it once a frame)
    // Layout runs before every frame is drawn anyway; this only documents intent at call sites.
    static void MarkLayoutForRebuild(RectTransform& rect) { (void)rect; }
};

}  // namespace engine::ui
