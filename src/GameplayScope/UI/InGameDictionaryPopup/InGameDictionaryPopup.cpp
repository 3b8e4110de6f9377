/*
 * Builds the dictionary dialog and animates its two word pages, while the choice of word stays
 * with the controller. Button clicks and page drags go straight to the controller, which answers
 * with ShowWord, SlideToWord or one of the drag methods. A slide locks the arrows and page drags;
 * when a committed slide completes, the two page references swap roles, input is unlocked and
 * OnWordTransitionCompleted lets the controller accept the next turn. Pages arrive through
 * SetWordPages and are held weakly, so the code checks for a missing page before touching it.
 */
#include "GameplayScope/UI/InGameDictionaryPopup/InGameDictionaryPopup.h"

#include <fmt/format.h>

#include "ApplicationScope/Dictionary/InGameDictionaryWordPage.h"
#include "ApplicationScope/Extensions/WordDisplayExtensions.h"
#include "ApplicationScope/UI/PopupCardLook.h"
#include "ApplicationScope/UI/VorelButton.h"
#include "ApplicationScope/UI/VorelPressEffectButton.h"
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
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"

namespace {
using engine::ui::Color;
constexpr const char* VIEW_NAME = "InGameDictionaryPopup";
constexpr float BOX_WIDTH = 980.0f;
constexpr float BOX_HEIGHT = 1300.0f;
// Also the fallback slide distance in GetPanelWidth, so a change here changes how far pages travel
// when the panel is gone.
constexpr float PANEL_WIDTH = 880.0f;
constexpr float PANEL_HEIGHT = 900.0f;
constexpr Color PANEL_COLOR = Color::FromBytes(255, 251, 243);

constexpr float UNAVAILABLE_ARROW_ALPHA = 0.35f;

// An arrow without a word on its side is faded, so that it does not look tappable. An arrow only
// locked while a page slides keeps its look.
void SetArrowAvailable(VorelButton* button, bool isAvailable) {
    if (button == nullptr) return;
    const float alpha = isAvailable ? 1.0f : UNAVAILABLE_ARROW_ALPHA;
    for (engine::ui::Graphic* graphic : button->GetGameObject().GetComponentsInChildren<engine::ui::Graphic>(true)) {
        graphic->SetAlpha(alpha);
    }
}

// A tween of a page's slide offset that dies with the page.
engine::Tween SlideTween(InGameDictionaryWordPage& page, float endOffset) {
    // Both lambdas below keep this raw pointer, so the link to the page's object is what stops
    // them from running on a destroyed page.
    InGameDictionaryWordPage* target = &page;
    engine::Tween tween =
        engine::Tweens::To([target] { return target->SlideOffset(); }, [target](float offset) { target->SetSlideOffset(offset); },
                           endOffset, InGameDictionaryPopup::WORD_SLIDE_DURATION);
    tween.SetEase(InGameDictionaryPopup::WORD_SLIDE_EASE).SetLink(page.GetGameObject());
    return tween;
}
}  // namespace

void InGameDictionaryPopup::RegisterTemplate() {
    TemplateRegistry::RegisterView(UIResourcesManager::POPUPS_FOLDER, VIEW_NAME, &BuildTemplate);
}

engine::GameObject& InGameDictionaryPopup::BuildTemplate(engine::GameObject* parent) {
    // CreatePopupRoot yields two objects: the box as its return value and the root through this
    // out parameter. The popup component goes on the root, while the visible parts are attached to
    // the box.
    engine::GameObject* root = nullptr;
    engine::ui::RectTransform& box = UIBuilder::CreatePopupRoot(VIEW_NAME, parent, {BOX_WIDTH, BOX_HEIGHT}, root);
    engine::GameObject& base = box.GetGameObject();
    auto& popup = root->AddComponent<InGameDictionaryPopup>();
    popup.SetTransformBase(&box);

    engine::ui::RectTransform& header = UIBuilder::CreateRect("Header", base, {0.5f, 1.0f}, {0.0f, -90.0f}, {700.0f, 110.0f});
    popup._headerText = &WidgetBuilder::AddLabel(header.GetGameObject(), 76.0f, UIBuilder::POPUP_TEXT_COLOR, "Dictionary");
    popup._hideButton =
        static_cast<VorelButton*>(&PopupCardLook::AddCloseButton(base, "HideButton", {1.0f, 1.0f}, {-70.0f, -70.0f}));

    // The pages fill this panel; its width is the distance a page slides. It clips the page
    // waiting beside it and a definition scrolled past its edges.
    engine::ui::RectTransform& panel =
        UIBuilder::CreateRect("DefinitionsPanel", base, {0.5f, 0.5f}, {0.0f, 20.0f}, {PANEL_WIDTH, PANEL_HEIGHT});
    UIBuilder::AddImage(panel.GetGameObject(), UIBuilder::PANEL_SPRITE, PANEL_COLOR, true);
    panel.GetGameObject().AddComponent<engine::ui::Mask>();
    popup._definitionsPanel = &panel;

    engine::ui::RectTransform& empty =
        UIBuilder::CreateRect("EmptyState", base, {0.5f, 0.5f}, {0.0f, 20.0f}, {PANEL_WIDTH, 400.0f});
    popup._emptyStateText = &WidgetBuilder::AddLabel(empty.GetGameObject(), 56.0f, UIBuilder::POPUP_TEXT_COLOR);
    popup._emptyStatePanel = &empty.GetGameObject();
    // The template starts with the definitions panel on and the empty state off, the same pairing
    // SetEmptyStateVisible keeps later.
    empty.GetGameObject().SetActive(false);

    popup._previousWordButton = &WidgetBuilder::CreateButton("PreviousWordButton", base, {0.5f, 0.0f}, {-300.0f, 110.0f},
                                                             {140.0f, 120.0f}, UIBuilder::SECONDARY_BUTTON_COLOR, "<", 70.0f);
    popup._nextWordButton = &WidgetBuilder::CreateButton("NextWordButton", base, {0.5f, 0.0f}, {300.0f, 110.0f}, {140.0f, 120.0f},
                                                         UIBuilder::SECONDARY_BUTTON_COLOR, ">", 70.0f);
    engine::ui::RectTransform& index = UIBuilder::CreateRect("WordIndex", base, {0.5f, 0.0f}, {0.0f, 110.0f}, {300.0f, 100.0f});
    popup._wordIndexText = &WidgetBuilder::AddLabel(index.GetGameObject(), 60.0f, UIBuilder::POPUP_TEXT_COLOR);
    return *root;
}

// ---- lifecycle ----

void InGameDictionaryPopup::Initialize(BasePopupController& popupController) {
    BasePopup::Initialize(popupController);
    // A controller of another type leaves this null, and the handlers then ignore clicks and
    // drags.
    _popupController = dynamic_cast<InGameDictionaryPopupController*>(&popupController);
    // The three buttons share this lock. OnShown takes the GameplayInputLock and MainMenuInputLock
    // instead, so the popup's own holds are not placed on the lock given to its buttons.
    VorelLock* lock = &InputLock::GameplayUIInputLock();
    if (VorelButton* hide = _hideButton.Get()) {
        hide->Initialize(lock, SoundType::UIClickNoSlide);
        hide->AddListener([this] { OnHideButtonClicked(); });
    }
    if (VorelButton* previous = _previousWordButton.Get()) {
        previous->Initialize(lock, SoundType::UIClickInstantOpen);
        previous->AddListener([this] { OnPreviousWordButtonClicked(); });
    }
    if (VorelButton* next = _nextWordButton.Get()) {
        next->Initialize(lock, SoundType::UIClickInstantOpen);
        next->AddListener([this] { OnNextWordButtonClicked(); });
    }
}

void InGameDictionaryPopup::Reset() {
    BasePopup::Reset();
    // Must run while _popupController is still set, because it reports the end of any transition
    // to the controller.
    RestoreWordPages();
    _wordSlideSequence = {};
    SetEmptyStateVisible(false);
    ClearWordContent();
    _popupController = nullptr;
    for (VorelButton* button : {_hideButton.Get(), _previousWordButton.Get(), _nextWordButton.Get()}) {
        if (button != nullptr) button->ResetButton();
    }
}

void InGameDictionaryPopup::OnShown(const PopupOpenData* openData) {
    BasePopup::OnShown(openData);
    // Both holds last until OnHide releases them, or until the view dies if that comes first.
    _gameplayInputLockHold.Take(InputLock::GameplayInputLock(), INPUT_LOCK_SOURCE);
    _mainMenuInputLockHold.Take(InputLock::MainMenuInputLock(), INPUT_LOCK_SOURCE);
}

// The popup's own state is settled first and the base class is told last. Any turn in progress is
// closed before the pages are emptied, so no slide goes on over cleared content.
void InGameDictionaryPopup::OnHide() {
    RestoreWordPages();
    SetEmptyStateVisible(false);
    ClearWordContent();
    _gameplayInputLockHold.Release();
    _mainMenuInputLockHold.Release();
    BasePopup::OnHide();
}

// ---- pages ----

void InGameDictionaryPopup::SetWordPages(InGameDictionaryWordPage& currentWordPage, InGameDictionaryWordPage& incomingWordPage) {
    engine::ui::RectTransform* panel = _definitionsPanel.Get();
    _currentWordPage = &currentWordPage;
    _incomingWordPage = &incomingWordPage;
    // Both pages get the same parent and callbacks because they trade roles after each completed
    // turn: the incoming page of one turn is the one being dragged in the next.
    for (InGameDictionaryWordPage* page : {&currentWordPage, &incomingWordPage}) {
        if (panel != nullptr) page->AttachTo(panel->GetGameObject());
        page->Initialize([this](const std::u16string& word, bool isLiked) { OnWordFeedback(word, isLiked); },
                         [this](float offset) { OnHorizontalPageDrag(offset); },
                         [this](float offset) { OnHorizontalPageDragEnd(offset); });
    }
    // The second page waits hidden until a turn or a drag binds a word to it.
    incomingWordPage.GetGameObject().SetActive(false);
}

// Settles the pages before dropping them, since resetting their offsets and hiding the incoming
// one goes through these references. The page objects are not given back here; the controller that
// supplied them does that.
void InGameDictionaryPopup::ReleaseWordPages() {
    RestoreWordPages();
    _currentWordPage = nullptr;
    _incomingWordPage = nullptr;
}

void InGameDictionaryPopup::ClearWordContent() {
    if (InGameDictionaryWordPage* page = _currentWordPage.Get()) page->Clear();
    if (InGameDictionaryWordPage* page = _incomingWordPage.Get()) page->Clear();
    if (VorelText* text = _wordIndexText.Get()) text->SetText({});
    // With both directions closed, ApplyNavigationButtons disables and fades the arrows, so a
    // cleared popup offers no turn.
    _canGoPrevious = false;
    _canGoNext = false;
    ApplyNavigationButtons();
}

void InGameDictionaryPopup::ShowEmptyState() {
    SetEmptyStateVisible(true);
    if (VorelText* text = _emptyStateText.Get()) text->SetText(LocalizationSystem::Localize("id_dictionary_empty_state"));
    // Written directly because StoreNavigationState shows index + 1 and would turn index 0 of 0
    // into "1/0".
    if (VorelText* text = _wordIndexText.Get()) text->SetText("0/0");
    _canGoPrevious = false;
    _canGoNext = false;
    ApplyNavigationButtons();
}

void InGameDictionaryPopup::RestoreContentState() { SetEmptyStateVisible(false); }

// The panel and the empty state get opposite values, so one replaces the other. Hiding the panel
// also hides the pages attached to it, without changing their own active flags.
void InGameDictionaryPopup::SetEmptyStateVisible(bool isVisible) {
    if (engine::ui::RectTransform* panel = _definitionsPanel.Get()) panel->GetGameObject().SetActive(!isVisible);
    if (engine::GameObject* empty = _emptyStatePanel.Get()) empty->SetActive(isVisible);
}

// ---- words ----

void InGameDictionaryPopup::ShowWord(int index, int count, const std::u16string& word, const std::string& definition,
                                     std::optional<bool> wordFeedback) {
    SetEmptyStateVisible(false);
    // Comes before the bind: any running slide is ended first, and the word then goes to whichever
    // page is current afterwards, standing at offset 0.
    RestoreWordPages();
    if (InGameDictionaryWordPage* page = _currentWordPage.Get()) BindPage(*page, word, definition, wordFeedback);
    StoreNavigationState(index, count);
    // Needed even without a slide, because RestoreWordPages clears the flags but leaves buttons
    // and page drags as they were.
    UnlockWordSlideInput();
}

// The index is already that of the arriving word. With a panel 880 wide, a next turn has
// slideAmount -880: the incoming page starts at 880 and moves to 0 while the current one moves
// from 0 to -880. A previous turn mirrors this.
void InGameDictionaryPopup::SlideToWord(bool isNext, int index, int count, const std::u16string& word,
                                        const std::string& definition, std::optional<bool> wordFeedback) {
    const float slideAmount = isNext ? -GetPanelWidth() : GetPanelWidth();
    if (InGameDictionaryWordPage* incoming = _incomingWordPage.Get()) {
        incoming->SetSlideOffset(-slideAmount);
        BindPage(*incoming, word, definition, wordFeedback);
    }
    // Stored before the animation, so the counter and the arrow fading show the destination from
    // the first frame. The arrows become tappable again only after UnlockWordSlideInput.
    StoreNavigationState(index, count);
    LockWordSlideInput();
    PlayWordSlide(slideAmount, [this] { CompleteWordSlide(); });
}

void InGameDictionaryPopup::UpdateHorizontalDrag(float offset) {
    (void)offset;
    // The controller also calls this when the finger returns to exactly zero, so the neighbour
    // disappears there even if one exists.
    if (InGameDictionaryWordPage* current = _currentWordPage.Get()) current->SetSlideOffset(0.0f);
    HideIncomingWordPage();
    // Dragging back toward a neighbour binds it again.
    _hasBoundIncomingForDrag = false;
}

void InGameDictionaryPopup::UpdateHorizontalDrag(float offset, const std::u16string& word, const std::string& definition,
                                                 std::optional<bool> wordFeedback, bool isNext) {
    if (!_isLiveHorizontalDrag) BeginLiveHorizontalDrag();
    InGameDictionaryWordPage* current = _currentWordPage.Get();
    InGameDictionaryWordPage* incoming = _incomingWordPage.Get();
    if (current == nullptr || incoming == nullptr) return;
    // Binding happens on the first move and when the side changes, not on each move. Going from
    // -30 to 30 on an 880 panel rebinds the page from the next word to the previous one, and its
    // offset jumps from 850 to -850.
    if (!_hasBoundIncomingForDrag || _horizontalDragIsNext != isNext) {
        BindPage(*incoming, word, definition, wordFeedback);
        incoming->SetDragEnabled(false);
        _hasBoundIncomingForDrag = true;
        _horizontalDragIsNext = isNext;
    }
    // The pages stay one panel width apart, edge to edge. At offset -200 toward the next word, the
    // current page stands at -200 and the incoming one at 680.
    current->SetSlideOffset(offset);
    incoming->SetSlideOffset(offset + (isNext ? GetPanelWidth() : -GetPanelWidth()));
}

void InGameDictionaryPopup::BeginLiveHorizontalDrag() {
    // A slide still running is left where it stands: the finger takes the pages from here.
    if (_wordSlideSequence.IsActive()) _wordSlideSequence.Kill(false);
    _isLiveHorizontalDrag = true;
    _hasBoundIncomingForDrag = false;
    if (InGameDictionaryWordPage* current = _currentWordPage.Get()) current->SetSlideOffset(0.0f);
    HideIncomingWordPage();
    // The arrows are off for the whole drag, so a tap cannot start a slide that would compete with
    // the finger for the page offsets.
    if (VorelButton* previous = _previousWordButton.Get()) previous->SetInteractable(false);
    if (VorelButton* next = _nextWordButton.Get()) next->SetInteractable(false);
    // The current page keeps its drag enabled, since it is the one reporting the finger's moves.
    if (InGameDictionaryWordPage* incoming = _incomingWordPage.Get()) incoming->SetDragEnabled(false);
}

// The pages go on from where the finger left them. Released at -200 on an 880 panel, the current
// page runs from -200 to -880 and the incoming one from 680 to 0, over the same duration as an
// arrow turn. The index passed in is the new word's.
void InGameDictionaryPopup::FinishHorizontalDrag(bool isNext, int index, int count) {
    _isLiveHorizontalDrag = false;
    _hasBoundIncomingForDrag = false;
    StoreNavigationState(index, count);
    LockWordSlideInput();
    // An arrow tap has the same sound set on its button; a drag presses no button, so the sound is
    // asked for here.
    if (_popupController != nullptr) _popupController->PlayWordTurnSound();
    PlayWordSlide(isNext ? -GetPanelWidth() : GetPanelWidth(), [this] { CompleteWordSlide(); });
}

// Slides both pages back to where they were before the drag. The index did not change, so the
// navigation state is left alone.
void InGameDictionaryPopup::CancelHorizontalDrag() {
    _isLiveHorizontalDrag = false;
    _hasBoundIncomingForDrag = false;
    LockWordSlideInput();
    if (_wordSlideSequence.IsActive()) _wordSlideSequence.Kill(true);
    _wordSlideSequence = engine::Tweens::CreateSequence();
    if (InGameDictionaryWordPage* current = _currentWordPage.Get()) _wordSlideSequence.Insert(0.0f, SlideTween(*current, 0.0f));
    InGameDictionaryWordPage* incoming = _incomingWordPage.Get();
    // After a drag at an edge the neighbour is hidden and needs no tween; the current page's tween
    // alone then carries the sequence to its completion.
    if (incoming != nullptr && incoming->GetGameObject().ActiveSelf()) {
        // The side is read from where the page stands: at 680 it leaves to 880, at -680 to -880.
        // Sending it the other way would drag it across the current page.
        const float away = incoming->SlideOffset() >= 0.0f ? GetPanelWidth() : -GetPanelWidth();
        _wordSlideSequence.Insert(0.0f, SlideTween(*incoming, away));
    }
    _wordSlideSequence.OnComplete([this] { CompleteCancelledWordSlide(); });
}

// Shared by arrow turns and committed drags. Starting offsets are not set here, so the caller must
// have placed the pages already. Both tweens are inserted at time 0 and run together.
void InGameDictionaryPopup::PlayWordSlide(float slideAmount, std::function<void()> onComplete) {
    if (_wordSlideSequence.IsActive()) _wordSlideSequence.Kill(true);
    _wordSlideSequence = engine::Tweens::CreateSequence();
    if (InGameDictionaryWordPage* current = _currentWordPage.Get())
        _wordSlideSequence.Insert(0.0f, SlideTween(*current, slideAmount));
    if (InGameDictionaryWordPage* incoming = _incomingWordPage.Get())
        _wordSlideSequence.Insert(0.0f, SlideTween(*incoming, 0.0f));
    _wordSlideSequence.OnComplete(std::move(onComplete));
}

void InGameDictionaryPopup::CompleteWordSlide() {
    // The page that came in is the shown one now; the other waits hidden for the next turn.
    engine::WeakRef<InGameDictionaryWordPage> shown = _incomingWordPage;
    _incomingWordPage = _currentWordPage;
    _currentWordPage = shown;
    // Must follow the swap: by now the incoming reference names the page that slid out. Before the
    // swap it would hide the word just brought in.
    HideIncomingWordPage();
    FinishWordTransition();
}

// No swap here, because the current page came back to the middle and stays the shown one.
void InGameDictionaryPopup::CompleteCancelledWordSlide() {
    HideIncomingWordPage();
    FinishWordTransition();
}

void InGameDictionaryPopup::HideIncomingWordPage() {
    if (InGameDictionaryWordPage* incoming = _incomingWordPage.Get()) {
        // Clearing the offset as well means a hidden page keeps no position from its last slide.
        incoming->SetSlideOffset(0.0f);
        incoming->GetGameObject().SetActive(false);
    }
}

// Input is unlocked first and the controller told second, so its permission to turn comes when the
// popup is ready for it.
void InGameDictionaryPopup::FinishWordTransition() {
    UnlockWordSlideInput();
    if (_popupController != nullptr) _popupController->OnWordTransitionCompleted();
}

// Ends a slide or drag at once and leaves the current page at rest with the other hidden. It may
// be called when nothing is moving or no pages are set.
void InGameDictionaryPopup::RestoreWordPages() {
    if (_wordSlideSequence.IsActive()) _wordSlideSequence.Kill(true);
    _isLiveHorizontalDrag = false;
    _hasBoundIncomingForDrag = false;
    _isWordSlideActive = false;
    // A live drag has no sequence whose completion would report back, so without this call the
    // controller would go on refusing turns.
    if (_popupController != nullptr) _popupController->OnWordTransitionCompleted();
    if (InGameDictionaryWordPage* current = _currentWordPage.Get()) current->SetSlideOffset(0.0f);
    HideIncomingWordPage();
}

// For index 0 of 5 the text is "1/5", previous is closed and next is open because 0 < 4. With a
// single word both directions are closed. This changes the look of the arrows but not whether they
// react, so it can run during a slide.
void InGameDictionaryPopup::StoreNavigationState(int index, int count) {
    _navCurrentIndex = index;
    _navTotalCount = count;
    _canGoPrevious = index > 0;
    _canGoNext = index < count - 1;
    if (VorelText* text = _wordIndexText.Get()) text->SetText(fmt::format("{0}/{1}", index + 1, count));
    SetArrowAvailable(_previousWordButton.Get(), _canGoPrevious);
    SetArrowAvailable(_nextWordButton.Get(), _canGoNext);
}

void InGameDictionaryPopup::LockWordSlideInput() {
    _isWordSlideActive = true;
    if (VorelButton* previous = _previousWordButton.Get()) previous->SetInteractable(false);
    if (VorelButton* next = _nextWordButton.Get()) next->SetInteractable(false);
    // A drag during the slide would write the same offsets the tweens are writing.
    if (InGameDictionaryWordPage* page = _currentWordPage.Get()) page->SetDragEnabled(false);
    if (InGameDictionaryWordPage* page = _incomingWordPage.Get()) page->SetDragEnabled(false);
}

// Arrows return according to the stored navigation state, so StoreNavigationState has to run
// before this.
void InGameDictionaryPopup::UnlockWordSlideInput() {
    _isWordSlideActive = false;
    ApplyNavigationButtons();
    if (InGameDictionaryWordPage* page = _currentWordPage.Get()) page->SetDragEnabled(true);
    // The hidden page is enabled too, because it may have been switched off as the incoming page
    // of a drag and becomes the current one after the next turn.
    if (InGameDictionaryWordPage* page = _incomingWordPage.Get()) page->SetDragEnabled(true);
}

void InGameDictionaryPopup::ApplyNavigationButtons() {
    if (VorelButton* previous = _previousWordButton.Get()) previous->SetInteractable(_canGoPrevious);
    if (VorelButton* next = _nextWordButton.Get()) next->SetInteractable(_canGoNext);
    SetArrowAvailable(_previousWordButton.Get(), _canGoPrevious);
    SetArrowAvailable(_nextWordButton.Get(), _canGoNext);
}

// The page receives both the UTF-16 word and its UTF-8 display form. The controller looks feedback
// up by the UTF-16 form, so the display form cannot stand in for it.
void InGameDictionaryPopup::BindPage(InGameDictionaryWordPage& page, const std::u16string& word, const std::string& definition,
                                     std::optional<bool> wordFeedback) {
    page.Bind(word, WordDisplayExtensions::ToDisplayWord(engine::text::Utf16ToUtf8(word)), definition, wordFeedback);
}

// ---- handlers ----

void InGameDictionaryPopup::OnHideButtonClicked() {
    // No callbacks are needed from here; the controller adds its own step that returns the pages.
    if (_popupController != nullptr) _popupController->Hide(nullptr, nullptr);
}

void InGameDictionaryPopup::OnPreviousWordButtonClicked() {
    if (_popupController != nullptr) _popupController->ShowPreviousWord();
}

void InGameDictionaryPopup::OnNextWordButtonClicked() {
    if (_popupController != nullptr) _popupController->ShowNextWord();
}

// The word comes from the tapped page rather than from the current index, which may already have
// moved on during a slide.
void InGameDictionaryPopup::OnWordFeedback(const std::u16string& word, bool isLiked) {
    if (_popupController != nullptr) _popupController->SendWordFeedback(word, isLiked);
}

// The offset goes on unchanged. The controller picks the neighbour and calls back into one of the
// UpdateHorizontalDrag overloads.
void InGameDictionaryPopup::OnHorizontalPageDrag(float offset) {
    if (_popupController != nullptr) _popupController->OnHorizontalPageDrag(offset);
}

void InGameDictionaryPopup::OnHorizontalPageDragEnd(float offset) {
    if (_popupController != nullptr) _popupController->OnHorizontalPageDragEnd(offset);
}

// ---- queries ----

float InGameDictionaryPopup::GetPanelWidth() const {
    const engine::ui::RectTransform* panel = _definitionsPanel.Get();
    return panel != nullptr ? panel->Width() : PANEL_WIDTH;
}

const std::string& InGameDictionaryPopup::GetWordText() const {
    // Static, so that the returned reference outlives the call when there is no page. The two
    // getters below do the same.
    static const std::string empty;
    const InGameDictionaryWordPage* page = _currentWordPage.Get();
    return page != nullptr ? page->GetWordText() : empty;
}

const std::string& InGameDictionaryPopup::GetDefinitionText() const {
    static const std::string empty;
    const InGameDictionaryWordPage* page = _currentWordPage.Get();
    return page != nullptr ? page->GetDefinitionText() : empty;
}

// During a slide this already shows the destination, such as "3/5", while GetWordText still reads
// the outgoing page until the swap.
const std::string& InGameDictionaryPopup::GetIndexText() const {
    static const std::string empty;
    const VorelText* text = _wordIndexText.Get();
    return text != nullptr ? text->GetText() : empty;
}

bool InGameDictionaryPopup::IsEmptyStateVisible() const {
    const engine::GameObject* empty = _emptyStatePanel.Get();
    return empty != nullptr && empty->ActiveSelf();
}
