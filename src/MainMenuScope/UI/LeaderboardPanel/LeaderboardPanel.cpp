/*
 * Runs the leaderboard screen: a header with a countdown, a podium, a scrolling list, an offline
 * card and a continue button. Opening it only prepares the show animation and marks it pending;
 * the sequence is built once OnListLayoutCompleted reports that the cards are in place. Each
 * animated rect is recorded with its resting x, so CompleteShowSequence can jump to the end at any
 * moment. That call comes before new entries, the offline state, a replay or a hide, because those
 * steps need every card at rest.
 */
#include "MainMenuScope/UI/LeaderboardPanel/LeaderboardPanel.h"

#include <algorithm>

#include "ApplicationScope/UI/PopupCardLook.h"
#include "ApplicationScope/UI/VorelPressEffectButton.h"
#include "ApplicationScope/UI/VorelText.h"
#include "ApplicationScope/UI/VorelTimerText.h"
#include "ApplicationScope/UI/WidgetBuilder.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "Core/ScopeSystem/Utility/InputLock.h"
#include "Core/UISystem/Components/UIBuilder.h"
#include "Core/UISystem/Data/SoundType.h"
#include "MainMenuScope/UI/LeaderboardPanel/LeaderboardPanelController.h"
#include "MainMenuScope/UI/LeaderboardPanel/LeaderboardPlayerCardView.h"
#include "MainMenuScope/UI/LeaderboardPanel/LeaderboardScrollView.h"
#include "MainMenuScope/UI/LeaderboardPanel/LeaderboardTopThreeRankView.h"
#include "MainMenuScope/UI/LeaderboardPanel/LeaderboardTopThreeView.h"
#include "ResourcesScope/UIResourcesManager.h"
#include "ResourcesScope/Utility/TemplateRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {
using engine::ui::Color;
constexpr Color BACKDROP_COLOR = Color::FromBytes(26, 38, 88);
constexpr Color HEADER_COLOR = Color::FromBytes(40, 58, 124);
constexpr Color LIGHT_TEXT = Color::FromBytes(255, 247, 241);
constexpr Color INFO_COLOR = Color::FromBytes(52, 96, 196);
constexpr Color CIRCLE_COLOR = Color::FromBytes(255, 214, 90);
constexpr float HEADER_HEIGHT = 200.0f;
// Follows from the podium: 360 + 740 = 1100, plus a gap of 20. A change to either podium value has
// to be carried over here.
constexpr float LIST_TOP = 1120.0f;    // from the top edge
// The continue button is centred at 170 and 150 high, so it reaches 245 and the list starts 85
// above it.
constexpr float LIST_BOTTOM = 330.0f;  // from the bottom edge, above the continue button
constexpr float PODIUM_TOP = 360.0f;   // from the top edge
constexpr float PODIUM_HEIGHT = 740.0f;
const std::string EMPTY;

engine::ui::RectTransform* RectOf(engine::Component* component) {
    return component != nullptr ? engine::ui::RectTransform::Of(component->GetGameObject()) : nullptr;
}
}  // namespace

void LeaderboardPanel::RegisterTemplate() {
    TemplateRegistry::RegisterView(UIResourcesManager::PANELS_FOLDER, VIEW_NAME, &BuildTemplate);
}

engine::GameObject& LeaderboardPanel::BuildTemplate(engine::GameObject* parent) {
    UIBuilder::EnsureSprites();
    engine::GameObject& root = engine::GameObject::CreateWith<engine::ui::RectTransform>(VIEW_NAME, parent);
    dynamic_cast<engine::ui::RectTransform&>(root.GetTransform()).Stretch();
    auto& panel = root.AddComponent<LeaderboardPanel>();
    UIBuilder::AddImage(UIBuilder::CreateStretched("Backdrop", root).GetGameObject(), UIBuilder::WHITE_SPRITE, BACKDROP_COLOR,
                        true);

    // Header band: info left, title, hide right; the countdown under it.
    engine::ui::RectTransform& header =
        UIBuilder::CreateRect("Header", root, {0.5f, 1.0f}, {0.0f, -60.0f - HEADER_HEIGHT / 2.0f}, {1110.0f, HEADER_HEIGHT});
    UIBuilder::AddImage(header.GetGameObject(), UIBuilder::PANEL_SPRITE, HEADER_COLOR);
    // The title reaches 350 to each side of the centre. The info button, centred 465 out and 130
    // wide, begins at 400, so 50 stays free between them.
    engine::ui::RectTransform& title =
        UIBuilder::CreateRect("Title", header.GetGameObject(), {0.5f, 0.5f}, {0.0f, 20.0f}, {700.0f, 110.0f});
    panel._headerText = &WidgetBuilder::AddLabel(title.GetGameObject(), 96.0f, LIGHT_TEXT);
    if (VorelText* text = panel._headerText.Get()) text->SetFontAutoSize(48.0f, 96.0f);
    engine::ui::RectTransform& timer =
        UIBuilder::CreateRect("Timer", header.GetGameObject(), {0.5f, 0.0f}, {0.0f, 40.0f}, {600.0f, 60.0f});
    VorelText& timerLabel = WidgetBuilder::AddLabel(timer.GetGameObject(), 44.0f, LIGHT_TEXT);
    auto& timerText = timer.GetGameObject().AddComponent<VorelTimerText>();
    timerText.SetLabel(&timerLabel);
    panel._timerText = &timerText;
    panel._hideButton = &PopupCardLook::AddCloseButton(header.GetGameObject(), "HideButton", {1.0f, 0.5f}, {-90.0f, 0.0f});
    panel._infoButton = &WidgetBuilder::CreatePressEffectButton("InfoButton", header.GetGameObject(), {0.0f, 0.5f}, {90.0f, 0.0f},
                                                                {130.0f, 130.0f}, INFO_COLOR, "i", 64.0f);
    // The tutorial's ring around the info button.
    engine::ui::RectTransform& circle =
        UIBuilder::CreateRect("TutorialCircle", header.GetGameObject(), {0.0f, 0.5f}, {90.0f, 0.0f}, {170.0f, 170.0f});
    UIBuilder::AddImage(circle.GetGameObject(), UIBuilder::CIRCLE_SPRITE,
                        Color(CIRCLE_COLOR.r, CIRCLE_COLOR.g, CIRCLE_COLOR.b, 0.45f));
    circle.GetGameObject().SetActive(false);
    panel._infoButtonTutorialCircle = &circle.GetGameObject();
    // Centred on the 130-wide button and 170 across, the ring shows 20 all round. It is created
    // after the button, so it is moved to the front of the sibling order to lie beneath it.
    circle.GetTransform().SetSiblingIndex(0);

    // The ranking: the podium, then the list.
    engine::ui::RectTransform& list = UIBuilder::CreateStretched("ListContainer", root);
    panel._listContainer = &list.GetGameObject();
    LeaderboardTopThreeView& podium = LeaderboardTopThreeView::Create(
        list.GetGameObject(), {0.5f, 1.0f}, {0.0f, -PODIUM_TOP - PODIUM_HEIGHT / 2.0f}, {1080.0f, PODIUM_HEIGHT});
    panel._topThreeView = &podium;
    // Keeps each place's rect and fade group in podium order, which is also the order they animate
    // in. A missing place leaves null in both arrays at the same index, and the animation skips
    // it.
    for (int i = 0; i < 3; ++i) {
        LeaderboardTopThreeRankView* place = podium.Place(i);
        panel._topThreeRects[static_cast<size_t>(i)] = place != nullptr ? place->Rect() : nullptr;
        panel._topThreeFadeGroups[static_cast<size_t>(i)] = place != nullptr ? place->FadeGroup() : nullptr;
    }
    panel._scrollView = &LeaderboardScrollView::Create(list.GetGameObject(), {0.0f, LIST_BOTTOM}, {0.0f, -LIST_TOP});

    // Sibling of the list container: ShowConnectedState and ShowNoConnectionState switch between
    // the two, and the header and continue button lie outside both.
    engine::ui::RectTransform& offline = UIBuilder::CreateStretched("OfflineContainer", root);
    engine::ui::RectTransform& offlineCard =
        UIBuilder::CreateRect("Card", offline.GetGameObject(), {0.5f, 0.5f}, {0.0f, 100.0f}, {960.0f, 420.0f});
    UIBuilder::AddImage(offlineCard.GetGameObject(), UIBuilder::PANEL_SPRITE, UIBuilder::POPUP_BOX_COLOR);
    engine::ui::RectTransform& offlineText =
        UIBuilder::CreateRect("Description", offlineCard.GetGameObject(), {0.5f, 0.5f}, {0.0f, 0.0f}, {860.0f, 320.0f});
    panel._offlineDescriptionText = &WidgetBuilder::AddLabel(offlineText.GetGameObject(), 52.0f, UIBuilder::POPUP_TEXT_COLOR);
    if (VorelText* text = panel._offlineDescriptionText.Get()) text->SetFontAutoSize(32.0f, 52.0f);
    offline.GetGameObject().SetActive(false);
    panel._offlineContainer = &offline.GetGameObject();

    VorelPressEffectButton& next = WidgetBuilder::CreatePressEffectButton(
        "ContinueButton", root, {0.5f, 0.0f}, {0.0f, 170.0f}, {640.0f, 150.0f}, UIBuilder::PRIMARY_BUTTON_COLOR, " ", 64.0f);
    panel._continueButton = &next;
    panel._continueButtonFadeGroup = &next.GetGameObject().AddComponent<engine::ui::CanvasGroup>();

    // Both move-ins overshoot a little and settle.
    panel._topThreeMoveCurve = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    panel._listMoveCurve = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    return root;
}

void LeaderboardPanel::Initialize(BasePanelController& panelController) {
    BasePanel::Initialize(panelController);
    _panelController = dynamic_cast<LeaderboardPanelController*>(&panelController);
    if (VorelPressEffectButton* hide = _hideButton.Get()) {
        hide->Initialize(&InputLock::MainMenuInputLock(), SoundType::UIClickNoSlide);
        hide->AddClickListener([this] { OnHideButtonClicked(); });
    }
    SetupInfoButton(false);
    if (VorelPressEffectButton* next = _continueButton.Get()) {
        next->Initialize(&InputLock::MainMenuInputLock(), SoundType::UIClickInstantOpen);
        next->AddClickListener([this] { OnContinueButtonClicked(); });
    }
    // The list receives the panel itself, not the controller.
    if (LeaderboardScrollView* list = _scrollView.Get()) list->Initialize(*this);
}

// Also runs on a button that is already wired, when the tutorial starts or ends, so the button is
// reset before it gets its lock and listener again.
void LeaderboardPanel::SetupInfoButton(bool tutorialMode) {
    VorelPressEffectButton* info = _infoButton.Get();
    if (info == nullptr) return;
    info->RefreshPressEffectStartingPosition();
    info->ResetButton();
    // During its tutorial the menu lock is held: the info button answers past it.
    info->Initialize(tutorialMode ? nullptr : &InputLock::MainMenuInputLock(), SoundType::UIClickNoSlide);
    info->AddClickListener([this] { OnInfoButtonClicked(); });
}

// OnHide goes first: it finishes the running animation and returns everything to rest, so the
// buttons, list and podium are not reset while tweens still move them.
void LeaderboardPanel::Reset() {
    OnHide();
    for (VorelPressEffectButton* button : {_hideButton.Get(), _infoButton.Get(), _continueButton.Get()}) {
        if (button != nullptr) button->ResetButton();
    }
    if (LeaderboardScrollView* list = _scrollView.Get()) list->Reset();
    if (LeaderboardTopThreeView* podium = _topThreeView.Get()) podium->Hide();
    BasePanel::Reset();
}

void LeaderboardPanel::OnShown(const PanelOpenData& panelOpenData) {
    BasePanel::OnShown(panelOpenData);  // resets the pose and starts the show animation
    if (VorelText* header = _headerText.Get()) header->SetText(LocalizationSystem::Localize("id_leaderboard"));
    if (VorelPressEffectButton* next = _continueButton.Get()) next->SetButtonText(LocalizationSystem::Localize("id_continue"));
    if (VorelText* offline = _offlineDescriptionText.Get())
        offline->SetText(LocalizationSystem::Localize("id_network_error_info_text"));
}

// Returns the panel to its resting look from any stage of the animation: not started, waiting for
// the list, running or finished. The sound call is killed as well, so a panel closed within the
// delay does not play its opening sound afterwards.
void LeaderboardPanel::OnHide() {
    if (_openSoundSequence.IsActive()) _openSoundSequence.Kill(false);
    CompleteShowSequence();
    // CompleteShowSequence leaves the targets hidden while the animation is still pending. A panel
    // closed before its list was laid out needs the flag cleared and the targets shown here.
    _isShowAnimationPending = false;
    ShowShowAnimationTargets();
    if (engine::GameObject* circle = _infoButtonTutorialCircle.Get()) circle->SetActive(false);
    ShowConnectedState();
    BasePanel::OnHide();
}

// Prepares the animation without playing it, because the rows to animate are unknown until the
// list is laid out. Only the opening sound is scheduled right away, on its own delay.
void LeaderboardPanel::StartShowAnimation() {
    BasePanel::StartShowAnimation();
    if (_openSoundSequence.IsActive()) _openSoundSequence.Kill(false);
    LeaderboardPanelController* controller = _panelController;
    _openSoundSequence = engine::Tweens::DelayedCall(OPEN_SOUND_DELAY, [controller] {
        if (controller != nullptr) controller->PlaySound(SoundType::LeaderboardPanelOpen);
    });
    _openSoundSequence.SetLink(GetGameObject());
    // Finishing the old run can make the targets visible again, so it has to come before they are
    // hidden.
    CompleteShowSequence();
    HideShowAnimationTargets();
    _isShowAnimationPending = true;
}

// The podium places are hidden by alpha alone. Their active state must stay untouched, because
// PlayShowSequence reads it to tell which places are filled.
void LeaderboardPanel::HideShowAnimationTargets() {
    for (const auto& group : _topThreeFadeGroups) {
        if (engine::ui::CanvasGroup* fade = group.Get()) fade->SetAlpha(0.0f);
    }
    if (engine::ui::CanvasGroup* fade = _continueButtonFadeGroup.Get()) fade->SetAlpha(0.0f);
    if (VorelPressEffectButton* next = _continueButton.Get()) next->GetGameObject().SetActive(false);
}

void LeaderboardPanel::ShowShowAnimationTargets() {
    for (const auto& group : _topThreeFadeGroups) {
        if (engine::ui::CanvasGroup* fade = group.Get()) fade->SetAlpha(1.0f);
    }
    if (engine::ui::CanvasGroup* fade = _continueButtonFadeGroup.Get()) fade->SetAlpha(1.0f);
    if (VorelPressEffectButton* next = _continueButton.Get()) next->GetGameObject().SetActive(true);
}

// Plays the animation once per opening. The flag is cleared on the first layout, so later ones,
// such as after a refresh of the entries, leave the cards where they are.
void LeaderboardPanel::OnListLayoutCompleted() {
    if (!_isShowAnimationPending) return;
    _isShowAnimationPending = false;
    PlayShowSequence();
}

// Adds one element's slide and fade to the show sequence. The element is recorded, switched off
// and shifted by amount, then switched on at its start time and moved back. With a resting x of
// 100 and an amount of 200 it starts at 300 and ends at 100.
void LeaderboardPanel::InsertMoveIn(engine::ui::RectTransform& rect, engine::ui::CanvasGroup* group, float at, float amount,
                                    float duration, const engine::AnimationCurve& curve, float fadeDuration) {
    // This must be the resting x. If an earlier run were still in flight, a shifted position would
    // be recorded as the place to return to, which is why PlayShowSequence completes the old run
    // first.
    const float x = rect.AnchoredPosition().x;
    _showAnimationRects.emplace_back(&rect);
    _showAnimationInitialXs.push_back(x);
    // Added even when null, so that the three lists keep matching indices for
    // CompleteShowSequence.
    _showAnimationFadeGroups.emplace_back(group);
    rect.GetGameObject().SetActive(false);
    rect.SetAnchoredPositionX(x + amount);
    if (group != nullptr) group->SetAlpha(0.0f);
    engine::GameObject* object = &rect.GetGameObject();
    _showSequence.InsertCallback(at, [object] { object->SetActive(true); });
    _showSequence.Insert(at, engine::Tweens::AnchorPosX(rect, x, duration).SetEase(curve));
    if (group != nullptr)
        _showSequence.Insert(at, engine::Tweens::Fade(*group, 1.0f, fadeDuration).SetEase(engine::Ease::OutSine));
}

void LeaderboardPanel::PlayShowSequence() {
    CompleteShowSequence();
    _showSequence = engine::Tweens::CreateSequence();
    _showSequence.SetLink(GetGameObject());
    // Podium: the active places in the order first, second, third.
    int activePlaces = 0;
    // Delays count filled places, not indices. With the first and third filled and the second
    // empty, the third starts one step after the first, with no gap for the missing one.
    for (size_t i = 0; i < _topThreeRects.size(); ++i) {
        engine::ui::RectTransform* rect = _topThreeRects[i].Get();
        engine::ui::CanvasGroup* fade = _topThreeFadeGroups[i].Get();
        if (rect == nullptr || !rect->GetGameObject().ActiveSelf()) {
            // No fade is inserted for an inactive place, so its alpha is set to full directly.
            if (fade != nullptr) fade->SetAlpha(1.0f);
            continue;
        }
        InsertMoveIn(*rect, fade, TOP_THREE_START_TIME + static_cast<float>(activePlaces) * TOP_THREE_MOVE_EACH_DELAY,
                     TOP_THREE_MOVE_AMOUNT, TOP_THREE_MOVE_DURATION, _topThreeMoveCurve, TOP_THREE_FADE_DURATION);
        ++activePlaces;
    }
    // Rows, with the pinned card slotted in at the player's place (or as the sixth when pinned).
    LeaderboardScrollView* list = _scrollView.Get();
    _showAnimationCards.clear();
    if (list != nullptr) list->GetActiveCardsInDisplayOrder(_showAnimationCards);
    LeaderboardPlayerCardView* sticky = nullptr;
    const bool hasSticky = list != nullptr && list->TryGetActiveStickyPlayerCard(sticky);
    // Slot of the player's own card in the staggered order. When the card is not pinned, it goes
    // before the first row whose data index is greater than the player's, or after all rows if
    // there is none. With rows 0, 1, 3 and 4 and the player at 2, the slot is 2. A pinned card
    // takes a fixed slot instead, whatever the player's place.
    int stickyOrder = -1;
    if (hasSticky) {
        if (list->IsStickyPlayerCardPinned()) {
            stickyOrder = STICKY_CARD_START_INDEX;
        } else {
            stickyOrder = static_cast<int>(_showAnimationCards.size());
            for (size_t n = 0; n < _showAnimationCards.size(); ++n) {
                if (_showAnimationCards[n]->DataIndex() <= list->PlayerIndex()) continue;
                stickyOrder = static_cast<int>(n);
                break;
            }
        }
    }
    const bool pinned = hasSticky && list->IsStickyPlayerCardPinned();
    for (size_t n = 0; n < _showAnimationCards.size(); ++n) {
        LeaderboardPlayerCardView* card = _showAnimationCards[n];
        int order = static_cast<int>(n);
        // Rows from the player's slot on move back one step to make room: in the example above,
        // the rows start in slots 0, 1, 3 and 4. A pinned card lies outside the rows' order, so
        // they keep their own slots.
        if (hasSticky && !pinned && order >= stickyOrder) ++order;
        if (engine::ui::RectTransform* rect = card->RectTransform())
            InsertMoveIn(*rect, card->FadeGroup(), LIST_START_TIME + static_cast<float>(order) * LIST_MOVE_EACH_DELAY,
                         LIST_MOVE_AMOUNT, LIST_MOVE_DURATION, _listMoveCurve, LIST_FADE_DURATION);
    }
    if (hasSticky && sticky != nullptr) {
        const float at = LIST_START_TIME + static_cast<float>(stickyOrder) * LIST_MOVE_EACH_DELAY;
        if (engine::ui::RectTransform* rect = sticky->RectTransform())
            InsertMoveIn(*rect, sticky->FadeGroup(), at, LIST_MOVE_AMOUNT, LIST_MOVE_DURATION, _listMoveCurve,
                         LIST_FADE_DURATION);
        for (engine::ui::CanvasGroup* overlay : {sticky->TopOverlayFadeGroup(), sticky->BottomOverlayFadeGroup()}) {
            if (overlay == nullptr) continue;
            // Kept apart from the recorded rects because the overlays only fade: they have no x to
            // restore, and completing the run just sets their alpha to 1.
            _showAnimationOverlayFadeGroups.emplace_back(overlay);
            overlay->SetAlpha(0.0f);
            _showSequence.Insert(
                at + STICKY_OVERLAY_FADE_DELAY,
                engine::Tweens::Fade(*overlay, 1.0f, STICKY_OVERLAY_FADE_DURATION).SetEase(engine::Ease::OutSine));
        }
    }
    // The continue button last.
    if (VorelPressEffectButton* next = _continueButton.Get()) {
        engine::GameObject* object = &next->GetGameObject();
        _showSequence.InsertCallback(CONTINUE_BUTTON_START_TIME, [object] { object->SetActive(true); });
        if (engine::ui::CanvasGroup* fade = _continueButtonFadeGroup.Get())
            _showSequence.Insert(CONTINUE_BUTTON_START_TIME,
                                 engine::Tweens::Fade(*fade, 1.0f, CONTINUE_BUTTON_FADE_DURATION).SetEase(engine::Ease::OutSine));
    }
}

// Brings the show animation to its end state at once, and may be called at any time, also when
// nothing is running. Afterwards the records are empty, so a second call has no cards left to
// move.
void LeaderboardPanel::CompleteShowSequence() {
    if (_showSequence.IsActive()) _showSequence.Kill(true);
    // Written out even after the kill, because the records outlive a sequence that ended by
    // itself. Rects destroyed in the meantime are skipped.
    for (size_t i = 0; i < _showAnimationRects.size(); ++i) {
        engine::ui::RectTransform* rect = _showAnimationRects[i].Get();
        if (rect == nullptr) continue;
        rect->SetAnchoredPositionX(_showAnimationInitialXs[i]);
        if (engine::ui::CanvasGroup* fade = _showAnimationFadeGroups[i].Get()) fade->SetAlpha(1.0f);
        rect->GetGameObject().SetActive(true);
    }
    for (const auto& overlay : _showAnimationOverlayFadeGroups) {
        if (engine::ui::CanvasGroup* fade = overlay.Get()) fade->SetAlpha(1.0f);
    }
    // Entries can arrive while the animation still waits for the list layout. Nothing is recorded
    // then and the flag is set, so the targets stay hidden; showing them would flash the podium
    // before it slides in.
    if (!_showAnimationRects.empty() || !_isShowAnimationPending) ShowShowAnimationTargets();
    _showAnimationRects.clear();
    _showAnimationInitialXs.clear();
    _showAnimationFadeGroups.clear();
    _showAnimationOverlayFadeGroups.clear();
    _showAnimationCards.clear();
}

void LeaderboardPanel::ShowEntries(const std::vector<LeaderboardEntryViewData>& topThreeEntries,
                                   std::vector<LeaderboardEntryViewData> listEntries) {
    // Completing the run switches every recorded card on again, so it has to happen before the
    // podium and the list decide which cards the new entries need.
    CompleteShowSequence();
    if (LeaderboardTopThreeView* podium = _topThreeView.Get()) podium->Show(topThreeEntries);
    if (LeaderboardScrollView* list = _scrollView.Get()) list->ShowEntries(std::move(listEntries));
}

// Also called by OnHide, so that the next opening does not begin with the offline card left over
// from the last one.
void LeaderboardPanel::ShowConnectedState() {
    if (engine::GameObject* offline = _offlineContainer.Get()) offline->SetActive(false);
    if (engine::GameObject* list = _listContainer.Get()) list->SetActive(true);
}

// The animation is completed before the podium and list are hidden, as completing it afterwards
// would switch their cards back on.
void LeaderboardPanel::ShowNoConnectionState() {
    CompleteShowSequence();
    if (LeaderboardTopThreeView* podium = _topThreeView.Get()) podium->Hide();
    if (LeaderboardScrollView* list = _scrollView.Get()) list->Hide();
    if (engine::GameObject* list = _listContainer.Get()) list->SetActive(false);
    if (engine::GameObject* offline = _offlineContainer.Get()) offline->SetActive(true);
}

void LeaderboardPanel::RefreshEntries() {
    if (_panelController != nullptr) _panelController->RefreshEntries();
}

// Null when the info button no longer exists.
engine::ui::RectTransform* LeaderboardPanel::GetInfoButtonRectTransform() const { return RectOf(_infoButton.Get()); }

// Keeps the ring and the button's lock in step: true shows the ring and lets the button ignore the
// menu lock, false hides it and binds the button to that lock again.
void LeaderboardPanel::SetInfoButtonTutorialClickMode(bool enabled) {
    SetupInfoButton(enabled);
    if (engine::GameObject* circle = _infoButtonTutorialCircle.Get()) circle->SetActive(enabled);
}

void LeaderboardPanel::OnHideButtonClicked() {
    if (_panelController != nullptr) _panelController->HidePanel();
}

void LeaderboardPanel::OnInfoButtonClicked() {
    if (_panelController != nullptr) _panelController->OnInfoButtonClicked();
}

void LeaderboardPanel::OnContinueButtonClicked() {
    if (_panelController != nullptr) _panelController->OnContinueButtonClicked();
}

// Looks at the card's own active flag, so the answer does not depend on whether the panel around
// it is active.
bool LeaderboardPanel::IsOfflineShown() const {
    const engine::GameObject* offline = _offlineContainer.Get();
    return offline != nullptr && offline->ActiveSelf();
}

bool LeaderboardPanel::IsInfoTutorialCircleShown() const {
    const engine::GameObject* circle = _infoButtonTutorialCircle.Get();
    return circle != nullptr && circle->ActiveSelf();
}

const std::string& LeaderboardPanel::HeaderText() const {
    const VorelText* header = _headerText.Get();
    return header != nullptr ? header->GetText() : EMPTY;
}

// The hide button stands for the back key, so both close the panel through the same listener.
engine::ui::Button* LeaderboardPanel::GetBackKeyButton() const { return _hideButton.Get(); }
