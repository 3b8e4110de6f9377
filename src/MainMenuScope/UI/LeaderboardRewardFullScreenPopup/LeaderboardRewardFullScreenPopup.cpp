/*
 * Builds the leaderboard reward popup in code and animates it in two phases: an intro with podium,
 * title, closed box and button, then an opening in which the rewards fly out of the box.
 * Initialize records the built layout as the rest pose that later steps scale from and return to.
 * SetRewardLayout has to run before StartShowAnimation or PlayRewardOpenSequence, since both work
 * on the lists of shown rewards it fills. Clicks and sounds go through the controller. Hiding or
 * resetting kills the tweens first and then puts the rest pose back.
 */
#include "MainMenuScope/UI/LeaderboardRewardFullScreenPopup/LeaderboardRewardFullScreenPopup.h"

#include <algorithm>

#include <fmt/format.h>

#include "ApplicationScope/Animations/BoosterAnimationItemView.h"
#include "ApplicationScope/Animations/EffectBuilder.h"
#include "ApplicationScope/Leaderboard/LeaderboardEntry.h"
#include "ApplicationScope/UI/PlayerAvatarView.h"
#include "ApplicationScope/UI/VorelPressEffectButton.h"
#include "ApplicationScope/UI/VorelText.h"
#include "ApplicationScope/UI/WidgetBuilder.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "Core/ScopeSystem/Utility/InputLock.h"
#include "Core/UISystem/Components/UIBuilder.h"
#include "Core/UISystem/Data/UISortingLayer.h"
#include "MainMenuScope/UI/LeaderboardPanel/LeaderboardTopThreeRankView.h"
#include "MainMenuScope/UI/LeaderboardPanel/LeaderboardTopThreeView.h"
#include "MainMenuScope/UI/LeaderboardRewardFullScreenPopup/LeaderboardRewardFullScreenPopupController.h"
#include "ResourcesScope/ResourcesScope.h"
#include "ResourcesScope/UIResourcesManager.h"
#include "ResourcesScope/Utility/TemplateRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/RectTransform.h"

namespace {
using engine::ui::Color;
constexpr Color BACKDROP_COLOR = Color(0.05f, 0.06f, 0.14f, 0.94f);
constexpr Color TEXT_COLOR = Color::FromBytes(255, 247, 241);
constexpr Color GLOW_COLOR = Color(1.0f, 0.84f, 0.35f, 0.35f);
constexpr Color GOLD = Color::FromBytes(238, 184, 52);
constexpr Color SILVER = Color::FromBytes(176, 188, 204);
constexpr Color BRONZE = Color::FromBytes(202, 124, 72);
constexpr Color RIBBON = Color::FromBytes(196, 44, 60);
constexpr float BOX_WIDTH = 340.0f;
constexpr float BOX_HEIGHT = 250.0f;
constexpr float REWARD_SIZE = 200.0f;
// The text queries return references, so their fallback has to outlive the call; a local string
// would leave the caller with a dangling reference.
const std::string EMPTY;

// Scales the three colour channels and keeps alpha. A factor above 1 brightens, and nothing clamps
// the result, so the base colour needs headroom: the gold red channel 238 at 1.05 gives about 250,
// still under 255, while 0.85 gives about 202.
engine::ui::Color Darker(engine::ui::Color color, float factor) {
    return {color.r * factor, color.g * factor, color.b * factor, color.a};
}

// Creates a small centred rect under the parent and hangs a one-shot particle burst on it. The
// short duration only covers the emission; each particle then lives 0.5 to 0.9 seconds. The popup
// keeps the returned reference as a pointer and starts the effect from its sequences.
engine::ui::ParticleSystem& Burst(engine::GameObject& parent, const std::string& name, engine::Vector2 position, Color color,
                                  int count) {
    engine::ui::RectTransform& rect = UIBuilder::CreateRect(name, parent, {0.5f, 0.5f}, position, {10.0f, 10.0f});
    EffectBuilder::Particles settings;
    settings.color = color;
    settings.burst = count;
    settings.duration = 0.1f;
    settings.lifetimeMin = 0.5f;
    settings.lifetimeMax = 0.9f;
    settings.speedMin = 1.5f;
    settings.speedMax = 3.2f;
    settings.sizeMin = 0.06f;
    settings.sizeMax = 0.12f;
    settings.gravity = 2.0f;
    // Puts the particles on the popup's own sorting layer, so that they are sorted with the popup
    // and not with the screen behind it.
    settings.sortingLayer = ToLayerName(UISortingLayer::Popup);
    EffectBuilder::EnsureSprites();
    return EffectBuilder::AddParticles(rect.GetGameObject(), settings);
}

}  // namespace

// Hands over the address of BuildTemplate under the popup folder and view name, so the view comes
// from code and needs no prefab asset. The name has to match the one used to request the popup.
void LeaderboardRewardFullScreenPopup::RegisterTemplate() {
    TemplateRegistry::RegisterView(UIResourcesManager::FULL_SCREEN_POPUPS_FOLDER, VIEW_NAME, &BuildTemplate);
}

// Builds the whole object tree and wires the component's references, slots, colour tables and
// curves. Nothing is animated here. The positions and scales set here become the rest pose once
// Initialize reads them, so a layout change belongs in this method and not in the animation code.
engine::GameObject& LeaderboardRewardFullScreenPopup::BuildTemplate(engine::GameObject* parent) {
    UIBuilder::EnsureSprites();
    engine::GameObject& root = engine::GameObject::CreateWith<engine::ui::RectTransform>(VIEW_NAME, parent);
    // The reference form of dynamic_cast throws if the transform has another type; CreateWith was
    // asked for a RectTransform just above, so the cast holds.
    dynamic_cast<engine::ui::RectTransform&>(root.GetTransform()).Stretch();
    auto& popup = root.AddComponent<LeaderboardRewardFullScreenPopup>();
    // Takes every touch: only the button answers while the reward waits.
    UIBuilder::AddImage(UIBuilder::CreateStretched("Backdrop", root).GetGameObject(), UIBuilder::WHITE_SPRITE, BACKDROP_COLOR,
                        true);
    engine::ui::RectTransform& content = UIBuilder::CreateStretched("Content", root);
    // Everything except the backdrop hangs under this root, so scaling it leaves the backdrop
    // covering the screen.
    popup._contentRoot = &content;
    engine::GameObject& body = content.GetGameObject();

    engine::ui::RectTransform& glow = UIBuilder::CreateRect("HeaderGlow", body, {0.5f, 1.0f}, {0.0f, -250.0f}, {820.0f, 200.0f});
    popup._headerGlow = &UIBuilder::AddImage(glow.GetGameObject(), UIBuilder::PILL_SPRITE, GLOW_COLOR);
    engine::ui::RectTransform& header = UIBuilder::CreateRect("Header", body, {0.5f, 1.0f}, {0.0f, -250.0f}, {900.0f, 130.0f});
    popup._headerText = &WidgetBuilder::AddLabel(header.GetGameObject(), 96.0f, TEXT_COLOR);
    // Lets a long localized header shrink from 96 down to 48 to fit its rect.
    if (VorelText* text = popup._headerText.Get()) text->SetFontAutoSize(48.0f, 96.0f);

    // The podium, anchored to the top so that the intro can centre it in its parent.
    engine::ui::RectTransform& podium = UIBuilder::CreateRect("Podium", body, {0.5f, 1.0f}, {0.0f, -760.0f}, {1080.0f, 740.0f});
    popup._podiumRect = &podium;
    // The podium fades as one through this group, while each place has a group of its own. The
    // opening can thus fade out the whole podium without touching the alpha of the single places.
    popup._podiumFadeGroup = &podium.GetGameObject().AddComponent<engine::ui::CanvasGroup>();
    LeaderboardTopThreeView& top =
        LeaderboardTopThreeView::Create(podium.GetGameObject(), {0.5f, 0.5f}, {0.0f, 0.0f}, {1080.0f, 740.0f});
    popup._topThreeView = &top;
    for (int i = 0; i < PLACE_COUNT; ++i) {
        LeaderboardTopThreeRankView* place = top.Place(i);
        // A missing place leaves its rect, fade group and badge entries unset. The animation code
        // checks each entry for null, so the other places still play.
        if (place == nullptr) continue;
        popup._placeRects[static_cast<size_t>(i)] = place->Rect();
        popup._placeFadeGroups[static_cast<size_t>(i)] = place->FadeGroup();
        // The rank badge on the step.
        engine::ui::RectTransform& badge =
            UIBuilder::CreateRect("RankBadge", place->GetGameObject(), {0.5f, 0.0f}, {0.0f, 60.0f}, {96.0f, 96.0f});
        UIBuilder::AddImage(badge.GetGameObject(), UIBuilder::CIRCLE_SPRITE, UIBuilder::POPUP_BOX_COLOR);
        // Places are counted from 0 in the arrays and from 1 on screen: index 0 gets the badge
        // "1". The badge is a child of the place, so it also follows the scale and fade of that
        // place.
        WidgetBuilder::AddLabel(badge.GetGameObject(), 60.0f, UIBuilder::POPUP_TEXT_COLOR, std::to_string(i + 1));
        popup._rankBadgeRects[static_cast<size_t>(i)] = &badge;
    }

    engine::ui::RectTransform& title = UIBuilder::CreateRect("Title", body, {0.5f, 1.0f}, {0.0f, -390.0f}, {980.0f, 110.0f});
    popup._titleText = &WidgetBuilder::AddLabel(title.GetGameObject(), 64.0f, TEXT_COLOR);
    if (VorelText* text = popup._titleText.Get()) text->SetFontAutoSize(36.0f, 64.0f);
    // Gives the title its own fade, because the intro brings it in at a different moment from the
    // podium.
    popup._titleFadeGroup = &title.GetGameObject().AddComponent<engine::ui::CanvasGroup>();

    // The box: body, front plate, lid and the three ribbons.
    engine::ui::RectTransform& box =
        UIBuilder::CreateRect("RewardBox", body, {0.5f, 0.5f}, {0.0f, -180.0f}, {BOX_WIDTH, BOX_HEIGHT});
    popup._rewardBoxRect = &box;
    popup._boxImage = &UIBuilder::AddImage(box.GetGameObject(), UIBuilder::PANEL_SPRITE, GOLD);
    engine::ui::RectTransform& front =
        UIBuilder::CreateRect("Front", box.GetGameObject(), {0.5f, 0.0f}, {0.0f, 80.0f}, {BOX_WIDTH - 40.0f, 130.0f});
    popup._boxFrontImage = &UIBuilder::AddImage(front.GetGameObject(), UIBuilder::PANEL_SPRITE, Darker(GOLD, 0.85f));
    engine::ui::RectTransform& middle =
        UIBuilder::CreateRect("RibbonMiddle", box.GetGameObject(), {0.5f, 0.5f}, {0.0f, 0.0f}, {64.0f, BOX_HEIGHT});
    popup._ribbonMiddleImage = &UIBuilder::AddImage(middle.GetGameObject(), UIBuilder::BUTTON_SPRITE, RIBBON);
    // The lid is a child of the box, so it follows the box's scale, and its stored position is
    // relative to the box. It is created after the front plate and the middle ribbon, which puts
    // it last among the box's children.
    engine::ui::RectTransform& lid =
        UIBuilder::CreateRect("Lid", box.GetGameObject(), {0.5f, 1.0f}, {0.0f, 10.0f}, {BOX_WIDTH + 40.0f, 90.0f});
    popup._boxLidImage = &UIBuilder::AddImage(lid.GetGameObject(), UIBuilder::PANEL_SPRITE, Darker(GOLD, 1.05f));
    // Both bows hang on the lid and not on the box, so they lift, turn and vanish together with it
    // when the box opens. The middle ribbon stays behind on the body.
    engine::ui::RectTransform& left =
        UIBuilder::CreateRect("RibbonLeft", lid.GetGameObject(), {0.5f, 1.0f}, {-50.0f, 36.0f}, {110.0f, 72.0f});
    popup._ribbonLeftImage = &UIBuilder::AddImage(left.GetGameObject(), UIBuilder::PILL_SPRITE, RIBBON);
    engine::ui::RectTransform& right =
        UIBuilder::CreateRect("RibbonRight", lid.GetGameObject(), {0.5f, 1.0f}, {50.0f, 36.0f}, {110.0f, 72.0f});
    popup._ribbonRightImage = &UIBuilder::AddImage(right.GetGameObject(), UIBuilder::PILL_SPRITE, RIBBON);
    // These tables are indexed by place, 0 for gold, 1 for silver and 2 for bronze. Despite their
    // names they hold colours, which SetRewardBoxVisuals applies as tints.
    popup._rewardBoxSprites = {GOLD, SILVER, BRONZE};
    popup._rewardBoxFrontSprites = {Darker(GOLD, 0.85f), Darker(SILVER, 0.85f), Darker(BRONZE, 0.85f)};
    // The lid is 5 percent brighter than the body and the front plate 15 percent darker, so the
    // three parts stay distinct although they share one sprite and one base colour.
    popup._rewardBoxLidSprites = {Darker(GOLD, 1.05f), Darker(SILVER, 1.05f), Darker(BRONZE, 1.05f)};
    popup._rewardBoxRibbonLeftSprites = {RIBBON, Color::FromBytes(52, 96, 196), Color::FromBytes(46, 125, 50)};
    popup._rewardBoxRibbonMiddleSprites = popup._rewardBoxRibbonLeftSprites;

    // The rewards: coin, hint and firework, each an icon over its amount, and the frame.
    static const char* const REWARD_NAMES[] = {"CoinReward", "HintReward", "FireworkReward"};
    // The index order coin, hint, firework is shared by the rects, amount labels, scales, counts
    // and icon names. Changing it here means changing it in SetRewardLayout, SetRewardIcons and
    // the index constants as well.
    for (size_t i = 0; i < popup._rewardRects.size(); ++i) {
        engine::ui::RectTransform& reward =
            UIBuilder::CreateRect(REWARD_NAMES[i], body, {0.5f, 0.5f}, {0.0f, 0.0f}, {REWARD_SIZE, REWARD_SIZE + 70.0f});
        // The icon has to stay the first child of the reward: SetRewardIcons and
        // GetRewardIconWorldWidth both find it through GetChild(0). Creating the amount label
        // first would make them look at the label's object instead.
        engine::ui::RectTransform& icon =
            UIBuilder::CreateRect("Icon", reward.GetGameObject(), {0.5f, 1.0f}, {0.0f, -REWARD_SIZE / 2.0f}, {150.0f, 150.0f});
        // The coin picture is a starting value for all three rewards; SetRewardIcons replaces it
        // with each reward's own sprite.
        UIBuilder::AddImage(icon.GetGameObject(), UIBuilder::COIN_SPRITE, Color::White());
        engine::ui::RectTransform& amount =
            UIBuilder::CreateRect("Amount", reward.GetGameObject(), {0.5f, 0.0f}, {0.0f, 40.0f}, {REWARD_SIZE + 40.0f, 70.0f});
        popup._rewardAmountTexts[i] = &WidgetBuilder::AddLabel(amount.GetGameObject(), 56.0f, TEXT_COLOR);
        popup._rewardRects[i] = &reward;
        // Rewards start inactive, and SetRewardLayout turns on those with a count above zero.
        reward.GetGameObject().SetActive(false);
    }
    engine::ui::RectTransform& frame =
        UIBuilder::CreateRect("LeaderboardFrameReward", body, {0.5f, 0.5f}, {0.0f, 0.0f}, {REWARD_SIZE, REWARD_SIZE});
    popup._frameRewardAvatar = &PlayerAvatarView::Build("Avatar", frame.GetGameObject(), {0.5f, 0.5f}, {0.0f, 0.0f}, REWARD_SIZE);
    popup._leaderboardFrameRewardRect = &frame;
    frame.GetGameObject().SetActive(false);
    // Where the rewards land, under the box: the amounts on one line, the frame's picture level
    // with the item pictures.
    popup._rewardPositions = {engine::Vector2{-300.0f, -560.0f}, engine::Vector2{0.0f, -560.0f},
                              engine::Vector2{300.0f, -560.0f}};
    // With the frame there are four slots in a row, at x -390, -130, 130 and 390, which is an even
    // step of 260. Without it the three items stand 300 apart. The last of the four belongs to the
    // frame and is stored separately below.
    popup._rewardPositionsWithLeaderboardFrame = {engine::Vector2{-390.0f, -600.0f}, engine::Vector2{-130.0f, -600.0f},
                                                  engine::Vector2{130.0f, -600.0f}};
    popup._leaderboardFrameRewardPosition = {390.0f, -560.0f};
    popup._singleRewardPosition = {0.0f, -560.0f};
    popup._pairRewardPositions = {engine::Vector2{-170.0f, -560.0f}, engine::Vector2{170.0f, -560.0f}};

    popup._screenOpenEffect = &Burst(body, "ScreenOpenEffect", {0.0f, 500.0f}, GOLD, 40);
    popup._boxConfettiEffect = &Burst(body, "BoxConfetti", {0.0f, -120.0f}, Color::FromBytes(255, 120, 160), 30);
    // The label is a blank starting value; OnShown writes the localized text each time the popup
    // is shown.
    popup._collectButton = &WidgetBuilder::CreatePressEffectButton("CollectButton", body, {0.5f, 0.0f}, {0.0f, 260.0f},
                                                                   {560.0f, 150.0f}, UIBuilder::PRIMARY_BUTTON_COLOR, " ", 64.0f);
    popup._collectButtonFadeGroup = &popup._collectButton.Get()->GetGameObject().AddComponent<engine::ui::CanvasGroup>();

    // All four curves run from 0 at time 0 to 1 at time 1, so a tween eased by them ends exactly
    // on its target value. A curve ending elsewhere would leave places, badges or rewards off
    // their final pose.
    popup._topThreeAppearScaleCurve = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    popup._topThreeRankAppearScaleCurve = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    popup._rewardMoveXCurve = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    popup._rewardMoveYCurve = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    return root;
}

// Records the rest pose from the freshly built view, so it must run before any animation has moved
// these objects. A later call reads the same values as long as Reset has restored them in between.
void LeaderboardRewardFullScreenPopup::Initialize(BaseFullScreenPopupController& controller) {
    // The pointer form of dynamic_cast gives null for a controller of another type. The sound and
    // click paths check for that, so the popup would still animate but stay silent and ignore
    // clicks.
    _controller = dynamic_cast<LeaderboardRewardFullScreenPopupController*>(&controller);
    if (engine::ui::RectTransform* content = _contentRoot.Get()) _contentRootScale = content->LocalScale();
    if (engine::ui::RectTransform* podium = _podiumRect.Get()) {
        _podiumPosition = podium->AnchoredPosition();
        _podiumScale = podium->LocalScale();
    }
    if (engine::ui::RectTransform* box = _rewardBoxRect.Get()) {
        _rewardBoxPosition = box->AnchoredPosition();
        _rewardBoxScale = box->LocalScale();
    }
    // The lid position is read relative to the box and is the base for both closing and the upward
    // jump in PlayBoxState.
    if (engine::ui::Image* lid = _boxLidImage.Get())
        _lidPosition = engine::ui::RectTransform::Of(lid->GetGameObject())->AnchoredPosition();
    if (VorelPressEffectButton* button = _collectButton.Get()) _collectButtonScale = button->GetTransform().LocalScale();
    if (engine::ui::Image* glow = _headerGlow.Get()) {
        _headerGlowScale = glow->GetTransform().LocalScale();
        _headerGlowColor = glow->GetColor();
    }
    for (size_t i = 0; i < _rewardRects.size(); ++i) {
        if (engine::ui::RectTransform* rect = _rewardRects[i].Get()) _rewardScales[i] = rect->LocalScale();
    }
    if (engine::ui::RectTransform* frame = _leaderboardFrameRewardRect.Get()) _frameRewardScale = frame->LocalScale();
    if (PlayerAvatarView* avatar = _frameRewardAvatar.Get()) avatar->Initialize();
}

// Kills the sequences before restoring, because a tween still running would overwrite the restored
// values on its next update. The glow has its own kill since KillRewardSequences leaves it alone.
// The controller pointer is dropped last.
void LeaderboardRewardFullScreenPopup::Reset() {
    KillRewardSequences();
    if (_headerGlowBreatheSequence.IsActive()) _headerGlowBreatheSequence.Kill(false);
    RestoreVisualState();
    if (VorelPressEffectButton* button = _collectButton.Get()) button->ResetButton();
    _controller = nullptr;
}

// Sets the header and arms the button anew for this showing. Initialize has to come first, because
// the click listener takes the controller pointer as it is now.
void LeaderboardRewardFullScreenPopup::OnShown(const PopupOpenData* openData) {
    BaseFullScreenPopup::OnShown(openData);
    if (VorelText* header = _headerText.Get()) header->SetText(LocalizationSystem::Localize("id_leaderboard"));
    if (VorelPressEffectButton* button = _collectButton.Get()) {
        button->ResetButton();
        button->Initialize(&InputLock::MainMenuInputLock(), SoundType::UIClickNoSlide);
        // The listener gets a copy of the pointer and does not capture this, so a later change to
        // _controller does not reach a listener that is already attached.
        LeaderboardRewardFullScreenPopupController* controller = _controller;
        button->AddClickListener([controller] {
            if (controller != nullptr) controller->OnCollectButtonClicked();
        });
        // Writes the claim label on each showing, since SetButtonCollectText may have changed it
        // to the collect label during the previous one.
        button->SetButtonText(LocalizationSystem::Localize("id_claim"));
    }
}

// Runs the same clean-up as Reset but keeps the controller, so the popup can be shown again
// without another Initialize. The rest pose is back before the base class finishes hiding.
void LeaderboardRewardFullScreenPopup::OnHide() {
    KillRewardSequences();
    if (_headerGlowBreatheSequence.IsActive()) _headerGlowBreatheSequence.Kill(false);
    RestoreVisualState();
    if (VorelPressEffectButton* button = _collectButton.Get()) button->ResetButton();
    BaseFullScreenPopup::OnHide();
}

// ---- what is shown ----

void LeaderboardRewardFullScreenPopup::ShowPodium(const std::vector<LeaderboardEntryViewData>& entries) {
    if (LeaderboardTopThreeView* podium = _topThreeView.Get()) podium->Show(entries);
}

// Adds to the three parallel lists together or not at all, so one index always names the same
// reward in each of them. Rejecting null here is what lets the animation loops use the rects
// without a check.
void LeaderboardRewardFullScreenPopup::AddShownReward(engine::ui::RectTransform* rect, engine::Vector2 position,
                                                      engine::Vector3 scale) {
    if (rect == nullptr) return;
    _activeRewardRects.push_back(rect);
    _activeRewardPositions.push_back(position);
    _activeRewardScales.push_back(scale);
}

// Decides which rewards are visible and which slot each one lands in. It only fills the lists and
// toggles objects; the rects are moved later by the intro, the opening or RestoreVisualState. A
// count of zero or less hides that reward, though its amount text is still written.
void LeaderboardRewardFullScreenPopup::SetRewardLayout(int coinCount, int hintCount, int fireworkCount,
                                                       bool includesLeaderboardFrame) {
    const int counts[] = {coinCount, hintCount, fireworkCount};
    for (size_t i = 0; i < _rewardAmountTexts.size(); ++i) {
        // The format string is wrapped in fmt::runtime, so it is parsed when the text is made and
        // not checked at compile time. A pattern that does not suit an int would throw here.
        if (VorelText* amount = _rewardAmountTexts[i].Get())
            amount->SetText(fmt::format(fmt::runtime(REWARD_AMOUNT_FORMAT), counts[i]));
    }
    const bool shown[] = {coinCount > 0, hintCount > 0, fireworkCount > 0};
    for (size_t i = 0; i < _rewardRects.size(); ++i) {
        if (engine::ui::RectTransform* rect = _rewardRects[i].Get()) rect->GetGameObject().SetActive(shown[i]);
    }
    if (engine::ui::RectTransform* frame = _leaderboardFrameRewardRect.Get())
        frame->GetGameObject().SetActive(includesLeaderboardFrame);
    _activeRewardRects.clear();
    _activeRewardPositions.clear();
    _activeRewardScales.clear();
    // Counts what should be shown, the frame included. With nothing to show the lists stay empty,
    // and the opening then plays without any reward flying out.
    const int n = (shown[0] ? 1 : 0) + (shown[1] ? 1 : 0) + (shown[2] ? 1 : 0) + (includesLeaderboardFrame ? 1 : 0);
    if (n == 0) return;
    // With all three items present they keep the fixed order coin, hint, firework from left to
    // right, and the frame, if won, goes to the far right. The hint-first order further down is
    // used for the smaller sets.
    if (shown[0] && shown[1] && shown[2]) {
        const auto& slots = includesLeaderboardFrame ? _rewardPositionsWithLeaderboardFrame : _rewardPositions;
        for (size_t i = 0; i < _rewardRects.size(); ++i) AddShownReward(_rewardRects[i].Get(), slots[i], _rewardScales[i]);
        if (includesLeaderboardFrame)
            AddShownReward(_leaderboardFrameRewardRect.Get(), _leaderboardFrameRewardPosition, _frameRewardScale);
        return;
    }
    std::vector<engine::Vector2> slots;
    if (n == 1) slots = {_singleRewardPosition};
    if (n == 2) slots = {_pairRewardPositions[0], _pairRewardPositions[1]};
    // The middle slot comes first, so the first reward taken stands in the centre. Three rewards
    // here always means the frame plus two items. Hint, frame and coin give hint at x 0, frame at
    // -300 and coin at 300; without a hint the frame takes the centre.
    if (n == 3) slots = {_rewardPositions[1], _rewardPositions[0], _rewardPositions[2]};
    // The shown rewards take the slots in the order hint, frame, coin, firework.
    size_t next = 0;
    // Moves on to the next slot even when the rect is null, so a missing object leaves a gap and
    // does not shift the rewards after it. The bound check keeps the index inside the slots chosen
    // above.
    auto take = [&](engine::ui::RectTransform* rect, engine::Vector3 scale) {
        if (next < slots.size()) AddShownReward(rect, slots[next++], scale);
    };
    if (shown[HINT_REWARD_INDEX]) take(_rewardRects[HINT_REWARD_INDEX].Get(), _rewardScales[HINT_REWARD_INDEX]);
    if (includesLeaderboardFrame) take(_leaderboardFrameRewardRect.Get(), _frameRewardScale);
    if (shown[COIN_REWARD_INDEX]) take(_rewardRects[COIN_REWARD_INDEX].Get(), _rewardScales[COIN_REWARD_INDEX]);
    if (shown[FIREWORK_REWARD_INDEX]) take(_rewardRects[FIREWORK_REWARD_INDEX].Get(), _rewardScales[FIREWORK_REWARD_INDEX]);
}

void LeaderboardRewardFullScreenPopup::SetTitleText(const std::string& text) {
    if (VorelText* title = _titleText.Get()) title->SetText(text);
}

// Recolours the box for a place counted from 0. Out-of-range values are clamped to the nearest
// end, so -1 gives the look of index 0 and a too large value that of the last place.
void LeaderboardRewardFullScreenPopup::SetRewardBoxVisuals(int placeIndex) {
    const auto i = static_cast<size_t>(std::clamp(placeIndex, 0, PLACE_COUNT - 1));
    if (engine::ui::Image* image = _boxImage.Get()) image->SetColor(_rewardBoxSprites[i]);
    if (engine::ui::Image* image = _boxFrontImage.Get()) image->SetColor(_rewardBoxFrontSprites[i]);
    if (engine::ui::Image* image = _boxLidImage.Get()) image->SetColor(_rewardBoxLidSprites[i]);
    // Both bows take the left ribbon's look.
    if (engine::ui::Image* image = _ribbonLeftImage.Get()) image->SetColor(_rewardBoxRibbonLeftSprites[i]);
    if (engine::ui::Image* image = _ribbonRightImage.Get()) image->SetColor(_rewardBoxRibbonLeftSprites[i]);
    if (engine::ui::Image* image = _ribbonMiddleImage.Get()) image->SetColor(_rewardBoxRibbonMiddleSprites[i]);
}

void LeaderboardRewardFullScreenPopup::SetLeaderboardFrameRewardVisuals(const engine::ui::Sprite& avatarSprite,
                                                                        const engine::ui::Sprite& frameSprite, int winCount) {
    if (PlayerAvatarView* avatar = _frameRewardAvatar.Get())
        avatar->SetVisuals(avatarSprite, frameSprite, PlayerAvatarView::LEADERBOARD_FRAME_ID, winCount);
}

void LeaderboardRewardFullScreenPopup::SetButtonCollectText() {
    if (VorelPressEffectButton* button = _collectButton.Get()) button->SetButtonText(LocalizationSystem::Localize("id_collect"));
}

void LeaderboardRewardFullScreenPopup::SetRewardIcons(const std::string& coin, const std::string& hint,
                                                      const std::string& firework) {
    // Pointers avoid copying the names, and their order has to match the reward rects.
    const std::string* sprites[] = {&coin, &hint, &firework};
    for (size_t i = 0; i < _rewardRects.size(); ++i) {
        engine::ui::RectTransform* rect = _rewardRects[i].Get();
        // Skips a reward without a rect or without children, since GetChild(0) needs at least one
        // child to return.
        if (rect == nullptr || rect->ChildCount() == 0) continue;
        if (auto* icon = rect->GetChild(0).GetGameObject().GetComponent<engine::ui::Image>()) icon->SetSprite(*sprites[i]);
    }
}

// ---- animations ----

void LeaderboardRewardFullScreenPopup::KillRewardSequences() {
    // The guard first: a killed opening never reaches the claim step.
    _acceptRewardOpenComplete = false;
    // Three sequences are killed because the box runs its own, started from inside the intro or
    // beside the opening. Killing just the outer one would leave the box still moving. The header
    // glow is left running on purpose, as it spans both phases.
    if (_introSequence.IsActive()) _introSequence.Kill(false);
    if (_openRewardSequence.IsActive()) _openRewardSequence.Kill(false);
    if (_boxSequence.IsActive()) _boxSequence.Kill(false);
}

// Puts the button in the state from which both phases bring it back: a fraction of its rest scale,
// transparent, letting touches through and not interactable. The start scale differs between the
// intro and the opening, so the caller passes it.
void LeaderboardRewardFullScreenPopup::HideCollectButton(float startScale) {
    VorelPressEffectButton* button = _collectButton.Get();
    if (button == nullptr) return;
    button->GetTransform().SetLocalScale(_collectButtonScale * startScale);
    if (engine::ui::CanvasGroup* fade = _collectButtonFadeGroup.Get()) {
        fade->SetAlpha(0.0f);
        fade->SetBlocksRaycasts(false);
    }
    button->SetInteractable(false);
}

// Brings the box back closed, visible and at its recorded pose. Stopping the box sequence through
// the "Empty" state comes before setting the scale, otherwise a running pop could overwrite it.
// PrepareIntro hides the box again right after this call.
void LeaderboardRewardFullScreenPopup::RestoreBox() {
    engine::ui::RectTransform* box = _rewardBoxRect.Get();
    if (box == nullptr) return;
    box->GetGameObject().SetActive(true);
    PlayBoxState("Empty");
    box->SetAnchoredPosition(_rewardBoxPosition);
    box->SetLocalScale(_rewardBoxScale);
}

// The box's three states: "Empty" closed and at rest, "Appear" popping in, "Open" the lid off.
void LeaderboardRewardFullScreenPopup::PlayBoxState(const std::string& state) {
    // One box animation runs at a time: two of them would fight over the scale of the same rect.
    if (_boxSequence.IsActive()) _boxSequence.Kill(false);
    engine::ui::RectTransform* box = _rewardBoxRect.Get();
    engine::ui::Image* lidImage = _boxLidImage.Get();
    engine::ui::RectTransform* lid = lidImage != nullptr ? engine::ui::RectTransform::Of(lidImage->GetGameObject()) : nullptr;
    if (box == nullptr || lid == nullptr) return;
    // Undoes all that opening does to the lid: hidden, lifted and turned. It needs no sequence, so
    // it returns before one is created, and it clears the flag that the reward queries depend on.
    if (state == "Empty") {
        _isBoxOpen = false;
        lid->GetGameObject().SetActive(true);
        lid->SetAnchoredPosition(_lidPosition);
        lid->SetLocalRotationZ(0.0f);
        return;
    }
    _boxSequence = engine::Tweens::CreateSequence();
    _boxSequence.SetLink(GetGameObject());
    if (state == "Appear") {
        // The small start scale is set at once and not by the tween, so the box is never drawn at
        // full size before it pops in.
        box->SetLocalScale(_rewardBoxScale * 0.2f);
        _boxSequence.Append(engine::Tweens::Scale(*box, _rewardBoxScale, 0.45f).SetEase(engine::Ease::OutBack));
        return;
    }
    // Open: the lid jumps off with a turn and leaves the box open.
    _isBoxOpen = true;
    _boxSequence.Append(engine::Tweens::Scale(*box, _rewardBoxScale * 1.08f, 0.15f).SetEase(engine::Ease::OutQuad));
    _boxSequence.Append(engine::Tweens::Scale(*box, _rewardBoxScale, 0.2f).SetEase(engine::Ease::OutBack));
    // The lid leaves at 0.15 seconds, when the box reaches its largest scale, and travels for 0.4
    // seconds while the box settles back. Its target is taken from the recorded rest position, so
    // repeated openings do not push it higher each time.
    _boxSequence.Insert(0.15f, engine::Tweens::AnchorPosY(*lid, _lidPosition.y + 260.0f, 0.4f).SetEase(engine::Ease::OutCubic));
    _boxSequence.Insert(0.15f, engine::Tweens::LocalRotate(*lid, 24.0f, 0.4f).SetEase(engine::Ease::OutCubic));
    engine::GameObject* lidObject = &lid->GetGameObject();
    // Fires at 0.15 + 0.4 = 0.55 seconds, just as the lid's move and turn end. Hiding the lid
    // earlier would cut its flight short.
    _boxSequence.InsertCallback(0.55f, [lidObject] { lidObject->SetActive(false); });
}

// Sets the starting pose of the intro: podium centred, places, badges and box hidden, rewards
// shrunk to nothing at the box, button out of reach. It expects the lists from SetRewardLayout to
// be filled.
void LeaderboardRewardFullScreenPopup::PrepareIntro() {
    if (engine::ui::RectTransform* content = _contentRoot.Get()) content->SetLocalScale(_contentRootScale);
    for (const auto* effect : {&_screenOpenEffect, &_boxConfettiEffect}) {
        if (engine::ui::ParticleSystem* particles = effect->Get()) particles->Stop(true, true);
    }
    // The centring below reads the parent's height, so the layout is brought up to date first; a
    // stale height would put the podium off centre.
    engine::ui::Canvas::ForceUpdateCanvases();
    if (engine::ui::RectTransform* podium = _podiumRect.Get()) {
        const float parentHeight = podium->ParentRect().height;
        // The podium is anchored to the top edge, so half the parent height down is the centre,
        // corrected for the pivot. With a parent of 1920, a height of 740 and pivot 0.5 this gives
        // -960. With pivot 1 it gives -960 + 370 = -590, which puts the middle at the same spot.
        podium->SetAnchoredPosition({_podiumPosition.x, -parentHeight / 2.0f - (0.5f - podium->Pivot().y) * podium->Height()});
        podium->SetLocalScale(_podiumScale);
        if (engine::ui::CanvasGroup* fade = _podiumFadeGroup.Get()) fade->SetAlpha(1.0f);
    }
    if (engine::ui::CanvasGroup* title = _titleFadeGroup.Get()) title->SetAlpha(0.0f);
    for (size_t i = 0; i < _placeRects.size(); ++i) {
        if (engine::ui::RectTransform* place = _placeRects[i].Get())
            place->SetLocalScale({TOP_THREE_APPEAR_START_SCALE, TOP_THREE_APPEAR_START_SCALE, 1.0f});
        if (engine::ui::CanvasGroup* fade = _placeFadeGroups[i].Get()) fade->SetAlpha(0.0f);
        if (engine::ui::RectTransform* place = _placeRects[i].Get()) place->GetGameObject().SetActive(false);
        if (engine::ui::RectTransform* badge = _rankBadgeRects[i].Get()) {
            badge->SetLocalScale({TOP_THREE_RANK_APPEAR_START_SCALE, TOP_THREE_RANK_APPEAR_START_SCALE, 1.0f});
            badge->GetGameObject().SetActive(false);
        }
    }
    RestoreBox();
    if (engine::ui::RectTransform* box = _rewardBoxRect.Get()) box->GetGameObject().SetActive(false);
    for (engine::ui::RectTransform* reward : _activeRewardRects) {
        // The rewards stay active but at zero scale, waiting where they will come out. The intro
        // never scales them up; that is left to the opening.
        reward->SetAnchoredPosition(_rewardBoxPosition + _rewardSpawnOffset);
        reward->SetLocalScale({0.0f, 0.0f, 1.0f});
    }
    HideCollectButton(COLLECT_SHOW_START_SCALE);
}

// Starts the show from the beginning. The old sequences have to die before the pose is set, and
// the pose has to be set before the new tweens begin, since they run from the values they find.
void LeaderboardRewardFullScreenPopup::StartShowAnimation() {
    KillRewardSequences();
    PrepareIntro();
    PlayIntro();
    StartHeaderGlow();
}

// Lays out the whole intro on one timeline of absolute times, so the steps may overlap and one
// delay can change without shifting the others. The callbacks hold raw pointers to this popup's
// children, which is why the sequence is linked to its object and must not outlive it.
void LeaderboardRewardFullScreenPopup::PlayIntro() {
    _introSequence = engine::Tweens::CreateSequence();
    _introSequence.SetLink(GetGameObject());
    LeaderboardRewardFullScreenPopupController* controller = _controller;
    _introSequence.InsertCallback(0.2f, [controller] {
        if (controller == nullptr) return;
        controller->PlaySound(SoundType::LeaderboardRewardScreen);
        controller->PlaySound(SoundType::LeaderboardRewardFireworks);
    });
    for (size_t i = 0; i < _placeRects.size(); ++i) {
        engine::ui::RectTransform* place = _placeRects[i].Get();
        if (place == nullptr) continue;
        // Each place starts one stagger later than the one before, beginning with index 0. The
        // object is switched on at the same moment its scale tween starts.
        const float at = TOP_THREE_APPEAR_DELAY + static_cast<float>(i) * TOP_THREE_APPEAR_STAGGER;
        engine::GameObject* object = &place->GetGameObject();
        _introSequence.InsertCallback(at, [object] { object->SetActive(true); });
        _introSequence.Insert(at, engine::Tweens::Scale(*place, 1.0f, 0.35f).SetEase(_topThreeAppearScaleCurve));
        // The fade starts 0.05 seconds after the scale and lasts 0.28, so it is done at 0.33, just
        // before the scale ends at 0.35.
        if (engine::ui::CanvasGroup* fade = _placeFadeGroups[i].Get())
            _introSequence.Insert(at + 0.05f, engine::Tweens::Fade(*fade, 1.0f, 0.28f).SetEase(engine::Ease::OutSine));
    }
    engine::ui::ParticleSystem* screenEffect = _screenOpenEffect.Get();
    _introSequence.InsertCallback(SCREEN_OPEN_EFFECT_DELAY, [screenEffect] {
        if (screenEffect != nullptr) screenEffect->Play();
    });
    for (size_t i = 0; i < _rankBadgeRects.size(); ++i) {
        engine::ui::RectTransform* badge = _rankBadgeRects[i].Get();
        if (badge == nullptr) continue;
        const float at = TOP_THREE_RANK_APPEAR_DELAY + static_cast<float>(i) * TOP_THREE_RANK_APPEAR_STAGGER;
        engine::GameObject* object = &badge->GetGameObject();
        _introSequence.InsertCallback(at, [object] { object->SetActive(true); });
        _introSequence.Insert(at, engine::Tweens::Scale(*badge, 1.0f, 0.25f).SetEase(_topThreeRankAppearScaleCurve));
    }
    if (engine::ui::CanvasGroup* title = _titleFadeGroup.Get())
        _introSequence.Insert(0.55f, engine::Tweens::Fade(*title, 1.0f, 0.28f).SetEase(engine::Ease::OutSine));
    // Moves the podium from the centre, where PrepareIntro put it, to its recorded rest position,
    // which clears the room below for the box.
    if (engine::ui::RectTransform* podium = _podiumRect.Get())
        _introSequence.Insert(TOP_THREE_PLACE_DELAY,
                              engine::Tweens::AnchorPos(*podium, _podiumPosition, 0.55f).SetEase(engine::Ease::OutCubic));
    // Switches the box on and shrinks it to its start scale within the same callback, so no frame
    // shows it at full size. The pop itself runs on the separate box sequence and not on this
    // timeline.
    _introSequence.InsertCallback(BOX_APPEAR_DELAY, [this, controller] {
        if (engine::ui::RectTransform* box = _rewardBoxRect.Get()) box->GetGameObject().SetActive(true);
        PlayBoxState("Appear");
        if (controller != nullptr) controller->PlaySound(SoundType::LeaderboardRewardBoxAppear);
    });
    // The button comes back in two steps: it catches touches as soon as it starts to appear, but
    // turns interactable only when its scale and fade have finished. A press cannot start the
    // opening while the button is still growing.
    if (VorelPressEffectButton* button = _collectButton.Get()) {
        engine::ui::CanvasGroup* fade = _collectButtonFadeGroup.Get();
        _introSequence.InsertCallback(COLLECT_SHOW_DELAY, [fade] {
            if (fade != nullptr) fade->SetBlocksRaycasts(true);
        });
        _introSequence.Insert(COLLECT_SHOW_DELAY,
                              engine::Tweens::Scale(button->GetTransform(), _collectButtonScale, COLLECT_SHOW_DURATION)
                                  .SetEase(engine::Ease::OutBack));
        if (fade != nullptr)
            _introSequence.Insert(COLLECT_SHOW_DELAY,
                                  engine::Tweens::Fade(*fade, 1.0f, COLLECT_SHOW_DURATION).SetEase(engine::Ease::OutSine));
        _introSequence.InsertCallback(COLLECT_SHOW_DELAY + COLLECT_SHOW_DURATION, [button] { button->SetInteractable(true); });
    }
}

void LeaderboardRewardFullScreenPopup::StartHeaderGlow() {
    engine::ui::Image* glow = _headerGlow.Get();
    if (glow == nullptr) return;
    // Stops a breath already running and goes back to the base look. Otherwise the loop would take
    // the half-way scale and alpha as its starting point and swing around the wrong values.
    if (_headerGlowBreatheSequence.IsActive()) _headerGlowBreatheSequence.Kill(false);
    glow->GetTransform().SetLocalScale(_headerGlowScale);
    glow->SetColor(_headerGlowColor);
    _headerGlowBreatheSequence = engine::Tweens::CreateSequence();
    _headerGlowBreatheSequence.SetLink(GetGameObject());
    _headerGlowBreatheSequence.Append(
        engine::Tweens::Scale(glow->GetTransform(), _headerGlowScale * 1.2f, 1.0f).SetEase(engine::Ease::InOutSine));
    // Joined to the scale tween, so size and alpha change together. With the template's alpha of
    // 0.35 the glow falls to 0.245 while it grows to 1.2 times its size, then returns, two seconds
    // for a full breath.
    _headerGlowBreatheSequence.Join(
        engine::Tweens::Fade(*glow, _headerGlowColor.a * 0.7f, 1.0f).SetEase(engine::Ease::InOutSine));
    // Loops back and forth without end, so it has to be killed explicitly; Reset and OnHide do
    // that.
    _headerGlowBreatheSequence.SetLoops(-1, engine::LoopType::Yoyo);
}

// Opens the box, sends the shown rewards to their slots and calls onComplete once the button is
// back. It may interrupt the intro, because it first kills what is running and sets the start pose
// of the button and rewards itself.
void LeaderboardRewardFullScreenPopup::PlayRewardOpenSequence(std::function<void()> onComplete) {
    KillRewardSequences();
    HideCollectButton(BUTTON_SHOW_START_SCALE);
    PlayBoxState("Open");
    for (size_t i = 0; i < _activeRewardRects.size(); ++i) {
        _activeRewardRects[i]->SetAnchoredPosition(_rewardBoxPosition + _rewardSpawnOffset);
        // Each reward starts at a fraction of its own rest scale, inside the box and no longer at
        // the zero scale from the intro.
        _activeRewardRects[i]->SetLocalScale(_activeRewardScales[i] * REWARD_START_SCALE);
    }
    if (_controller != nullptr) _controller->PlaySound(SoundType::LeaderboardRewardBoxOpen);
    // Must come after KillRewardSequences, which clears the flag. Raised any earlier it would be
    // lost, and the final callback would return without calling onComplete.
    _acceptRewardOpenComplete = true;
    _openRewardSequence = engine::Tweens::CreateSequence();
    _openRewardSequence.SetLink(GetGameObject());
    // The podium rises from wherever it is now, so an intro cut short does not make it jump. It
    // fades out in 0.2 seconds, well before its 0.48 second move ends.
    if (engine::ui::RectTransform* podium = _podiumRect.Get()) {
        if (engine::ui::CanvasGroup* fade = _podiumFadeGroup.Get())
            _openRewardSequence.Insert(0.0f, engine::Tweens::Fade(*fade, 0.0f, 0.2f).SetEase(engine::Ease::InSine));
        _openRewardSequence.Insert(
            0.0f, engine::Tweens::AnchorPosY(*podium, podium->AnchoredPosition().y + TOP_THREE_MOVE_AMOUNT, 0.48f)
                      .SetEase(engine::Ease::InOutSine));
        _openRewardSequence.Insert(0.0f, engine::Tweens::Scale(*podium, _podiumScale, 0.48f).SetEase(engine::Ease::InSine));
    }
    VorelPressEffectButton* button = _collectButton.Get();
    engine::ui::CanvasGroup* fade = _collectButtonFadeGroup.Get();
    if (button != nullptr) {
        _openRewardSequence.InsertCallback(BUTTON_SHOW_DELAY, [fade] {
            if (fade != nullptr) fade->SetBlocksRaycasts(true);
        });
        _openRewardSequence.Insert(BUTTON_SHOW_DELAY,
                                   engine::Tweens::Scale(button->GetTransform(), _collectButtonScale, BUTTON_SHOW_DURATION)
                                       .SetEase(engine::Ease::OutBack));
        if (fade != nullptr)
            _openRewardSequence.Insert(BUTTON_SHOW_DELAY,
                                       engine::Tweens::Fade(*fade, 1.0f, BUTTON_SHOW_DURATION).SetEase(engine::Ease::OutSine));
    }
    engine::ui::ParticleSystem* confetti = _boxConfettiEffect.Get();
    _openRewardSequence.InsertCallback(REWARD_BOX_CONFETTI_DELAY, [confetti] {
        if (confetti != nullptr) confetti->Play();
    });
    for (size_t i = 0; i < _activeRewardRects.size(); ++i) {
        engine::ui::RectTransform& reward = *_activeRewardRects[i];
        // The rewards leave one after another in the order of the active list, not in the order of
        // their types: for hint, frame and coin the hint goes first and the coin last.
        const float at = REWARD_POP_DELAY + static_cast<float>(i) * REWARD_STAGGER;
        // X and Y are separate tweens with a curve each, so the flight can be bent by changing one
        // curve. With the template's equal curves and durations the path is a straight line.
        _openRewardSequence.Insert(
            at, engine::Tweens::AnchorPosX(reward, _activeRewardPositions[i].x, 0.85f).SetEase(_rewardMoveXCurve));
        _openRewardSequence.Insert(
            at, engine::Tweens::AnchorPosY(reward, _activeRewardPositions[i].y, 0.85f).SetEase(_rewardMoveYCurve));
        _openRewardSequence.Insert(at,
                                   engine::Tweens::Scale(reward, _activeRewardScales[i], 0.5f).SetEase(engine::Ease::OutBack));
    }
    // Completion hangs on the button's timing and not on the rewards, so a reward that started
    // late may still be moving when this fires. Clearing the flag before the call makes onComplete
    // run at most once per opening, even if it starts another animation itself.
    _openRewardSequence.InsertCallback(BUTTON_SHOW_DELAY + BUTTON_SHOW_DURATION, [this, button, onComplete] {
        if (!_acceptRewardOpenComplete) return;
        _acceptRewardOpenComplete = false;
        if (button != nullptr) button->SetInteractable(true);
        if (onComplete) onComplete();
    });
}

// Puts the view back to its resting look so that the next showing starts without leftovers. The
// callers kill the sequences first. It sets the box to its default place and the rewards to one of
// each item without the frame.
void LeaderboardRewardFullScreenPopup::RestoreVisualState() {
    if (engine::ui::RectTransform* content = _contentRoot.Get()) content->SetLocalScale(_contentRootScale);
    for (const auto* effect : {&_screenOpenEffect, &_boxConfettiEffect}) {
        if (engine::ui::ParticleSystem* particles = effect->Get()) particles->Stop(true, true);
    }
    if (engine::ui::RectTransform* podium = _podiumRect.Get()) {
        podium->SetAnchoredPosition(_podiumPosition);
        podium->SetLocalScale(_podiumScale);
    }
    if (engine::ui::CanvasGroup* fade = _podiumFadeGroup.Get()) fade->SetAlpha(1.0f);
    if (engine::ui::CanvasGroup* title = _titleFadeGroup.Get()) title->SetAlpha(0.0f);
    for (size_t i = 0; i < _placeRects.size(); ++i) {
        if (engine::ui::RectTransform* place = _placeRects[i].Get())
            place->SetLocalScale({TOP_THREE_APPEAR_START_SCALE, TOP_THREE_APPEAR_START_SCALE, 1.0f});
        if (engine::ui::CanvasGroup* fade = _placeFadeGroups[i].Get()) fade->SetAlpha(0.0f);
        if (engine::ui::RectTransform* badge = _rankBadgeRects[i].Get()) {
            badge->SetLocalScale({TOP_THREE_RANK_APPEAR_START_SCALE, TOP_THREE_RANK_APPEAR_START_SCALE, 1.0f});
            badge->GetGameObject().SetActive(false);
        }
    }
    // Closes the box and thereby clears the open flag, so the reward queries report nothing
    // although the next lines make the three rewards active again.
    RestoreBox();
    SetRewardBoxVisuals(DEFAULT_REWARD_BOX_PLACE_INDEX);
    // Refills the active lists with coin, hint and firework in their three-slot layout. The loop
    // below relies on this to put each of them at its slot and scale.
    SetRewardLayout(1, 1, 1, false);
    for (size_t i = 0; i < _activeRewardRects.size(); ++i) {
        _activeRewardRects[i]->SetAnchoredPosition(_activeRewardPositions[i]);
        _activeRewardRects[i]->SetLocalScale(_activeRewardScales[i]);
    }
    // The frame is not in the lists after the layout above, so its position and scale are restored
    // separately.
    if (engine::ui::RectTransform* frame = _leaderboardFrameRewardRect.Get()) {
        frame->SetAnchoredPosition(_leaderboardFrameRewardPosition);
        frame->SetLocalScale(_frameRewardScale);
    }
    if (PlayerAvatarView* avatar = _frameRewardAvatar.Get()) avatar->Reset();
    // At rest the button is full size and usable. PrepareIntro hides it again before the next
    // show, so this state is not seen during the intro.
    if (VorelPressEffectButton* button = _collectButton.Get()) {
        button->GetTransform().SetLocalScale(_collectButtonScale);
        button->SetInteractable(true);
    }
    if (engine::ui::CanvasGroup* fade = _collectButtonFadeGroup.Get()) {
        fade->SetAlpha(1.0f);
        fade->SetBlocksRaycasts(true);
    }
    if (engine::ui::Image* glow = _headerGlow.Get()) {
        glow->GetTransform().SetLocalScale(_headerGlowScale);
        glow->SetColor(_headerGlowColor);
    }
}

// ---- queries ----

engine::Vector3 LeaderboardRewardFullScreenPopup::GetRewardWorldPosition(int rewardIndex) const {
    // Takes an item index from 0 to 2 and has no code for the frame. A bad index or a missing rect
    // gives a default vector, which the caller cannot tell apart from a real position with the
    // same values.
    if (rewardIndex < 0 || rewardIndex >= 3) return {};
    const engine::ui::RectTransform* rect = _rewardRects[static_cast<size_t>(rewardIndex)].Get();
    return rect != nullptr ? rect->WorldCenter() : engine::Vector3{};
}

// Measures the drawn width of the icon in world units, from the first child's image and its scale
// through all parents. It therefore depends on the moment of the call: while a reward is still
// growing the width is smaller. A missing icon gives 0.
float LeaderboardRewardFullScreenPopup::GetRewardIconWorldWidth(int rewardIndex) const {
    if (rewardIndex < 0 || rewardIndex >= 3) return 0.0f;
    const engine::ui::RectTransform* rect = _rewardRects[static_cast<size_t>(rewardIndex)].Get();
    if (rect == nullptr || rect->ChildCount() == 0) return 0.0f;
    const auto* icon = rect->GetChild(0).GetGameObject().GetComponent<engine::ui::Image>();
    if (icon == nullptr) return 0.0f;
    const engine::Vector3 scale = icon->GetTransform().LossyScale();
    return BoosterAnimationItemView::GetFittedSpriteWorldWidth(*icon, scale.x, scale.y);
}

// Returns the slot a reward is heading for, in anchored coordinates, even while it is still in
// flight. A negative index asks for the frame and 0 to 2 for an item. A higher index turns into
// null, which matches nothing because the active list holds no null, so it gives the default
// vector just like a hidden reward.
engine::Vector2 LeaderboardRewardFullScreenPopup::GetRewardTargetPosition(int rewardIndex) const {
    const engine::ui::RectTransform* wanted =
        rewardIndex < 0 ? _leaderboardFrameRewardRect.Get()
                        : (rewardIndex < 3 ? _rewardRects[static_cast<size_t>(rewardIndex)].Get() : nullptr);
    for (size_t i = 0; i < _activeRewardRects.size(); ++i) {
        if (_activeRewardRects[i] == wanted) return _activeRewardPositions[i];
    }
    return {};
}

const std::string& LeaderboardRewardFullScreenPopup::GetPlaceText() const {
    const VorelText* title = _titleText.Get();
    return title != nullptr ? title->GetText() : EMPTY;
}

// Takes the place as shown on screen, counted from 1, and subtracts one for the view's own count
// from 0. The returned reference points into the place view, so it should not be kept beyond the
// view's life.
const std::string& LeaderboardRewardFullScreenPopup::GetPodiumName(int place) const {
    const LeaderboardTopThreeView* podium = _topThreeView.Get();
    const LeaderboardTopThreeRankView* view = podium != nullptr ? podium->Place(place - 1) : nullptr;
    return view != nullptr ? view->NameText() : EMPTY;
}

// Lists the amounts in the order coin, hint, firework, whatever slots they stand in. The rewards
// are already active during the intro, hidden by their zero scale alone, so the open flag is
// needed to report none until the box opens.
std::vector<std::string> LeaderboardRewardFullScreenPopup::GetShownRewardTexts() const {
    std::vector<std::string> texts;
    if (!_isBoxOpen) return texts;
    for (size_t i = 0; i < _rewardRects.size(); ++i) {
        const engine::ui::RectTransform* rect = _rewardRects[i].Get();
        const VorelText* amount = _rewardAmountTexts[i].Get();
        if (rect != nullptr && amount != nullptr && rect->GetGameObject().ActiveSelf()) texts.push_back(amount->GetText());
    }
    return texts;
}

// Checks the open flag too, because the frame object is switched on by SetRewardLayout well before
// the player can see it.
bool LeaderboardRewardFullScreenPopup::IsFrameRewardShown() const {
    const engine::ui::RectTransform* frame = _leaderboardFrameRewardRect.Get();
    return _isBoxOpen && frame != nullptr && frame->GetGameObject().ActiveSelf();
}
