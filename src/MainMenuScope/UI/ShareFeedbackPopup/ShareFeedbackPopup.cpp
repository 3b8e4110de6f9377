/*
 * Builds the feedback form and runs it from opening to thank-you. RegisterTemplate hands
 * BuildTemplate to the registry; Initialize hooks up the buttons and the input, and records the
 * panel's resting place and the label colours that the restore steps rely on. Typing switches the
 * share button on or off, a click passes the text to the controller, and StartHideAnimation plays
 * the thank-you when the popup closes after that click. OnShown, OnHide and Reset go through the
 * same restore helpers, so a closing cut short leaves nothing over for the next showing.
 */
#include "MainMenuScope/UI/ShareFeedbackPopup/ShareFeedbackPopup.h"

#include <cmath>

#include "ApplicationScope/UI/PopupCardLook.h"
#include "ApplicationScope/UI/WidgetBuilder.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "Core/ScopeSystem/Utility/InputLock.h"
#include "Core/UISystem/Components/UIBuilder.h"
#include "Core/UISystem/Data/SoundType.h"
#include "MainMenuScope/UI/RateUsPopup/UserFeedbackAnalytics.h"
#include "MainMenuScope/UI/ShareFeedbackPopup/ShareFeedbackPopupController.h"
#include "ResourcesScope/UIResourcesManager.h"
#include "ResourcesScope/Utility/TemplateRegistry.h"
#include "engine/platform/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"

namespace {
using engine::ui::Color;
namespace Look = PopupCardLook;
// The registry entry and BuildPopupCard share this name; the controller's header declares its own
// constant with the same text.
constexpr const char* VIEW_NAME = "ShareFeedbackPopup";
constexpr float CARD_WIDTH = 980.0f;
constexpr float CARD_HEIGHT = 1180.0f;
constexpr Color THANKS_COLOR = Color::FromBytes(250, 244, 232);
}  // namespace

void ShareFeedbackPopup::RegisterTemplate() {
    TemplateRegistry::RegisterView(UIResourcesManager::POPUPS_FOLDER, VIEW_NAME, &BuildTemplate);
}

// Stores each widget in a weak reference as it is made, since the other methods reach the widgets
// only that way and skip a reference that is empty. The visible texts come later, in OnShown.
engine::GameObject& ShareFeedbackPopup::BuildTemplate(engine::GameObject* parent) {
    const Look::PopupCard card = Look::BuildPopupCard(VIEW_NAME, parent, {CARD_WIDTH, CARD_HEIGHT});
    engine::GameObject& box = card.Box->GetGameObject();
    auto& popup = card.Root->AddComponent<ShareFeedbackPopup>();
    popup.SetTransformBase(card.Box);
    popup._popupPanel.Reset(card.Box);
    popup._headerText.Reset(card.Top.Title);
    popup._hideButton.Reset(card.Top.CloseButton);

    engine::ui::Text* placeholder = nullptr;
    // Measured down from the panel's top edge: the header, a gap of 60, then 260, half the field's
    // height of 520, to reach its centre. The call also fills in placeholder.
    engine::ui::InputField& input =
        WidgetBuilder::CreateInputField("FeedbackInput", box, {0.5f, 1.0f}, {0.0f, -Look::HEADER_HEIGHT - 60.0f - 260.0f},
                                        {CARD_WIDTH - 120.0f, 520.0f}, Look::BODY_FONT_SIZE, placeholder, true);
    // Taking the limit from the analytics constant keeps the form and the event on one length.
    input.SetCharacterLimit(UserFeedbackAnalytics::MAX_FEEDBACK_LENGTH);
    popup._feedbackInput.Reset(&input);
    popup._inputPlaceholderText.Reset(placeholder);
    popup._inputRectTransform.Reset(engine::ui::RectTransform::Of(input.GetGameObject()));

    VorelPressEffectButton& share = Look::AddButton(box, "ShareButton", 0.0f, 140.0f, {620.0f, 150.0f}, Look::GO_COLOR);
    // One button, two backgrounds: SetShareButtonActive shows one and hides the other.
    const Look::ButtonLooks looks = Look::AddButtonLooks(share);
    popup._buttonActivePanel.Reset(looks.Active);
    popup._buttonInactivePanel.Reset(looks.Inactive);
    popup._shareButton.Reset(&share);
    popup._shareButtonText.Reset(share.GetButtonText());

    // The thank-you card that takes the panel's place as it closes.
    engine::ui::RectTransform& thanks =
        UIBuilder::CreateRect("ThanksContainer", *card.Root, {0.5f, 0.5f}, {0.0f, 0.0f}, {860.0f, 360.0f});
    // The thank-you card hangs under the root, not under the panel, so it can be seen while the
    // panel is inactive and does not shrink with it.
    UIBuilder::AddImage(thanks.GetGameObject(), UIBuilder::PANEL_SPRITE, THANKS_COLOR, true);
    engine::ui::RectTransform& thanksLabel = UIBuilder::CreateStretched("ThanksText", thanks.GetGameObject());
    thanksLabel.SetOffsetMin({60.0f, 48.0f});
    thanksLabel.SetOffsetMax({-60.0f, -48.0f});
    VorelText& thanksText = WidgetBuilder::AddLabel(thanksLabel.GetGameObject(), 64.0f, Look::TEXT_COLOR);
    if (engine::ui::Text* text = thanksText.GetMainText()) text->SetWordWrapping(true);
    popup._thanksText.Reset(&thanksText);
    popup._thanksContainer.Reset(&thanks.GetGameObject());
    thanks.GetGameObject().SetActive(false);
    return *card.Root;
}

// With a controller of another type the cast gives null, and clicks on either button then do
// nothing.
void ShareFeedbackPopup::Initialize(BasePopupController& popupController) {
    BasePopup::Initialize(popupController);
    _popupController = dynamic_cast<ShareFeedbackPopupController*>(&popupController);
    // The hide listener captures this copy, so it does not read the member that Reset clears; the
    // share listener does read the member, through OnShareButtonClicked.
    ShareFeedbackPopupController* controller = _popupController;
    if (VorelButton* hide = _hideButton.Get()) {
        hide->Initialize(&InputLock::GameplayUIInputLock(), SoundType::UIClickNoSlide);
        hide->AddListener([controller] {
            if (controller != nullptr) controller->OnHideButtonClicked();
        });
    }
    if (VorelPressEffectButton* share = _shareButton.Get()) {
        share->Initialize(&InputLock::MainMenuInputLock(), SoundType::UIClickNoSlide);
        share->AddListener([this] { OnShareButtonClicked(); });
    }
    // Must be read before the first SetShareButtonActive(false), which paints over these colours.
    // A label without a second text keeps white for it.
    if (VorelText* label = _shareButtonText.Get()) {
        if (engine::ui::Text* first = label->GetTextAt(0)) _shareButtonOutlineDefaultColor0 = first->GetColor();
        if (engine::ui::Text* second = label->GetTextAt(1)) _shareButtonOutlineDefaultColor1 = second->GetColor();
    }
    // Each later move is worked out from this position, so it has to be taken while the panel is
    // at rest.
    if (engine::ui::RectTransform* panel = _popupPanel.Get()) _popupPanelRestAnchoredPosition = panel->AnchoredPosition();
    if (engine::ui::InputField* input = _feedbackInput.Get()) {
        // These three handlers capture this; the stored connections are what let Reset cut them
        // off.
        _valueChanged = input->OnValueChanged.Subscribe([this](const std::string& text) { OnInputChanged(text); });
        _selected = input->OnSelect.Subscribe([this](const std::string&) { StartKeyboardAvoidance(); });
        // Losing focus alone does not lower the panel: it goes back only once the field is
        // unfocused and no keyboard height is reported.
        _endEdit = input->OnEndEdit.Subscribe([this](const std::string&) {
            engine::ui::InputField* field = _feedbackInput.Get();
            if ((field == nullptr || !field->IsFocused()) && GetKeyboardHeightScreen() <= 0.0f) RestorePopupPosition(true);
        });
    }
}

void ShareFeedbackPopup::Reset() {
    // Disconnecting comes first, so whatever the input raises while it is being closed no longer
    // reaches this popup.
    _valueChanged.Disconnect();
    _selected.Disconnect();
    _endEdit.Disconnect();
    CloseFeedbackInput();
    // Back at rest without a tween, so a later Initialize records the true resting place and not a
    // raised one.
    RestorePopupPosition(false);
    RestoreThanksVisualState();
    // Puts the normal label colours back for the same reason: Initialize would otherwise record
    // the greyed ones as the defaults.
    SetShareButtonActive(true);
    if (VorelButton* hide = _hideButton.Get()) hide->ResetButton();
    if (VorelPressEffectButton* share = _shareButton.Get()) share->ResetButton();
    _popupController = nullptr;
    BasePopup::Reset();
}

void ShareFeedbackPopup::OnShown(const PopupOpenData* openData) {
    BasePopup::OnShown(openData);
    CloseFeedbackInput();
    // Follows CloseFeedbackInput on purpose: if closing the field starts an animated return
    // through OnEndEdit, this kills it and snaps the panel into place.
    RestorePopupPosition(false);
    RestoreThanksVisualState();
    // The field has just been emptied without a change event, so the button must be switched off
    // by hand; OnInputChanged switches it on.
    SetShareButtonActive(false);
    if (VorelText* header = _headerText.Get()) header->SetText(LocalizationSystem::Localize("id_share_feedback"));
    if (engine::ui::Text* placeholder = _inputPlaceholderText.Get())
        placeholder->SetText(LocalizationSystem::Localize("id_share_feedback_popup_input_placeholder"));
    if (VorelText* share = _shareButtonText.Get()) share->SetText(LocalizationSystem::Localize("id_share"));
    if (VorelText* thanks = _thanksText.Get()) thanks->SetText(LocalizationSystem::Localize("id_share_feedback_popup_thanks"));
}

void ShareFeedbackPopup::OnHide() {
    CloseFeedbackInput();
    RestorePopupPosition(false);
    RestoreThanksVisualState();
    // Switched on although the form is closing, which restores the label colours; OnShown switches
    // it off again.
    SetShareButtonActive(true);
    BasePopup::OnHide();
}

void ShareFeedbackPopup::OnShareButtonClicked() {
    if (_popupController == nullptr) return;
    engine::ui::InputField* input = _feedbackInput.Get();
    // Set before the call because ShareFeedback ends by hiding the popup, and StartHideAnimation
    // reads this flag to choose the thank-you.
    _hideWithThanks = true;
    // The controller takes a string_view; the temporary string made here lives until the call
    // returns. A missing input counts as empty text.
    _popupController->ShareFeedback(input != nullptr ? input->GetText() : std::string());
}

// Runs on each edit, so deleting the text back to something HasFeedback rejects switches the
// button off again.
void ShareFeedbackPopup::OnInputChanged(const std::string& text) {
    SetShareButtonActive(UserFeedbackAnalytics::HasFeedback(text));
}

// Ends at once unless the share button started the closing. Otherwise the panel shrinks, the
// thank-you card grows in its place, stays and shrinks: 3 * 0.28 + 1.0 = 1.84 in all. The panel is
// left inactive and scaled down until RestoreThanksVisualState runs.
engine::Routine ShareFeedbackPopup::StartHideAnimation() {
    if (!_hideWithThanks) co_return;
    CloseFeedbackInput();
    RestorePopupPosition(false);
    engine::ui::RectTransform* panel = _popupPanel.Get();
    engine::GameObject* thanks = _thanksContainer.Get();
    if (panel == nullptr || thanks == nullptr) co_return;
    if (_thanksHideSequence.IsActive()) _thanksHideSequence.Kill(false);
    _thanksHideSequence = engine::Tweens::CreateSequence();
    _thanksHideSequence.SetLink(GetGameObject());
    _thanksHideSequence.Append(
        engine::Tweens::Scale(*panel, PANEL_HIDE_SCALE, PANEL_SCALE_DURATION).SetEase(engine::Ease::InCubic));
    // The swap happens when the panel is at its smallest. The card starts at that same scale of
    // 0.87, so one seems to turn into the other.
    _thanksHideSequence.AppendCallback([panel, thanks] {
        panel->GetGameObject().SetActive(false);
        thanks->SetActive(true);
        thanks->GetTransform().SetLocalScale({PANEL_HIDE_SCALE, PANEL_HIDE_SCALE, 1.0f});
    });
    _thanksHideSequence.Append(
        engine::Tweens::Scale(thanks->GetTransform(), 1.0f, PANEL_SCALE_DURATION).SetEase(engine::Ease::OutCubic));
    _thanksHideSequence.AppendInterval(THANKS_VISIBLE_DURATION);
    _thanksHideSequence.Append(
        engine::Tweens::Scale(thanks->GetTransform(), PANEL_HIDE_SCALE, PANEL_SCALE_DURATION).SetEase(engine::Ease::InCubic));
    _thanksHideSequence.AppendCallback([thanks] { thanks->SetActive(false); });
    // The coroutine lasts as long as the sequence, which keeps the hide from finishing while the
    // card is still showing.
    engine::WaitWhile done = _thanksHideSequence.AwaitCompletion();
    co_await done;
}

// ---- the keyboard ----

void ShareFeedbackPopup::StartKeyboardAvoidance() {
    // The animated return in RestorePopupPosition uses this same field, so focusing the input
    // again also stops a panel on its way back.
    if (_keyboardAvoidSequence.IsActive()) _keyboardAvoidSequence.Kill(false);
    _keyboardAvoidSequence = engine::Tweens::CreateSequence();
    _keyboardAvoidSequence.SetLink(GetGameObject());
    // The interval moves nothing. Looping it without end only keeps OnUpdate running, until
    // RestorePopupPosition or a new start kills the sequence.
    _keyboardAvoidSequence.AppendInterval(1.0f);
    _keyboardAvoidSequence.SetLoops(-1);
    // Tracking goes on even when the game's time scale is slowed or zero.
    _keyboardAvoidSequence.SetIgnoreTimeScale(true);
    _keyboardAvoidSequence.OnUpdate([this] { UpdateKeyboardOffset(); });
}

// In screen pixels, not canvas units. At 0, UpdateKeyboardOffset takes its early return and the
// offset stays 0.
float ShareFeedbackPopup::GetKeyboardHeightScreen() const {
    // This engine has no on-screen keyboard to measure, and desktop players type on a real one:
    // the panel keeps its place. The fallback share of the screen would push it up for nothing.
    return 0.0f;
}

// Called on each update of the sequence from StartKeyboardAvoidance, so the panel follows a
// keyboard whose height changes while it is open.
void ShareFeedbackPopup::UpdateKeyboardOffset() {
    const float height = GetKeyboardHeightScreen();
    engine::ui::InputField* input = _feedbackInput.Get();
    if (height <= 0.0f) {
        // While the input keeps its focus the panel holds its height, even if the keyboard is
        // reported gone.
        if ((input == nullptr || !input->IsFocused()) && _currentKeyboardOffset > 0.0f) RestorePopupPosition(true);
        return;
    }
    const float offset = CalculateKeyboardOffset(height);
    // Skips differences too small to see, so the panel is not repositioned on each update.
    if (std::fabs(offset - _currentKeyboardOffset) <= 0.001f) return;
    _currentKeyboardOffset = offset;
    // Added to the resting position, not to the current one; otherwise the offsets would pile up
    // from update to update.
    if (engine::ui::RectTransform* panel = _popupPanel.Get())
        panel->SetAnchoredPosition({_popupPanelRestAnchoredPosition.x, _popupPanelRestAnchoredPosition.y + offset});
}

// Gives 0, meaning no move, when the input, its canvas or a usable size is missing.
float ShareFeedbackPopup::CalculateKeyboardOffset(float keyboardHeightScreen) const {
    engine::ui::RectTransform* input = _inputRectTransform.Get();
    engine::ui::Canvas* canvas = input != nullptr ? engine::ui::Canvas::FindFor(input->GetGameObject()) : nullptr;
    if (input == nullptr || canvas == nullptr) return 0.0f;
    engine::ui::Canvas& root = canvas->RootCanvas();
    const engine::ui::RectTransform* rootRect = engine::ui::RectTransform::Of(root.GetGameObject());
    const float canvasHeight = rootRect != nullptr ? rootRect->Height() : 0.0f;
    const float screenHeight = static_cast<float>(engine::Screen::Height());
    // Both heights serve as divisors below, so neither may be zero.
    if (canvasHeight <= 0.0f || screenHeight <= 0.0f) return 0.0f;
    const float scale = root.ScaleFactor();
    const auto corners = input->GetWorldCorners();
    // An overlay canvas is drawn without a camera, so null is passed for it.
    const engine::Vector2 bottomLeft = engine::ui::RectTransformUtility::WorldToScreenPoint(
        root.GetRenderMode() == engine::ui::RenderMode::ScreenSpaceOverlay ? nullptr : root.EventCamera(), corners[0]);
    // Works in pixels, then converts to canvas units. With a canvas height of 1920, a screen
    // height of 960, scale 0.5, a keyboard of 400 and the input's bottom at 300, the result is 2 *
    // (48 * 0.5 + 400 - 300) = 248. Once the panel is up, the bottom reads 424; taking off the
    // current offset, 248 * 960 / 1920 = 124, gives 300 again, so the answer holds steady instead
    // of growing.
    const float offset =
        canvasHeight / screenHeight *
        (KEYBOARD_PADDING * scale + keyboardHeightScreen - (bottomLeft.y - _currentKeyboardOffset * screenHeight / canvasHeight));
    // A negative result means the input is already clear, and the panel must not sink below its
    // resting place.
    return offset > 0.0f ? offset : 0.0f;
}

// Also ends the keyboard tracking, which would otherwise go on moving the panel.
void ShareFeedbackPopup::RestorePopupPosition(bool animate) {
    if (_keyboardAvoidSequence.IsActive()) _keyboardAvoidSequence.Kill(false);
    // Cleared at once, even when the panel still has to travel back.
    _currentKeyboardOffset = 0.0f;
    engine::ui::RectTransform* panel = _popupPanel.Get();
    if (panel == nullptr) return;
    if (!animate) {
        panel->SetAnchoredPosition(_popupPanelRestAnchoredPosition);
        return;
    }
    // Stored in the tracking field, so the next start or restore can cancel this move.
    _keyboardAvoidSequence = engine::Tweens::CreateSequence();
    _keyboardAvoidSequence.SetLink(GetGameObject());
    _keyboardAvoidSequence.Append(engine::Tweens::AnchorPos(*panel, _popupPanelRestAnchoredPosition, KEYBOARD_MOVE_DURATION)
                                      .SetEase(engine::Ease::OutCubic));
}

// Undoes the closing animation from whichever stage it reached.
void ShareFeedbackPopup::RestoreThanksVisualState() {
    // Killed first, so none of its callbacks can hide the panel again after the lines below show
    // it.
    if (_thanksHideSequence.IsActive()) _thanksHideSequence.Kill(false);
    if (engine::ui::RectTransform* panel = _popupPanel.Get()) {
        panel->GetGameObject().SetActive(true);
        panel->SetLocalScale({1.0f, 1.0f, 1.0f});
    }
    if (engine::GameObject* thanks = _thanksContainer.Get()) {
        thanks->SetActive(false);
        thanks->GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
    }
    // Without this, a later closing by the hide button would show the thank-you as well.
    _hideWithThanks = false;
}

// Clears the text without raising OnValueChanged, so the share button keeps its state and callers
// set it themselves.
void ShareFeedbackPopup::CloseFeedbackInput() {
    if (engine::ui::InputField* input = _feedbackInput.Get()) {
        input->SetTextWithoutNotify("");
        input->DeactivateInputField();
    }
}

// Changes background, interactability and label colours together, so the button cannot look on
// while it refuses clicks.
void ShareFeedbackPopup::SetShareButtonActive(bool isActive) {
    if (engine::GameObject* active = _buttonActivePanel.Get()) active->SetActive(isActive);
    if (engine::GameObject* inactive = _buttonInactivePanel.Get()) inactive->SetActive(!isActive);
    if (VorelPressEffectButton* share = _shareButton.Get()) share->SetInteractable(isActive);
    if (VorelText* label = _shareButtonText.Get()) {
        label->SetColor(0, isActive ? _shareButtonOutlineDefaultColor0 : INACTIVE_BUTTON_TEXT_COLOR);
        // The second text is optional, hence the count check before its colour is set.
        if (label->TextCount() > 1) label->SetColor(1, isActive ? _shareButtonOutlineDefaultColor1 : INACTIVE_BUTTON_TEXT_COLOR);
    }
}

// Asks the button itself, so there is no separate flag to keep in step.
bool ShareFeedbackPopup::IsShareActive() const {
    const VorelPressEffectButton* share = _shareButton.Get();
    return share != nullptr && share->Interactable();
}

bool ShareFeedbackPopup::IsThanksShown() const {
    const engine::GameObject* thanks = _thanksContainer.Get();
    return thanks != nullptr && thanks->ActiveSelf();
}
