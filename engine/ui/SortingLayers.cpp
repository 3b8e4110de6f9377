/*
 * Holds the ordered list of layer names and turns a name into its position, which is the sorting
 * index. Changes to the list advance a generation counter, and SortingLayerRef compares it to
 * decide when to look its index up again. A separate walk assigns one layer to the renderers of a
 * whole subtree.
 */
#include "engine/ui/SortingLayers.h"

#include <algorithm>
#include <unordered_set>

#include <fmt/format.h>

#include "engine/core/EngineLog.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/ComponentKinds.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"

namespace engine::ui {

namespace {

std::vector<std::string> BuiltIn() {
    return {"Default", "Background", "Board",        "PanelOverlay", "Panel",   "UIEffects",       "FullScreenPopup",
            "Overlay", "Popup",      "UpperOverlay", "Animation",    "Loading", "BannerBackground"};
}

// Built on first use, so it is ready even for callers that run during static initialisation.
std::vector<std::string>& Layers() {
    static std::vector<std::string> layers = BuiltIn();
    return layers;
}

std::unordered_set<std::string>& Warned() {
    static std::unordered_set<std::string> warned;
    return warned;
}

}  // namespace

int SortingLayers::IndexOf(std::string_view name) {
    const auto& layers = Layers();
    for (size_t i = 0; i < layers.size(); ++i) {
        if (layers[i] == name) return static_cast<int>(i);
    }
    // insert reports whether the name is new, which limits the warning to one per name until
    // Reset.
    if (Warned().insert(std::string(name)).second) {
        EngineWarning(fmt::format("Unknown sorting layer \"{0}\"; drawing it as \"Default\"", name));
    }
    return 0;
}

bool SortingLayers::Exists(std::string_view name) {
    const auto& layers = Layers();
    return std::find(layers.begin(), layers.end(), name) != layers.end();
}

const std::vector<std::string>& SortingLayers::Names() { return Layers(); }

int SortingLayers::Add(std::string name) {
    auto& layers = Layers();
    auto it = std::find(layers.begin(), layers.end(), name);
    if (it != layers.end()) return static_cast<int>(it - layers.begin());
    layers.push_back(std::move(name));
    // Appending leaves existing indices alone, but a reference that fell back to 0 for this name
    // must look it up again.
    ++s_generation;
    return static_cast<int>(layers.size() - 1);
}

void SortingLayers::Reset() {
    Layers() = BuiltIn();
    Warned().clear();
    ++s_generation;
}

namespace {

// The cast is unchecked: the caller must have matched the component's kind tag to T first.
template <typename T>
void SetLayerOf(Component& c, std::string_view layer) {
    auto& renderer = static_cast<T&>(c);
    // The same name keeps the looked-up index.
    if (renderer.SortingLayerName() != layer) renderer.SetSortingLayerName(std::string(layer));
}

// One walk over the subtree, components told apart by their kind tags: a board sets the layer
// on hundreds of tiles at a level start.
void SetLayerBelow(GameObject& object, std::string_view layer) {
    object.ForEachComponent([layer](Component& c) {
        const uint32_t tags = c.KindTags();
        // The first matching tag decides the cast, and components with none of the three tags are
        // left alone.
        if ((tags & kinds::Sprite) != 0) {
            SetLayerOf<SpriteRenderer>(c, layer);
        } else if ((tags & kinds::Particles) != 0) {
            SetLayerOf<ParticleSystem>(c, layer);
        } else if ((tags & kinds::Text) != 0) {
            SetLayerOf<Text>(c, layer);
        }
    });
    // Children are visited after the object's own components, to any depth.
    for (int i = 0; i < object.ChildCount(); ++i) SetLayerBelow(object.GetChild(i), layer);
}

}  // namespace

void SortingLayers::SetRendererLayerRecursive(GameObject& root, std::string_view name) { SetLayerBelow(root, name); }

}  // namespace engine::ui
