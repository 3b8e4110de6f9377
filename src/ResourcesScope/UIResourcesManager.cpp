/*
 * Builds UI objects from registered templates and keeps the keyed views for reuse. CreateMembers
 * makes two parent canvases, and Initialize then fits their content parents and switches them off,
 * which turns them into shelves for resting views. GetView builds a view on its shelf at first
 * request and returns the kept one afterwards; the Return methods put it back. The shelves are
 * held by weak references and looked up at each use, so callers have to expect null.
 */
#include "ResourcesScope/UIResourcesManager.h"

#include <algorithm>
#include <iterator>

#include "ResourcesScope/Utility/DataAssets.h"

namespace {

// A static inside the function exists from its first use on, so a fitter can be installed before
// any manager is created. It is shared by all instances.
UIResourcesManager::ShelfFitter& Fitter() {
    static UIResourcesManager::ShelfFitter fitter;
    return fitter;
}

// The built-in parent canvas when no richer one is registered: a root with its content parent.
engine::GameObject& BuildPlainParentCanvas(engine::GameObject* parent) {
    engine::GameObject& canvas = engine::GameObject::Create("ParentCanvas", parent);
    engine::GameObject::Create(UIResourcesManager::CONTENT_PARENT_NAME, &canvas);
    return canvas;
}

// A canvas without a child named Content serves as its own content parent, so the result is null
// only for a null canvas.
engine::GameObject* ContentOf(engine::GameObject* canvas) {
    if (canvas == nullptr) return nullptr;
    engine::GameObject* content = canvas->FindChild(UIResourcesManager::CONTENT_PARENT_NAME);
    return content != nullptr ? content : canvas;
}

}  // namespace

// Takes effect at the next Initialize, so it has to be installed before that. An empty function
// means no fitting.
void UIResourcesManager::SetShelfFitter(ShelfFitter fitter) { Fitter() = std::move(fitter); }

// ---- lifecycle ----

void UIResourcesManager::CreateMembers(BaseScope& scope) {
    VorelManager::CreateMembers(scope);
    // With no entries left, GetView builds each view anew on the shelves created below.
    _uiRectTransforms.clear();
    engine::GameObject& own = GetGameObject();
    engine::GameObject* safeArea = CreateParentCanvas(&own);
    engine::GameObject* screen = CreateParentCanvas(&own);
    // A registered canvas template may yield no object; the shelf is then missing and the methods
    // using it cope with null.
    if (safeArea != nullptr) safeArea->SetName(SAFE_AREA_PARENT_CANVAS_NAME);
    if (screen != nullptr) screen->SetName(SCREEN_SIZE_PARENT_CANVAS_NAME);
    _safeAreaParentCanvas.Reset(safeArea);
    _screenSizeParentCanvas.Reset(screen);
}

void UIResourcesManager::Initialize() {
    VorelManager::Initialize();
    auto fit = [](engine::GameObject* canvas, bool safeArea) {
        if (canvas == nullptr) return;
        engine::GameObject* content = ContentOf(canvas);
        // Centred before the fitter runs, so that a position set by the fitter is the one that
        // stays.
        content->GetTransform().SetLocalPosition({0.0f, 0.0f, 0.0f});
        if (Fitter()) Fitter()(*canvas, *content, safeArea);
    };
    fit(_safeAreaParentCanvas.Get(), true);
    fit(_screenSizeParentCanvas.Get(), false);
    // Views resting on the shelves are neither drawn nor touched.
    if (auto* shelf = SafeAreaShelf()) shelf->SetActive(false);
    // The content parent is what gets switched off; the canvas itself goes inactive only when it
    // has no such child.
    if (auto* shelf = ScreenSizeShelf()) shelf->SetActive(false);
    _stringBuilder.clear();
}

// ---- frame objects ----

engine::GameObject* UIResourcesManager::CreateParentCanvas(engine::GameObject* parent) {
    // A registered template takes precedence, and its result is passed on even if null. The plain
    // canvas is built only when no template is registered.
    if (TemplateRegistry::Has(PARENT_CANVAS)) return TemplateRegistry::Instantiate(PARENT_CANVAS, parent);
    return &BuildPlainParentCanvas(parent);
}

engine::GameObject* UIResourcesManager::InstantiateOn(std::string_view path, engine::GameObject* parent) {
    return TemplateRegistry::Instantiate(path, parent);
}

engine::GameObject* UIResourcesManager::GetParentCanvas() { return CreateParentCanvas(nullptr); }
// The new object starts on the hidden screen-size shelf, so it is not drawn until the caller moves
// it elsewhere. The same holds for the other getters that use this shelf.
engine::GameObject* UIResourcesManager::GetOverlayParent() { return InstantiateOn("Core/UI/OverlayParent", ScreenSizeShelf()); }
engine::GameObject* UIResourcesManager::GetPanelOverlay() { return InstantiateOn("Core/UI/PanelOverlay", ScreenSizeShelf()); }
engine::GameObject* UIResourcesManager::GetBannerBackground() {
    return InstantiateOn("Core/UI/BannerBackground", ScreenSizeShelf());
}
engine::GameObject* UIResourcesManager::GetLoadingParent() { return InstantiateOn("Core/UI/LoadingParent", ScreenSizeShelf()); }
engine::GameObject* UIResourcesManager::GetBackgroundParent() {
    return InstantiateOn("Templates/UI/Views/BackgroundParent", ScreenSizeShelf());
}
engine::GameObject* UIResourcesManager::GetLoadingBackgroundObject() {
    return InstantiateOn("Core/UI/LoadingBackgroundObject", ScreenSizeShelf());
}
engine::GameObject* UIResourcesManager::GetMainMenuBackgroundView() {
    // With no parent it is not hidden by a shelf.
    return InstantiateOn("Templates/UI/Views/MainMenuBackground", nullptr);
}

// ---- kept views ----

UIResourcesManager::KeptView* UIResourcesManager::GetView(std::string_view folder, std::string_view key, bool safeAreaShelf) {
    // The folder plays no part in the lookup: after GetPanel has built a key, GetPopup with that
    // key returns the same object. A view that was destroyed in the meantime fails IsAlive and is
    // built again.
    if (auto it = _uiRectTransforms.find(key); it != _uiRectTransforms.end() && it->second.view.IsAlive()) {
        return &it->second;
    }
    engine::GameObject* shelf = safeAreaShelf ? SafeAreaShelf() : ScreenSizeShelf();
    engine::GameObject* view = TemplateRegistry::Instantiate(std::string(folder) + std::string(key), shelf);
    if (view == nullptr) return nullptr;
    // Reached only with a real object, so a key without a template leaves no entry and is tried
    // again next time.
    KeptView& kept = _uiRectTransforms[std::string(key)];
    kept.view.Reset(view);
    // The entry may be left over from a destroyed view. Without this reset ViewAs would skip
    // CreateMembers on the new object.
    kept.created = false;
    // Map entries do not move when others are added, so the pointer stays valid even if the view's
    // CreateMembers requests further views.
    return &kept;
}

bool UIResourcesManager::HasView(std::string_view key) const {
    auto it = _uiRectTransforms.find(key);
    return it != _uiRectTransforms.end() && it->second.view.IsAlive();
}

void UIResourcesManager::PlaceOn(engine::GameObject& view, engine::GameObject* shelf) {
    // Without a shelf the view stays where it is.
    if (shelf == nullptr) return;
    engine::Transform& transform = view.GetTransform();
    transform.SetParent(&shelf->GetTransform(), false);
    // Local values are relative to the parent, so they are set after the move. Rotation is not
    // touched here.
    transform.SetLocalPosition({0.0f, 0.0f, 0.0f});
    transform.SetLocalScale({1.0f, 1.0f, 1.0f});
}

// The view's own active flag is left alone in all four Return methods; it is the inactive shelf
// that hides it.
void UIResourcesManager::ReturnPanel(engine::GameObject& panel) { PlaceOn(panel, SafeAreaShelf()); }
void UIResourcesManager::ReturnPopup(engine::GameObject& popup) { PlaceOn(popup, ScreenSizeShelf()); }
void UIResourcesManager::ReturnFullScreenPopup(engine::GameObject& popup) { PlaceOn(popup, ScreenSizeShelf()); }
void UIResourcesManager::ReturnTooltip(engine::GameObject& tooltip) { PlaceOn(tooltip, ScreenSizeShelf()); }

engine::GameObject* UIResourcesManager::SafeAreaShelf() const { return ContentOf(_safeAreaParentCanvas.Get()); }
engine::GameObject* UIResourcesManager::ScreenSizeShelf() const { return ContentOf(_screenSizeParentCanvas.Get()); }

// ---- view templates ----

TemplateRegistry::ObjectTemplate UIResourcesManager::GetBundleOfferView() const {
    return TemplateRegistry::Find("Templates/UI/Shop/BundleOfferView");
}
TemplateRegistry::ObjectTemplate UIResourcesManager::GetNoAdsOfferView() const {
    return TemplateRegistry::Find("Templates/UI/Shop/NoAdsOfferView");
}
TemplateRegistry::ObjectTemplate UIResourcesManager::GetStarterPackOfferView() const {
    return TemplateRegistry::Find("Templates/UI/Shop/StarterPackOfferView");
}
TemplateRegistry::ObjectTemplate UIResourcesManager::GetCoinPackView() const {
    return TemplateRegistry::Find("Templates/UI/Shop/CoinPackView");
}
TemplateRegistry::ObjectTemplate UIResourcesManager::GetFreeCoinPackView() const {
    return TemplateRegistry::Find("Templates/UI/Shop/FreeCoinPackView");
}
TemplateRegistry::ObjectTemplate UIResourcesManager::GetExpressionView() const {
    return TemplateRegistry::Find("Templates/UI/Expressions/ExpressionView");
}
TemplateRegistry::ObjectTemplate UIResourcesManager::GetHandGesturesView() const {
    return TemplateRegistry::Find("Templates/UI/Expressions/HandGestures");
}
TemplateRegistry::ObjectTemplate UIResourcesManager::GetComboView() const {
    return TemplateRegistry::Find("Templates/UI/Expressions/ComboView");
}
// Read from disk on each call, so a caller that needs it often should keep the result.
std::optional<nlohmann::json> UIResourcesManager::GetExpressionVisualData() const {
    return DataAssets::LoadJson("Data/UI/ExpressionVisualData");
}

// ---- sprites from bundles ----

engine::Routine UIResourcesManager::LoadSpriteAsset(const engine::io::Bundle& bundle, std::string assetName,
                                                    std::function<void(std::optional<BundleAsset>)> callback) {
    // The buffer is shared by all calls, but it is filled, copied and cleared without a suspension
    // in between, so two routines cannot mix their names. The bundle is taken by reference and
    // must outlive the routine.
    _stringBuilder.append(assetName).append(".png");
    const std::string name = _stringBuilder;
    _stringBuilder.clear();
    std::optional<BundleAsset> asset;
    if (bundle.Contains(name)) {
        auto bytes = bundle.LoadBytes(name);
        static constexpr uint8_t PNG[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        // The size test comes first, since comparing eight bytes of a shorter file would read past
        // its end.
        if (bytes && bytes->size() >= 8 && std::equal(std::begin(PNG), std::end(PNG), bytes->begin())) {
            asset = BundleAsset{name, std::move(*bytes)};
        }
    }
    // Called with none when the asset is missing, unreadable or not a PNG, so the caller gets an
    // answer either way.
    if (callback) callback(std::move(asset));
    // Nothing is awaited here; this statement is what makes the function a routine.
    co_return;
}
