/*
 * Builds one background canvas under the scope's container, then waits for the material bake. The
 * container's active flag is the only visibility switch used here: building and Reset turn it off,
 * Show turns it on. The canvas and the background are kept as weak references, so a later
 * localization refresh has to cope with the background being gone.
 */
#include "LoadingScope/LoadingScope.h"

#include "ApplicationScope/Managers/BakeManager.h"
#include "ApplicationScope/Managers/CameraManager.h"
#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "Core/UISystem/Services/SafeAreaService.h"
#include "ResourcesScope/ResourcesScope.h"
#include "ResourcesScope/UIResourcesManager.h"
#include "TavrixSDK/Core/DefineSymbolUtility.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

LoadingScope::LoadingScope(BaseScope* parentScope) : BaseScope(parentScope, "LoadingScope") {
    GetDependencyInjector().InjectDependencies(this);
}

void LoadingScope::DeclareMembers(InjectionMembers& members) {
    members.Of<LoadingScope, BaseScope>().Inject(_cameraManager).Inject(_safeAreaService).Inject(_bakeManager);
}

engine::Routine LoadingScope::Initialize(std::shared_ptr<ScopeTransferData> data) {
    (void)data;
    // Built before the first suspension, so the canvas already exists while the bake is still
    // running.
    BuildBackgroundCanvas();
    if (_bakeManager != nullptr) co_await _bakeManager->BakeVFXMaterials();
}

void LoadingScope::BuildBackgroundCanvas() {
    ResourcesScope* resources = GetResourcesScope();
    engine::GameObject* canvasObject = resources != nullptr ? resources->GetParentCanvas() : nullptr;
    if (canvasObject == nullptr)
        canvasObject = &engine::GameObject::CreateWith<engine::ui::RectTransform>(BACKGROUND_CANVAS_NAME, nullptr);
    canvasObject->SetName(BACKGROUND_CANVAS_NAME);
    canvasObject->SetParent(&Container());
    auto* canvas = canvasObject->GetComponent<engine::ui::Canvas>();
    // A canvas from the resources scope may bring its own component; the fallback object starts
    // with only a rectangle and gets one here.
    if (canvas == nullptr) canvas = &canvasObject->AddComponent<engine::ui::Canvas>();
    canvas->SetWorldCamera(_cameraManager != nullptr ? _cameraManager->GetMainCamera() : nullptr);
    canvas->SetPlaneDistance(PLANE_DISTANCE);
    auto* rect = engine::ui::RectTransform::Of(*canvasObject);
    if (rect != nullptr && _safeAreaService != nullptr) _safeAreaService->ConfigureForScreenSize(*rect);
    _backgroundCanvas = canvasObject;

    engine::GameObject* background = resources != nullptr ? resources->GetLoadingBackgroundObject() : nullptr;
    if (background != nullptr) {
        // The background goes under the content child when the canvas has one, else straight under
        // the canvas.
        engine::GameObject* content = canvasObject->FindChild(UIResourcesManager::CONTENT_PARENT_NAME);
        background->SetParent(content != nullptr ? content : canvasObject);
        background->GetTransform().SetAsLastSibling();
        background->GetTransform().SetLocalPosition({0.0f, 0.0f, 0.0f});
        _loadingBackgroundObject = background;
    }

    Container().SetActive(false);
    // Comes after ConfigureForScreenSize, so in the level editor this fixed size delta has the
    // last word.
    if (DefineSymbolUtility::IsLevelEditor() && rect != nullptr) rect->SetSizeDelta({1898.0f, 2532.0f});
    canvas->SetSortingLayerName("Loading");
}

// Only hides: canvas and background stay built, so the next Show needs no new Initialize.
engine::Routine LoadingScope::Reset() {
    Container().SetActive(false);
    co_return;
}

void LoadingScope::Show() { Container().SetActive(true); }

void LoadingScope::RefreshLocalizedContent() {
    engine::GameObject* background = _loadingBackgroundObject.Get();
    if (background == nullptr) return;
    auto texts = background->GetComponentsInChildren<engine::ui::Text>(true);
    // Only the first text found is localized; a background without texts is left alone.
    if (!texts.empty()) texts.front()->SetText(LocalizationSystem::Localize("id_loading"));
}
