#include "ApplicationScope/Managers/BackgroundManager.h"

#include "DataScope/DataScope.h"
#include "DataScope/PlayerConfigKeyConstants.h"
#include "MainMenuScope/UI/MainMenuBackgroundView.h"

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
    _isMainMenuBackgroundPaused = false;
    _backgroundParent = nullptr;
    _mainMenuBackground = nullptr;
    _fallbackSprite.clear();
}

void BackgroundManager::ShowMainMenuBackground() {
    engine::GameObject* view = _mainMenuBackground.Get();
    if (view == nullptr) return;
    view->GetTransform().SetAsLastSibling();
    auto* animation = view->GetComponent<MainMenuBackgroundView>();
    if (_isMainMenuBackgroundPaused) {
        _isMainMenuBackgroundPaused = false;
        if (animation != nullptr) animation->ResumeAnimation();
        view->SetActive(true);
        return;
    }
    if (animation != nullptr) {
        animation->Show();
    } else {
        view->SetActive(true);
    }
}

void BackgroundManager::HideMainMenuBackground() {
    _isMainMenuBackgroundPaused = false;
    engine::GameObject* view = _mainMenuBackground.Get();
    if (view == nullptr) return;
    if (auto* animation = view->GetComponent<MainMenuBackgroundView>()) {
        animation->Hide();
    } else {
        view->SetActive(false);
    }
}

void BackgroundManager::KeepMainMenuBackgroundForDailyPuzzle() {
    engine::GameObject* view = _mainMenuBackground.Get();
    if (view == nullptr) return;
    view->GetTransform().SetAsLastSibling();
    if (!view->ActiveSelf()) view->SetActive(true);
    if (auto* animation = view->GetComponent<MainMenuBackgroundView>()) animation->PauseAnimation();
    _isMainMenuBackgroundPaused = true;
}

int BackgroundManager::GetActiveBackgroundId() const {
    const DataScope* data = GetDataScope();
    return data != nullptr ? data->GetPlayerConfig(PlayerConfigKeyConstants::ACTIVE_BACKGROUND_INDEX_KEY) : 0;
}

void BackgroundManager::ChangeBackgroundSprite() {
    engine::GameObject* parent = _backgroundParent.Get();
    if (parent == nullptr) return;
    // No chapter pictures ship with this build: every chapter shows the fallback picture.
    if (auto* image = parent->GetComponent<engine::ui::Image>(); image != nullptr && !_fallbackSprite.empty()) {
        image->SetSprite(_fallbackSprite);
    }
    parent->GetTransform().SetLocalPosition({});
    parent->GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
}

engine::Routine BackgroundManager::PrepareGameplayBackground() {
    ChangeBackgroundSprite();
    co_return;
}
