#include "GameplayScope/UI/InGameDictionaryPopup/InGameDictionaryPopup.h"

#include <fmt/format.h>

#include "ApplicationScope/Extensions/WordDisplayExtensions.h"
#include "ApplicationScope/UI/VorelButton.h"
#include "ApplicationScope/UI/VorelText.h"
#include "ApplicationScope/UI/WidgetBuilder.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "Core/ScopeSystem/Utility/InputLock.h"
#include "Core/UISystem/Components/UIBuilder.h"
#include "GameplayScope/UI/InGameDictionaryPopup/InGameDictionaryPopupController.h"
#include "ResourcesScope/UIResourcesManager.h"
#include "ResourcesScope/Utility/TemplateRegistry.h"
#include "engine/io/TextUtf.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {
using engine::ui::Color;
constexpr const char* VIEW_NAME = "InGameDictionaryPopup";
constexpr Color LIKE_ACTIVE_COLOR = Color::FromBytes(86, 186, 92);
constexpr Color DISLIKE_ACTIVE_COLOR = Color::FromBytes(230, 80, 80);
constexpr Color FEEDBACK_DEFAULT_COLOR = Color::FromBytes(150, 160, 180);
constexpr Color FEEDBACK_DEACTIVE_COLOR = Color::FromBytes(210, 212, 220);
constexpr float PAGE_WIDTH = 880.0f;

void SetButtonColor(VorelButton* button, Color color) {
    if (button == nullptr) return;
    if (auto* image = button->GetGameObject().GetComponent<engine::ui::Image>()) image->SetColor(color);
}
}  // namespace

void InGameDictionaryPopup::RegisterTemplate() {
    TemplateRegistry::RegisterView(UIResourcesManager::POPUPS_FOLDER, VIEW_NAME, &BuildTemplate);
}

engine::GameObject& InGameDictionaryPopup::BuildTemplate(engine::GameObject* parent) {
    engine::GameObject* root = nullptr;
    engine::ui::RectTransform& box = UIBuilder::CreatePopupRoot(VIEW_NAME, parent, {980.0f, 1300.0f}, root);
    engine::GameObject& base = box.GetGameObject();
    auto& popup = root->AddComponent<InGameDictionaryPopup>();
    popup.SetTransformBase(&box);

    engine::ui::RectTransform& header = UIBuilder::CreateRect("Header", base, {0.5f, 1.0f}, {0.0f, -90.0f}, {700.0f, 110.0f});
    popup._headerText = &WidgetBuilder::AddLabel(header.GetGameObject(), 76.0f, UIBuilder::POPUP_TEXT_COLOR, "Dictionary");
    popup._hideButton = &WidgetBuilder::CreateButton("HideButton", base, {1.0f, 1.0f}, {-70.0f, -70.0f}, {100.0f, 100.0f},
                                                 UIBuilder::CLOSE_BUTTON_COLOR, "X", 56.0f);

    engine::ui::RectTransform& panel = UIBuilder::CreateRect("DefinitionsPanel", base, {0.5f, 0.5f}, {0.0f, 20.0f}, {PAGE_WIDTH, 900.0f});
    // The panel takes the drags that turn the page.
    UIBuilder::AddImage(panel.GetGameObject(), UIBuilder::WHITE_SPRITE, Color::Clear(), true);
    popup._definitionsPanel = &panel.GetGameObject();
    engine::ui::RectTransform& page = UIBuilder::CreateRect("Page", panel.GetGameObject(), {0.5f, 0.5f}, {0.0f, 0.0f}, {PAGE_WIDTH, 900.0f});
    popup._page = &page.GetGameObject();
    engine::ui::RectTransform& word = UIBuilder::CreateRect("Word", page.GetGameObject(), {0.5f, 1.0f}, {-110.0f, -70.0f}, {600.0f, 120.0f});
    popup._wordText = &WidgetBuilder::AddLabel(word.GetGameObject(), 90.0f, UIBuilder::POPUP_TEXT_COLOR);
    popup._likeButton = &WidgetBuilder::CreateButton("LikeButton", page.GetGameObject(), {0.5f, 1.0f}, {270.0f, -70.0f}, {100.0f, 100.0f},
                                                 FEEDBACK_DEFAULT_COLOR, "\u2191", 60.0f);
    popup._dislikeButton = &WidgetBuilder::CreateButton("DislikeButton", page.GetGameObject(), {0.5f, 1.0f}, {385.0f, -70.0f},
                                                    {100.0f, 100.0f}, FEEDBACK_DEFAULT_COLOR, "\u2193", 60.0f);
    engine::ui::RectTransform& definition = UIBuilder::CreateRect("Definition", page.GetGameObject(), {0.5f, 1.0f}, {0.0f, -480.0f},
                                                                  {PAGE_WIDTH - 40.0f, 640.0f});
    VorelText& definitionText = WidgetBuilder::AddLabel(definition.GetGameObject(), 48.0f, UIBuilder::POPUP_TEXT_COLOR);
    if (engine::ui::Text* text = definitionText.GetMainText()) {
        text->SetAlignment(engine::ui::TextAlignment::TopLeft);
        text->SetWordWrapping(true);
    }
    popup._definitionText = &definitionText;

    engine::ui::RectTransform& empty = UIBuilder::CreateRect("EmptyState", base, {0.5f, 0.5f}, {0.0f, 20.0f}, {PAGE_WIDTH, 400.0f});
    popup._emptyStateText = &WidgetBuilder::AddLabel(empty.GetGameObject(), 56.0f, UIBuilder::POPUP_TEXT_COLOR);
    popup._emptyStatePanel = &empty.GetGameObject();
    empty.GetGameObject().SetActive(false);

    popup._previousWordButton = &WidgetBuilder::CreateButton("PreviousWordButton", base, {0.5f, 0.0f}, {-300.0f, 110.0f}, {140.0f, 120.0f},
                                                         UIBuilder::SECONDARY_BUTTON_COLOR, "<", 70.0f);
    popup._nextWordButton = &WidgetBuilder::CreateButton("NextWordButton", base, {0.5f, 0.0f}, {300.0f, 110.0f}, {140.0f, 120.0f},
                                                     UIBuilder::SECONDARY_BUTTON_COLOR, ">", 70.0f);
    engine::ui::RectTransform& index = UIBuilder::CreateRect("WordIndex", base, {0.5f, 0.0f}, {0.0f, 110.0f}, {300.0f, 100.0f});
    popup._wordIndexText = &WidgetBuilder::AddLabel(index.GetGameObject(), 60.0f, UIBuilder::POPUP_TEXT_COLOR);
    return *root;
}

void InGameDictionaryPopup::Initialize(BasePopupController& popupController) {
    BasePopup::Initialize(popupController);
    _popupController = dynamic_cast<InGameDictionaryPopupController*>(&popupController);
    InGameDictionaryPopupController* controller = _popupController;
    if (controller == nullptr) return;
    VorelLock* lock = &InputLock::GameplayUIInputLock();
    if (VorelButton* hide = _hideButton.Get()) {
        hide->Initialize(lock, SoundType::UIClickNoSlide);
        hide->AddListener([controller] { controller->Hide(nullptr, nullptr); });
    }
    if (VorelButton* previous = _previousWordButton.Get()) {
        previous->Initialize(lock, SoundType::UIClickInstantOpen);
        previous->AddListener([controller] { controller->ShowPreviousWord(); });
    }
    if (VorelButton* next = _nextWordButton.Get()) {
        next->Initialize(lock, SoundType::UIClickInstantOpen);
        next->AddListener([controller] { controller->ShowNextWord(); });
    }
    if (VorelButton* like = _likeButton.Get()) {
        like->Initialize(lock, SoundType::UIClickNoSlide);
        like->AddListener([this, controller] { controller->SendWordFeedback(_word, true); });
    }
    if (VorelButton* dislike = _dislikeButton.Get()) {
        dislike->Initialize(lock, SoundType::UIClickNoSlide);
        dislike->AddListener([this, controller] { controller->SendWordFeedback(_word, false); });
    }
}

void InGameDictionaryPopup::Reset() {
    BasePopup::Reset();
    if (_wordSlideSequence.IsActive()) _wordSlideSequence.Kill(true);
    _popupController = nullptr;
    for (auto* button : {_hideButton.Get(), _previousWordButton.Get(), _nextWordButton.Get(), _likeButton.Get(), _dislikeButton.Get()}) {
        if (button != nullptr) button->ResetButton();
    }
}

void InGameDictionaryPopup::OnShown(const PopupOpenData* openData) {
    BasePopup::OnShown(openData);
    if (!_isLocked) {
        InputLock::GameplayInputLock().Increase(INPUT_LOCK_SOURCE);
        InputLock::MainMenuInputLock().Increase(INPUT_LOCK_SOURCE);
        _isLocked = true;
    }
}

void InGameDictionaryPopup::OnHide() {
    if (_wordSlideSequence.IsActive()) _wordSlideSequence.Kill(true);
    if (engine::GameObject* empty = _emptyStatePanel.Get()) empty->SetActive(false);
    if (_isLocked) {
        InputLock::GameplayInputLock().Decrease(INPUT_LOCK_SOURCE);
        InputLock::MainMenuInputLock().Decrease(INPUT_LOCK_SOURCE);
        _isLocked = false;
    }
    BasePopup::OnHide();
}

void InGameDictionaryPopup::ShowWord(const std::u16string& word, const std::string& definition, std::optional<bool> feedback, int index,
                                     int count, int slideDirection) {
    if (engine::GameObject* empty = _emptyStatePanel.Get()) empty->SetActive(false);
    if (engine::GameObject* panel = _definitionsPanel.Get()) panel->SetActive(true);
    _word = word;
    if (VorelText* text = _wordText.Get()) text->SetText(WordDisplayExtensions::ToDisplayWord(engine::text::Utf16ToUtf8(word)));
    if (VorelText* text = _definitionText.Get()) text->SetText(definition);
    SetFeedbackLook(feedback);
    if (VorelText* text = _wordIndexText.Get()) text->SetText(fmt::format("{0}/{1}", index + 1, count));
    VorelButton* previous = _previousWordButton.Get();
    VorelButton* next = _nextWordButton.Get();
    if (previous != nullptr) previous->SetInteractable(index > 0);
    if (next != nullptr) next->SetInteractable(index < count - 1);

    if (_wordSlideSequence.IsActive()) _wordSlideSequence.Kill(true);
    auto* page = _page.Get() != nullptr ? dynamic_cast<engine::ui::RectTransform*>(&_page.Get()->GetTransform()) : nullptr;
    InGameDictionaryPopupController* controller = _popupController;
    if (page == nullptr || slideDirection == 0) {
        if (page != nullptr) page->SetAnchoredPositionX(0.0f);
        if (controller != nullptr) controller->OnWordTransitionCompleted();
        return;
    }
    // The new word comes in from the side it is on: the right for the next one.
    page->SetAnchoredPositionX(slideDirection > 0 ? PAGE_WIDTH : -PAGE_WIDTH);
    if (previous != nullptr) previous->SetInteractable(false);
    if (next != nullptr) next->SetInteractable(false);
    _wordSlideSequence = engine::Tweens::CreateSequence();
    _wordSlideSequence.Append(engine::Tweens::AnchorPosX(*page, 0.0f, WORD_SLIDE_DURATION).SetEase(engine::Ease::OutCubic));
    _wordSlideSequence.OnComplete([previous, next, index, count, controller] {
        if (previous != nullptr) previous->SetInteractable(index > 0);
        if (next != nullptr) next->SetInteractable(index < count - 1);
        if (controller != nullptr) controller->OnWordTransitionCompleted();
    });
}

void InGameDictionaryPopup::ShowEmptyState() {
    if (engine::GameObject* panel = _definitionsPanel.Get()) panel->SetActive(false);
    if (engine::GameObject* empty = _emptyStatePanel.Get()) empty->SetActive(true);
    if (VorelText* text = _emptyStateText.Get()) text->SetText(LocalizationSystem::Localize("id_dictionary_empty_state"));
    if (VorelText* text = _wordIndexText.Get()) text->SetText("0/0");
    if (VorelButton* previous = _previousWordButton.Get()) previous->SetInteractable(false);
    if (VorelButton* next = _nextWordButton.Get()) next->SetInteractable(false);
    _word.clear();
}

void InGameDictionaryPopup::SetFeedbackLook(std::optional<bool> feedback) {
    if (!feedback.has_value()) {
        SetButtonColor(_likeButton.Get(), FEEDBACK_DEFAULT_COLOR);
        SetButtonColor(_dislikeButton.Get(), FEEDBACK_DEFAULT_COLOR);
        return;
    }
    SetButtonColor(_likeButton.Get(), *feedback ? LIKE_ACTIVE_COLOR : FEEDBACK_DEACTIVE_COLOR);
    SetButtonColor(_dislikeButton.Get(), *feedback ? FEEDBACK_DEACTIVE_COLOR : DISLIKE_ACTIVE_COLOR);
}

void InGameDictionaryPopup::OnBeginDrag(engine::ui::PointerEventData& eventData) {
    _dragStart = eventData.position;
    _horizontalDragOffset = 0.0f;
    _isHorizontalDrag = false;
}

void InGameDictionaryPopup::OnDrag(engine::ui::PointerEventData& eventData) {
    const engine::Vector2 delta = eventData.position - _dragStart;
    if (!_isHorizontalDrag) {
        if (delta.x * delta.x + delta.y * delta.y < DRAG_AXIS_LOCK_THRESHOLD * DRAG_AXIS_LOCK_THRESHOLD) return;
        // Ties go to the vertical axis, which this page does not scroll.
        if (std::abs(delta.x) <= std::abs(delta.y)) return;
        _isHorizontalDrag = true;
    }
    _horizontalDragOffset = delta.x;
}

void InGameDictionaryPopup::OnEndDrag(engine::ui::PointerEventData& eventData) {
    (void)eventData;
    if (_isHorizontalDrag && _popupController != nullptr) _popupController->OnHorizontalPageDragEnd(_horizontalDragOffset);
    _isHorizontalDrag = false;
    _horizontalDragOffset = 0.0f;
}

const std::string& InGameDictionaryPopup::GetWordText() const {
    static const std::string empty;
    const VorelText* text = _wordText.Get();
    return text != nullptr ? text->GetText() : empty;
}
const std::string& InGameDictionaryPopup::GetDefinitionText() const {
    static const std::string empty;
    const VorelText* text = _definitionText.Get();
    return text != nullptr ? text->GetText() : empty;
}
const std::string& InGameDictionaryPopup::GetIndexText() const {
    static const std::string empty;
    const VorelText* text = _wordIndexText.Get();
    return text != nullptr ? text->GetText() : empty;
}
bool InGameDictionaryPopup::IsEmptyStateVisible() const {
    const engine::GameObject* empty = _emptyStatePanel.Get();
    return empty != nullptr && empty->ActiveSelf();
}
VorelButton* InGameDictionaryPopup::GetPreviousButton() const { return _previousWordButton.Get(); }
VorelButton* InGameDictionaryPopup::GetNextButton() const { return _nextWordButton.Get(); }
VorelButton* InGameDictionaryPopup::GetLikeButton() const { return _likeButton.Get(); }
VorelButton* InGameDictionaryPopup::GetDislikeButton() const { return _dislikeButton.Get(); }
VorelButton* InGameDictionaryPopup::GetHideButton() const { return _hideButton.Get(); }
