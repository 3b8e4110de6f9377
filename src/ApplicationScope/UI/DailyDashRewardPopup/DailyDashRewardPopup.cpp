/*
 * Builds the daily dash popup's view in code and runs its reward claim as a wait for two events.
 * BuildTemplate creates the hierarchy and keeps weak references to the pieces; Initialize then
 * wires both buttons to the controller, which decides what a tap means and pushes texts, progress
 * and visibility back through the setters. A claim starts in PlayRewardClaimAnimation, asks the
 * controller to collect part way through, and reports back once both the sequence and the
 * collecting have finished. Showing, hiding and resetting pass through RestoreVisualState, which
 * also drops a claim still under way.
 */
#include "ApplicationScope/UI/DailyDashRewardPopup/DailyDashRewardPopup.h"

#include "ApplicationScope/UI/DailyDashRewardPopup/DailyDashRewardPopupController.h"
#include "ApplicationScope/UI/PopupCardLook.h"
#include "ApplicationScope/UI/ProgressBar.h"
#include "ApplicationScope/UI/RewardClaimCurves.h"
#include "ApplicationScope/UI/VorelPressEffectButton.h"
#include "ApplicationScope/UI/VorelText.h"
#include "ApplicationScope/UI/VorelTimerText.h"
#include "ApplicationScope/UI/WidgetBuilder.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "Core/ScopeSystem/Utility/InputLock.h"
#include "Core/UISystem/Components/UIBuilder.h"
#include "ResourcesScope/UIResourcesManager.h"
#include "ResourcesScope/Utility/TemplateRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteRegistry.h"

namespace {
using engine::ui::Color;
// Used both to register the template and to name the root object it builds.
constexpr const char* VIEW_NAME = "DailyDashRewardPopup";
constexpr Color HEADER_BAND_COLOR = Color::FromBytes(64, 112, 200);
constexpr Color ARTWORK_DISC_COLOR = Color::FromBytes(255, 232, 170);
}  // namespace

void DailyDashRewardPopup::RegisterTemplate() {
    TemplateRegistry::RegisterView(UIResourcesManager::POPUPS_FOLDER, VIEW_NAME, &BuildTemplate);
}

// The popup component sits on the root, while the visible pieces hang from the box. Upper pieces
// are placed from the top edge, the collect button from the bottom: in a box 1320 high, its 140 up
// lies 1180 down, against 910 for the progress bar. Changing the box height therefore shifts the
// button relative to everything above it.
engine::GameObject& DailyDashRewardPopup::BuildTemplate(engine::GameObject* parent) {
    engine::GameObject* root = nullptr;
    engine::ui::RectTransform& box = UIBuilder::CreatePopupRoot(VIEW_NAME, parent, {980.0f, 1320.0f}, root);
    engine::GameObject& base = box.GetGameObject();
    auto& popup = root->AddComponent<DailyDashRewardPopup>();
    popup.SetTransformBase(&box);

    engine::ui::RectTransform& band = UIBuilder::CreateRect("HeaderBase", base, {0.5f, 1.0f}, {0.0f, -90.0f}, {980.0f, 180.0f});
    UIBuilder::AddImage(band.GetGameObject(), UIBuilder::PANEL_SPRITE, HEADER_BAND_COLOR);
    popup._headerText = &WidgetBuilder::AddLabel(band.GetGameObject(), 80.0f, Color::White());
    popup._hideButton = &PopupCardLook::AddCloseButton(base, "HideButton", {1.0f, 1.0f}, {-80.0f, -90.0f});
    engine::ui::RectTransform& time = UIBuilder::CreateRect("TimeText", base, {0.5f, 1.0f}, {0.0f, -240.0f}, {600.0f, 70.0f});
    VorelText& timeLabel = WidgetBuilder::AddLabel(time.GetGameObject(), 44.0f, UIBuilder::POPUP_TEXT_COLOR);
    auto& timer = time.GetGameObject().AddComponent<VorelTimerText>();
    timer.SetLabel(&timeLabel);
    popup._timeText = &timer;

    engine::ui::RectTransform& disc = UIBuilder::CreateRect("ArtworkDisc", base, {0.5f, 1.0f}, {0.0f, -470.0f}, {320.0f, 320.0f});
    UIBuilder::AddImage(disc.GetGameObject(), UIBuilder::CIRCLE_SPRITE, ARTWORK_DISC_COLOR);
    engine::ui::RectTransform& artwork =
        UIBuilder::CreateRect("Artwork", disc.GetGameObject(), {0.5f, 0.5f}, {0.0f, 0.0f}, {230.0f, 230.0f});
    // The coin is only the starting picture; ApplyRewardVisuals swaps it for the current reward's
    // sprite.
    popup._artworkImage = &UIBuilder::AddImage(artwork.GetGameObject(), UIBuilder::COIN_SPRITE, Color::White());
    popup._artworkImage.Get()->SetPreserveAspect(true);

    engine::ui::RectTransform& description =
        UIBuilder::CreateRect("Description", base, {0.5f, 1.0f}, {0.0f, -730.0f}, {860.0f, 160.0f});
    popup._descriptionText = &WidgetBuilder::AddLabel(description.GetGameObject(), 48.0f, UIBuilder::POPUP_TEXT_COLOR);
    // Long translations shrink to fit, from 48 down to the minimum that ReadableMinimum works out.
    popup._descriptionText.Get()->SetFontAutoSize(engine::ui::CanvasScaler::ReadableMinimum(48.0f, PopupCardLook::BODY_SHRINK),
                                                  48.0f);

    engine::ui::RectTransform& barHolder =
        UIBuilder::CreateRect("ProgressBarHolder", base, {0.5f, 1.0f}, {-40.0f, -910.0f}, {700.0f, 80.0f});
    popup._progressBar = &ProgressBar::Create(barHolder.GetGameObject(), {700.0f, 80.0f}, UIBuilder::COIN_SPRITE);

    popup._collectButton.Bind(VorelPressEffectButton::Create("CollectButton", base, {0.5f, 0.0f}, {0.0f, 140.0f},
                                                             {540.0f, 140.0f}, UIBuilder::PRIMARY_BUTTON_COLOR, "", 60.0f));
    if (VorelText* text = popup._collectButton.Get()->GetButtonText()) text->SetFontAutoSize(32.0f, 60.0f);
    return *root;
}

// Everything but hint and firework, None included, is named as a coin, so callers get a usable key
// for every item type.
const char* DailyDashRewardPopup::GetRewardNameKey(ItemType itemType) {
    switch (itemType) {
        case ItemType::Hint: return "id_hint";
        case ItemType::Firework: return "id_firework";
        default: return "id_coin";
    }
}

// ---- lifecycle ----

void DailyDashRewardPopup::Initialize(BasePopupController& popupController) {
    BasePopup::Initialize(popupController);
    // Null when another kind of controller is passed, which is why each later use checks the
    // pointer.
    _popupController = dynamic_cast<DailyDashRewardPopupController*>(&popupController);
    // The listeners capture this copy rather than the view, so a tap goes straight to the
    // controller and does not read _popupController.
    DailyDashRewardPopupController* controller = _popupController;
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

void DailyDashRewardPopup::Reset() {
    BasePopup::Reset();
    // Runs before the controller pointer is dropped and lowers the claim flags, so a claim
    // callback arriving later returns at its guard.
    RestoreVisualState();
    _popupController = nullptr;
    if (VorelPressEffectButton* hide = _hideButton.Get()) hide->ResetButton();
    if (VorelPressEffectButton* collect = _collectButton.Get()) collect->ResetButton();
}

// Covers a view destroyed while still shown, when OnHide has not run: without the release here the
// gameplay input lock would stay held.
void DailyDashRewardPopup::OnDestroy() {
    KillRewardClaimSequence();
    _collectButton.KillScaleUp();
    _inputLockHold.Release();
}

void DailyDashRewardPopup::OnShown(const PopupOpenData* openData) {
    BasePopup::OnShown(openData);
    if (VorelText* header = _headerText.Get()) header->SetText(LocalizationSystem::Localize("id_daily_dash"));
    _inputLockHold.Take(InputLock::GameplayInputLock(), INPUT_LOCK_SOURCE);
    // Clears what an earlier showing may have left: a claim, a filled bar, a scaled button, a
    // hidden close button or timer. The controller's own choices have to be applied after this.
    RestoreVisualState();
}

void DailyDashRewardPopup::OnHide() {
    RestoreVisualState();
    _inputLockHold.Release();
    BasePopup::OnHide();
}

// Puts the view into its neutral state. The claim is stopped first, so none of its steps can act
// on the widgets being reset.
void DailyDashRewardPopup::RestoreVisualState() {
    KillRewardClaimSequence();
    if (ProgressBar* bar = _progressBar.Get()) bar->Reset();
    ResetCollectButtonScale();
    SetHideButtonVisible(true);
    SetTimeTextVisible(true);
}

// ---- texts and visuals ----

void DailyDashRewardPopup::ApplyRewardVisuals(const std::string& sprite) {
    engine::ui::Image* artwork = _artworkImage.Get();
    // An empty name leaves the artwork as it is, whereas the bar below is handed the name in
    // either case.
    if (artwork != nullptr && !sprite.empty()) artwork->SetSprite(engine::ui::Sprite(sprite));
    // The bar's reward picture names the same reward as the artwork: a coin beside "1" would read one coin.
    if (ProgressBar* bar = _progressBar.Get()) bar->SetRewardSprite(sprite);
}

void DailyDashRewardPopup::SetDescriptionText(const std::string& text) {
    if (VorelText* description = _descriptionText.Get()) description->SetText(text);
}

std::string DailyDashRewardPopup::GetDescription() const {
    const VorelText* description = _descriptionText.Get();
    return description != nullptr ? description->GetText() : std::string();
}

void DailyDashRewardPopup::SetHideButtonVisible(bool isVisible) {
    // Switches the whole object off, so the button neither shows nor takes taps.
    if (VorelPressEffectButton* hide = _hideButton.Get()) hide->GetGameObject().SetActive(isVisible);
}

void DailyDashRewardPopup::SetTimeTextVisible(bool isVisible) {
    if (VorelTimerText* time = _timeText.Get()) time->GetGameObject().SetActive(isVisible);
}

bool DailyDashRewardPopup::IsTimeTextVisible() const {
    const VorelTimerText* time = _timeText.Get();
    return time != nullptr && time->GetGameObject().ActiveSelf();
}

void DailyDashRewardPopup::SetRewardProgress(int current, int total, int reward) {
    if (ProgressBar* bar = _progressBar.Get()) bar->Initialize(current, total, reward);
}

// Places the bar at the old value first and then runs it to the new one. With 1 cached and 2 of 3
// now, it starts at 1/3 and eases to 2/3 over half a second.
void DailyDashRewardPopup::AnimateRewardProgress(int fromProgress, int current, int total, int reward) {
    ProgressBar* bar = _progressBar.Get();
    if (bar == nullptr) return;
    bar->Initialize(fromProgress, total, reward);
    if (_popupController != nullptr) _popupController->PlayBarFillSound();
    bar->AnimateInitialize(current, total, reward, OPEN_PROGRESS_ANIMATION_DURATION, engine::Ease::InOutSine);
}

// ---- the button ----

void DailyDashRewardPopup::SetCollectButtonText(const std::string& text) { _collectButton.SetText(text); }

std::string DailyDashRewardPopup::GetCollectButtonText() const { return _collectButton.GetText(); }

void DailyDashRewardPopup::UpdateCollectButton(bool canClaim, bool shouldAnimateScaleUp) {
    // The two delays add up to 0.84 s. The bar takes 0.5 s to fill, so the button starts growing
    // 0.34 s after the bar has stopped.
    _collectButton.Update(canClaim, shouldAnimateScaleUp, COLLECT_BUTTON_SCALE_UP_START_DELAY + COLLECT_BUTTON_SCALE_UP_DELAY,
                          SCALE_UP_DURATION, GetGameObject());
}

void DailyDashRewardPopup::ResetCollectButtonScale() { _collectButton.ResetScale(); }

void DailyDashRewardPopup::LockCollectButton() { _collectButton.Lock(); }

// ---- the claim ----

void DailyDashRewardPopup::PlayRewardClaimAnimation() {
    // Has to come before the flag is raised, because it lowers all three claim flags.
    KillRewardClaimSequence();
    _isRewardClaimInProgress = true;
    // The callbacks hold a weak reference, so one that fires after the view has gone finds null
    // and does nothing.
    engine::WeakRef<DailyDashRewardPopup> self = this;
    engine::Sequence sequence = engine::Tweens::CreateSequence();
    // Gives the sequence its full 0.25 s. The collect callback sits at 0.17 s, which leaves 0.08 s
    // before completion.
    sequence.AppendInterval(REWARD_CLAIM_SEQUENCE_DURATION);
    sequence.InsertCallback(REWARD_COLLECT_START_TIME, [self] {
        if (DailyDashRewardPopup* view = self.Get()) view->OnRewardCollectStarted();
    });
    sequence.OnComplete([self] {
        if (DailyDashRewardPopup* view = self.Get()) view->OnRewardSequenceCompleted();
    });
    sequence.SetLink(GetGameObject());
    _rewardClaimSequence = sequence;
}

void DailyDashRewardPopup::OnRewardCollectStarted() {
    if (!_isRewardClaimInProgress || _popupController == nullptr) return;
    engine::WeakRef<DailyDashRewardPopup> self = this;
    // The controller reports back through this callback, possibly before CollectReward returns, so
    // the code after the claim must not assume that the sequence ends first or last.
    _popupController->CollectReward([self] {
        if (DailyDashRewardPopup* view = self.Get()) view->OnRewardCollectCompleted();
    });
}

// One half of the claim. The guard drops a report that arrives after the claim was killed.
void DailyDashRewardPopup::OnRewardCollectCompleted() {
    if (!_isRewardClaimInProgress) return;
    _isRewardCollectCompleted = true;
    TryCompleteRewardClaim();
}

void DailyDashRewardPopup::OnRewardSequenceCompleted() {
    if (!_isRewardClaimInProgress) return;
    _isRewardSequenceCompleted = true;
    TryCompleteRewardClaim();
}

// Called by both halves; the first finds the other flag still down and returns, the second goes
// on. Either order gives exactly one completion per claim.
void DailyDashRewardPopup::TryCompleteRewardClaim() {
    if (!_isRewardSequenceCompleted || !_isRewardCollectCompleted) return;
    // The flags are lowered before the controller is told, since it may hide the popup or relabel
    // the button for another claim, and IsClaimInProgress must already be false by then.
    _isRewardClaimInProgress = false;
    _isRewardSequenceCompleted = false;
    _isRewardCollectCompleted = false;
    if (_popupController != nullptr) _popupController->OnRewardClaimCompleted();
}

// Also serves as the reset before a new claim. The flags go down and the member is emptied before
// Kill, so anything that runs during the kill already sees no claim.
void DailyDashRewardPopup::KillRewardClaimSequence() {
    _isRewardClaimInProgress = false;
    _isRewardSequenceCompleted = false;
    _isRewardCollectCompleted = false;
    engine::Sequence running = _rewardClaimSequence;
    _rewardClaimSequence = {};
    running.Kill(false);
}

// The controller uses this as the start of a booster's flight. It is the zero vector when the
// artwork is gone.
engine::Vector3 DailyDashRewardPopup::GetArtworkCenterWorldPosition() const {
    const engine::ui::Image* artwork = _artworkImage.Get();
    return artwork != nullptr ? artwork->GetTransform().Position() : engine::Vector3{};
}
