/*
 * Builds the collected-words dialog in code and fits it to its list each time it is shown.
 * BuildTemplate nests a box, a body, a masked viewport and a scrolling content. OnShown takes the
 * section entries from the controller, and ShowSections binds one section view to each, stacks
 * them downward and passes the total height on to resize the box. Section views are kept and
 * reused between showings. OnHide and Reset both undo the showing: sections hidden, input locks
 * released, scroll position and box height restored.
 */
#include "GameplayScope/UI/SagaWordsCollectedPopup/SagaWordsCollectedPopup.h"

#include <algorithm>

#include "ApplicationScope/UI/PopupCardLook.h"
#include "ApplicationScope/UI/VorelButton.h"
#include "ApplicationScope/UI/VorelPressEffectButton.h"
#include "ApplicationScope/UI/VorelText.h"
#include "ApplicationScope/UI/WidgetBuilder.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "Core/ScopeSystem/Utility/InputLock.h"
#include "Core/UISystem/Components/UIBuilder.h"
#include "GameplayScope/UI/SagaWordsCollectedPopup/SagaWordsCollectedPopupController.h"
#include "GameplayScope/UI/SagaWordsCollectedPopup/SagaWordsCollectedSection.h"
#include "ResourcesScope/UIResourcesManager.h"
#include "ResourcesScope/Utility/TemplateRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace {
using engine::ui::Color;
using engine::ui::RectTransform;

// The controller declares the same text as its own VIEW_NAME, so keep the two equal.
constexpr const char* VIEW_NAME = "SagaWordsCollectedPopup";
constexpr float BOX_WIDTH = 1000.0f;
constexpr float HEADER_BAND = 190.0f;  // the title and close button above the body
constexpr float BOX_BOTTOM_MARGIN = 40.0f;
constexpr float BODY_SIDE_MARGIN = 24.0f;
constexpr float VIEWPORT_INSET = 24.0f;
constexpr Color BODY_COLOR = Color::FromBytes(255, 251, 243);

// Gives null when the component does not sit on a RectTransform, so the result has to be checked.
RectTransform* RectOf(const engine::Component& component) { return dynamic_cast<RectTransform*>(&component.GetTransform()); }
}  // namespace

void SagaWordsCollectedPopup::RegisterTemplate() {
    TemplateRegistry::RegisterView(UIResourcesManager::POPUPS_FOLDER, VIEW_NAME, &BuildTemplate);
}

engine::GameObject& SagaWordsCollectedPopup::BuildTemplate(engine::GameObject* parent) {
    engine::GameObject* root = nullptr;
    // Equals _minPopupHeight. The box starts at 700 + 190 + 40 = 930, and the body's margins take
    // 230 off again, which leaves the body at 700. A short list therefore needs no resize.
    constexpr float initialBodyHeight = 700.0f;
    RectTransform& main =
        UIBuilder::CreatePopupRoot(VIEW_NAME, parent, {BOX_WIDTH, initialBodyHeight + HEADER_BAND + BOX_BOTTOM_MARGIN}, root);
    engine::GameObject& box = main.GetGameObject();
    auto& popup = root->AddComponent<SagaWordsCollectedPopup>();
    popup.SetTransformBase(&main);
    popup._mainRect = &main;

    // 95 is half of HEADER_BAND, which puts the title at mid-band.
    RectTransform& header = UIBuilder::CreateRect("Header", box, {0.5f, 1.0f}, {0.0f, -95.0f}, {720.0f, 110.0f});
    popup._headerText = &WidgetBuilder::AddLabel(header.GetGameObject(), 72.0f, UIBuilder::POPUP_TEXT_COLOR);
    popup._hideButton =
        static_cast<VorelButton*>(&PopupCardLook::AddCloseButton(box, "HideButton", {1.0f, 1.0f}, {-70.0f, -70.0f}));

    // The body keeps fixed margins to the box, and the viewport to the body, so a change of the
    // box's height reaches both one to one.
    RectTransform& body = UIBuilder::CreateStretched("Body", box);
    body.SetOffsetMin({BODY_SIDE_MARGIN, BOX_BOTTOM_MARGIN});
    body.SetOffsetMax({-BODY_SIDE_MARGIN, -HEADER_BAND});
    UIBuilder::AddImage(body.GetGameObject(), UIBuilder::PANEL_SPRITE, BODY_COLOR);
    popup._baseRect = &body;

    RectTransform& viewport = UIBuilder::CreateStretched("Viewport", body.GetGameObject());
    // Insets of 24 at top and bottom make the viewport 48 shorter than the body at any box height.
    // ApplyDynamicHeight relies on that difference staying constant.
    viewport.SetOffsetMin({VIEWPORT_INSET, VIEWPORT_INSET});
    viewport.SetOffsetMax({-VIEWPORT_INSET, -VIEWPORT_INSET});
    UIBuilder::AddImage(viewport.GetGameObject(), UIBuilder::WHITE_SPRITE, Color::White().WithAlpha(0.01f), true);
    viewport.GetGameObject().AddComponent<engine::ui::Mask>();
    RectTransform& content = UIBuilder::CreateRect("Content", viewport.GetGameObject(), {0.5f, 1.0f}, {0.0f, 0.0f},
                                                   {SagaWordsCollectedSection::GRID_WIDTH, 0.0f});
    // With anchor and pivot both at the top centre, a taller content grows downward and an
    // anchored y of 0 means scrolled to the top, which ResetScrollPosition depends on.
    content.SetPivot({0.5f, 1.0f});
    content.SetAnchoredPosition({0.0f, 0.0f});
    auto& scroll = viewport.GetGameObject().AddComponent<engine::ui::ScrollRect>();
    scroll.SetViewport(&viewport);
    scroll.SetContent(&content);
    scroll.SetHorizontal(false);
    scroll.SetVertical(true);
    popup._scrollRect = &scroll;
    popup._sectionTemplate = &SagaWordsCollectedSection::CreateInstance(content.GetGameObject());
    return *root;
}

// ---- lifecycle ----

void SagaWordsCollectedPopup::Initialize(BasePopupController& popupController) {
    BasePopup::Initialize(popupController);
    _popupController = dynamic_cast<SagaWordsCollectedPopupController*>(&popupController);
    // This section is not part of _sectionViews, so nothing else here would hide it; the shown
    // sections are made separately by EnsureSectionViewCount.
    if (SagaWordsCollectedSection* section = _sectionTemplate.Get()) section->GetGameObject().SetActive(false);
    // Recorded before any list has resized the box. ResetPopupHeight does nothing until this value
    // is above zero.
    if (RectTransform* main = _mainRect.Get()) _initialMainHeight = main->SizeDelta().y;
    SagaWordsCollectedPopupController* controller = _popupController;
    if (VorelButton* hide = _hideButton.Get(); hide != nullptr && controller != nullptr) {
        hide->Initialize(&InputLock::GameplayUIInputLock(), SoundType::UIClickNoSlide);
        // Captures the controller pointer by value, so the listener does not read
        // _popupController, which Reset clears.
        hide->AddListener([controller] { controller->Hide(nullptr, nullptr); });
    }
}

// Repeats the clean-up of OnHide, so a popup torn down while still shown also lets go of its locks
// and gets its starting height back.
void SagaWordsCollectedPopup::Reset() {
    HideSectionViews();
    DecreaseInputLock();
    ResetScrollPosition();
    ResetPopupHeight();
    if (VorelButton* hide = _hideButton.Get()) hide->ResetButton();
    _popupController = nullptr;
    BasePopup::Reset();
}

void SagaWordsCollectedPopup::OnShown(const PopupOpenData* openData) {
    BasePopup::OnShown(openData);
    IncreaseInputLock();
    if (VorelText* header = _headerText.Get()) header->SetText(LocalizationSystem::Localize("id_saga_words_collected"));
    // The entries are a reference into the controller's own list, which the next
    // BuildSectionEntries call clears, so they are used up within this call.
    if (_popupController != nullptr) ShowSections(_popupController->BuildSectionEntries());
}

void SagaWordsCollectedPopup::OnHide() {
    HideSectionViews();
    DecreaseInputLock();
    ResetScrollPosition();
    ResetPopupHeight();
    BasePopup::OnHide();
}

// ---- sections ----

void SagaWordsCollectedPopup::ShowSections(const std::vector<SagaWordsCollectedSectionEntry>& entries) {
    // Views are made first, so the loop below finds one for each entry. When the scroll content is
    // gone none are added, and the loop covers just the views that exist.
    EnsureSectionViewCount(static_cast<int>(entries.size()));
    SagaWordsCollectedPopupController* controller = _popupController;
    float y = 0.0f;
    for (size_t i = 0; i < _sectionViews.size(); ++i) {
        SagaWordsCollectedSection* section = _sectionViews[i].Get();
        if (section == nullptr) continue;
        // Views left over from an earlier, longer list are switched off but kept for reuse.
        if (i >= entries.size()) {
            section->GetGameObject().SetActive(false);
            continue;
        }
        section->GetGameObject().SetActive(true);
        section->Bind(entries[i], [controller](const std::u16string& word) {
            if (controller != nullptr) controller->OnWordClicked(word);
        });
        if (RectTransform* rect = RectOf(*section)) rect->SetAnchoredPosition({0.0f, -y});
        // The height is read after Bind, because Bind is what sets it from the number of word
        // rows. Sections of 150 and 250 sit at 0 and -178, and y ends at 456.
        y += section->GetHeight() + SECTION_SPACING;
    }
    // Takes off the gap added after the last section: 456 - 28 = 428. An empty list has no such
    // gap, and subtracting it would give a negative height.
    RefreshScrollContent(entries.empty() ? 0.0f : y - SECTION_SPACING);
}

// Only ever adds views, so the pool keeps the size of the longest list shown so far. New sections
// arrive inactive, and ShowSections turns them on.
void SagaWordsCollectedPopup::EnsureSectionViewCount(int count) {
    engine::ui::ScrollRect* scroll = _scrollRect.Get();
    RectTransform* content = scroll != nullptr ? scroll->Content() : nullptr;
    if (content == nullptr) return;
    while (static_cast<int>(_sectionViews.size()) < count) {
        _sectionViews.emplace_back(&SagaWordsCollectedSection::CreateInstance(content->GetGameObject()));
    }
}

void SagaWordsCollectedPopup::HideSectionViews() {
    for (auto& section : _sectionViews) {
        if (SagaWordsCollectedSection* view = section.Get()) view->GetGameObject().SetActive(false);
    }
}

// The order matters: the content gets its height, the box is fitted to it, the layout is rebuilt
// at the final sizes, and the scroll goes back to the top last.
void SagaWordsCollectedPopup::RefreshScrollContent(float contentHeight) {
    engine::ui::ScrollRect* scroll = _scrollRect.Get();
    RectTransform* content = scroll != nullptr ? scroll->Content() : nullptr;
    if (content == nullptr) return;
    content->SetSizeDelta({content->SizeDelta().x, contentHeight});
    ApplyDynamicHeight(contentHeight);
    // The grids place their words now, so that the first frame already shows them in place.
    engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(*content);
    ResetScrollPosition();
}

void SagaWordsCollectedPopup::ApplyDynamicHeight(float contentHeight) {
    RectTransform* base = _baseRect.Get();
    RectTransform* main = _mainRect.Get();
    if (base == nullptr || main == nullptr) return;
    // Body height minus viewport height is the fixed 48 of insets, so this is the body height that
    // would show the whole content. Content of 800 wants 848, content of 500 is raised to 700, and
    // content of 1500 is cut to 1244, where the viewport shows 1196 and the rest scrolls.
    const float wanted = std::clamp(base->Height() - GetViewportHeight() + contentHeight, _minPopupHeight, _maxPopupHeight);
    // The body follows the box one to one, so the box changes by the amount the body lacks. From a
    // body of 700 in a box of 930, a wanted 848 gives 848 - 700 + 930 = 1078.
    main->SetSizeDelta({main->SizeDelta().x, wanted - base->Height() + main->SizeDelta().y});
}

void SagaWordsCollectedPopup::ResetScrollPosition() {
    engine::ui::ScrollRect* scroll = _scrollRect.Get();
    if (scroll == nullptr) return;
    // Movement is stopped first, so that leftover scroll speed does not carry the content away
    // from the top again.
    scroll->StopMovement();
    if (RectTransform* content = scroll->Content()) content->SetAnchoredPosition({content->AnchoredPosition().x, 0.0f});
}

void SagaWordsCollectedPopup::ResetPopupHeight() {
    if (RectTransform* main = _mainRect.Get(); main != nullptr && _initialMainHeight > 0.0f) {
        main->SetSizeDelta({main->SizeDelta().x, _initialMainHeight});
    }
}

// Takes the gameplay and main menu locks, while the close and word buttons are set up with
// GameplayUIInputLock, which is not taken here. Each hold is released by DecreaseInputLock from
// both OnHide and Reset.
void SagaWordsCollectedPopup::IncreaseInputLock() {
    _gameplayInputLock.Take(InputLock::GameplayInputLock(), INPUT_LOCK_SOURCE);
    _mainMenuInputLock.Take(InputLock::MainMenuInputLock(), INPUT_LOCK_SOURCE);
}

void SagaWordsCollectedPopup::DecreaseInputLock() {
    _gameplayInputLock.Release();
    _mainMenuInputLock.Release();
}

// ---- queries ----

int SagaWordsCollectedPopup::GetVisibleSectionCount() const {
    return static_cast<int>(
        std::count_if(_sectionViews.begin(), _sectionViews.end(), [](const engine::WeakRef<SagaWordsCollectedSection>& s) {
            const SagaWordsCollectedSection* section = s.Get();
            return section != nullptr && section->GetGameObject().ActiveSelf();
        }));
}

SagaWordsCollectedSection* SagaWordsCollectedPopup::GetSectionView(int index) const {
    return index >= 0 && index < static_cast<int>(_sectionViews.size()) ? _sectionViews[static_cast<size_t>(index)].Get()
                                                                        : nullptr;
}

float SagaWordsCollectedPopup::GetPopupHeight() const {
    const RectTransform* base = _baseRect.Get();
    return base != nullptr ? base->Height() : 0.0f;
}

float SagaWordsCollectedPopup::GetContentHeight() const {
    const engine::ui::ScrollRect* scroll = _scrollRect.Get();
    const RectTransform* content = scroll != nullptr ? scroll->Content() : nullptr;
    return content != nullptr ? content->SizeDelta().y : 0.0f;
}

float SagaWordsCollectedPopup::GetViewportHeight() const {
    const engine::ui::ScrollRect* scroll = _scrollRect.Get();
    const RectTransform* viewport = scroll != nullptr ? scroll->Viewport() : nullptr;
    return viewport != nullptr ? viewport->Height() : 0.0f;
}

// Follows the section order and then the word order inside each section. Hidden pool views are
// skipped, as they can still contain buttons from an earlier list.
std::vector<VorelButton*> SagaWordsCollectedPopup::GetWordButtons() const {
    std::vector<VorelButton*> buttons;
    for (const auto& section : _sectionViews) {
        const SagaWordsCollectedSection* view = section.Get();
        if (view == nullptr || !view->GetGameObject().ActiveSelf()) continue;
        for (VorelButton* button : view->GetWordButtons()) buttons.push_back(button);
    }
    return buttons;
}
