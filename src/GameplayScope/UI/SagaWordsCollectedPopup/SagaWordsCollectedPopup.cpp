#include "GameplayScope/UI/SagaWordsCollectedPopup/SagaWordsCollectedPopup.h"

#include <algorithm>

#include "ApplicationScope/UI/VorelButton.h"
#include "ApplicationScope/UI/VorelText.h"
#include "ApplicationScope/UI/WidgetBuilder.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "Core/ScopeSystem/Utility/InputLock.h"
#include "Core/UISystem/Components/UIBuilder.h"
#include "GameplayScope/UI/SagaWordsCollectedPopup/SagaWordsCollectedPopupController.h"
#include "ResourcesScope/UIResourcesManager.h"
#include "ResourcesScope/Utility/TemplateRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace {
using engine::ui::Color;
constexpr const char* VIEW_NAME = "SagaWordsCollectedPopup";
constexpr float BOX_WIDTH = 980.0f;
constexpr float CHROME_HEIGHT = 260.0f;  // header and margins around the list
constexpr Color WORD_COLOR = Color::FromBytes(64, 112, 200);
constexpr Color SECTION_HEADER_COLOR = Color::FromBytes(255, 176, 46);
}  // namespace

void SagaWordsCollectedPopup::RegisterTemplate() {
    TemplateRegistry::RegisterView(UIResourcesManager::POPUPS_FOLDER, VIEW_NAME, &BuildTemplate);
}

engine::GameObject& SagaWordsCollectedPopup::BuildTemplate(engine::GameObject* parent) {
    engine::GameObject* root = nullptr;
    engine::ui::RectTransform& box = UIBuilder::CreatePopupRoot(VIEW_NAME, parent, {BOX_WIDTH, MIN_POPUP_HEIGHT}, root);
    engine::GameObject& base = box.GetGameObject();
    auto& popup = root->AddComponent<SagaWordsCollectedPopup>();
    popup.SetTransformBase(&box);
    popup._baseRect = &box;
    engine::ui::RectTransform& header = UIBuilder::CreateRect("Header", base, {0.5f, 1.0f}, {0.0f, -80.0f}, {700.0f, 100.0f});
    popup._headerText = &WidgetBuilder::AddLabel(header.GetGameObject(), 70.0f, UIBuilder::POPUP_TEXT_COLOR);
    popup._hideButton = &WidgetBuilder::CreateButton("HideButton", base, {1.0f, 1.0f}, {-70.0f, -70.0f}, {100.0f, 100.0f},
                                                 UIBuilder::CLOSE_BUTTON_COLOR, "X", 56.0f);

    engine::ui::RectTransform& viewport = UIBuilder::CreateRect("Viewport", base, {0.5f, 0.0f}, {0.0f, 40.0f}, {GRID_WIDTH + 20.0f, 400.0f});
    viewport.SetPivot({0.5f, 0.0f});
    viewport.SetAnchoredPosition({0.0f, 40.0f});
    UIBuilder::AddImage(viewport.GetGameObject(), UIBuilder::WHITE_SPRITE, Color::White().WithAlpha(0.01f), true);
    viewport.GetGameObject().AddComponent<engine::ui::Mask>();
    engine::ui::RectTransform& content = UIBuilder::CreateRect("Content", viewport.GetGameObject(), {0.5f, 1.0f}, {0.0f, 0.0f},
                                                               {GRID_WIDTH, 0.0f});
    content.SetPivot({0.5f, 1.0f});
    content.SetAnchoredPosition({0.0f, 0.0f});
    auto& scroll = viewport.GetGameObject().AddComponent<engine::ui::ScrollRect>();
    scroll.SetViewport(&viewport);
    scroll.SetContent(&content);
    scroll.SetHorizontal(false);
    scroll.SetVertical(true);
    popup._scrollRect = &scroll;
    popup._content = &content;
    return *root;
}

void SagaWordsCollectedPopup::Initialize(BasePopupController& popupController) {
    BasePopup::Initialize(popupController);
    _popupController = dynamic_cast<SagaWordsCollectedPopupController*>(&popupController);
    SagaWordsCollectedPopupController* controller = _popupController;
    if (VorelButton* hide = _hideButton.Get(); hide != nullptr && controller != nullptr) {
        hide->Initialize(&InputLock::GameplayUIInputLock(), SoundType::UIClickNoSlide);
        hide->AddListener([controller] { controller->Hide(nullptr, nullptr); });
    }
}

void SagaWordsCollectedPopup::Reset() {
    HideSectionViews();
    DecreaseInputLock();
    if (VorelButton* hide = _hideButton.Get()) hide->ResetButton();
    _popupController = nullptr;
    BasePopup::Reset();
}

void SagaWordsCollectedPopup::OnShown(const PopupOpenData* openData) {
    BasePopup::OnShown(openData);
    IncreaseInputLock();
    if (VorelText* header = _headerText.Get()) header->SetText(LocalizationSystem::Localize("id_saga_words_collected"));
    if (_popupController != nullptr) ShowSections(_popupController->BuildSectionEntries());
}

void SagaWordsCollectedPopup::OnHide() {
    HideSectionViews();
    DecreaseInputLock();
    if (engine::ui::RectTransform* content = _content.Get()) content->SetAnchoredPosition({0.0f, 0.0f});
    if (engine::ui::RectTransform* base = _baseRect.Get()) base->SetSizeDelta({BOX_WIDTH, MIN_POPUP_HEIGHT});
    BasePopup::OnHide();
}

float SagaWordsCollectedPopup::GetPopupHeightForContent(float contentHeight) {
    return std::clamp(contentHeight + CHROME_HEIGHT, MIN_POPUP_HEIGHT, MAX_POPUP_HEIGHT);
}

void SagaWordsCollectedPopup::ShowSections(const std::vector<SagaWordsCollectedSectionEntry>& entries) {
    engine::ui::RectTransform* content = _content.Get();
    if (content == nullptr) return;
    // Sections are rebuilt per showing: few words, and each showing may list other ones.
    for (auto& section : _sectionViews) {
        if (engine::GameObject* object = section.Get()) engine::GameObject::Destroy(*object);
    }
    _sectionViews.clear();
    float y = 0.0f;
    SagaWordsCollectedPopupController* controller = _popupController;
    for (const SagaWordsCollectedSectionEntry& entry : entries) {
        const int columns = std::max(1, entry.ColumnCount);
        const int rows = (static_cast<int>(entry.Words.size()) + columns - 1) / columns;
        const float gridHeight = static_cast<float>(rows) * CELL_HEIGHT + static_cast<float>(std::max(0, rows - 1)) * GRID_SPACING_Y;
        const float sectionHeight = HEADER_HEIGHT + gridHeight;
        engine::ui::RectTransform& section = UIBuilder::CreateRect("Section", content->GetGameObject(), {0.5f, 1.0f}, {0.0f, -y},
                                                                   {GRID_WIDTH, sectionHeight});
        section.SetPivot({0.5f, 1.0f});
        section.SetAnchoredPosition({0.0f, -y});
        engine::ui::RectTransform& header = UIBuilder::CreateRect("Header", section.GetGameObject(), {0.5f, 1.0f}, {0.0f, -HEADER_HEIGHT / 2.0f},
                                                                  {420.0f, HEADER_HEIGHT - 12.0f});
        UIBuilder::AddImage(header.GetGameObject(), UIBuilder::PILL_SPRITE, SECTION_HEADER_COLOR);
        WidgetBuilder::AddLabel(header.GetGameObject(), 44.0f, Color::White(), entry.Header);
        const float cellWidth = (GRID_WIDTH - GRID_SPACING_X * static_cast<float>(columns - 1)) / static_cast<float>(columns);
        for (size_t i = 0; i < entry.Words.size(); ++i) {
            const int column = static_cast<int>(i) % columns;
            const int row = static_cast<int>(i) / columns;
            const float x = -GRID_WIDTH / 2.0f + cellWidth / 2.0f + static_cast<float>(column) * (cellWidth + GRID_SPACING_X);
            const float wordY = -HEADER_HEIGHT - CELL_HEIGHT / 2.0f - static_cast<float>(row) * (CELL_HEIGHT + GRID_SPACING_Y);
            const std::string& display = i < entry.DisplayWords.size() ? entry.DisplayWords[i] : std::string();
            VorelButton& word = WidgetBuilder::CreateButton("Word", section.GetGameObject(), {0.5f, 1.0f}, {x, wordY}, {cellWidth, CELL_HEIGHT},
                                                        WORD_COLOR, display, 40.0f);
            word.Initialize(&InputLock::GameplayUIInputLock(), SoundType::Undefined, {}, false);
            const std::u16string gameWord = entry.Words[i];
            word.AddListener([controller, gameWord] {
                if (controller != nullptr) controller->OnWordClicked(gameWord);
            });
        }
        _sectionViews.emplace_back(&section.GetGameObject());
        y += sectionHeight + SECTION_SPACING;
    }
    const float contentHeight = entries.empty() ? 0.0f : y - SECTION_SPACING;
    content->SetSizeDelta({GRID_WIDTH, contentHeight});
    content->SetAnchoredPosition({0.0f, 0.0f});
    const float height = GetPopupHeightForContent(contentHeight);
    if (engine::ui::RectTransform* base = _baseRect.Get()) base->SetSizeDelta({BOX_WIDTH, height});
    if (engine::ui::ScrollRect* scroll = _scrollRect.Get()) {
        if (engine::ui::RectTransform* viewport = scroll->Viewport()) viewport->SetSizeDelta({GRID_WIDTH + 20.0f, height - CHROME_HEIGHT});
        scroll->StopMovement();
    }
}

void SagaWordsCollectedPopup::HideSectionViews() {
    for (auto& section : _sectionViews) {
        if (engine::GameObject* object = section.Get()) object->SetActive(false);
    }
}

void SagaWordsCollectedPopup::IncreaseInputLock() {
    _gameplayInputLock.Take(InputLock::GameplayInputLock(), INPUT_LOCK_SOURCE);
    _mainMenuInputLock.Take(InputLock::MainMenuInputLock(), INPUT_LOCK_SOURCE);
}

void SagaWordsCollectedPopup::DecreaseInputLock() {
    _gameplayInputLock.Release();
    _mainMenuInputLock.Release();
}

int SagaWordsCollectedPopup::GetVisibleSectionCount() const {
    return static_cast<int>(std::count_if(_sectionViews.begin(), _sectionViews.end(), [](const engine::WeakRef<engine::GameObject>& s) {
        const engine::GameObject* object = s.Get();
        return object != nullptr && object->ActiveSelf() && !object->IsMarkedForDestroy();
    }));
}

float SagaWordsCollectedPopup::GetPopupHeight() const {
    const engine::ui::RectTransform* base = _baseRect.Get();
    return base != nullptr ? base->SizeDelta().y : 0.0f;
}

std::vector<VorelButton*> SagaWordsCollectedPopup::GetWordButtons() const {
    std::vector<VorelButton*> buttons;
    for (const auto& section : _sectionViews) {
        const engine::GameObject* object = section.Get();
        if (object == nullptr || !object->ActiveSelf() || object->IsMarkedForDestroy()) continue;
        for (VorelButton* button : object->GetComponentsInChildren<VorelButton>(true)) buttons.push_back(button);
    }
    return buttons;
}

VorelButton* SagaWordsCollectedPopup::GetHideButton() const { return _hideButton.Get(); }
