#pragma once
#include <cstdint>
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
    // Moves on whenever the list changes, so an index looked up before can be checked.
    static uint64_t Generation() { return s_generation; }

    // Moves every renderer under `root` (itself included, inactive ones too) to the layer:
    // sprite renderers, particle systems and world texts. Canvases keep theirs.
    static void SetRendererLayerRecursive(GameObject& root, std::string_view name);

private:
    // Read for every renderer's layer every time the order is sorted.
    static inline uint64_t s_generation = 1;
};

// Counts changes of what the draw order sorts by, beyond the hierarchy and the poses: a layer
// name, an order in layer, a canvas's sorting or camera set-up. The order is sorted again only
// after one of them (or the hierarchy, a depth or the main camera) moved.
class SortKeys {
public:
    static void NoteChanged() { ++s_generation; }
    static uint64_t Generation() { return s_generation; }

private:
    static inline uint64_t s_generation = 1;
};

// A renderer's layer name with its index, looked up once and again only after the name or the
// layer list changes: the draw order reads it for every renderer every frame.
class SortingLayerRef {
public:
    const std::string& Name() const { return _name; }
    void SetName(std::string name) {
        _name = std::move(name);
        _generation = 0;
        SortKeys::NoteChanged();
    }
    int Index() const {
        if (_generation != SortingLayers::Generation()) {
            _index = SortingLayers::IndexOf(_name);
            _generation = SortingLayers::Generation();
        }
        return _index;
    }

private:
    std::string _name = "Default";
    mutable int _index = 0;
    mutable uint64_t _generation = 0;  // 0: not looked up
};

}  // namespace engine::ui
