#include "ApplicationScope/Managers/BackgroundManager.h"

#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "Core/UISystem/Managers/UILayerManager.h"
#include "ResourcesScope/ResourcesScope.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"

void BackgroundManager::DeclareMembers(InjectionMembers& members) {
    members.Of<BackgroundManager, VorelManager>().Inject(_uiLayerManager);
}

void BackgroundManager::Initialize() {
    engine::GameObject* parent = _uiLayerManager != nullptr ? _uiLayerManager->GetBackgroundParent() : nullptr;
    if (parent == nullptr && _uiLayerManager != nullptr) parent = _uiLayerManager->GetLayer(UISortingLayer::Background);
    _backgroundParent = parent;
    ResourcesScope* resources = GetResourcesScope();
    engine::GameObject* view = resources != nullptr ? resources->GetMainMenuBackgroundView() : nullptr;
    if (view != nullptr) {
        if (engine::GameObject* layer = _uiLayerManager->GetLayer(UISortingLayer::Background)) view->SetParent(layer);
        view->SetActive(false);
        _mainMenuBackground = view;
    }
    if (_fallbackSprite.empty() && parent != nullptr) {
        if (auto* image = parent->GetComponent<engine::ui::Image>()) _fallbackSprite = image->GetSprite().Name();
    }
}

void BackgroundManager::Reset() {
    _backgroundParent = nullptr;
    _mainMenuBackground = nullptr;
    _fallbackSprite.clear();
}

void BackgroundManager::HideMainMenuBackground() {
    if (engine::GameObject* view = _mainMenuBackground.Get()) view->SetActive(false);
}

void BackgroundManager::KeepMainMenuBackgroundForDailyPuzzle() {
    engine::GameObject* view = _mainMenuBackground.Get();
    if (view == nullptr) return;
    view->GetTransform().SetAsLastSibling();
    if (!view->ActiveSelf()) view->SetActive(true);
}
