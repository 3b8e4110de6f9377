/*
 * Builds the main screen in code and switches it between the menu and the level-completed state.
 * BuildTemplate creates the objects, then Initialize wires them to the controller and records the
 * resting positions and scales that animations return to, so it must precede any show, hide or
 * reset. OnShown picks the state from the source name; OnHide and Reset undo it. One sequence
 * serves show and hide and another the side columns, and each is killed before its successor
 * starts. An attached flow animates the level-completed state; without one the screen jumps to its
 * end.
 */
#include "MainMenuScope/UI/MainPanel/MainPanel.h"

#include <cmath>
#include <string>

#include "ApplicationScope/Managers/SoundManager.h"
#include "ApplicationScope/UI/CoinHolderView.h"
#include "ApplicationScope/UI/ProgressBar.h"
#include "ApplicationScope/UI/VorelButton.h"
#include "ApplicationScope/UI/VorelPressEffectButton.h"
#include "ApplicationScope/UI/VorelText.h"
#include "ApplicationScope/UI/WeekendEventIndicatorView.h"
#include "ApplicationScope/UI/WidgetBuilder.h"
#include "Core/AdvertisementSystem/AdvertisementManager.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "Core/ScopeSystem/Utility/InputLock.h"
#include "Core/UISystem/Components/UIBuilder.h"
#include "Core/UISystem/Managers/UIManager.h"
#include "Core/UISystem/Panel/PanelOpenData.h"
#include "MainMenuScope/UI/FortuneWheelPanel/FortuneWheelPanelController.h"
#include "MainMenuScope/UI/MainPanel/ILevelCompletedFlow.h"
#include "MainMenuScope/UI/MainPanel/LevelCompleted/LevelWinFlow.h"
#include "MainMenuScope/UI/MainPanel/MainPanelController.h"
#include "MainMenuScope/UI/MainPanel/Views/DailyDashMenuView.h"
#include "MainMenuScope/UI/MainPanel/Views/DailyPuzzleMenuView.h"
#include "MainMenuScope/UI/MainPanel/Views/FortuneWheelMenuView.h"
#include "MainMenuScope/UI/MainPanel/Views/FreeRewardMenuView.h"
#include "MainMenuScope/UI/MainPanel/Views/LeaderboardMenuView.h"
#include "MainMenuScope/UI/MainPanel/Views/LevelEndArtworkView.h"
#include "MainMenuScope/UI/MainPanel/Views/MenuViewBuilder.h"
#include "MainMenuScope/UI/MainPanel/Views/NextChapterMenuView.h"
#include "MainMenuScope/UI/MainPanel/Views/ProfileMenuView.h"
#include "MainMenuScope/UI/MainPanel/Views/RemoveAdsMenuView.h"
#include "MainMenuScope/UI/MainPanel/Views/SagaJourneyMenuView.h"
#include "MainMenuScope/UI/MainPanel/Views/StartLevelMenuView.h"
#include "ResourcesScope/UIResourcesManager.h"
#include "ResourcesScope/Utility/TemplateRegistry.h"
#include "engine/routine/Routine.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Easing.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Animator.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace {
using engine::ui::Color;
constexpr Color LOGO_PLATE_COLOR = Color::FromBytes(255, 190, 50);
constexpr Color LOGO_TEXT_COLOR = Color::FromBytes(40, 52, 86);
constexpr Color ROUND_BUTTON_COLOR = Color::FromBytes(64, 112, 200);
constexpr Color ARTWORK_COLOR = Color::FromBytes(255, 214, 150);
constexpr Color CELEBRATION_COLOR = Color::FromBytes(200, 48, 100);
constexpr float CELEBRATION_TEXT_MIN_SIZE = 36.0f;
constexpr const char* SAFE_AREA_NAME = "SafeArea";
constexpr const char* LOGO_TEXT = "LETTERBREAK";
// The event columns stand in the safe area's bottom corners: a state's column height is the
// column's top edge above the safe area's bottom, and the shown tiles hang from it in order.
constexpr float COLUMN_INSET_X = 130.0f;  // from the safe area's side to the column's middle
constexpr float COLUMN_SPACING = 20.0f;
// Room for three tiles 220 high with two gaps: 3 * 220 + 2 * 20 = 700.
constexpr engine::Vector2 COLUMN_SIZE{220.0f, 3.0f * 220.0f + 2.0f * COLUMN_SPACING};
// One tile stands at minus this and the other at plus this, so their middles are 450 apart.
// RefreshMenuButtonsPositionX moves a lone tile to 0.
constexpr float MENU_TILE_X = 225.0f;
constexpr float TOP_BAR_BUTTON_X = 75.0f;  // from the top bar's left end
constexpr float TOP_BAR_MARGIN_X = 25.0f;  // from the safe area's sides
// The level-completed screen's middle parts stay between the columns wherever the columns stand
// beside them (below the artwork).
constexpr float LEVEL_WIN_MIDDLE_WIDTH = 680.0f;
// The artwork's foot clears the columns' top even when a banner lifts the columns (which stand on
// the safe area's bottom) twice as far as the middle.
constexpr float ARTWORK_Y = 490.0f;
// Tied to the artwork so that both move together: 490 - 50 = 440.
constexpr float CELEBRATION_Y = ARTWORK_Y - 50.0f;
// The character is a child of the celebration object, so its middle is at 440 + 160 = 600 in the
// safe area. At 150 high it reaches 675, just under the artwork's top edge at 490 + 190 = 680.
constexpr float CHARACTER_Y = 160.0f;  // above the celebration text
constexpr Color CHARACTER_FACE_COLOR = Color::FromBytes(255, 200, 70);
constexpr Color CHARACTER_FEATURE_COLOR = Color::FromBytes(60, 40, 50);
constexpr Color CHARACTER_CHEEK_COLOR = Color::FromBytes(240, 120, 130);
constexpr engine::Vector2 ARTWORK_SIZE{900.0f, 380.0f};
constexpr engine::Vector2 PROGRESS_BAR_SIZE{560.0f, 80.0f};
// With a centred pivot the 560-wide bar runs from -335 to 225. Its 680-wide parent ends at 340,
// which leaves 115 on the right for the reward icon.
constexpr float PROGRESS_BAR_X = -55.0f;
constexpr float MENU_TILE_Y = 70.0f;

// Null comes back both for a null object and for one whose transform is not a RectTransform, so
// one test at the caller covers the two cases.
engine::ui::RectTransform* RectOf(engine::GameObject* object) {
    return object != nullptr ? dynamic_cast<engine::ui::RectTransform*>(&object->GetTransform()) : nullptr;
}

// Takes a view or widget pointer straight from a weak reference; a dead one simply yields null.
engine::ui::RectTransform* RectOf(engine::Component* component) {
    return component != nullptr ? RectOf(&component->GetGameObject()) : nullptr;
}

// Accepts null so that callers can pass the result of a weak reference without testing it first.
void SetActive(engine::GameObject* object, bool isActive) {
    if (object != nullptr) object->SetActive(isActive);
}

// A round button of the top bar that presses in when touched, a glyph for its caption.
VorelPressEffectButton& CreateTopBarButton(const char* name, engine::GameObject& top, float x, const char* glyph,
                                           float fontSize) {
    VorelPressEffectButton& button =
        MenuViewBuilder::CreatePressButton(name, top, {x, 0.0f}, {116.0f, 116.0f}, ROUND_BUTTON_COLOR, fontSize);
    if (auto* rect = RectOf(&button.GetGameObject())) {
        // Moves the anchor to the middle of the bar's left end. The position is then set again,
        // since x is meant as a distance from that end.
        rect->SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
        rect->SetAnchoredPosition({x, 0.0f});
    }
    if (engine::GameObject* caption = button.GetGameObject().FindChild("Caption")) {
        // The caption gets the button's full size, so a single large glyph has the whole face to
        // sit in.
        if (auto* rect = RectOf(caption)) rect->SetSizeDelta({116.0f, 116.0f});
    }
    button.SetButtonText(glyph);
    return button;
}

// A state whose sampler scales the object from `from` to 1 along OutBack.
void AddPopState(engine::ui::Animator& animator, const char* state, float length, engine::Transform& target, float from) {
    animator.AddState(state, length);
    // The sampler holds a weak reference, not the target itself, so a sample taken after the
    // target is destroyed does nothing.
    engine::WeakRef<engine::Transform> ref = &target;
    animator.SetStateSampler(state, [ref, from](float t) {
        if (engine::Transform* transform = ref.Get()) {
            // Gives `from` at curve value 0 and exactly 1 at curve value 1. OutBack passes 1
            // before it settles, and the excess shrinks with the distance: with `from` at 0.8, a
            // curve value of 1.1 gives 0.8 + 0.2 * 1.1 = 1.02.
            const float scale = from + (1.0f - from) * engine::Easing::Evaluate(engine::Ease::OutBack, t);
            transform->SetLocalScale({scale, scale, 1.0f});
        }
    });
}

// The empty state every animator rests in: no pose of its own.
engine::ui::Animator& AddAnimator(engine::GameObject& object) {
    auto& animator = object.AddComponent<engine::ui::Animator>();
    // No sampler is attached, so playing this state ends a pop without changing the scale the
    // object has at that moment.
    animator.AddState(MainPanel::EMPTY_ANIMATION_STATE, 0.01f);
    animator.SetDefaultState(MainPanel::EMPTY_ANIMATION_STATE);
    return animator;
}

// The level-end character: a round face drawn from shapes, cheering above the celebration text.
engine::GameObject& BuildCharacter(engine::GameObject& celebration) {
    // Parented to the celebration object, so hiding that object hides the character too, whatever
    // its own active flag says.
    engine::ui::RectTransform& character =
        UIBuilder::CreateRect("CharacterImage", celebration, {0.5f, 0.5f}, {0.0f, CHARACTER_Y}, {150.0f, 150.0f});
    engine::GameObject& object = character.GetGameObject();
    UIBuilder::AddImage(object, UIBuilder::CIRCLE_SPRITE, CHARACTER_FACE_COLOR);
    struct Feature {
        const char* name;
        const char* sprite;
        engine::Vector2 position;
        engine::Vector2 size;
        Color color;
    };
    // The order matters because later parts cover earlier ones. The smile disc spans -52 to -8 and
    // its cover -38 to 2, so a crescent 14 deep stays visible at the bottom; with the two swapped
    // the whole disc would show.
    const Feature features[] = {
        {"EyeLeft", UIBuilder::CIRCLE_SPRITE, {-30.0f, 18.0f}, {22.0f, 28.0f}, CHARACTER_FEATURE_COLOR},
        {"EyeRight", UIBuilder::CIRCLE_SPRITE, {30.0f, 18.0f}, {22.0f, 28.0f}, CHARACTER_FEATURE_COLOR},
        {"CheekLeft", UIBuilder::CIRCLE_SPRITE, {-48.0f, -16.0f}, {24.0f, 16.0f}, CHARACTER_CHEEK_COLOR},
        {"CheekRight", UIBuilder::CIRCLE_SPRITE, {48.0f, -16.0f}, {24.0f, 16.0f}, CHARACTER_CHEEK_COLOR},
        // A smile: a dark disc whose top the face covers again, leaving its lower crescent.
        {"Smile", UIBuilder::CIRCLE_SPRITE, {0.0f, -30.0f}, {60.0f, 44.0f}, CHARACTER_FEATURE_COLOR},
        {"SmileCover", UIBuilder::CIRCLE_SPRITE, {0.0f, -18.0f}, {70.0f, 40.0f}, CHARACTER_FACE_COLOR},
    };
    for (const Feature& feature : features) {
        engine::ui::RectTransform& part =
            UIBuilder::CreateRect(feature.name, object, {0.5f, 0.5f}, feature.position, feature.size);
        UIBuilder::AddImage(part.GetGameObject(), feature.sprite, feature.color);
    }
    return object;
}

// A column anchored on a bottom corner of the safe area, its pivot on its top edge, stacking the
// shown tiles from the top.
engine::ui::RectTransform& CreateEventsColumn(const char* name, engine::GameObject& area, engine::Vector2 anchor, float x) {
    engine::ui::RectTransform& column =
        UIBuilder::CreateRect(name, area, anchor, {x, MainPanel::EVENTS_PANEL_MAIN_MENU_Y}, COLUMN_SIZE);
    // With the pivot on the top edge, the column's y is the height of that edge.
    // SetStatePanelPositions relies on this to set the top directly.
    column.SetPivot({0.5f, 1.0f});
    auto& layout = column.GetGameObject().AddComponent<engine::ui::VerticalLayoutGroup>();
    layout.SetChildAlignment(engine::ui::TextAnchor::UpperCenter);
    layout.SetSpacing(COLUMN_SPACING);
    // The layout only places the tiles and leaves their sizes alone. With expansion off as well,
    // spare height is not shared out, so tiles stay packed at the top: with tiles 220 high, the
    // second begins 240 below the column's top.
    layout.SetChildControlWidth(false);
    layout.SetChildControlHeight(false);
    layout.SetChildForceExpandWidth(false);
    layout.SetChildForceExpandHeight(false);
    return column;
}
}  // namespace

// ---- the template ----

void MainPanel::RegisterTemplate() {
    // Only the function's address is registered here; nothing is built until a panel of this name
    // is created.
    TemplateRegistry::RegisterView(UIResourcesManager::PANELS_FOLDER, VIEW_NAME, &BuildTemplate);
}

// Creates the objects and stores references to them in the new panel. Button listeners and
// anything that needs the controller wait for Initialize. Creation order counts in many places,
// since it sets the drawing order and the order within the columns.
engine::GameObject& MainPanel::BuildTemplate(engine::GameObject* parent) {
    // Comes before any part is given an image, as the parts below name these shared sprites.
    UIBuilder::EnsureSprites();
    engine::GameObject& root = engine::GameObject::CreateWith<engine::ui::RectTransform>(VIEW_NAME, parent);
    dynamic_cast<engine::ui::RectTransform&>(root.GetTransform()).Stretch();
    // Being a static member of the class, this method can fill the new component's private fields
    // directly.
    auto& panel = root.AddComponent<MainPanel>();
    panel._canvasGroup = &root.AddComponent<engine::ui::CanvasGroup>();
    engine::ui::RectTransform& safeArea = UIBuilder::CreateStretched(SAFE_AREA_NAME, root);
    panel._safeArea = &safeArea;
    engine::GameObject& area = safeArea.GetGameObject();

    // Top bar: settings (or back) and the dictionary on the left, coins on the right.
    // It spans the safe area's width, so its buttons keep to the corners on wide phones too.
    engine::ui::RectTransform& top = UIBuilder::CreateRect("TopPanel", area, {0.5f, 1.0f}, {0.0f, -90.0f}, {0.0f, 140.0f});
    // Once the anchors span the parent's width, the size's x is a difference from that width
    // instead of a width. On an area 1080 wide the bar becomes 1080 - 2 * 25 = 1030.
    top.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    top.SetSizeDelta({-2.0f * TOP_BAR_MARGIN_X, 140.0f});
    panel._topPanel = &top;
    panel._settingsButton = &CreateTopBarButton("SettingsButton", top.GetGameObject(), TOP_BAR_BUTTON_X, "\u2699", 72.0f);
    // Takes the same place as the settings button. Each state shows at most one of the two.
    panel._backToMainMenuButton =
        &CreateTopBarButton("BackToMainMenuButton", top.GetGameObject(), TOP_BAR_BUTTON_X, "\u2302", 72.0f);
    // A group of its own lets this button fade apart from the rest of the panel.
    panel._backToMainMenuButton.Get()->GetGameObject().AddComponent<engine::ui::CanvasGroup>();
    // The parent, not the button, is what SetDictionaryButtonVisible switches on and off.
    engine::ui::RectTransform& dictionaryParent =
        UIBuilder::CreateRect("DictionaryButtonParent", top.GetGameObject(), {0.0f, 0.5f}, {205.0f, 0.0f}, {116.0f, 116.0f});
    panel._dictionaryButtonParent = &dictionaryParent.GetGameObject();
    panel._dictionaryButton = &WidgetBuilder::CreateButton("DictionaryButton", dictionaryParent.GetGameObject(), {0.5f, 0.5f},
                                                           {0.0f, 0.0f}, {116.0f, 116.0f}, ROUND_BUTTON_COLOR, "Aa", 56.0f);
    CoinHolderView& coins = CoinHolderView::Create(top.GetGameObject());
    // Anchored to the bar's right end, so the coins keep their distance from that corner at any
    // width.
    if (auto* coinRect = coins.GetRectTransform()) {
        coinRect->SetAnchors({1.0f, 0.5f}, {1.0f, 0.5f});
        coinRect->SetAnchoredPosition({-185.0f, 0.0f});
    }
    panel._coinHolderView = &coins;

    // The logo over the middle of the screen.
    engine::ui::RectTransform& logo = UIBuilder::CreateRect("GameLogo", area, {0.5f, 0.5f}, {0.0f, 640.0f}, {560.0f, 300.0f});
    engine::ui::RectTransform& plate =
        UIBuilder::CreateRect("Plate", logo.GetGameObject(), {0.5f, 0.5f}, {0.0f, 0.0f}, {540.0f, 220.0f});
    UIBuilder::AddImage(plate.GetGameObject(), UIBuilder::PANEL_SPRITE, LOGO_PLATE_COLOR);
    MenuViewBuilder::AddCaption(plate.GetGameObject(), "Title", {0.0f, 0.0f}, {500.0f, 160.0f}, 84.0f, LOGO_TEXT_COLOR)
        .SetText(LOGO_TEXT);
    // The logo object carries the pop animation and the plate inside it the visible graphic. Both
    // are kept because the level-completed state switches each of them off, and ShowGameLogo must
    // switch both on again.
    panel._gameLogo = &logo.GetGameObject();
    panel._gameIcon = &plate.GetGameObject();
    engine::ui::Animator& logoAnimator = AddAnimator(logo.GetGameObject());
    AddPopState(logoAnimator, LOGO_ANIMATION_STATE, LOGO_ANIMATION_DURATION, logo, 0.8f);
    panel._gameLogoAnimator = &logoAnimator;

    // The two event columns.
    engine::ui::RectTransform& left = CreateEventsColumn("EventsLeftPanel", area, {0.0f, 0.0f}, COLUMN_INSET_X);
    // The offset is negative because this column hangs from the right corner; both columns end up
    // 130 in from their own side.
    engine::ui::RectTransform& right = CreateEventsColumn("EventsRightPanel", area, {1.0f, 0.0f}, -COLUMN_INSET_X);
    panel._eventsLeftPanel = &left;
    panel._eventsRightPanel = &right;
    // Only the left column's layout is kept, since only that one can be switched off later.
    panel._eventsLeftPanelLayoutGroup = left.GetGameObject().GetComponent<engine::ui::VerticalLayoutGroup>();
    // The leaderboard on top: its tutorial's card goes below it, and there must be room for it.
    panel._leaderboardMenuView = &LeaderboardMenuView::Create(left.GetGameObject(), {0.0f, 0.0f});
    // The order of these calls is the order of the tiles from the top of each column. The zero
    // positions do not matter, because the layout places the tiles.
    panel._fortuneWheelMenuView = &FortuneWheelMenuView::Create(left.GetGameObject(), {0.0f, 0.0f});
    panel._dailyDashMenuView = &DailyDashMenuView::Create(left.GetGameObject(), {0.0f, 0.0f});
    panel._profileMenuView = &ProfileMenuView::Create(right.GetGameObject(), {0.0f, 0.0f});
    panel._removeAdsMenuView = &RemoveAdsMenuView::Create(right.GetGameObject(), {0.0f, 0.0f});
    panel._weekendEventIndicatorView = &WeekendEventIndicatorView::Create(right.GetGameObject());

    // The daily puzzle and saga tiles side by side in the middle.
    panel._dailyPuzzleMenuView = &DailyPuzzleMenuView::Create(area, {-MENU_TILE_X, MENU_TILE_Y});
    panel._sagaJourneyMenuView = &SagaJourneyMenuView::Create(area, {MENU_TILE_X, MENU_TILE_Y});

    // The level-completed screen's parts.
    engine::ui::RectTransform& artwork =
        UIBuilder::CreateRect("LevelEndArtwork", area, {0.5f, 0.5f}, {0.0f, ARTWORK_Y}, ARTWORK_SIZE);
    UIBuilder::AddImage(artwork.GetGameObject(), UIBuilder::PANEL_SPRITE, ARTWORK_COLOR.WithAlpha(0.9f));
    panel._levelEndArtwork = &artwork.GetGameObject();
    LevelEndArtworkView& artworkView = LevelEndArtworkView::Create(artwork.GetGameObject());
    panel._levelEndArtworkView = &artworkView;
    engine::ui::Animator& artworkAnimator = AddAnimator(artwork.GetGameObject());
    // Opens from 0.9 of full size, a gentler pop than the logo's 0.8 or the character's growth
    // from nothing.
    AddPopState(artworkAnimator, OPEN_ANIMATION_STATE, ARTWORK_OPEN_DURATION, artwork, 0.9f);
    // The stars burst as the plate opens: at these moments of its "Open" animation.
    artworkAnimator.AddEvent(OPEN_ANIMATION_STATE, 0.25f, LevelEndArtworkView::PARTICLE_1_EVENT);
    artworkAnimator.AddEvent(OPEN_ANIMATION_STATE, 0.5f, LevelEndArtworkView::PARTICLE_2_EVENT);
    artworkAnimator.AddEvent(OPEN_ANIMATION_STATE, 0.75f, LevelEndArtworkView::PARTICLE_3_EVENT);
    artworkView.BindAnimator(artworkAnimator);
    panel._levelEndArtworkAnimator = &artworkAnimator;
    panel._congratsText = &MenuViewBuilder::AddCaption(area, "CongratsText", {0.0f, 820.0f}, {1000.0f, 160.0f}, 110.0f);
    engine::ui::RectTransform& celebration = UIBuilder::CreateRect(
        "LevelEndCelebration", area, {0.5f, 0.5f}, {0.0f, CELEBRATION_Y}, {LEVEL_END_CELEBRATION_IMAGE_WIDTH, 200.0f});
    // Created before the caption, so the text is drawn over the pill.
    engine::ui::RectTransform& celebrationImage =
        UIBuilder::CreateRect("CelebrationTextImage", celebration.GetGameObject(), {0.5f, 0.5f}, {0.0f, 0.0f},
                              {LEVEL_END_CELEBRATION_IMAGE_WIDTH, 170.0f});
    UIBuilder::AddImage(celebrationImage.GetGameObject(), UIBuilder::PILL_SPRITE, CELEBRATION_COLOR);
    panel._levelEndCelebrationTextImage = &celebrationImage;
    panel._levelEndCelebrationText =
        &MenuViewBuilder::AddCaption(celebration.GetGameObject(), "CelebrationText", {0.0f, 0.0f}, {740.0f, 140.0f}, 84.0f);
    // A long message (a whole sentence in Russian) shrinks to small print before it spills out.
    panel._levelEndCelebrationText->SetFontAutoSize(CELEBRATION_TEXT_MIN_SIZE, 84.0f);
    panel._levelEndCelebrationObject = &celebration.GetGameObject();
    engine::GameObject& character = BuildCharacter(celebration.GetGameObject());
    // The same object is reached both as a child of the celebration and through this reference,
    // which lets the character be shown later than the text around it.
    panel._levelEndCharacterImage = &character;
    engine::ui::Animator& characterAnimator = AddAnimator(character);
    AddPopState(characterAnimator, OPEN_ANIMATION_STATE, CHARACTER_OPEN_DURATION, character.GetTransform(), 0.0f);
    panel._levelEndCharacterAnimator = &characterAnimator;
    engine::ui::RectTransform& progress =
        UIBuilder::CreateRect("Progress", area, {0.5f, 0.5f}, {0.0f, -140.0f}, {LEVEL_WIN_MIDDLE_WIDTH, 140.0f});
    ProgressBar& bar = ProgressBar::Create(progress.GetGameObject(), PROGRESS_BAR_SIZE, UIBuilder::COIN_SPRITE);
    // The reward icon stands past the bar's right end: the bar steps left so the pair is centred.
    if (auto* barRect = RectOf(&bar)) barRect->SetAnchoredPosition({PROGRESS_BAR_X, 0.0f});
    panel._levelEndProgressBar = &bar;
    // Without a reward icon the effect reference stays empty, and the play and stop methods then
    // do nothing.
    if (engine::Transform* reward = bar.GetRewardImageTransform())
        panel._levelEndProgressBarRewardEffect = &LevelEndArtworkView::AddBurst(reward->GetGameObject(), 20);
    panel._progressObject = &progress.GetGameObject();

    // The bottom buttons.
    engine::ui::RectTransform& bottom = UIBuilder::CreateRect("BottomButtonsPanel", area, {0.5f, 0.5f},
                                                              {0.0f, BOTTOM_BUTTONS_PANEL_MAIN_MENU_Y}, {1000.0f, 500.0f});
    panel._bottomButtonsPanel = &bottom;
    // The start-level and next-chapter views share one spot, so the states must show only one of
    // them. The free reward stands 230 below.
    panel._startLevelMenuView = &StartLevelMenuView::Create(bottom.GetGameObject(), {0.0f, 0.0f});
    panel._nextChapterMenuView = &NextChapterMenuView::Create(bottom.GetGameObject(), {0.0f, 0.0f});
    panel._freeRewardMenuView = &FreeRewardMenuView::Create(bottom.GetGameObject(), {0.0f, -230.0f});

    // Both curves run from 0 to 1. The direction of a show or hide comes from the end value of
    // each tween, not from the curve.
    panel._showAnimationCurve = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    panel._hideAnimationCurve = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    return root;
}

// ---- BasePanel ----

void MainPanel::Initialize(BasePanelController& panelController) {
    BasePanel::Initialize(panelController);
    _panelController = dynamic_cast<MainPanelController*>(&panelController);
    // With a controller of another type nothing below is wired and the resting values stay unread.
    // Methods that need the controller test it for null.
    if (_panelController == nullptr) return;
    MainPanelController& controller = *_panelController;
    _characterSpriteRenderers.clear();
    if (engine::GameObject* character = _levelEndCharacterImage.Get()) {
        // The face's parts are collected once, so that a fade can set the alpha of each of them
        // without searching the tree again.
        for (engine::ui::Graphic* graphic : character->GetComponentsInChildren<engine::ui::Graphic>(true))
            _characterSpriteRenderers.emplace_back(graphic);
    }
    if (LevelEndArtworkView* artwork = _levelEndArtworkView.Get()) {
        artwork->SetSoundPlayer([this](SoundType sound) {
            // The manager is looked up at each sound instead of being captured, because it comes
            // through the controller and may be null.
            if (SoundManager* manager = Sound()) manager->PlaySound(sound);
        });
    }
    // Later shows, hides and restores use these recorded values, never the current position.
    if (auto* top = _topPanel.Get()) _topPanelRestY = top->AnchoredPosition().y;
    if (auto* left = _eventsLeftPanel.Get()) _eventsLeftPanelInitialX = left->AnchoredPosition().x;
    if (auto* right = _eventsRightPanel.Get()) _eventsRightPanelInitialX = right->AnchoredPosition().x;
    if (auto* daily = RectOf(_dailyPuzzleMenuView.Get())) {
        _dailyPuzzleMenuViewInitialX = daily->AnchoredPosition().x;
        // The tile's own scale is recorded instead of assuming 1, so the pop animations multiply
        // and restore the right value.
        _dailyPuzzleMenuViewInitialScale = daily->LocalScale();
    }
    if (auto* saga = RectOf(_sagaJourneyMenuView.Get())) {
        _sagaJourneyMenuViewInitialX = saga->AnchoredPosition().x;
        _sagaJourneyMenuViewInitialScale = saga->LocalScale();
    }
    if (VorelButton* settings = _settingsButton.Get()) {
        settings->ResetButton();
        // The three buttons here, the coin holder and the weekend indicator all receive the same
        // input lock, so a lock on the main menu covers them together.
        settings->Initialize(&InputLock::MainMenuInputLock(), SoundType::UIClickNoSlide);
        settings->AddClickListener([this] { OnSettingsButtonClicked(); });
    }
    if (VorelButton* back = _backToMainMenuButton.Get()) {
        back->ResetButton();
        back->Initialize(&InputLock::MainMenuInputLock(), SoundType::UIClickInstantClose);
        back->AddClickListener([this] { OnBackToMainMenuButtonClicked(); });
    }
    if (VorelButton* dictionary = _dictionaryButton.Get()) {
        dictionary->ResetButton();
        dictionary->Initialize(&InputLock::MainMenuInputLock(), SoundType::UIClickNoSlide);
        dictionary->AddClickListener([this] { OnDictionaryButtonClicked(); });
    }
    // The list type is spelled out because the views are of different classes, and plain braces
    // would give the compiler no common type. These views keep their visibility for now, unlike
    // the group further down.
    for (IMenuView* view :
         std::initializer_list<IMenuView*>{_startLevelMenuView.Get(), _dailyPuzzleMenuView.Get(), _freeRewardMenuView.Get(),
                                           _nextChapterMenuView.Get(), _fortuneWheelMenuView.Get(), _removeAdsMenuView.Get()}) {
        if (view != nullptr) view->Initialize(controller);
    }
    if (CoinHolderView* coins = _coinHolderView.Get()) {
        coins->Initialize(
            &InputLock::MainMenuInputLock(), [this] { OnCoinHolderViewPlusButtonClicked(); }, controller.GetCurrentLevel());
    }
    if (WeekendEventIndicatorView* weekend = _weekendEventIndicatorView.Get()) {
        // `controller` is a reference, so capturing it refers to the controller object and not to
        // a local of this method. The controller must outlive the listener.
        weekend->Initialize(&InputLock::MainMenuInputLock(), [&controller] { controller.ShowWeekendEventRewardPopup(); });
        weekend->SetVisible(false);
    }
    // These tiles start hidden, and ShowMenuState then asks the controller to show or refresh
    // them.
    for (IMenuView* view : std::initializer_list<IMenuView*>{_dailyDashMenuView.Get(), _sagaJourneyMenuView.Get(),
                                                             _leaderboardMenuView.Get(), _profileMenuView.Get()}) {
        if (view == nullptr) continue;
        view->Initialize(controller);
        view->Hide();
    }
    SetDictionaryButtonVisible(false);
}

// Brings the panel back to the standing menu layout from any point, even the middle of an
// animation or a win flow. Sequences and the flow are stopped before positions and flags are
// restored, so nothing running can write over the restored values. The base class is reset last.
void MainPanel::Reset() {
    StopWinScreenBackgroundSound();
    // Killed without completing, so the parts stay where they were at that moment; the calls below
    // put them back.
    if (_showHideSequence.IsActive()) _showHideSequence.Kill(false);
    _showHideSequence = {};
    _skipShowAnimation = false;
    // Tiles switched off to wait for their pop are switched on here, because the callback that
    // would have done so died with the sequence.
    ActivatePendingMenuButtons();
    RestoreMenuButtonsScale();
    RestoreMenuButtonsPositionX();
    KillLevelWinFlow();
    // The logo's animator is emptied too, which OnHide leaves out.
    EmptyAnimators(true);
    StopLevelEndProgressBarRewardEffect();
    for (IMenuView* view :
         std::initializer_list<IMenuView*>{_startLevelMenuView.Get(), _dailyPuzzleMenuView.Get(), _fortuneWheelMenuView.Get(),
                                           _removeAdsMenuView.Get(), _dailyDashMenuView.Get(), _sagaJourneyMenuView.Get(),
                                           _leaderboardMenuView.Get(), _profileMenuView.Get(), _freeRewardMenuView.Get()}) {
        if (view != nullptr) view->Reset();
    }
    if (CoinHolderView* coins = _coinHolderView.Get()) {
        coins->Reset();
        coins->TogglePlusButton(true);
    }
    if (LevelEndArtworkView* artwork = _levelEndArtworkView.Get()) artwork->Reset();
    if (ProgressBar* bar = _levelEndProgressBar.Get()) bar->Reset();
    if (WeekendEventIndicatorView* weekend = _weekendEventIndicatorView.Get()) weekend->Reset();
    if (VorelButton* dictionary = _dictionaryButton.Get()) dictionary->ResetButton();
    SetDictionaryButtonVisible(false);
    // Undoes the lock from ResetLevelCompletedUI, which would otherwise outlast a flow that was
    // stopped halfway.
    SetLevelEndButtonsInteractable(true);
    RestoreEventsPanelsPosition();
    SetEventsLeftPanelLayoutGroupEnabled(true);
    SetStatePanelPositions(false);
    ClearLevelCompletedFlags();
    BasePanel::Reset();
}

void MainPanel::OnShown(const PanelOpenData& panelOpenData) {
    const std::string& source = panelOpenData.Source;
    // The panel layer is fitted to the safe area (and refitted when a banner comes or goes), so
    // the panel's area only stretches over it; fitting it again would shift it by the offset twice.
    if (auto* area = _safeArea.Get()) area->Stretch();
    // The logo pops on the first menu entry, after leaving a game and after a language change. For
    // another source, once it has played, this is false and the logo stands in its end pose at
    // once.
    const bool playLogo =
        !_hasPlayedInitialLogoAnimation || source == INGAME_BACK_TO_MENU_SOURCE_NAME || source == LANGUAGE_CHANGE_SOURCE_NAME;
    const bool isLevelCompletedEntry = source == LEVEL_COMPLETED_SOURCE_NAME || source == RETURN_TO_LEVEL_COMPLETED_SOURCE_NAME;
    // StartShowAnimation reads this member, so it is set before the base class takes over. Entries
    // to the level-completed screen never animate the two menu tiles.
    _animateMenuButtonsOnShow = !isLevelCompletedEntry && playLogo && !_skipShowAnimation;
    BasePanel::OnShown(panelOpenData);
    if (source == LEVEL_COMPLETED_SOURCE_NAME) {
        ShowLevelCompletedState();
    } else if (source == RETURN_TO_LEVEL_COMPLETED_SOURCE_NAME) {
        // Returning from elsewhere skips the flow, so the win animation is not played a second
        // time.
        ShowLevelCompletedEndState();
    } else {
        ShowMenuState(playLogo);
        // Must follow ShowMenuState, which refreshes the tiles: only those active by then are
        // switched off and marked to come back with the animation.
        if (_animateMenuButtonsOnShow) DeactivateMenuButtonsUntilShowAnimation();
    }
    if (_panelController != nullptr) {
        UpdateCoinAmount(_panelController->GetCoinAmount());
        ToggleCoinHolderNotification(_panelController->IsFreePackAvailable());
    }
    // The skip lasts for one show. It is cleared at the end because ShowEventsPanels reads it
    // while the state is being set up.
    _skipShowAnimation = false;
}

// Leaves the panel ready for whichever state is shown next. The flow is stopped and tiles, sounds
// and overlay are cleared, but the show and hide sequence is not touched here; Reset does that.
void MainPanel::OnHide() {
    BasePanel::OnHide();
    ActivatePendingMenuButtons();
    RestoreMenuButtonsScale();
    RestoreMenuButtonsPositionX();
    // Read before the flags are cleared just below, or the test would always fail. Only a child
    // panel opened over the level-completed screen turns the banner off here;
    // ShowLevelCompletedEndState turns it on again on return.
    if (_isLevelCompletedState && _panelController != nullptr && _panelController->IsHiddenForChildPanel()) {
        AdvertisementManager::ToggleBanner(false);
    }
    ClearLevelCompletedFlags();
    KillLevelWinFlow();
    StopWinScreenBackgroundSound();
    // The logo is left out because HideGameLogo at the end switches its whole object off.
    EmptyAnimators(false);
    StopLevelEndProgressBarRewardEffect();
    if (ProgressBar* bar = _levelEndProgressBar.Get()) bar->Reset();
    HideLevelCompletedOverlay();
    if (CoinHolderView* coins = _coinHolderView.Get()) {
        coins->ForceRestoreToPanel();
        coins->TogglePlusButton(true);
    }
    SetWeekendEventIndicatorVisible(false);
    for (IMenuView* view :
         std::initializer_list<IMenuView*>{_dailyDashMenuView.Get(), _sagaJourneyMenuView.Get(), _leaderboardMenuView.Get(),
                                           _profileMenuView.Get(), _fortuneWheelMenuView.Get()}) {
        // The next state shows these again, some directly and some through the controller.
        if (view != nullptr) view->Hide();
    }
    RestoreEventsPanelsPosition();
    SetDictionaryButtonVisible(false);
    SetStatePanelPositions(false);
    HideGameLogo();
}

// ---- show and hide animations ----

void MainPanel::StartShowAnimation() {
    if (_showHideSequence.IsActive()) _showHideSequence.Kill(false);
    _showHideSequence = {};
    engine::ui::CanvasGroup* group = _canvasGroup.Get();
    // Full alpha is set here because an interrupted show or hide may have left the panel partly
    // transparent.
    if (_skipShowAnimation) {
        if (group != nullptr) group->SetAlpha(1.0f);
        SetCharacterSpriteRenderersAlpha(1.0f);
        return;
    }
    engine::ui::RectTransform* top = _topPanel.Get();
    // Without the bar or the group there is nothing to animate, so the panel is left exactly as it
    // stands.
    if (top == nullptr || group == nullptr) return;
    // From the bar's resting place, not from wherever a cut-short show or hide left it: else a tap
    // that leaves mid-animation keeps the bar off screen for good.
    top->SetAnchoredPosition({top->AnchoredPosition().x, _topPanelRestY + _topPanelMoveAmount});
    group->SetAlpha(0.0f);
    SetCharacterSpriteRenderersAlpha(0.0f);
    _showHideSequence = engine::Tweens::CreateSequence();
    _showHideSequence.SetLink(GetGameObject());
    // Append places the slide first and the following Join calls start at the same moment, so the
    // bar, the panel and the character's parts arrive together.
    _showHideSequence.Append(
        engine::Tweens::AnchorPosY(*top, _topPanelRestY, _showAnimationDuration).SetEase(_showAnimationCurve));
    _showHideSequence.Join(engine::Tweens::Fade(*group, 1.0f, _showAnimationDuration).SetEase(_showAnimationCurve));
    JoinCharacterSpriteRenderersFade(_showHideSequence, 1.0f, _showAnimationDuration, _showAnimationCurve);
    // The tiles become part of the same sequence, so killing it also cancels their activation.
    // That is why Reset and OnHide activate pending tiles themselves.
    if (_animateMenuButtonsOnShow) InsertMenuButtonsShowAnimation(_showHideSequence);
}

// Pops the daily tile first and the saga tile one interval later. A tile that does not exist takes
// no time slot, but one that is merely hidden does: with a start of s and an interval of i, the
// saga tile still begins at s + i.
void MainPanel::InsertMenuButtonsShowAnimation(engine::Sequence& sequence) {
    struct Tile {
        engine::ui::RectTransform* rect;
        engine::Vector3 scale;
        bool isDaily;
    };
    const Tile tiles[] = {{RectOf(_dailyPuzzleMenuView.Get()), _dailyPuzzleMenuViewInitialScale, true},
                          {RectOf(_sagaJourneyMenuView.Get()), _sagaJourneyMenuViewInitialScale, false}};
    float at = _menuButtonsShowStartTime;
    for (const Tile& tile : tiles) {
        if (tile.rect == nullptr) continue;
        // Shrunk right away while still switched off, so the tile appears at the small scale and
        // not for one frame at full size.
        tile.rect->SetLocalScale(tile.scale * _menuButtonsShowStartScale);
        // Activation depends on the pending flag, so a tile the controller has hidden stays
        // hidden. The tile's kind is copied into the callback because the array is gone by the
        // time it runs.
        sequence.InsertCallback(at, [this, isDaily = tile.isDaily] {
            if (isDaily) {
                ActivatePendingDailyPuzzleMenuView();
            } else {
                ActivatePendingSagaJourneyMenuView();
            }
        });
        sequence.Insert(at,
                        engine::Tweens::Scale(*tile.rect, tile.scale, _menuButtonsShowDuration).SetEase(_menuButtonsShowEase));
        at += _menuButtonsShowInterval;
    }
}

// Slides the bar away and fades the panel, then waits and puts everything back to rest. Unlike the
// show, it sets no starting values, so hiding during a show continues from the current position
// and alpha.
engine::Routine MainPanel::StartHideAnimation() {
    // The flag serves one hide only. Nothing has moved at this point, so there is nothing to
    // restore.
    if (_skipHideAnimation) {
        _skipHideAnimation = false;
        co_return;
    }
    if (_showHideSequence.IsActive()) _showHideSequence.Kill(false);
    engine::ui::RectTransform* top = _topPanel.Get();
    engine::ui::CanvasGroup* group = _canvasGroup.Get();
    _showHideSequence = engine::Tweens::CreateSequence();
    _showHideSequence.SetLink(GetGameObject());
    if (top != nullptr) {
        _showHideSequence.Join(engine::Tweens::AnchorPosY(*top, _topPanelRestY + _topPanelMoveAmount, _hideAnimationDuration)
                                   .SetEase(_hideAnimationCurve));
    }
    if (group != nullptr)
        _showHideSequence.Join(engine::Tweens::Fade(*group, 0.0f, _hideAnimationDuration).SetEase(_hideAnimationCurve));
    JoinCharacterSpriteRenderersFade(_showHideSequence, 0.0f, _hideAnimationDuration, _hideAnimationCurve);
    // In the level-completed state ResetLevelCompletedUI has already hidden both tiles.
    if (!_isLevelCompletedState) InsertMenuButtonsHideAnimation(_showHideSequence);
    // The columns run in their own sequence, which the wait below does not cover. It lasts the
    // same hide duration, and RestoreAfterHide cuts off whatever is left of it.
    PlayEventsPanelsHideAnimation();
    engine::WaitWhile hidden = _showHideSequence.AwaitCompletion();
    co_await hidden;
    RestoreAfterHide();
}

void MainPanel::InsertMenuButtonsHideAnimation(engine::Sequence& sequence) {
    float at = _menuButtonsHideStartTime;
    // Only an active tile is marked pending, so a tile that was not on screen does not turn up
    // after the hide.
    if (DailyPuzzleMenuView* daily = _dailyPuzzleMenuView.Get(); daily != nullptr && daily->GetGameObject().ActiveSelf()) {
        // Set now because the tween's end switches the tile off. OnHide or Reset uses the flag to
        // switch it on again for the next show.
        _isDailyPuzzleMenuViewActivationPending = true;
        sequence.Insert(at,
                        engine::Tweens::Scale(daily->GetTransform(), _dailyPuzzleMenuViewInitialScale * _menuButtonsHideEndScale,
                                              _menuButtonsHideDuration)
                            .SetEase(_menuButtonsHideEase)
                            .OnComplete([this] { DeactivateDailyPuzzleMenuView(); }));
    }
    // Added whether or not the daily tile took part, so the saga tile's start does not depend on
    // it.
    at += _menuButtonsHideInterval;
    if (SagaJourneyMenuView* saga = _sagaJourneyMenuView.Get(); saga != nullptr && saga->GetGameObject().ActiveSelf()) {
        _isSagaJourneyMenuViewActivationPending = true;
        sequence.Insert(at,
                        engine::Tweens::Scale(saga->GetTransform(), _sagaJourneyMenuViewInitialScale * _menuButtonsHideEndScale,
                                              _menuButtonsHideDuration)
                            .SetEase(_menuButtonsHideEase)
                            .OnComplete([this] { DeactivateSagaJourneyMenuView(); }));
    }
}

// Gives the panel its normal look again after the fade, so that an open which skips the animation
// does not find it transparent or displaced. The tiles get their scale back but stay switched off
// until the pending flags are handled.
void MainPanel::RestoreAfterHide() {
    if (engine::ui::RectTransform* top = _topPanel.Get()) top->SetAnchoredPosition({top->AnchoredPosition().x, _topPanelRestY});
    if (engine::ui::CanvasGroup* group = _canvasGroup.Get()) group->SetAlpha(1.0f);
    SetCharacterSpriteRenderersAlpha(1.0f);
    RestoreEventsPanelsPosition();
    RestoreMenuButtonsScale();
}

// ---- states ----

void MainPanel::ShowMenuState(bool playLogoAnimation) {
    // Cleared first, so the controller calls below already find the panel out of the
    // level-completed state.
    ClearLevelCompletedFlags();
    AdvertisementManager::ToggleBanner(false);
    if (_panelController != nullptr) _panelController->TryStartDailyPuzzleButtonTutorial();
    KillLevelWinFlow();
    StopWinScreenBackgroundSound();
    HideLevelCompletedOverlay();
    // The test guards the dereference: a dead reference has no object to ask for.
    SetActive(_settingsButton.IsAlive() ? &_settingsButton.Get()->GetGameObject() : nullptr, true);
    SetActive(_backToMainMenuButton.IsAlive() ? &_backToMainMenuButton.Get()->GetGameObject() : nullptr, false);
    SetWeekendEventIndicatorVisible(false);
    // The visibility of these tiles is left to the controller. Without one they stay as the last
    // hide left them.
    if (_panelController != nullptr) {
        _panelController->ShowDailyDashMenuView();
        _panelController->ShowLeaderboardMenuView();
        _panelController->RefreshProfileMenuView();
    }
    if (NextChapterMenuView* next = _nextChapterMenuView.Get()) next->Hide();
    ShowGameLogo(playLogoAnimation);
    SetActive(_levelEndArtwork.Get(), false);
    SetActive(_congratsText.IsAlive() ? &_congratsText.Get()->GetGameObject() : nullptr, false);
    SetActive(_levelEndCelebrationObject.Get(), false);
    SetActive(_progressObject.Get(), false);
    if (StartLevelMenuView* start = _startLevelMenuView.Get()) {
        // The view may still carry a scale from an animation that was stopped partway, and Show
        // alone is not relied on to undo it.
        start->GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
        start->Show();
    }
    SetLevelEndButtonsInteractable(true);
    if (_panelController != nullptr) {
        _panelController->RefreshDailyPuzzleMenuView();
        _panelController->RefreshSagaJourneyMenuView();
        _panelController->TryStartSagaJourneyButtonTutorial();
    }
    if (FreeRewardMenuView* free = _freeRewardMenuView.Get()) {
        free->GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
        free->Hide();
    }
    if (FortuneWheelMenuView* wheel = _fortuneWheelMenuView.Get()) wheel->Show();
    // Comes after the daily dash and leaderboard calls, so the columns slide in with their tiles
    // already chosen.
    ShowEventsPanels();
    if (RemoveAdsMenuView* removeAds = _removeAdsMenuView.Get()) removeAds->Show();
    if (CoinHolderView* coins = _coinHolderView.Get()) coins->TogglePlusButton(true);
    SetDictionaryButtonVisible(false);
    // Writes only the y positions, so it does not disturb the sideways slide started above.
    SetStatePanelPositions(false);
}

// Entry for a level that was just won. The flags are set and the screen cleared before the flow
// starts, because the flow can read these flags through the bridge from its first step.
void MainPanel::ShowLevelCompletedState() {
    _isLevelCompletedState = true;
    _isNextChapterLevelCompleted = _panelController != nullptr && _panelController->ShouldShowNextChapterOnLevelEnd();
    // Stays false until the flow reports its finish, or until the end state sets it.
    _isLevelWinAnimationComplete = false;
    AdvertisementManager::ToggleBanner(true);
    ResetLevelCompletedUI();
    if (_levelCompletedFlow != nullptr) {
        _levelCompletedFlow->Start(*this);
        return;
    }
    // No timeline: the screen stands in its end state at once.
    ShowLevelCompletedEndState();
}

// Puts the finished screen up without the timeline, on a return to it or when no flow is attached.
// It runs the same clearing step as the animated entry and then moves each part to its final pose.
void MainPanel::ShowLevelCompletedEndState() {
    const bool showNextChapter = _panelController != nullptr && _panelController->ShouldShowNextChapterOnLevelEnd();
    FreeRewardMenuView* free = _freeRewardMenuView.Get();
    // Must be read before ResetLevelCompletedUI hides the view. The free reward is offered again
    // at the end only if it was on screen when this method began.
    const bool wasFreeRewardShown = free != nullptr && free->IsRewardedButtonVisible();
    _isLevelCompletedState = true;
    _isNextChapterLevelCompleted = showNextChapter;
    _isLevelWinAnimationComplete = true;
    AdvertisementManager::ToggleBanner(true);
    ResetLevelCompletedUI();
    if (ProgressBar* bar = _levelEndProgressBar.Get(); bar != nullptr && _panelController != nullptr) {
        bar->Initialize(_panelController->GetLevelEndProgress(), _panelController->GetLevelEndProgressTotal(),
                        _panelController->GetLevelEndProgressReward());
    }
    if (VorelText* congrats = _congratsText.Get()) {
        congrats->GetGameObject().SetActive(true);
        congrats->GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
    }
    // The clearing step has just started this animation from its beginning, so it is moved to the
    // end pose here.
    JumpToEnd(_levelEndArtworkAnimator.Get(), OPEN_ANIMATION_STATE);
    SetActive(_levelEndCelebrationObject.Get(), true);
    SetActive(_levelEndCharacterImage.Get(), true);
    JumpToEnd(_levelEndCharacterAnimator.Get(), OPEN_ANIMATION_STATE);
    if (engine::ui::RectTransform* image = _levelEndCelebrationTextImage.Get()) {
        image->GetGameObject().SetActive(true);
        // The built width is restored in case an animation left the pill narrower. The height is
        // kept.
        image->SetSizeDelta({LEVEL_END_CELEBRATION_IMAGE_WIDTH, image->SizeDelta().y});
    }
    if (VorelText* celebration = _levelEndCelebrationText.Get()) {
        // The text was set a moment ago; asking again would draw another celebration.
        const bool hide = LevelWinFlow::HideCelebrationText || celebration->GetText().empty();
        // An empty message leaves only the pill and the character.
        celebration->GetGameObject().SetActive(!hide);
        celebration->SetAllColorAlpha(1.0f);
    }
    if (engine::GameObject* progress = _progressObject.Get()) progress->GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
    // Stopped again by ShowMenuState, OnHide and Reset.
    if (SoundManager* sound = Sound()) sound->StartWinScreenBackgroundSound(SoundType::WellDoneSequencePadBackgroundMelody);
    if (FortuneWheelMenuView* wheel = _fortuneWheelMenuView.Get()) wheel->Show();
    if (RemoveAdsMenuView* removeAds = _removeAdsMenuView.Get()) removeAds->Show();
    if (_panelController != nullptr) {
        _panelController->ShowDailyDashMenuView();
        _panelController->ShowLeaderboardMenuView();
    }
    ShowEventsPanels();
    if (_levelCompletedFlow != nullptr) {
        // The flow receives the next-chapter decision as its full-bar argument. Without a flow,
        // the branch below offers the way back to the menu only when no next chapter is waiting.
        _levelCompletedFlow->ShowEndStateViews(showNextChapter);
    } else if (VorelButton* back = _backToMainMenuButton.Get()) {
        back->GetGameObject().SetActive(!showNextChapter);
    }
    // Exactly one branch runs, so the two views that share a spot never show together. The free
    // reward can accompany the start button only.
    if (showNextChapter) {
        if (NextChapterMenuView* next = _nextChapterMenuView.Get()) {
            next->GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
            next->Show();
        }
    } else {
        if (StartLevelMenuView* start = _startLevelMenuView.Get()) {
            start->GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
            start->Show();
        }
        if (wasFreeRewardShown && free != nullptr) {
            free->GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
            free->Show();
        }
    }
    // Lifts the lock set by the clearing step, now that every part is in place.
    SetLevelEndButtonsInteractable(true);
}

// The common blank start for the animated and the immediate entry. It hides or locks whatever the
// screen may bring in later and leaves only the artwork and the progress bar standing, so callers
// must show the rest themselves.
void MainPanel::ResetLevelCompletedUI() {
    ShowLevelCompletedOverlay();
    if (VorelText* congrats = _congratsText.Get()) congrats->SetText(LocalizationSystem::Localize("id_congrats"));
    // The message is fetched once per entry, and the end state reads it back from the text object.
    SetCelebrationText();
    SetActive(_settingsButton.IsAlive() ? &_settingsButton.Get()->GetGameObject() : nullptr, false);
    SetActive(_backToMainMenuButton.IsAlive() ? &_backToMainMenuButton.Get()->GetGameObject() : nullptr, false);
    // Of these, the end state asks the controller for the daily dash and the leaderboard again.
    // The saga and profile tiles stay hidden until the menu returns.
    for (IMenuView* view : std::initializer_list<IMenuView*>{_dailyDashMenuView.Get(), _sagaJourneyMenuView.Get(),
                                                             _leaderboardMenuView.Get(), _profileMenuView.Get()}) {
        if (view != nullptr) view->Hide();
    }
    // Taps are blocked until the end state, or the flow through the bridge, unlocks them.
    SetLevelEndButtonsInteractable(false);
    SetWeekendEventIndicatorVisible(false);
    SetDictionaryButtonVisible(false);
    SetStatePanelPositions(true);
    SetActive(_gameIcon.Get(), false);
    HideGameLogo();
    SetActive(_levelEndArtwork.Get(), true);
    // Restarted from the beginning on each entry, after the artwork has been switched on.
    if (engine::ui::Animator* artwork = _levelEndArtworkAnimator.Get()) artwork->Play(OPEN_ANIMATION_STATE, 0, 0.0f);
    SetActive(_levelEndCharacterImage.Get(), false);
    SetActive(_levelEndCelebrationObject.Get(), false);
    // Overrides SetCelebrationText above, which switches the text on when there is a message. It
    // must not appear before the flow or the end state shows it.
    SetActive(_levelEndCelebrationText.IsAlive() ? &_levelEndCelebrationText.Get()->GetGameObject() : nullptr, false);
    SetActive(_levelEndCelebrationTextImage.IsAlive() ? &_levelEndCelebrationTextImage.Get()->GetGameObject() : nullptr, false);
    SetActive(_congratsText.IsAlive() ? &_congratsText.Get()->GetGameObject() : nullptr, false);
    SetActive(_progressObject.Get(), true);
    for (IMenuView* view :
         std::initializer_list<IMenuView*>{_startLevelMenuView.Get(), _dailyPuzzleMenuView.Get(), _freeRewardMenuView.Get(),
                                           _nextChapterMenuView.Get(), _fortuneWheelMenuView.Get(), _removeAdsMenuView.Get()}) {
        if (view != nullptr) view->Hide();
    }
    // No coins can be bought from this screen; entering the menu, hiding and resetting each bring
    // the plus button back.
    if (CoinHolderView* coins = _coinHolderView.Get()) coins->TogglePlusButton(false);
}

// Without a controller the message is empty, and an empty message hides the text object.
void MainPanel::SetCelebrationText() {
    VorelText* celebration = _levelEndCelebrationText.Get();
    if (celebration == nullptr) return;
    const std::string message = _panelController != nullptr ? _panelController->GetLevelEndCelebrationMessage() : std::string();
    celebration->SetText(message);
    celebration->GetGameObject().SetActive(!message.empty());
}

// The plain way back to the menu: no logo pop and no panel animation. The controller's follow-up
// flow starts last, when the menu is already standing.
void MainPanel::ReturnToMainMenuState() {
    KillLevelWinFlow();
    ShowMenuState(false);
    if (_panelController != nullptr) _panelController->TryStartMainMenuForceShowFlow();
}

engine::ui::RectTransform* MainPanel::GetLevelEndCelebrationTextImage() const { return _levelEndCelebrationTextImage.Get(); }

// The animated way back. The flag makes StartShowAnimation include the tiles, ShowMenuState
// decides which tiles are visible, and these are then switched off as pending so that the show can
// pop them in. Changing this order would show tiles early or leave them out.
void MainPanel::EnterMenuStateFromLevelCompleted() {
    KillLevelWinFlow();
    _animateMenuButtonsOnShow = true;
    ShowMenuState(true);
    DeactivateMenuButtonsUntilShowAnimation();
    StartShowAnimation();
}

void MainPanel::KillLevelWinFlow() {
    if (_levelCompletedFlow != nullptr) _levelCompletedFlow->Kill();
}

// The three flags belong to one state and are dropped together, so none can describe a screen that
// is no longer up.
void MainPanel::ClearLevelCompletedFlags() {
    _isLevelCompletedState = false;
    _isNextChapterLevelCompleted = false;
    _isLevelWinAnimationComplete = false;
}

void MainPanel::ShowLevelCompletedOverlay() {
    if (_panelController != nullptr) _panelController->ShowLevelCompletedOverlay();
}

void MainPanel::HideLevelCompletedOverlay() {
    if (_panelController != nullptr) _panelController->HideLevelCompletedOverlay();
}

// ---- menu tiles ----

void MainPanel::DeactivateMenuButtonsUntilShowAnimation() {
    if (DailyPuzzleMenuView* daily = _dailyPuzzleMenuView.Get(); daily != nullptr && daily->GetGameObject().ActiveSelf()) {
        _isDailyPuzzleMenuViewActivationPending = true;
        daily->GetGameObject().SetActive(false);
    }
    if (SagaJourneyMenuView* saga = _sagaJourneyMenuView.Get(); saga != nullptr && saga->GetGameObject().ActiveSelf()) {
        _isSagaJourneyMenuViewActivationPending = true;
        saga->GetGameObject().SetActive(false);
    }
}

// Does nothing for a tile that is not marked, so Reset and OnHide can call it without knowing
// whether an animation was cut short.
void MainPanel::ActivatePendingMenuButtons() {
    ActivatePendingDailyPuzzleMenuView();
    ActivatePendingSagaJourneyMenuView();
}

void MainPanel::ActivatePendingDailyPuzzleMenuView() {
    if (!_isDailyPuzzleMenuViewActivationPending) return;
    // Cleared before the tile is switched on, so a second call cannot act twice.
    _isDailyPuzzleMenuViewActivationPending = false;
    if (DailyPuzzleMenuView* daily = _dailyPuzzleMenuView.Get()) daily->GetGameObject().SetActive(true);
}

void MainPanel::ActivatePendingSagaJourneyMenuView() {
    if (!_isSagaJourneyMenuViewActivationPending) return;
    _isSagaJourneyMenuViewActivationPending = false;
    if (SagaJourneyMenuView* saga = _sagaJourneyMenuView.Get()) saga->GetGameObject().SetActive(true);
}

// Called when the tile has shrunk away. The pending flag is left set, and that is what brings the
// tile back later.
void MainPanel::DeactivateDailyPuzzleMenuView() {
    if (DailyPuzzleMenuView* daily = _dailyPuzzleMenuView.Get()) daily->GetGameObject().SetActive(false);
}

void MainPanel::DeactivateSagaJourneyMenuView() {
    if (SagaJourneyMenuView* saga = _sagaJourneyMenuView.Get()) saga->GetGameObject().SetActive(false);
}

void MainPanel::RestoreMenuButtonsScale() {
    if (DailyPuzzleMenuView* daily = _dailyPuzzleMenuView.Get()) {
        // The tween is stopped first; one still running would overwrite the restored scale on its
        // next step.
        engine::Tweens::KillTweensOf(daily->GetTransform());
        daily->GetTransform().SetLocalScale(_dailyPuzzleMenuViewInitialScale);
    }
    if (SagaJourneyMenuView* saga = _sagaJourneyMenuView.Get()) {
        engine::Tweens::KillTweensOf(saga->GetTransform());
        saga->GetTransform().SetLocalScale(_sagaJourneyMenuViewInitialScale);
    }
}

// Puts both tiles back at their side-by-side places, even if one had been moved to the middle as
// the only one.
void MainPanel::RestoreMenuButtonsPositionX() {
    SetAnchoredX(RectOf(_dailyPuzzleMenuView.Get()), _dailyPuzzleMenuViewInitialX);
    SetAnchoredX(RectOf(_sagaJourneyMenuView.Get()), _sagaJourneyMenuViewInitialX);
}

void MainPanel::RefreshMenuButtonsPositionX() {
    // A single visible tile sits in the middle.
    const DailyPuzzleMenuView* daily = _dailyPuzzleMenuView.Get();
    const SagaJourneyMenuView* saga = _sagaJourneyMenuView.Get();
    // A pending tile counts as shown although its object is off, so the other one does not jump
    // when it pops in. With both shown they stand at -225 and 225; with only the daily tile shown,
    // it stands at 0.
    const bool dailyShown = (daily != nullptr && daily->GetGameObject().ActiveSelf()) || _isDailyPuzzleMenuViewActivationPending;
    const bool sagaShown = (saga != nullptr && saga->GetGameObject().ActiveSelf()) || _isSagaJourneyMenuViewActivationPending;
    SetAnchoredX(RectOf(_dailyPuzzleMenuView.Get()), sagaShown ? _dailyPuzzleMenuViewInitialX : 0.0f);
    SetAnchoredX(RectOf(_sagaJourneyMenuView.Get()), dailyShown ? _sagaJourneyMenuViewInitialX : 0.0f);
}

void MainPanel::SetDailyPuzzleMenuViewVisible(bool isVisible) {
    DailyPuzzleMenuView* daily = _dailyPuzzleMenuView.Get();
    if (daily == nullptr) return;
    if (isVisible) {
        daily->Show();
    } else {
        // Dropping the mark keeps a later activation from bringing back a tile that was hidden on
        // purpose.
        _isDailyPuzzleMenuViewActivationPending = false;
        daily->Hide();
    }
    // Runs after the change, because the place of the other tile depends on whether this one is
    // visible.
    RefreshMenuButtonsPositionX();
}

void MainPanel::SetSagaJourneyMenuViewVisible(bool isVisible) {
    SagaJourneyMenuView* saga = _sagaJourneyMenuView.Get();
    if (saga == nullptr) return;
    if (isVisible) {
        saga->Show();
    } else {
        // As with the daily tile, a hide must also cancel a waiting activation.
        _isSagaJourneyMenuViewActivationPending = false;
        saga->Hide();
    }
    RefreshMenuButtonsPositionX();
}

void MainPanel::SetDailyDashMenuViewVisible(bool isVisible, bool animateEventsPanels) {
    DailyDashMenuView* dash = _dailyDashMenuView.Get();
    if (dash == nullptr) return;
    // Taken before the change, so the columns slide only when the visibility really switches.
    // Showing a tile that is already visible does not replay the slide.
    const bool wasVisible = dash->IsVisible();
    if (isVisible) {
        dash->Show();
    } else {
        dash->Hide();
    }
    if (animateEventsPanels && wasVisible != isVisible) PlayEventsPanelsShowAnimation();
}

// Never animates the columns, unlike the daily dash version.
void MainPanel::SetLeaderboardMenuViewVisible(bool isVisible) {
    if (LeaderboardMenuView* view = _leaderboardMenuView.Get()) {
        if (isVisible) {
            view->Show();
        } else {
            view->Hide();
        }
    }
}

void MainPanel::SetProfileMenuViewVisible(bool isVisible) {
    if (ProfileMenuView* view = _profileMenuView.Get()) {
        if (isVisible) {
            view->Show();
        } else {
            view->Hide();
        }
    }
}

void MainPanel::SetWeekendEventIndicatorVisible(bool isVisible) {
    if (WeekendEventIndicatorView* weekend = _weekendEventIndicatorView.Get()) weekend->SetVisible(isVisible);
}

bool MainPanel::IsWeekendEventIndicatorVisible() const {
    const WeekendEventIndicatorView* weekend = _weekendEventIndicatorView.Get();
    return weekend != nullptr && weekend->IsVisible();
}

void MainPanel::UpdateWeekendEventProgress(int current, int total, bool isInstant) {
    if (WeekendEventIndicatorView* weekend = _weekendEventIndicatorView.Get()) weekend->UpdateProgress(current, total, isInstant);
}

engine::Transform* MainPanel::GetActiveBottomMenuViewTransform() const {
    // A visible next-chapter view wins. Otherwise the start-level view is returned even if it is
    // hidden, so a non-null result does not prove that something is on screen. The particle and
    // press methods below choose in the same way.
    if (NextChapterMenuView* next = _nextChapterMenuView.Get(); next != nullptr && next->IsVisible())
        return &next->GetTransform();
    StartLevelMenuView* start = _startLevelMenuView.Get();
    return start != nullptr ? &start->GetTransform() : nullptr;
}

void MainPanel::PlayActiveBottomMenuViewParticle() {
    if (NextChapterMenuView* next = _nextChapterMenuView.Get(); next != nullptr && next->IsVisible()) {
        next->PlayParticle();
    } else if (StartLevelMenuView* start = _startLevelMenuView.Get()) {
        start->PlayParticle();
    }
}

void MainPanel::PlayActiveBottomMenuViewPress() {
    if (NextChapterMenuView* next = _nextChapterMenuView.Get(); next != nullptr && next->IsVisible()) {
        next->PlayPressAnimation();
    } else if (StartLevelMenuView* start = _startLevelMenuView.Get()) {
        start->PlayPressAnimation();
    }
}

// ---- events columns and positions ----

void MainPanel::ShowEventsPanels() {
    if (_skipShowAnimation) {
        RestoreEventsPanelsPosition();
    } else {
        PlayEventsPanelsShowAnimation();
    }
}

void MainPanel::PlayEventsPanelsShowAnimation() {
    if (_eventsPanelsSequence.IsActive()) _eventsPanelsSequence.Kill(false);
    engine::ui::RectTransform* left = _eventsLeftPanel.Get();
    engine::ui::RectTransform* right = _eventsRightPanel.Get();
    // Both columns are required, so they always move as a pair.
    if (left == nullptr || right == nullptr) return;
    // Each column starts further out on its own side: the left one at 130 minus the move amount,
    // the right one at -130 plus it. Both then return to their recorded places.
    SetAnchoredX(left, _eventsLeftPanelInitialX - _topPanelMoveAmount);
    SetAnchoredX(right, _eventsRightPanelInitialX + _topPanelMoveAmount);
    _eventsPanelsSequence = engine::Tweens::CreateSequence();
    _eventsPanelsSequence.SetLink(GetGameObject());
    _eventsPanelsSequence.Append(
        engine::Tweens::AnchorPosX(*left, _eventsLeftPanelInitialX, _panelAnimationDuration).SetEase(_showAnimationCurve));
    _eventsPanelsSequence.Join(
        engine::Tweens::AnchorPosX(*right, _eventsRightPanelInitialX, _panelAnimationDuration).SetEase(_showAnimationCurve));
}

void MainPanel::PlayEventsPanelsHideAnimation() {
    if (_eventsPanelsSequence.IsActive()) _eventsPanelsSequence.Kill(false);
    engine::ui::RectTransform* left = _eventsLeftPanel.Get();
    engine::ui::RectTransform* right = _eventsRightPanel.Get();
    if (left == nullptr || right == nullptr) return;
    // The columns first jump to rest, so they cover the full distance even if a show was
    // interrupted. The top bar, in contrast, leaves from wherever it is.
    SetAnchoredX(left, _eventsLeftPanelInitialX);
    SetAnchoredX(right, _eventsRightPanelInitialX);
    _eventsPanelsSequence = engine::Tweens::CreateSequence();
    _eventsPanelsSequence.SetLink(GetGameObject());
    _eventsPanelsSequence.Append(
        engine::Tweens::AnchorPosX(*left, _eventsLeftPanelInitialX - _topPanelMoveAmount, _hideAnimationDuration)
            .SetEase(_hideAnimationCurve));
    _eventsPanelsSequence.Join(
        engine::Tweens::AnchorPosX(*right, _eventsRightPanelInitialX + _topPanelMoveAmount, _hideAnimationDuration)
            .SetEase(_hideAnimationCurve));
}

void MainPanel::RestoreEventsPanelsPosition() {
    // The sequence goes first, or it would move the columns away again after they were placed.
    if (_eventsPanelsSequence.IsActive()) _eventsPanelsSequence.Kill(false);
    _eventsPanelsSequence = {};
    SetAnchoredX(_eventsLeftPanel.Get(), _eventsLeftPanelInitialX);
    SetAnchoredX(_eventsRightPanel.Get(), _eventsRightPanelInitialX);
}

// Both columns share one height per state, and the bottom buttons have their own pair of heights.
// Only y is written, so this can run during a sideways slide.
void MainPanel::SetStatePanelPositions(bool isLevelWin) {
    const float eventsY = isLevelWin ? EVENTS_PANEL_LEVEL_WIN_Y : EVENTS_PANEL_MAIN_MENU_Y;
    SetAnchoredY(_eventsLeftPanel.Get(), eventsY);
    SetAnchoredY(_eventsRightPanel.Get(), eventsY);
    SetAnchoredY(_bottomButtonsPanel.Get(), isLevelWin ? BOTTOM_BUTTONS_PANEL_LEVEL_WIN_Y : BOTTOM_BUTTONS_PANEL_MAIN_MENU_Y);
}

// Keeps the current y, which belongs to SetStatePanelPositions. The two setters let the slide and
// the state height change independently.
void MainPanel::SetAnchoredX(engine::ui::RectTransform* rect, float x) {
    if (rect == nullptr) return;
    rect->SetAnchoredPosition({x, rect->AnchoredPosition().y});
}

void MainPanel::SetAnchoredY(engine::ui::RectTransform* rect, float y) {
    if (rect == nullptr) return;
    rect->SetAnchoredPosition({rect->AnchoredPosition().x, y});
}

// ---- logo ----

void MainPanel::ShowGameLogo(bool playAnimation) {
    engine::GameObject* logo = _gameLogo.Get();
    if (logo == nullptr) return;
    logo->SetActive(true);
    SetActive(_gameIcon.Get(), true);
    engine::ui::Animator* animator = _gameLogoAnimator.Get();
    // A show without animation does not count as the first play, so the logo still pops on the
    // next menu entry.
    if (!playAnimation) {
        JumpToEnd(animator, LOGO_ANIMATION_STATE);
        return;
    }
    _hasPlayedInitialLogoAnimation = true;
    // Counted even when the animator is gone: it records the requests, not the playback.
    ++_logoAnimationPlayCount;
    if (animator != nullptr) animator->Play(LOGO_ANIMATION_STATE, 0, 0.0f);
}

void MainPanel::HideGameLogo() { SetActive(_gameLogo.Get(), false); }

// At time 1 the pop sampler gives from + (1 - from) * 1, which is full size whatever the start
// scale.
void MainPanel::JumpToEnd(engine::ui::Animator* animator, const char* state) {
    if (animator != nullptr) animator->Play(state, 0, 1.0f);  // the end pose, at once
}

void MainPanel::EmptyAnimators(bool includingLogo) {
    // When the logo is left out its slot holds null, which the loop skips like a destroyed
    // animator.
    for (engine::ui::Animator* animator :
         {_levelEndArtworkAnimator.Get(), _levelEndCharacterAnimator.Get(), includingLogo ? _gameLogoAnimator.Get() : nullptr}) {
        if (animator != nullptr) animator->Play(EMPTY_ANIMATION_STATE, 0, 0.0f);
    }
}

// ---- the level-end character and the bar's reward effect ----

void MainPanel::SetCharacterSpriteRenderersAlpha(float alpha) {
    for (const auto& renderer : _characterSpriteRenderers) {
        if (engine::ui::Graphic* graphic = renderer.Get()) graphic->SetAlpha(alpha);
    }
}

void MainPanel::JoinCharacterSpriteRenderersFade(engine::Sequence& sequence, float endAlpha, float duration,
                                                 const engine::AnimationCurve& curve) {
    for (const auto& renderer : _characterSpriteRenderers) {
        if (!renderer.IsAlive()) continue;
        // The tween's functions hold their own copy of the weak reference. They stay valid when
        // the list is cleared by another Initialize, and a destroyed part reads as 0 and is no
        // longer written.
        engine::WeakRef<engine::ui::Graphic> ref = renderer;
        sequence.Join(engine::Tweens::To([ref] { return ref.IsAlive() ? ref.Get()->Alpha() : 0.0f; },
                                         [ref](float alpha) {
                                             if (engine::ui::Graphic* graphic = ref.Get()) graphic->SetAlpha(alpha);
                                         },
                                         endAlpha, duration)
                          .SetEase(curve));
    }
}

// Plays from the beginning but does not switch the character on; the caller does that.
void MainPanel::PlayLevelEndCharacterOpenAnimation() {
    if (engine::ui::Animator* animator = _levelEndCharacterAnimator.Get()) animator->Play(OPEN_ANIMATION_STATE, 0, 0.0f);
}

void MainPanel::PlayLevelEndProgressBarRewardEffect() {
    if (engine::ui::ParticleSystem* effect = _levelEndProgressBarRewardEffect.Get()) effect->Play(true);
}

// Called on hide and reset, so a burst cannot carry over into the next show.
void MainPanel::StopLevelEndProgressBarRewardEffect() {
    if (engine::ui::ParticleSystem* effect = _levelEndProgressBarRewardEffect.Get()) effect->Stop(true, true);
}

// The sound manager is reached through the level-completed controller. Either step can leave it
// null, so callers test the result before each use.
SoundManager* MainPanel::Sound() const {
    return _panelController != nullptr ? _panelController->GetLevelCompletedController().GetSoundManager() : nullptr;
}

void MainPanel::StopWinScreenBackgroundSound() {
    if (SoundManager* sound = Sound()) sound->StopWinScreenBackgroundSound();
}

// ---- buttons ----

void MainPanel::OnSettingsButtonClicked() {
    if (_panelController != nullptr) _panelController->ShowSettingsPanel();
}

void MainPanel::OnCoinHolderViewPlusButtonClicked() {
    if (_panelController != nullptr) _panelController->ShowShopPopup();
}

// The controller may refuse, and then the tap has no effect. If it agrees, the change of state is
// its task, not this method's.
void MainPanel::OnBackToMainMenuButtonClicked() {
    if (_panelController != nullptr && _panelController->CanReturnFromLevelCompletedState())
        _panelController->ReturnToMainMenuState();
}

bool MainPanel::DebugPlayLeaderboardCurrencyCollect(int scoreGain) {
    return _panelController != nullptr && _panelController->DebugPlayLeaderboardCurrencyCollect(scoreGain);
}

void MainPanel::DebugShowLeaderboardRank(int rank) {
    LeaderboardMenuView* view = _leaderboardMenuView.Get();
    // An inactive tile, or one inside an inactive parent, is left alone.
    if (_panelController == nullptr || view == nullptr || !view->GetGameObject().ActiveInHierarchy()) return;
    _panelController->UpdateLeaderboardMenuViewRank(rank, true);
}

void MainPanel::DebugRefreshFortuneWheel() {
    UIManager* ui = _panelController != nullptr ? _panelController->GetUIManager() : nullptr;
    // The wheel's own screen, if there is one, is refreshed before the tile, so the tile is
    // updated from the new daily state.
    if (auto* wheel = ui != nullptr ? ui->GetScreen<FortuneWheelPanelController>() : nullptr) wheel->RefreshDailyState();
    FortuneWheelMenuView* view = _fortuneWheelMenuView.Get();
    if (_panelController != nullptr && view != nullptr) _panelController->RefreshFortuneWheelMenuView(*view);
}

void MainPanel::OnDictionaryButtonClicked() {
    if (_panelController != nullptr) _panelController->ShowCompletedLevelDictionary();
}

// Switches the bottom views, the side tiles and the weekend indicator together. Settings, back,
// dictionary and the two middle tiles are not affected, so this is no lock on the whole panel.
void MainPanel::SetLevelEndButtonsInteractable(bool isInteractable) {
    if (StartLevelMenuView* view = _startLevelMenuView.Get()) view->SetButtonInteractable(isInteractable);
    if (FreeRewardMenuView* view = _freeRewardMenuView.Get()) view->SetButtonInteractable(isInteractable);
    if (NextChapterMenuView* view = _nextChapterMenuView.Get()) view->SetButtonInteractable(isInteractable);
    if (FortuneWheelMenuView* view = _fortuneWheelMenuView.Get()) view->SetButtonInteractable(isInteractable);
    if (RemoveAdsMenuView* view = _removeAdsMenuView.Get()) view->SetButtonInteractable(isInteractable);
    if (DailyDashMenuView* view = _dailyDashMenuView.Get()) view->SetButtonInteractable(isInteractable);
    if (LeaderboardMenuView* view = _leaderboardMenuView.Get()) view->SetButtonInteractable(isInteractable);
    if (ProfileMenuView* view = _profileMenuView.Get()) view->SetButtonInteractable(isInteractable);
    if (WeekendEventIndicatorView* view = _weekendEventIndicatorView.Get()) view->SetButtonInteractable(isInteractable);
}

// With the layout off, the left column's tiles are no longer arranged automatically. Reset
// switches it on again, so this does not outlast the panel's use.
void MainPanel::SetEventsLeftPanelLayoutGroupEnabled(bool enabled) {
    if (engine::ui::VerticalLayoutGroup* layout = _eventsLeftPanelLayoutGroup.Get()) layout->SetEnabled(enabled);
}

bool MainPanel::IsEventsLeftPanelLayoutGroupEnabled() const {
    const engine::ui::VerticalLayoutGroup* layout = _eventsLeftPanelLayoutGroup.Get();
    return layout != nullptr && layout->IsEnabled();
}

void MainPanel::SetDictionaryButtonVisible(bool isVisible) { SetActive(_dictionaryButtonParent.Get(), isVisible); }

bool MainPanel::IsDictionaryButtonVisible() const {
    // Reads the parent's own active flag, so it can be true while the whole panel is hidden.
    return _dictionaryButtonParent.IsAlive() && _dictionaryButtonParent.Get()->ActiveSelf();
}

// ---- coins ----

engine::Transform* MainPanel::GetCoinImageTransform() const {
    const CoinHolderView* coins = _coinHolderView.Get();
    return coins != nullptr ? coins->GetCoinImageTransform() : nullptr;
}

// The icon belongs to the progress bar, so a missing bar gives null just as a missing icon may.
engine::Transform* MainPanel::GetRewardImageTransform() const {
    const ProgressBar* bar = _levelEndProgressBar.Get();
    return bar != nullptr ? bar->GetRewardImageTransform() : nullptr;
}

void MainPanel::UpdateCoinAmount(int amount) {
    if (CoinHolderView* coins = _coinHolderView.Get()) coins->SetCoinAmount(amount);
}

void MainPanel::ToggleCoinHolderNotification(bool state) {
    if (CoinHolderView* coins = _coinHolderView.Get()) coins->ToggleNotificationIcon(state);
}

// ---- parts ----

StartLevelMenuView* MainPanel::GetStartLevelMenuView() const { return _startLevelMenuView.Get(); }
// These getters read weak references, so each result is null once its object is destroyed. Callers
// should test it and ask again later instead of storing the pointer.
DailyPuzzleMenuView* MainPanel::GetDailyPuzzleMenuView() const { return _dailyPuzzleMenuView.Get(); }
FreeRewardMenuView* MainPanel::GetFreeRewardMenuView() const { return _freeRewardMenuView.Get(); }
NextChapterMenuView* MainPanel::GetNextChapterMenuView() const { return _nextChapterMenuView.Get(); }
FortuneWheelMenuView* MainPanel::GetFortuneWheelMenuView() const { return _fortuneWheelMenuView.Get(); }
RemoveAdsMenuView* MainPanel::GetRemoveAdsMenuView() const { return _removeAdsMenuView.Get(); }
DailyDashMenuView* MainPanel::GetDailyDashMenuView() const { return _dailyDashMenuView.Get(); }
SagaJourneyMenuView* MainPanel::GetSagaJourneyMenuView() const { return _sagaJourneyMenuView.Get(); }
LeaderboardMenuView* MainPanel::GetLeaderboardMenuView() const { return _leaderboardMenuView.Get(); }
ProfileMenuView* MainPanel::GetProfileMenuView() const { return _profileMenuView.Get(); }
WeekendEventIndicatorView* MainPanel::GetWeekendEventIndicatorView() const { return _weekendEventIndicatorView.Get(); }
CoinHolderView* MainPanel::GetCoinHolderView() const { return _coinHolderView.Get(); }
VorelButton* MainPanel::GetSettingsButton() const { return _settingsButton.Get(); }
VorelButton* MainPanel::GetBackToMainMenuButton() const { return _backToMainMenuButton.Get(); }
VorelButton* MainPanel::GetDictionaryButton() const { return _dictionaryButton.Get(); }
ProgressBar* MainPanel::GetLevelEndProgressBar() const { return _levelEndProgressBar.Get(); }
VorelText* MainPanel::GetCongratsText() const { return _congratsText.Get(); }
VorelText* MainPanel::GetLevelEndCelebrationText() const { return _levelEndCelebrationText.Get(); }
engine::GameObject* MainPanel::GetLevelEndCelebrationObject() const { return _levelEndCelebrationObject.Get(); }
engine::GameObject* MainPanel::GetLevelEndArtwork() const { return _levelEndArtwork.Get(); }
engine::GameObject* MainPanel::GetProgressObject() const { return _progressObject.Get(); }
engine::GameObject* MainPanel::GetGameLogo() const { return _gameLogo.Get(); }
engine::ui::Animator* MainPanel::GetGameLogoAnimator() const { return _gameLogoAnimator.Get(); }
engine::ui::Animator* MainPanel::GetLevelEndArtworkAnimator() const { return _levelEndArtworkAnimator.Get(); }
engine::ui::Animator* MainPanel::GetLevelEndCharacterAnimator() const { return _levelEndCharacterAnimator.Get(); }
engine::GameObject* MainPanel::GetLevelEndCharacterImage() const { return _levelEndCharacterImage.Get(); }
LevelEndArtworkView* MainPanel::GetLevelEndArtworkView() const { return _levelEndArtworkView.Get(); }
// Also null when the bar was built without a reward icon, since the burst is attached to that
// icon.
engine::ui::ParticleSystem* MainPanel::GetLevelEndProgressBarRewardEffect() const {
    return _levelEndProgressBarRewardEffect.Get();
}
// The columns and the bottom panel are handed out for direct access, but SetStatePanelPositions
// and the slides overwrite any position set from outside.
engine::ui::RectTransform* MainPanel::GetEventsLeftPanel() const { return _eventsLeftPanel.Get(); }
engine::ui::RectTransform* MainPanel::GetEventsRightPanel() const { return _eventsRightPanel.Get(); }
engine::ui::RectTransform* MainPanel::GetBottomButtonsPanel() const { return _bottomButtonsPanel.Get(); }
