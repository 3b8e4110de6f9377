#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
}

namespace engine::ui {

// The named draw layers, back to front. Everything drawn (canvases, sprite renderers, particles)
// sorts first by its layer's position here, then by its order within the layer.
//
// Built-in order: "Default", "Background", "Board", "PanelOverlay", "Panel", "UIEffects",
// "FullScreenPopup", "Overlay", "Popup", "UpperOverlay", "Animation", "Loading",
// "BannerBackground". The board sits above the chapter background and below every interface
// layer, so the panel overlay dims it, popups cover it, and a tutorial can lift a tile above the
// dimming overlay by moving it to "UpperOverlay". Main thread only.
class SortingLayers {
public:
    // Position of a layer (0 = back); an unknown name logs a warning once and sorts as "Default".
    static int IndexOf(std::string_view name);
    static bool Exists(std::string_view name);
    static const std::vector<std::string>& Names();
    // Adds a layer at the front (no-op if it exists). Returns its index.
    static int Add(std::string name);
    static void Reset();  // back to the built-in list (tests)

    // Moves every renderer under `root` (itself included, inactive ones too) to the layer:
    // sprite renderers, particle systems and world texts. Canvases keep theirs.
    static void SetRendererLayerRecursive(GameObject& root, std::string_view name);
};

}  // namespace engine::ui
