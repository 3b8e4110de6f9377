/*
 * Builds the popup's widgets in code and plays its animations. BuildTemplate creates the widget
 * tree and stores references to it in the component; the controller then drives the component
 * through small setters, and the two buttons report clicks back to the controller. A claim is a
 * timed tween sequence that calls the controller at set moments to pay out, show the next stage
 * and count in the carried items. It ends when both the sequence and the coin flight are done,
 * which three flags track. Showing, hiding and resetting all go through RestoreVisualState, so a
 * claim cut short leaves nothing half scaled.
 */
#include "ApplicationScope/UI/WeekendEventRewardPopup/WeekendEventRewardPopup.h"

#include "ApplicationScope/UI/PopupCardLook.h"
#include "ApplicationScope/UI/ProgressBar.h"
#include "ApplicationScope/UI/RewardClaimCurves.h"
#include "ApplicationScope/UI/VorelPressEffectButton.h"
#include "ApplicationScope/UI/VorelText.h"
#include "ApplicationScope/UI/VorelTimerText.h"
#include "ApplicationScope/UI/WeekendEventRewardPopup/WeekendEventRewardPopupController.h"
#include "ApplicationScope/UI/WidgetBuilder.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "Core/ScopeSystem/Utility/InputLock.h"
#include "Core/UISystem/Components/UIBuilder.h"
#include "GameplayScope/Board/Data/WeekendEventItemEntry.h"
#include "ResourcesScope/UIResourcesManager.h"
#include "ResourcesScope/Utility/TemplateRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {
using engine::ui::Color;
// Used both as the key the template is registered under and as the name of the root object, so the
// two cannot drift apart.
constexpr const char* VIEW_NAME = "WeekendEventRewardPopup";
// Deep enough that the white title keeps its contrast.
constexpr Color HEADER_BASE_COLOR = Color::FromBytes(176, 72, 24);
constexpr Color HEADER_SHADOW_COLOR = Color::FromBytes(144, 56, 16);
constexpr Color HEADER_LINE_COLOR = Color::FromBytes(255, 200, 120);
constexpr Color ARTWORK_DISC_COLOR = Color::FromBytes(255, 236, 200);
constexpr float HEADER_WIDTH = 980.0f;
constexpr float HEADER_ICON_SIZE = 96.0f;
// Also feeds the title width below: 2 * (490 - 200 - 48) - 32 = 452. Half of that is 226, so the
// title ends at 716 of the band's 980, 16 short of the icon's left edge at 732. Moving or resizing
// the icon moves the title's limit with it.
constexpr float HEADER_RIGHT_ICON_INSET = 200.0f;  // its centre from the band's right edge
// Centred on the band and as wide as the room left of the right icon allows, with a margin.
constexpr float HEADER_TITLE_WIDTH = 2.0f * (HEADER_WIDTH / 2.0f - HEADER_RIGHT_ICON_INSET - HEADER_ICON_SIZE / 2.0f) - 32.0f;

// An empty name leaves the current sprite in place, so a missing picture never blanks an image
// that already has one.
void SetSpriteIfAny(engine::ui::Image* image, const std::string& sprite) {
    if (image != nullptr && !sprite.empty()) image->SetSprite(engine::ui::Sprite(sprite));
}

// An entry that leaves a colour out (clear) keeps the template's: a clear header is no header.
void SetColorIfAny(engine::ui::Image* image, Color color) {
    // Alpha alone decides: black with any alpha above zero is applied, while a colour with zero
    // alpha counts as left out whatever its red, green and blue.
    if (image != nullptr && color.a > 0.0f) image->SetColor(color);
}
}  // namespace

// Hands the registry the builder function, not a built popup; BuildTemplate does the work when it
// is called with a parent.
void WeekendEventRewardPopup::RegisterTemplate() {
    TemplateRegistry::RegisterView(UIResourcesManager::POPUPS_FOLDER, VIEW_NAME, &BuildTemplate);
}

// Returns the root, while nearly all widgets hang under the inner card "base". Children anchored
// at y 1.0 are placed by negative offsets down from the card's top, and the collect button is
// placed upwards from its bottom, so changing the card's height moves the two groups apart or
// together.
engine::GameObject& WeekendEventRewardPopup::BuildTemplate(engine::GameObject* parent) {
    engine::GameObject* root = nullptr;
    engine::ui::RectTransform& box = UIBuilder::CreatePopupRoot(VIEW_NAME, parent, {980.0f, 1320.0f}, root);
    engine::GameObject& base = box.GetGameObject();
    // The component sits on the root and the card is handed to it as its transform base, so the
    // two objects must not be swapped.
    auto& popup = root->AddComponent<WeekendEventRewardPopup>();
    popup.SetTransformBase(&box);

    // Centred 90 below the card's top with a height of 180, the band reaches exactly from the top
    // edge down to 180. The two lines below it are placed from that edge, at 186 and 200.
    engine::ui::RectTransform& band =
        UIBuilder::CreateRect("HeaderBase", base, {0.5f, 1.0f}, {0.0f, -90.0f}, {HEADER_WIDTH, 180.0f});
    popup._headerBaseImage = &UIBuilder::AddImage(band.GetGameObject(), UIBuilder::PANEL_SPRITE, HEADER_BASE_COLOR);
    engine::ui::RectTransform& shadow =
        UIBuilder::CreateRect("HeaderInnerShadow", band.GetGameObject(), {0.5f, 0.0f}, {0.0f, 14.0f}, {940.0f, 28.0f});
    // The shadow is a child of the band, so it moves with it; the two bottom lines are children of
    // the card and have to be moved by hand.
    popup._headerInnerShadowImage = &UIBuilder::AddImage(shadow.GetGameObject(), UIBuilder::PILL_SPRITE, HEADER_SHADOW_COLOR);
    engine::ui::RectTransform& line =
        UIBuilder::CreateRect("HeaderBottomLine", base, {0.5f, 1.0f}, {0.0f, -186.0f}, {900.0f, 10.0f});
    popup._headerBottomLineImage = &UIBuilder::AddImage(line.GetGameObject(), UIBuilder::PILL_SPRITE, HEADER_LINE_COLOR);
    engine::ui::RectTransform& line2 =
        UIBuilder::CreateRect("HeaderBottomLine2", base, {0.5f, 1.0f}, {0.0f, -200.0f}, {800.0f, 6.0f});
    popup._headerBottomLineImage2 = &UIBuilder::AddImage(line2.GetGameObject(), UIBuilder::PILL_SPRITE, HEADER_LINE_COLOR);
    // The title keeps to the band's middle, clear of the right icon that stands in from the close
    // button: a long title shrinks there rather than running under it.
    engine::ui::RectTransform& title =
        UIBuilder::CreateRect("Title", band.GetGameObject(), {0.5f, 0.5f}, {0.0f, 0.0f}, {HEADER_TITLE_WIDTH, 120.0f});
    popup._headerText = &WidgetBuilder::AddLabel(title.GetGameObject(), 72.0f, Color::White());
    engine::ui::RectTransform& left = UIBuilder::CreateRect("HeaderIconLeft", band.GetGameObject(), {0.0f, 0.5f}, {90.0f, 0.0f},
                                                            {HEADER_ICON_SIZE, HEADER_ICON_SIZE});
    popup._headerIconLeftImage = &UIBuilder::AddImage(left.GetGameObject(), UIBuilder::CIRCLE_SPRITE, Color::White());
    engine::ui::RectTransform& right =
        UIBuilder::CreateRect("HeaderIconRight", band.GetGameObject(), {1.0f, 0.5f}, {-HEADER_RIGHT_ICON_INSET, 0.0f},
                              {HEADER_ICON_SIZE, HEADER_ICON_SIZE});
    popup._headerIconRightImage = &UIBuilder::AddImage(right.GetGameObject(), UIBuilder::CIRCLE_SPRITE, Color::White());
    // Anchored to the card's top right corner at the band's centre height. The band is as wide as
    // the card, so the button's centre lies 80 from the band's right edge and the right icon's
    // centre 200 from it.
    popup._hideButton = &PopupCardLook::AddCloseButton(base, "HideButton", {1.0f, 1.0f}, {-80.0f, -90.0f});

    engine::ui::RectTransform& time = UIBuilder::CreateRect("TimeText", base, {0.5f, 1.0f}, {0.0f, -260.0f}, {600.0f, 70.0f});
    VorelText& timeLabel = WidgetBuilder::AddLabel(time.GetGameObject(), 44.0f, UIBuilder::POPUP_TEXT_COLOR);
    auto& timer = time.GetGameObject().AddComponent<VorelTimerText>();
    // The timer component does not create its own text; it gets the label that lives on the same
    // object, so hiding that object hides both.
    timer.SetLabel(&timeLabel);
    popup._timeText = &timer;

    engine::ui::RectTransform& disc = UIBuilder::CreateRect("ArtworkDisc", base, {0.5f, 1.0f}, {0.0f, -480.0f}, {320.0f, 320.0f});
    // The disc's own image is not stored, because its colour stays the same for every event item.
    UIBuilder::AddImage(disc.GetGameObject(), UIBuilder::CIRCLE_SPRITE, ARTWORK_DISC_COLOR);
    engine::ui::RectTransform& artwork =
        UIBuilder::CreateRect("Artwork", disc.GetGameObject(), {0.5f, 0.5f}, {0.0f, 0.0f}, {240.0f, 240.0f});
    popup._artworkImage = &UIBuilder::AddImage(artwork.GetGameObject(), UIBuilder::CIRCLE_SPRITE, Color::White());
    // Item pictures need not be square; without this they would be stretched to the 240 by 240
    // rect.
    popup._artworkImage.Get()->SetPreserveAspect(true);

    engine::ui::RectTransform& description =
        UIBuilder::CreateRect("Description", base, {0.5f, 1.0f}, {0.0f, -740.0f}, {860.0f, 160.0f});
    popup._descriptionText = &WidgetBuilder::AddLabel(description.GetGameObject(), 48.0f, UIBuilder::POPUP_TEXT_COLOR);
    // Translations differ in length, so the text may shrink from 48 down to the readable minimum
    // to stay inside its box.
    popup._descriptionText.Get()->SetFontAutoSize(engine::ui::CanvasScaler::ReadableMinimum(48.0f, PopupCardLook::BODY_SHRINK),
                                                  48.0f);

    engine::ui::RectTransform& barHolder =
        UIBuilder::CreateRect("ProgressBarHolder", base, {0.5f, 1.0f}, {-20.0f, -920.0f}, {680.0f, 80.0f});
    ProgressBar& bar = ProgressBar::Create(barHolder.GetGameObject(), {680.0f, 80.0f}, UIBuilder::COIN_SPRITE);
    popup._progressBar = &bar;
    // Kept separately from the bar because the controller uses it as the starting point of the
    // coin flight and it is switched on and off on its own.
    popup._progressBarRewardImageTransform = bar.RewardVisualsParent();
    engine::ui::RectTransform& item =
        UIBuilder::CreateRect("ItemIcon", barHolder.GetGameObject(), {0.0f, 0.5f}, {-10.0f, 0.0f}, {110.0f, 110.0f});
    // Anchored to the bar holder's left end and larger than the bar's height (110 against 80), so
    // it overlaps the bar's start.
    popup._progressBarItemIconImage = &UIBuilder::AddImage(item.GetGameObject(), UIBuilder::CIRCLE_SPRITE, Color::White());
    // Goes from value 0 at time 0 to value 1 at time 1 with a soft start and end;
    // PlayRewardClaimAnimation passes it to the bar's reset.
    popup._progressBarResetCurve = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);

    popup._collectButton.Bind(VorelPressEffectButton::Create("CollectButton", base, {0.5f, 0.0f}, {0.0f, 140.0f},
                                                             {540.0f, 140.0f}, UIBuilder::PRIMARY_BUTTON_COLOR, "", 60.0f));
    // The button may have no text of its own, hence the test before its size range is set.
    if (VorelText* text = popup._collectButton.Get()->GetButtonText()) text->SetFontAutoSize(32.0f, 60.0f);
    return *root;
}

// ---- lifecycle ----

void WeekendEventRewardPopup::Initialize(BasePopupController& popupController) {
    // The base class goes first; the code after it adds what this popup needs on top.
    BasePopup::Initialize(popupController);
    // Gives null for a controller of another type; the popup then still shows, but its buttons and
    // claim steps have nobody to call.
    _popupController = dynamic_cast<WeekendEventRewardPopupController*>(&popupController);
    // The click listeners capture this copy instead of the view. Clearing _popupController in
    // Reset therefore does not change what they call, and the controller has to stay alive for as
    // long as they can fire.
    WeekendEventRewardPopupController* controller = _popupController;
    // Both buttons share one lock, so the same lock governs clicks on either of them.
    VorelLock* lock = &InputLock::GameplayUIInputLock();
    if (VorelPressEffectButton* hide = _hideButton.Get()) {
        hide->Initialize(lock, SoundType::UIClickNoSlide);
        hide->AddListener([controller] {
            if (controller != nullptr) controller->OnHideButtonClicked();
        });
    }
    if (VorelPressEffectButton* collect = _collectButton.Get()) {
        collect->Initialize(lock, SoundType::UIClickNoSlide);
        collect->AddListener([controller] {
            if (controller != nullptr) controller->OnCollectButtonClicked();
        });
    }
}

// Brings the view back to its state before Initialize, so it can be initialised again with another
// controller.
void WeekendEventRewardPopup::Reset() {
    BasePopup::Reset();
    RestoreVisualState();
    // RestoreVisualState leaves these two alone, because the controller decides on them at each
    // showing: the close button is hidden at level end and the time text when no event timer
    // exists.
    SetHideButtonVisible(true);
    SetTimeTextVisible(true);
    _popupController = nullptr;
    if (VorelPressEffectButton* hide = _hideButton.Get()) hide->ResetButton();
    if (VorelPressEffectButton* collect = _collectButton.Get()) collect->ResetButton();
}

// Destruction can come without OnHide, so whatever may still be running or held is ended here as
// well.
void WeekendEventRewardPopup::OnDestroy() {
    KillProgressBarRewardSequence();
    _collectButton.KillScaleUp();
    _inputLockHold.Release();
}

void WeekendEventRewardPopup::OnShown(const PopupOpenData* openData) {
    BasePopup::OnShown(openData);
    if (VorelText* header = _headerText.Get()) header->SetText(LocalizationSystem::Localize("id_collect_rush_event"));
    // Held from here until OnHide, so gameplay input stays locked for the whole time the popup is
    // up, claim animation included.
    _inputLockHold.Take(InputLock::GameplayInputLock(), INPUT_LOCK_SOURCE);
    // Clears what an earlier showing may have left behind before the controller's values are put
    // in.
    RestoreVisualState();
    ToggleProgressBarRewardIcon(true);
}

void WeekendEventRewardPopup::OnHide() {
    RestoreVisualState();
    SetHideButtonVisible(true);
    SetTimeTextVisible(true);
    _inputLockHold.Release();
    BasePopup::OnHide();
}

// Common clean-up for showing, hiding and resetting. It can be called at any time, also when no
// claim is running.
void WeekendEventRewardPopup::RestoreVisualState() {
    // Must come first: a sequence still running could write the reward icon's scale again after it
    // has been put back below.
    KillProgressBarRewardSequence();
    if (ProgressBar* bar = _progressBar.Get()) {
        bar->Reset();
        // A claim stopped between 0.05 and 1.45 seconds leaves the reward icon shrunk, at worst at
        // scale 0, where switching it on would show nothing.
        if (engine::Transform* visuals = bar->RewardVisualsParent()) visuals->SetLocalScale({1.0f, 1.0f, 1.0f});
    }
    ResetCollectButtonsScale();
    ToggleProgressBarRewardIcon(true);
}

// ---- looks and texts ----

void WeekendEventRewardPopup::ApplyItemVisuals(const WeekendEventItemEntry& entry) {
    // Without popup pictures of its own the item shows its board picture, not blank discs.
    auto orItem = [&entry](const std::string& sprite) { return sprite.empty() ? entry.ItemSprite : sprite; };
    // If both the popup picture and the board picture are empty, the image keeps the sprite it
    // has.
    SetSpriteIfAny(_artworkImage.Get(), orItem(entry.PopupArtworkSprite));
    SetSpriteIfAny(_headerIconLeftImage.Get(), orItem(entry.PopupHeaderSprite));
    SetSpriteIfAny(_headerIconRightImage.Get(), orItem(entry.PopupHeaderSprite));
    SetSpriteIfAny(_progressBarItemIconImage.Get(), orItem(entry.PopupSliderSprite));
    SetColorIfAny(_headerBaseImage.Get(), entry.HeaderBaseColor);
    SetColorIfAny(_headerInnerShadowImage.Get(), entry.HeaderInnerShadowColor);
    SetColorIfAny(_headerBottomLineImage.Get(), entry.HeaderBottomLineColor);
    SetColorIfAny(_headerBottomLineImage2.Get(), entry.HeaderBottomLineColor1);
    // The count in the description is written in the event's line colour. A clear colour leaves
    // the current one, as a transparent number could not be read.
    if (entry.HeaderBottomLineColor.a > 0.0f) _descriptionCountColor = entry.HeaderBottomLineColor;
}

// The position in the list is the number in the tag, so the second name is what <sprite=1> shows.
// Nothing happens when the label or its text is gone.
void WeekendEventRewardPopup::SetDescriptionSpriteAsset(std::vector<std::string> spriteNames) {
    const VorelText* description = _descriptionText.Get();
    engine::ui::Text* text = description != nullptr ? description->GetMainText() : nullptr;
    if (text != nullptr) text->SetSpriteAsset(std::move(spriteNames));
}

const engine::ui::Text* WeekendEventRewardPopup::GetDescriptionMainText() const {
    const VorelText* description = _descriptionText.Get();
    return description != nullptr ? description->GetMainText() : nullptr;
}

void WeekendEventRewardPopup::SetDescriptionText(const std::string& text) {
    if (VorelText* description = _descriptionText.Get()) description->SetText(text);
}

// Gives an empty string when the label is gone, so callers need no null test.
std::string WeekendEventRewardPopup::GetDescription() const {
    const VorelText* description = _descriptionText.Get();
    return description != nullptr ? description->GetText() : std::string();
}

void WeekendEventRewardPopup::SetHideButtonVisible(bool isVisible) {
    if (VorelPressEffectButton* hide = _hideButton.Get()) hide->GetGameObject().SetActive(isVisible);
}

void WeekendEventRewardPopup::SetTimeTextVisible(bool isVisible) {
    if (VorelTimerText* time = _timeText.Get()) time->GetGameObject().SetActive(isVisible);
}

void WeekendEventRewardPopup::ToggleProgressBarRewardIcon(bool isVisible) {
    if (engine::Transform* visuals = _progressBarRewardImageTransform.Get()) visuals->GetGameObject().SetActive(isVisible);
}

engine::Transform* WeekendEventRewardPopup::GetProgressBarRewardImageTransform() const {
    return _progressBarRewardImageTransform.Get();
}

// Puts the bar at its value at once; AnimateRewardProgress is the moving counterpart.
void WeekendEventRewardPopup::SetRewardProgress(int current, int total, int reward) {
    if (ProgressBar* bar = _progressBar.Get()) bar->Initialize(current, total, reward);
}

void WeekendEventRewardPopup::AnimateRewardProgress(int fromProgress, int current, int total, int reward) {
    ProgressBar* bar = _progressBar.Get();
    if (bar == nullptr) return;
    // The bar is first set to the old progress so that the animation has a start to run from.
    // Going from 3 to 7 of 10, it stands at 3 before it moves to 7 within half a second.
    bar->Initialize(fromProgress, total, reward);
    if (_popupController != nullptr) _popupController->PlayBarFillSound();
    bar->AnimateInitialize(current, total, reward, OPEN_PROGRESS_ANIMATION_DURATION, engine::Ease::InOutSine);
}

// ---- the button ----

void WeekendEventRewardPopup::SetCollectButtonText(const std::string& text) { _collectButton.SetText(text); }

std::string WeekendEventRewardPopup::GetCollectButtonText() const { return _collectButton.GetText(); }

void WeekendEventRewardPopup::UpdateCollectButtons(bool canClaim, bool shouldAnimateScaleUp) {
    // The delays add up to 0.5 + 0.34 = 0.84 seconds. An opening bar fill takes 0.5 seconds, so
    // the button grows 0.34 seconds after the bar has come to rest.
    _collectButton.Update(canClaim, shouldAnimateScaleUp, COLLECT_BUTTON_SCALE_UP_START_DELAY + COLLECT_BUTTON_SCALE_UP_DELAY,
                          SCALE_UP_DURATION, GetGameObject());
}

void WeekendEventRewardPopup::ResetCollectButtonsScale() { _collectButton.ResetScale(); }

void WeekendEventRewardPopup::LockCollectButton() { _collectButton.Lock(); }

// ---- the claim ----

void WeekendEventRewardPopup::PlayRewardClaimAnimation(int nextStageProgress, int nextStageTarget, int nextStageReward) {
    // Also clears the claim flags, so the flag below has to be set after this call and not before
    // it.
    KillProgressBarRewardSequence();
    _isRewardClaimInProgress = true;
    // The callbacks run later, when the view may be gone. They hold a weak reference and do
    // nothing in that case.
    engine::WeakRef<WeekendEventRewardPopup> self = this;
    ProgressBar* bar = _progressBar.Get();
    // Without a bar the scale tweens are left out, but the callbacks still run, so the reward is
    // paid and the claim can still finish.
    engine::Transform* visuals = bar != nullptr ? bar->RewardVisualsParent() : nullptr;
    engine::Sequence sequence = engine::Tweens::CreateSequence();
    if (visuals != nullptr) {
        // The icon shrinks to nothing between 0.05 and 0.25 seconds. The coins set off at 0.17,
        // while it is still shrinking, so they seem to come out of it.
        sequence.Insert(REWARD_IMAGE_SCALE_DOWN_START_TIME,
                        engine::Tweens::Scale(*visuals, REWARD_IMAGE_SCALE_DOWN_VALUE, REWARD_IMAGE_SCALE_DOWN_DURATION)
                            .SetEase(RewardClaimCurves::RewardImageScaleDownCurve()));
    }
    sequence.InsertCallback(COIN_COLLECT_START_TIME, [self] {
        if (WeekendEventRewardPopup* view = self.Get()) view->OnCoinCollectStarted();
    });
    // Empties the bar from 1.0 to 1.35 seconds. The next stage's goal and reward are captured by
    // value, because by now the controller has claimed and the service has moved on.
    sequence.InsertCallback(PROGRESS_RESET_START_TIME, [self, nextStageTarget, nextStageReward] {
        WeekendEventRewardPopup* view = self.Get();
        if (view == nullptr) return;
        if (ProgressBar* progress = view->_progressBar.Get()) {
            progress->AnimateProgressReset(nextStageTarget, nextStageReward, PROGRESS_RESET_DURATION,
                                           view->_progressBarResetCurve);
        }
        // Called as the bar starts to empty, not when it is empty, so the description changes to
        // the next stage along with the bar.
        view->OnProgressBarStageReset();
    });
    // The icon grows back from 1.2 to 1.45 seconds, overlapping the end of the bar's reset, and
    // ends at the full scale that RestoreVisualState also sets.
    if (visuals != nullptr) {
        sequence.Insert(REWARD_IMAGE_SCALE_UP_START_TIME,
                        engine::Tweens::Scale(*visuals, REWARD_IMAGE_SCALE_UP_VALUE, REWARD_IMAGE_SCALE_UP_DURATION)
                            .SetEase(RewardClaimCurves::RewardImageScaleUpCurve()));
    }
    // With nothing carried over, the icon's growth is the last tween and the sequence ends at 1.45
    // seconds. With carried items the refill runs from 1.35 to 1.65. The bar animates it outside
    // this sequence, so the empty tween below stretches the sequence to 1.65.
    if (nextStageProgress > 0) {
        sequence.InsertCallback(PROGRESS_REFILL_START_TIME, [self, nextStageProgress] {
            WeekendEventRewardPopup* view = self.Get();
            if (view == nullptr) return;
            if (ProgressBar* progress = view->_progressBar.Get()) {
                progress->AnimateProgressRefill(nextStageProgress, PROGRESS_REFILL_DURATION, engine::Ease::OutCubic);
            }
            view->OnProgressBarStageRefilled();
        });
        // The claim completes once the refill has run too.
        sequence.Insert(PROGRESS_REFILL_START_TIME, engine::Tweens::Virtual(0.0f, 1.0f, PROGRESS_REFILL_DURATION, [](float) {}));
    }
    sequence.OnComplete([self] {
        if (WeekendEventRewardPopup* view = self.Get()) view->OnRewardSequenceCompleted();
    });
    // Ties the sequence to the popup's object as well as to the handle stored below, through which
    // KillProgressBarRewardSequence stops it.
    sequence.SetLink(GetGameObject());
    _progressBarRewardSequence = sequence;
}

void WeekendEventRewardPopup::OnCoinCollectStarted() {
    // The flag is down once a claim has been cancelled, so no payout is started for it here.
    if (!_isRewardClaimInProgress || _popupController == nullptr) return;
    engine::WeakRef<WeekendEventRewardPopup> self = this;
    // The controller may call back before this call returns, when the claim is refused or there is
    // nothing to fly to. The claim then simply waits for the sequence to end.
    _popupController->CollectReward([self] {
        if (WeekendEventRewardPopup* view = self.Get()) view->OnCoinCollectCompleted();
    });
}

void WeekendEventRewardPopup::OnCoinCollectCompleted() {
    // Coins can land after the popup has been hidden and the sequence killed; that late report is
    // dropped.
    if (!_isRewardClaimInProgress) return;
    _isCoinCollectCompleted = true;
    TryCompleteRewardClaim();
}

// Passes the moment on to the controller, which owns the description text.
void WeekendEventRewardPopup::OnProgressBarStageReset() {
    if (!_isRewardClaimInProgress || _popupController == nullptr) return;
    _popupController->OnProgressBarStageReset();
}

void WeekendEventRewardPopup::OnProgressBarStageRefilled() {
    if (!_isRewardClaimInProgress || _popupController == nullptr) return;
    // The bar now counts the carried items, so the text drops to what is left. With a goal of 15
    // and 2 carried over, it goes from 15 to 13.
    _popupController->RefreshDescription();
}

void WeekendEventRewardPopup::OnRewardSequenceCompleted() {
    if (!_isRewardClaimInProgress) return;
    _isRewardSequenceCompleted = true;
    TryCompleteRewardClaim();
}

// Meeting point of the two halves of a claim. Both call it when they finish, in either order, and
// the first call returns here because the other half's flag is still down.
void WeekendEventRewardPopup::TryCompleteRewardClaim() {
    if (!_isRewardSequenceCompleted || !_isCoinCollectCompleted) return;
    // The flags go down before the controller is told, so a click that follows, or anything the
    // controller starts from there, finds no claim in progress.
    _isRewardClaimInProgress = false;
    _isRewardSequenceCompleted = false;
    _isCoinCollectCompleted = false;
    if (_popupController != nullptr) _popupController->OnRewardClaimCompleted();
}

void WeekendEventRewardPopup::KillProgressBarRewardSequence() {
    // Cleared before the kill, so a callback that still arrives finds no claim in progress and
    // returns.
    _isRewardClaimInProgress = false;
    _isRewardSequenceCompleted = false;
    _isCoinCollectCompleted = false;
    // The handle is moved to a local and the member emptied first, so the member no longer refers
    // to the old sequence while it is being stopped.
    engine::Sequence running = _progressBarRewardSequence;
    _progressBarRewardSequence = {};
    running.Kill(false);
}
