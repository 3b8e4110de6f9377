/*
 * Builds the saga road screen's widget tree in code and then drives it. BuildTemplate creates the
 * widgets and stores a weak reference to each part on the panel component; the setters, road calls
 * and effects later reach the widgets through those references and do nothing when one is gone.
 * Initialize has to run before the effects, because it records the rest positions that the album
 * button's bounce and the step particle return to. OnShown takes the main menu's input lock and
 * RestoreViewState, shared by OnHide and Reset, gives it back and undoes what a showing changed.
 */
#include "MainMenuScope/UI/SagaJourneyPanel/SagaJourneyPanel.h"

#include "ApplicationScope/Data/ItemType.h"
#include "ApplicationScope/UI/CoinHolderView.h"
#include "ApplicationScope/UI/VorelPressEffectButton.h"
#include "ApplicationScope/UI/VorelText.h"
#include "Core/ScopeSystem/Utility/InputLock.h"
#include "Core/UISystem/Components/UIBuilder.h"
#include "DataScope/DataScope.h"
#include "MainMenuScope/UI/MainPanel/Views/MenuViewBuilder.h"
#include "MainMenuScope/UI/SagaJourneyPanel/SagaJourneyPanelController.h"
#include "ResourcesScope/UIResourcesManager.h"
#include "ResourcesScope/Utility/TemplateRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteRegistry.h"

namespace {
using engine::ui::Color;
// A deep night-road sky, lighter and warmer towards the bottom where the road starts.
constexpr const char* BACKGROUND_SPRITE = "SagaJourneyRoadBackground";
constexpr Color BACKGROUND_BOTTOM_COLOR = Color::FromBytes(82, 48, 118);
constexpr Color BACKGROUND_TOP_COLOR = Color::FromBytes(22, 30, 78);
// The city's pattern is pale; tinted down and see-through it colours the sky without greying it.
constexpr Color PATTERN_COLOR = Color(0.62f, 0.52f, 0.86f, 0.3f);
constexpr Color ROUND_BUTTON_COLOR = Color::FromBytes(64, 112, 200);
constexpr Color PLATE_COLOR = Color::FromBytes(250, 244, 232);
constexpr Color PLATE_TEXT_COLOR = Color::FromBytes(40, 52, 86);
constexpr Color TITLE_PLATE_COLOR = Color::FromBytes(28, 48, 92, 235);
constexpr Color ALBUM_COLOR = Color::FromBytes(196, 84, 40);
// The bar is anchored to the panel's top edge, so a negative y moves it down into the screen.
constexpr float TOP_BAR_Y = -90.0f;
constexpr float TOP_BAR_HEIGHT = 140.0f;
constexpr float TOP_BAR_MARGIN_X = 25.0f;
constexpr float CITY_BAND_Y = -245.0f;
// ROAD_TOP and ROAD_BOTTOM are insets, not positions: together they take 670 units from the
// height, so a panel 1920 units high leaves 1250 for the road.
constexpr float ROAD_TOP = 320.0f;     // below the top of the panel
constexpr float ROAD_BOTTOM = 350.0f;  // above its bottom, clear of the notice
constexpr float BOTTOM_BAR_Y = 160.0f;
constexpr float NOTICE_Y = 290.0f;
// The text getters return references, so their fallback has to be an object that outlives the
// call; a temporary string would leave the caller with a dangling reference.
const std::string EMPTY;

// Registers the sky under a fixed name, which the background image in BuildTemplate then refers
// to.
void RegisterBackgroundSprite() {
    // BuildTemplate may run more than once, and the later runs find the sprite already there.
    if (engine::ui::SpriteRegistry::Has(BACKGROUND_SPRITE)) return;
    engine::ui::SpriteRecipe sky;
    sky.shape = engine::ui::SpriteShape::Gradient;
    sky.fill = BACKGROUND_BOTTOM_COLOR;
    sky.secondary = BACKGROUND_TOP_COLOR;
    engine::ui::SpriteRegistry::Register(BACKGROUND_SPRITE, {117.0f, 253.2f}, sky);
}

// Accepts null so that the result of a child lookup can be passed straight in; callers check only
// the returned rectangle.
engine::ui::RectTransform* RectOf(engine::GameObject* object) {
    return object != nullptr ? engine::ui::RectTransform::Of(*object) : nullptr;
}

// Takes the shared press button and pins it to one anchor point of its parent, so the same helper
// serves the top bar, the bottom centre and the bottom left corner.
VorelPressEffectButton& CreateRoundButton(const char* name, engine::GameObject& parent, engine::Vector2 anchor,
                                          engine::Vector2 position, engine::Vector2 size, Color color, const char* glyph,
                                          float fontSize) {
    VorelPressEffectButton& button = MenuViewBuilder::CreatePressButton(name, parent, position, size, color, fontSize);
    if (auto* rect = RectOf(&button.GetGameObject())) {
        rect->SetAnchors(anchor, anchor);
        // Set again after the anchors, since an anchored position is measured from them.
        rect->SetAnchoredPosition(position);
    }
    // Gives the caption the button's whole size. The child is found by name, and a button without
    // one simply keeps its layout.
    if (auto* caption = RectOf(button.GetGameObject().FindChild("Caption"))) caption->SetSizeDelta(size);
    button.SetButtonText(glyph);
    return button;
}
}  // namespace

// Hands the registry the build function rather than a finished object, so nothing is created until
// a panel is asked for.
void SagaJourneyPanel::RegisterTemplate() {
    TemplateRegistry::RegisterView(UIResourcesManager::PANELS_FOLDER, VIEW_NAME, &BuildTemplate);
}

// Siblings are added from back to front: sky, pattern, road, bars, notice and last the step
// particle. Changing the order of these blocks changes what covers what.
engine::GameObject& SagaJourneyPanel::BuildTemplate(engine::GameObject* parent) {
    // The sprites come first because the images below refer to them by name.
    UIBuilder::EnsureSprites();
    RegisterBackgroundSprite();
    engine::GameObject& root = engine::GameObject::CreateWith<engine::ui::RectTransform>(VIEW_NAME, parent);
    dynamic_cast<engine::ui::RectTransform&>(root.GetTransform()).Stretch();
    // The component is added before its children so that each widget can be stored on it as soon
    // as it exists.
    auto& panel = root.AddComponent<SagaJourneyPanel>();

    // The city's pattern over a deep sky; the sky alone until the city is loaded. The sky takes
    // the taps the road and the buttons leave, so nothing of the menu below reacts.
    UIBuilder::AddImage(UIBuilder::CreateStretched("Background", root).GetGameObject(), BACKGROUND_SPRITE, Color::White(), true);
    engine::ui::RectTransform& pattern = UIBuilder::CreateStretched("Pattern", root);
    engine::ui::Image& patternImage = UIBuilder::AddImage(pattern.GetGameObject(), UIBuilder::WHITE_SPRITE, PATTERN_COLOR);
    patternImage.SetType(engine::ui::ImageType::Tiled);
    // Off until SetPatternSprite brings a city's sprite; otherwise the tinted white placeholder
    // would lie over the sky.
    patternImage.SetEnabled(false);
    panel._patternImages.emplace_back(&patternImage);

    // The road between the city band and the bottom bar.
    engine::ui::RectTransform& roadArea = UIBuilder::CreateStretched("RoadArea", root);
    // A positive lower offset lifts the bottom edge and a negative upper offset lowers the top
    // edge, so the area shrinks from both ends.
    roadArea.SetOffsetMin({0.0f, ROAD_BOTTOM});
    roadArea.SetOffsetMax({0.0f, -ROAD_TOP});
    panel._roadScrollView.Reset(&SagaJourneyRoadScrollView::Create(roadArea.GetGameObject()));

    // Top bar: back and info on the left, the title, coins on the right.
    engine::ui::RectTransform& top =
        UIBuilder::CreateRect("TopPanel", root, {0.5f, 1.0f}, {0.0f, TOP_BAR_Y}, {0.0f, TOP_BAR_HEIGHT});
    // Stretches the bar across the panel's width, while both anchors stay on the top edge and keep
    // its height fixed.
    top.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    // With stretched anchors the width is relative to the parent, so it is set anew: -2 * 25 makes
    // the bar 50 units narrower than the panel.
    top.SetSizeDelta({-2.0f * TOP_BAR_MARGIN_X, TOP_BAR_HEIGHT});
    // Back and info are both 116 wide and placed 130 apart, at x 75 and 205, which leaves a gap of
    // 14 between them.
    panel._backButton.Reset(&CreateRoundButton("BackButton", top.GetGameObject(), {0.0f, 0.5f}, {75.0f, 0.0f}, {116.0f, 116.0f},
                                               ROUND_BUTTON_COLOR, "\u2190", 72.0f));
    panel._infoButton.Reset(&CreateRoundButton("InfoButton", top.GetGameObject(), {0.0f, 0.5f}, {205.0f, 0.0f}, {116.0f, 116.0f},
                                               ROUND_BUTTON_COLOR, "i", 72.0f));
    engine::ui::RectTransform& titlePlate =
        UIBuilder::CreateRect("TitlePlate", top.GetGameObject(), {0.5f, 0.5f}, {-40.0f, 0.0f}, {380.0f, 116.0f});
    UIBuilder::AddImage(titlePlate.GetGameObject(), UIBuilder::PANEL_SPRITE, TITLE_PLATE_COLOR);
    panel._titleText.Reset(
        &MenuViewBuilder::AddCaption(titlePlate.GetGameObject(), "TitleText", {0.0f, 0.0f}, {350.0f, 100.0f}, 64.0f));
    CoinHolderView& coins = CoinHolderView::Create(top.GetGameObject());
    if (auto* coinRect = coins.GetRectTransform()) {
        // Anchored to the bar's right edge, so the counter keeps its distance from that edge on
        // wider screens.
        coinRect->SetAnchors({1.0f, 0.5f}, {1.0f, 0.5f});
        coinRect->SetAnchoredPosition({-185.0f, 0.0f});
    }
    panel._coinHolderView.Reset(&coins);

    // The city's name under the top bar.
    engine::ui::RectTransform& band =
        UIBuilder::CreateRect("PostcardNameBand", root, {0.5f, 1.0f}, {0.0f, CITY_BAND_Y}, {640.0f, 110.0f});
    UIBuilder::AddImage(band.GetGameObject(), UIBuilder::PILL_SPRITE, PLATE_COLOR);
    panel._postcardNameText.Reset(&MenuViewBuilder::AddCaption(band.GetGameObject(), "PostcardNameText", {0.0f, 0.0f},
                                                               {580.0f, 96.0f}, 64.0f, PLATE_TEXT_COLOR));

    // Bottom bar: the album on the left, continue in the middle.
    panel._continueButton.Reset(&CreateRoundButton("ContinueButton", root, {0.5f, 0.0f}, {0.0f, BOTTOM_BAR_Y}, {600.0f, 160.0f},
                                                   MenuViewBuilder::GO_COLOR, "", 64.0f));
    // Kept apart from the button so that GetContinueButtonText can read the label directly.
    panel._continueButtonText.Reset(panel._continueButton.Get()->GetButtonText());
    panel._collectionButton.Reset(&CreateRoundButton("CollectionButton", root, {0.0f, 0.0f}, {130.0f, BOTTOM_BAR_Y},
                                                     {150.0f, 150.0f}, ALBUM_COLOR, "", 64.0f));
    // The icon is a child of the album button and therefore bounces with it: at the peak scale of
    // 1.25 its 96 units look like 120.
    engine::ui::RectTransform& albumIcon = UIBuilder::CreateRect("AlbumIcon", panel._collectionButton.Get()->GetGameObject(),
                                                                 {0.5f, 0.5f}, {0.0f, 0.0f}, {96.0f, 96.0f});
    UIBuilder::AddImage(albumIcon.GetGameObject(), UIBuilder::TEXT_ICON_POSTCARD_SPRITE, Color::White());
    panel._collectionButtonParticle.Reset(&MenuViewBuilder::AddBurst(panel._collectionButton.Get()->GetGameObject(), 18));

    engine::ui::RectTransform& notice =
        UIBuilder::CreateRect("PostcardNotice", root, {0.5f, 0.0f}, {0.0f, NOTICE_Y}, {900.0f, 90.0f});
    UIBuilder::AddImage(notice.GetGameObject(), UIBuilder::PILL_SPRITE, PLATE_COLOR);
    panel._postcardNoticeText.Reset(&MenuViewBuilder::AddCaption(notice.GetGameObject(), "PostcardNoticeText", {0.0f, 0.0f},
                                                                 {840.0f, 80.0f}, 44.0f, PLATE_TEXT_COLOR));
    panel._postcardNotice.Reset(&notice.GetGameObject());
    // Starts hidden; SetPostcardNoticeText shows it once there is a text.
    notice.GetGameObject().SetActive(false);

    // A small carrier for the step burst. Its place here is only the rest position, as
    // PlayStepParticle moves the burst to a world position before playing it.
    engine::ui::RectTransform& step = UIBuilder::CreateRect("SagaStepParticle", root, {0.5f, 0.5f}, {0.0f, 0.0f}, {10.0f, 10.0f});
    panel._sagaStepParticle.Reset(&MenuViewBuilder::AddBurst(step.GetGameObject(), 24));
    return root;
}

// ---- lifecycle ----

void SagaJourneyPanel::Initialize(BasePanelController& panelController) {
    // Records the rest state of the animated widgets, so it must run while they still stand where
    // BuildTemplate put them.
    BasePanel::Initialize(panelController);
    // The cast gives null for another kind of controller, and the code that reads coins or plays a
    // sound checks for that.
    _panelController = dynamic_cast<SagaJourneyPanelController*>(&panelController);
    if (VorelPressEffectButton* album = _collectionButton.Get()) {
        _collectionButtonTransform.Reset(RectOf(&album->GetGameObject()));
        // The bounce is computed from this fixed position and not from the current one, so
        // repeated or interrupted bounces cannot add up to a drift.
        if (auto* rect = _collectionButtonTransform.Get()) _collectionButtonDefaultAnchoredPosition = rect->AnchoredPosition();
    }
    if (engine::ui::ParticleSystem* particle = _sagaStepParticle.Get())
        _sagaStepParticleDefaultPosition = particle->GetTransform().LocalPosition();
}

void SagaJourneyPanel::OnShown(const PanelOpenData& panelOpenData) {
    BasePanel::OnShown(panelOpenData);
    // Held for as long as the panel shows; RestoreViewState releases it.
    _mainMenuLockHold.Take(InputLock::MainMenuInputLock(), INPUT_LOCK_KEY);
    if (CoinHolderView* coins = _coinHolderView.Get()) {
        coins->TogglePlusButton(true);
        // A first value, 0 without a controller or data. The controller's Show may replace it with
        // a lower one while a coin reward still waits to be collected on the road.
        const DataScope* data = _panelController != nullptr ? _panelController->GetDataScope() : nullptr;
        coins->SetCoinAmount(data != nullptr ? data->GetInventoryItemAmount(static_cast<int>(ItemType::Coin)) : 0);
    }
}

// Brings the view back to its resting state so that the next showing does not inherit disabled
// buttons, a half-finished bounce or the last city's pattern.
void SagaJourneyPanel::RestoreViewState() {
    _mainMenuLockHold.Release();
    SetNavigationButtonsInteractable(true);
    SetContinueButtonInteractable(true);
    SetContinueButtonVisible(true);
    if (engine::ui::ParticleSystem* particle = _sagaStepParticle.Get()) {
        particle->Stop(true, true);
        // PlayStepParticle leaves the burst at the last place it played, so it is moved back here.
        particle->GetTransform().SetLocalPosition(_sagaStepParticleDefaultPosition);
    }
    // Killed without completing, which can leave the button at any scale between rest and peak;
    // the call with 1 below puts that right.
    if (_collectionButtonBounceSequence.IsActive()) _collectionButtonBounceSequence.Kill(false);
    _collectionButtonBounceSequence = {};
    if (engine::ui::ParticleSystem* particle = _collectionButtonParticle.Get()) particle->Stop(true, true);
    // At scale 1 the offset term is zero, so this restores the recorded position as well as the
    // size.
    ApplyCollectionButtonScale(1.0f);
    for (const auto& weak : _patternImages) {
        if (engine::ui::Image* image = weak.Get()) {
            // The next showing may be for a city that is still loading, and then the sky has to
            // appear alone instead of with the previous pattern.
            image->SetEnabled(false);
            image->SetSprite(UIBuilder::WHITE_SPRITE);
        }
    }
    SetPostcardNoticeText({});
}

void SagaJourneyPanel::OnHide() {
    BasePanel::OnHide();
    RestoreViewState();
}

void SagaJourneyPanel::Reset() {
    // Calls the base version and then RestoreViewState itself, the same two steps as OnHide,
    // before the widgets and finally the base are reset.
    BasePanel::OnHide();
    RestoreViewState();
    // Includes the continue button, which SetNavigationButtonsInteractable leaves out.
    for (VorelPressEffectButton* button :
         {_backButton.Get(), _infoButton.Get(), _collectionButton.Get(), _continueButton.Get()}) {
        if (button != nullptr) button->ResetButton();
    }
    if (CoinHolderView* coins = _coinHolderView.Get()) coins->Reset();
    if (SagaJourneyRoadScrollView* road = _roadScrollView.Get()) road->ResetView();
    BasePanel::Reset();
}

// ---- one widget each ----

void SagaJourneyPanel::SetTitleText(const std::string& text) {
    if (VorelText* label = _titleText.Get()) label->SetText(text);
}

void SagaJourneyPanel::SetPostcardNameText(const std::string& text) {
    if (VorelText* label = _postcardNameText.Get()) label->SetText(text);
}

void SagaJourneyPanel::SetContinueButtonText(const std::string& text) {
    if (VorelPressEffectButton* button = _continueButton.Get()) button->SetButtonText(text);
}

void SagaJourneyPanel::SetContinueButtonInteractable(bool isInteractable) {
    if (VorelPressEffectButton* button = _continueButton.Get()) button->SetInteractable(isInteractable);
}

void SagaJourneyPanel::SetContinueButtonVisible(bool isVisible) {
    // Switches the whole object, so the caption goes with the button and IsContinueButtonVisible
    // can read the object's own flag.
    if (VorelPressEffectButton* button = _continueButton.Get()) button->GetGameObject().SetActive(isVisible);
}

void SagaJourneyPanel::SetNavigationButtonsInteractable(bool isInteractable) {
    // The continue button is missing on purpose of this list's use: its state depends on more than
    // the navigation lock and is set separately.
    for (VorelPressEffectButton* button : {_backButton.Get(), _infoButton.Get(), _collectionButton.Get()}) {
        if (button != nullptr) button->SetInteractable(isInteractable);
    }
}

void SagaJourneyPanel::SetPatternSprite(const engine::ui::Sprite& sprite) {
    for (const auto& weak : _patternImages) {
        if (engine::ui::Image* image = weak.Get()) {
            // The sprite is set before the image is enabled, so the placeholder is not drawn in
            // between.
            image->SetSprite(sprite);
            image->SetEnabled(true);
        }
    }
}

void SagaJourneyPanel::SetPostcardNoticeText(const std::string& text) {
    if (VorelText* label = _postcardNoticeText.Get()) label->SetText(text);
    // The text alone decides the visibility: an empty one hides the plate, any other shows it.
    if (engine::GameObject* notice = _postcardNotice.Get()) notice->SetActive(!text.empty());
}

void SagaJourneyPanel::UpdateCoinAmount(int coinAmount) {
    if (CoinHolderView* coins = _coinHolderView.Get()) coins->SetCoinAmount(coinAmount);
}

// ---- the road ----

void SagaJourneyPanel::ShowRoad(const std::vector<SagaJourneyRoadCellEntry>& entries, int scrollToCellIndex,
                                int scrollToNodeIndex, SagaJourneyRoadScrollView::TimerTextShown onFinishTimerTextShown,
                                std::function<void()> onShown) {
    if (SagaJourneyRoadScrollView* road = _roadScrollView.Get())
        road->ShowRoad(entries, scrollToCellIndex, scrollToNodeIndex, std::move(onFinishTimerTextShown), std::move(onShown));
}

// Passes the plan to the road and adds the step burst as the callback for the position it reports.
void SagaJourneyPanel::PlayStepProgress(const SagaJourneyStepProgressEntry& plan, std::function<void()> onRewardCollected,
                                        std::function<void()> onComplete) {
    SagaJourneyRoadScrollView* road = _roadScrollView.Get();
    if (road == nullptr) {
        // Without a road there is nothing to animate, yet the caller waits for completion to
        // release its input lock, so it is told at once. The reward callback is not run in this
        // case.
        if (onComplete) onComplete();
        return;
    }
    // The callback may be kept until later in the animation, so it holds the panel weakly and does
    // nothing once the panel is gone.
    engine::WeakRef<SagaJourneyPanel> self(this);
    road->PlayStepProgress(
        plan, std::move(onRewardCollected),
        [self](engine::Vector3 position) {
            if (SagaJourneyPanel* panel = self.Get()) panel->PlayStepParticle(position);
        },
        std::move(onComplete));
}

void SagaJourneyPanel::RefreshRoad() {
    if (SagaJourneyRoadScrollView* road = _roadScrollView.Get()) road->RefreshVisibleCells();
}

int SagaJourneyPanel::GetRoadPieceCount(SagaJourneyStepVariant variant, bool isTailRoad) const {
    const SagaJourneyRoadScrollView* road = _roadScrollView.Get();
    // The entry builder asks for this count through the controller; 0 stands for a missing road.
    return road != nullptr ? road->GetRoadPieceCount(variant, isTailRoad) : 0;
}

bool SagaJourneyPanel::TryTakeRoadPostcard(int cellIndex, engine::Vector3& center, float& rotation, float& scale) {
    SagaJourneyRoadScrollView* road = _roadScrollView.Get();
    // Without a road the result is false and the three output values stay as the caller set them.
    return road != nullptr && road->TryTakePostcard(cellIndex, center, rotation, scale);
}

// ---- effects ----

void SagaJourneyPanel::GetCollectionButtonPose(engine::Vector3& center, engine::Vector2& size) const {
    const engine::ui::RectTransform* rect = _collectionButtonTransform.Get();
    // Leaves both outputs untouched when the button is missing, so callers should give them a
    // starting value.
    if (rect == nullptr) return;
    center = rect->WorldCenter();
    const engine::Vector3 scale = rect->LossyScale();
    const engine::Rect local = rect->GetRect();
    // The local size times the accumulated scale. A button of 150 units under a total scale of
    // 1.25 reports 187.5, so a call during the bounce returns the enlarged size.
    size = {local.width * scale.x, local.height * scale.y};
}

void SagaJourneyPanel::ApplyCollectionButtonScale(float scale) {
    engine::ui::RectTransform* rect = _collectionButtonTransform.Get();
    if (rect == nullptr) return;
    // About the rectangle's centre, whatever the pivot.
    const engine::Vector2 centre = rect->GetRect().Center();
    rect->SetLocalScale({scale, scale, scale});
    // Scaling works about the pivot, so the position is moved back by the distance the centre
    // would travel. With a 150 unit square and its pivot in the lower left corner the centre is
    // (75, 75); at 1.25 it would shift by 18.75 on each axis, and that much is subtracted. With a
    // centred pivot the correction is zero.
    rect->SetAnchoredPosition(_collectionButtonDefaultAnchoredPosition - centre * (scale - 1.0f));
}

void SagaJourneyPanel::PlayCollectionButtonImpact() {
    if (engine::ui::ParticleSystem* particle = _collectionButtonParticle.Get()) particle->Play(true);
    if (_panelController != nullptr) _panelController->PlaySound(SoundType::SagaPostcardCollect);
    // Two running bounces would both write the scale, so the earlier one ends first. The new one
    // starts from 1 again, wherever the old one stopped.
    if (_collectionButtonBounceSequence.IsActive()) _collectionButtonBounceSequence.Kill(false);
    engine::WeakRef<SagaJourneyPanel> self(this);
    // Runs for each tween value, possibly after the panel has gone, hence the weak reference.
    auto apply = [self](float value) {
        if (SagaJourneyPanel* panel = self.Get()) panel->ApplyCollectionButtonScale(value);
    };
    engine::Sequence bounce = engine::Tweens::CreateSequence();
    bounce.Append(engine::Tweens::Virtual(1.0f, COLLECTION_BUTTON_BOUNCE_SCALE, COLLECTION_BUTTON_BOUNCE_UP_DURATION, apply)
                      .SetEase(engine::Ease::OutQuad));
    // OutBack runs past its target before settling, so the button dips slightly below its normal
    // size on the way back. Up and down together take 0.42 seconds.
    bounce.Append(engine::Tweens::Virtual(COLLECTION_BUTTON_BOUNCE_SCALE, 1.0f, COLLECTION_BUTTON_BOUNCE_DOWN_DURATION, apply)
                      .SetEase(engine::Ease::OutBack));
    bounce.SetLink(GetGameObject());
    _collectionButtonBounceSequence = bounce;
}

void SagaJourneyPanel::PlayStepParticle(engine::Vector3 worldPosition) {
    engine::ui::ParticleSystem* particle = _sagaStepParticle.Get();
    if (particle == nullptr) return;
    // The position is in world space, so a point on the scrolling road can be used without
    // converting it to the panel's own coordinates.
    particle->GetTransform().SetPosition(worldPosition);
    particle->Play(true);
}

// ---- queries ----

const std::string& SagaJourneyPanel::GetTitleText() const { return _titleText.IsAlive() ? _titleText.Get()->GetText() : EMPTY; }
// Returns the shared EMPTY when the label is gone, as the other text getters do.
const std::string& SagaJourneyPanel::GetPostcardNameText() const {
    return _postcardNameText.IsAlive() ? _postcardNameText.Get()->GetText() : EMPTY;
}
const std::string& SagaJourneyPanel::GetContinueButtonText() const {
    return _continueButtonText.IsAlive() ? _continueButtonText.Get()->GetText() : EMPTY;
}
const std::string& SagaJourneyPanel::GetPostcardNoticeText() const {
    // A hidden notice counts as no text, whatever its label still holds, so the result matches the
    // notice's own visibility.
    return _postcardNotice.IsAlive() && _postcardNotice.Get()->ActiveSelf() && _postcardNoticeText.IsAlive()
               ? _postcardNoticeText.Get()->GetText()
               : EMPTY;
}
bool SagaJourneyPanel::IsContinueButtonVisible() const {
    return _continueButton.IsAlive() && _continueButton.Get()->GetGameObject().ActiveSelf();
}
engine::ui::Sprite SagaJourneyPanel::GetPatternSprite() const {
    // The first image speaks for the list, because SetPatternSprite gives them all the same
    // sprite. After a hide this is the white placeholder, so IsPatternShown is the way to tell
    // whether a city's pattern is on.
    return !_patternImages.empty() && _patternImages.front().IsAlive() ? _patternImages.front().Get()->GetSprite()
                                                                       : engine::ui::Sprite{};
}
bool SagaJourneyPanel::IsPatternShown() const {
    return !_patternImages.empty() && _patternImages.front().IsAlive() && _patternImages.front().Get()->IsEnabled();
}

// The back key uses the same button as a tap, and may get null when the button is gone.
engine::ui::Button* SagaJourneyPanel::GetBackKeyButton() const { return _backButton.Get(); }
