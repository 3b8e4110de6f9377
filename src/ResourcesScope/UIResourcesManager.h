#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "Core/AssetSystem/Managers/AssetBundleManager.h"
#include "Core/ScopeSystem/VorelManager.h"
#include "ResourcesScope/Utility/TemplateRegistry.h"
#include "engine/io/Bundle.h"
#include "engine/routine/Routine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"

// Finds, instantiates and keeps the screens. Panels, popups and full-screen popups are built from
// their templates by key on first use and kept for the life of the process; between uses they
// rest, inactive, on two shelves: the content parents of the safe-area canvas (panels) and of the
// screen canvas (popups, full-screen popups, tooltips). One key names one view across the three
// kinds. Also builds the fixed UI frame objects and hands out a few view templates. Main thread.
class UIResourcesManager final : public VorelManager {
public:
    static constexpr const char* TEMPLATES_FOLDER = "Templates/";
    static constexpr const char* PARENT_CANVAS = "Core/UI/ParentCanvas";
    static constexpr const char* PANELS_FOLDER = "Templates/UI/Panels/";
    static constexpr const char* POPUPS_FOLDER = "Templates/UI/Popups/";
    static constexpr const char* FULL_SCREEN_POPUPS_FOLDER = "Templates/UI/FullScreenPopups/";
    static constexpr const char* CONTENT_PARENT_NAME = "Content";  // child of a parent canvas
    static constexpr const char* SAFE_AREA_PARENT_CANVAS_NAME = "SafeAreaParentCanvas";
    static constexpr const char* SCREEN_SIZE_PARENT_CANVAS_NAME = "ScreenSizeParentCanvas";

    // ---- lifecycle ----
    void CreateMembers(BaseScope& scope) override;  // the two shelves under this manager's object
    void Initialize() override;                     // fits and hides the shelves

    // ---- parent canvases and frame objects (a new object per call) ----
    engine::GameObject* GetParentCanvas();  // no parent
    engine::GameObject* GetOverlayParent();
    engine::GameObject* GetPanelOverlay();
    engine::GameObject* GetBannerBackground();
    engine::GameObject* GetLoadingParent();
    engine::GameObject* GetBackgroundParent();
    engine::GameObject* GetLoadingBackgroundObject();
    engine::GameObject* GetMainMenuBackgroundView();  // no parent

    // ---- kept views ----
    // The view of the key as TView (a component on the view's root; engine::GameObject gives the
    // root itself), or null when the key has no template. On first use the template is built on
    // its shelf and, when TView has CreateMembers(), that runs once (panels and full-screen popups).
    template <class TView = engine::GameObject>
    TView* GetPanel(std::string_view key) {
        return ViewAs<TView>(GetView(PANELS_FOLDER, key, true), true);
    }
    template <class TView = engine::GameObject>
    TView* GetPopup(std::string_view key) {
        return ViewAs<TView>(GetView(POPUPS_FOLDER, key, false), false);
    }
    template <class TView = engine::GameObject>
    TView* GetFullScreenPopup(std::string_view key) {
        return ViewAs<TView>(GetView(FULL_SCREEN_POPUPS_FOLDER, key, false), true);
    }
    // Back onto the shelf at local position zero and scale one.
    void ReturnPanel(engine::GameObject& panel);
    void ReturnPopup(engine::GameObject& popup);
    void ReturnFullScreenPopup(engine::GameObject& popup);
    void ReturnTooltip(engine::GameObject& tooltip);
    bool HasView(std::string_view key) const;

    // ---- view templates (not instantiated) ----
    TemplateRegistry::ObjectTemplate GetBundleOfferView() const;
    TemplateRegistry::ObjectTemplate GetNoAdsOfferView() const;
    TemplateRegistry::ObjectTemplate GetStarterPackOfferView() const;
    TemplateRegistry::ObjectTemplate GetCoinPackView() const;
    TemplateRegistry::ObjectTemplate GetFreeCoinPackView() const;
    TemplateRegistry::ObjectTemplate GetExpressionView() const;
    TemplateRegistry::ObjectTemplate GetHandGesturesView() const;
    TemplateRegistry::ObjectTemplate GetComboView() const;
    std::optional<nlohmann::json> GetExpressionVisualData() const;  // "Data/UI/ExpressionVisualData"

    // ---- shelves ----
    engine::GameObject* SafeAreaShelf() const;    // content parent of the safe-area canvas
    engine::GameObject* ScreenSizeShelf() const;  // content parent of the screen canvas

    // Fitting the shelves to the safe area and the screen belongs to the UI framework's
    // safe-area service; it installs this and Initialize calls it for each shelf.
    using ShelfFitter = std::function<void(engine::GameObject& canvas, engine::GameObject& content, bool safeArea)>;
    static void SetShelfFitter(ShelfFitter fitter);

    // ---- sprites from bundles ----
    // Hands over "<assetName>.png" of the bundle when it is a sprite (PNG), none otherwise.
    engine::Routine LoadSpriteAsset(const engine::io::Bundle& bundle, std::string assetName,
                                    std::function<void(std::optional<BundleAsset>)> callback);

private:
    struct KeptView {
        engine::WeakRef<engine::GameObject> view;
        bool created = false;  // its CreateMembers has run
    };

    // The kept view of the key, built on first use; null without a template.
    KeptView* GetView(std::string_view folder, std::string_view key, bool safeAreaShelf);
    engine::GameObject* InstantiateOn(std::string_view path, engine::GameObject* parent);
    engine::GameObject* CreateParentCanvas(engine::GameObject* parent);
    static void PlaceOn(engine::GameObject& view, engine::GameObject* shelf);

    template <class TView>
    TView* ViewAs(KeptView* kept, bool runCreateMembers) {
        if (kept == nullptr || !kept->view.IsAlive()) return nullptr;
        TView* view = nullptr;
        if constexpr (std::is_same_v<TView, engine::GameObject>) {
            view = kept->view.Get();
        } else {
            view = kept->view.Get()->template GetComponent<TView>();
        }
        (void)runCreateMembers;
        if (view == nullptr) return nullptr;
        if constexpr (requires(TView & v) { v.CreateMembers(); }) {
            if (runCreateMembers && !kept->created) {
                kept->created = true;
                view->CreateMembers();
            }
        }
        return view;
    }

    engine::WeakRef<engine::GameObject> _safeAreaParentCanvas;
    engine::WeakRef<engine::GameObject> _screenSizeParentCanvas;
    std::map<std::string, KeptView, std::less<>> _uiRectTransforms;
    std::string _stringBuilder;
};
