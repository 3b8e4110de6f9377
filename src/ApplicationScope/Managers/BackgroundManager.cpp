#include "ApplicationScope/Managers/BackgroundManager.h"

#include <algorithm>
#include <utility>

#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "Core/ScopeSystem/VorelTask.h"
#include "Core/UISystem/Managers/UILayerManager.h"
#include "DataScope/DataScope.h"
#include "DataScope/PlayerConfigKeyConstants.h"
#include "ApplicationScope/UI/MainMenuBackgroundView.h"
#include "ResourcesScope/ResourcesScope.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"

namespace {
// A sprite the registry cannot draw (gone, or never known) counts as no picture.
bool IsDrawable(const engine::ui::Sprite& sprite) { return sprite.IsValid() && sprite.Info() != nullptr; }
}  // namespace

void BackgroundManager::DeclareMembers(InjectionMembers& members) {
    members.Of<BackgroundManager, VorelManager>().Inject(_uiLayerManager);
}

void BackgroundManager::Initialize() {
    engine::GameObject* parent = _uiLayerManager != nullptr ? _uiLayerManager->GetBackgroundParent() : nullptr;
    if (parent == nullptr && _uiLayerManager != nullptr) parent = _uiLayerManager->GetLayerParent(UISortingLayer::Background);
    _backgroundParent = parent;
    ResourcesScope* resources = GetResourcesScope();
    engine::GameObject* view = resources != nullptr ? resources->GetMainMenuBackgroundView() : nullptr;
    if (view != nullptr) {
        if (engine::GameObject* layer = _uiLayerManager->GetLayerParent(UISortingLayer::Background)) view->SetParent(layer);
        view->SetActive(false);
        _mainMenuBackground = view;
    }
    if (_fallbackSprite.empty() && parent != nullptr) {
        if (auto* image = parent->GetComponent<engine::ui::Image>()) _fallbackSprite = image->GetSprite().Name();
    }
    StartBackgroundCacheManagement(GetBackgroundProgressIndex());
}

void BackgroundManager::Reset() {
    for (const auto& task : _tasks) task->Stop();
    _tasks.clear();
    _isMainMenuBackgroundPaused = false;
    _backgroundParent = nullptr;
    _mainMenuBackground = nullptr;
    _fallbackSprite.clear();
    _backgroundSpriteCache.clear();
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

int BackgroundManager::GetBackgroundProgressIndex() const {
    const DataScope* data = GetDataScope();
    if (data == nullptr) return 0;
    return std::max(data->GetPlayerConfig(PlayerConfigKeyConstants::BACKGROUND_PROGRESS_INDEX_KEY),
                    data->GetPlayerConfig(PlayerConfigKeyConstants::ACTIVE_BACKGROUND_INDEX_KEY));
}

engine::ui::Sprite BackgroundManager::CachedSprite(int backgroundId) const {
    const auto it = _backgroundSpriteCache.find(backgroundId);
    return it != _backgroundSpriteCache.end() ? it->second : engine::ui::Sprite{};
}

void BackgroundManager::ChangeBackgroundSprite() {
    if (!_backgroundParent.IsAlive()) return;
    StartTask([this] { return ShowStoredBackground(); });
}

engine::Routine BackgroundManager::PrepareGameplayBackground() {
    if (!_backgroundParent.IsAlive()) co_return;
    co_await ShowStoredBackground();
}

void BackgroundManager::SetActiveBackground(int backgroundIndex) {
    if (!_backgroundParent.IsAlive()) return;
    const int index = std::max(backgroundIndex, 0);
    if (DataScope* data = GetDataScope()) {
        data->UpdatePlayerConfig(PlayerConfigKeyConstants::ACTIVE_BACKGROUND_INDEX_KEY, index);
        data->UpdatePlayerConfig(PlayerConfigKeyConstants::BACKGROUND_PROGRESS_INDEX_KEY, index);
    }
    StartTask([this] { return ShowStoredBackground(); });
}

engine::Routine BackgroundManager::ShowStoredBackground() {
    ResourcesScope* resources = GetResourcesScope();
    const int index = GetActiveBackgroundId();
    engine::ui::Sprite sprite;
    if (resources != nullptr) {
        const int id = resources->GetBackgroundIdForIndex(index);
        sprite = CachedSprite(id);
        if (!IsDrawable(sprite)) {
            sprite = {};
            co_await resources->LoadGameplayBackgroundAsync(index, [&sprite](engine::ui::Sprite loaded) { sprite = std::move(loaded); });
            if (IsDrawable(sprite)) {
                _backgroundSpriteCache[id] = sprite;
            } else {
                sprite = {};
            }
        }
    }
    // The parent may have gone while the bundle loaded.
    engine::GameObject* parent = _backgroundParent.Get();
    if (parent == nullptr) co_return;
    if (auto* image = parent->GetComponent<engine::ui::Image>()) {
        if (sprite.IsValid()) {
            image->SetSprite(sprite);
        } else if (!_fallbackSprite.empty()) {
            image->SetSprite(_fallbackSprite);
        }
    }
    parent->GetTransform().SetLocalPosition({});
    parent->GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
    StartBackgroundCacheManagement(GetBackgroundProgressIndex());
}

void BackgroundManager::StartBackgroundCacheManagement(int progressIndex) {
    ResourcesScope* resources = GetResourcesScope();
    if (resources == nullptr) return;
    StartTask([resources, progressIndex] { return resources->EnsureUpcomingBackgroundsPrefetched(progressIndex); });
}

void BackgroundManager::StartTask(engine::RoutineFactory routine) {
    std::erase_if(_tasks, [](const std::shared_ptr<VorelTask>& task) { return task->IsDone(); });
    std::shared_ptr<VorelTask> task = GetNewTask(std::move(routine));
    if (task == nullptr) return;
    _tasks.push_back(task);
    task->Start();
}
