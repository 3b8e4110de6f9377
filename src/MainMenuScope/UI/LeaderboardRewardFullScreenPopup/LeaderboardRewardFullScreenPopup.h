/*
 * Declares the view of a finished leaderboard season's reward, with its timing values and the
 * state its animations share. The controller fills it before each regular showing, in the order
 * layout, title, box look, frame and podium. A tap then reaches PlayRewardOpenSequence through the
 * controller, and the callback passed in hands control back once the opening is done. At the claim
 * the controller reads reward positions and icon widths from the view, so that the collect flights
 * can start where the icons stood.
 */
#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "ApplicationScope/UI/PlayerAvatarView.h"
#include "ApplicationScope/UI/VorelPressEffectButton.h"
#include "Core/UISystem/FullScreenPopup/BaseFullScreenPopup.h"
#include "MainMenuScope/UI/LeaderboardPanel/LeaderboardEntryViewData.h"
#include "engine/scene/Vector2.h"
#include "engine/scene/Vector3.h"
#include "engine/scene/WeakRef.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Color.h"

class LeaderboardRewardFullScreenPopupController;
class LeaderboardTopThreeView;
class PlayerAvatarView;
class VorelText;
namespace engine {
class GameObject;
}
namespace engine::ui {
class CanvasGroup;
class Image;
class ParticleSystem;
class RectTransform;
}  // namespace engine::ui

// The finished season celebrated: its podium, then the closed box of the player's place. The
// first tap opens the box and throws out what is in it (coins, hints, fireworks, and for a first
// place the leaderboard frame); the second claims. The view only shows; the controller grants.
class LeaderboardRewardFullScreenPopup final : public BaseFullScreenPopup {
public:
    // The controller class holds the same text in its own VIEW_NAME, and registration and queueing
    // use that copy, so a rename here alone does not reach them.
    static constexpr const char* VIEW_NAME = "LeaderboardRewardFullScreenPopup";
    static constexpr const char* REWARD_AMOUNT_FORMAT = "<font-weight=900>{0}";
    // Counts from 0, as SetRewardBoxVisuals does, so 0 is the first place's box.
    static constexpr int DEFAULT_REWARD_BOX_PLACE_INDEX = 0;
    // These three indices follow the parameter order of SetRewardLayout and SetRewardIcons. The
    // controller passes them to GetRewardWorldPosition and GetRewardIconWorldWidth, so a changed
    // order must be carried through all four.
    static constexpr int COIN_REWARD_INDEX = 0;
    static constexpr int HINT_REWARD_INDEX = 1;
    static constexpr int FIREWORK_REWARD_INDEX = 2;
    // Sizes the place, badge and box look arrays below. A larger value adds default-initialised
    // box colours, which then need real values of their own.
    static constexpr int PLACE_COUNT = 3;
    static constexpr float TOP_THREE_APPEAR_START_SCALE = 1.6f;
    static constexpr float TOP_THREE_RANK_APPEAR_START_SCALE = 2.0f;
    static constexpr float TOP_THREE_APPEAR_DELAY = 0.2f;
    static constexpr float TOP_THREE_APPEAR_STAGGER = 0.0f;
    static constexpr float SCREEN_OPEN_EFFECT_DELAY = 0.4f;
    static constexpr float TOP_THREE_RANK_APPEAR_DELAY = 0.5f;
    static constexpr float TOP_THREE_RANK_APPEAR_STAGGER = 0.1f;
    static constexpr float TOP_THREE_PLACE_DELAY = 1.8f;
    static constexpr float BOX_APPEAR_DELAY = 2.0f;
    static constexpr float COLLECT_SHOW_DELAY = 2.85f;
    static constexpr float COLLECT_SHOW_DURATION = 0.36f;
    static constexpr float COLLECT_SHOW_START_SCALE = 0.55f;
    static constexpr float BUTTON_SHOW_START_SCALE = 0.52f;
    static constexpr float BUTTON_SHOW_DELAY = 0.5f;
    static constexpr float BUTTON_SHOW_DURATION = 0.38f;
    static constexpr float REWARD_BOX_CONFETTI_DELAY = 0.8f;
    static constexpr float REWARD_POP_DELAY = 0.8f;
    static constexpr float REWARD_STAGGER = 0.05f;
    static constexpr float REWARD_START_SCALE = 0.18f;
    static constexpr float TOP_THREE_MOVE_AMOUNT = 0.0f;

    // Passed to the screen registry as a plain function pointer, so it has to stay static and take
    // no arguments.
    static void RegisterTemplate();
    static engine::GameObject& BuildTemplate(engine::GameObject* parent);

    void Initialize(BaseFullScreenPopupController& controller) override;
    void Reset() override;
    void OnShown(const PopupOpenData* openData) override;
    void OnHide() override;
    void StartShowAnimation() override;

    // Takes one row per podium entry, in the order the controller received them. The list is empty
    // when neither a preview nor a leaderboard manager supplies a podium.
    void ShowPodium(const std::vector<LeaderboardEntryViewData>& entries);
    // A count of 0 means the reward lacks that item, since the controller's lookup returns 0 for a
    // missing type. A reward of 100 coins and 1 hint arrives as 100, 1, 0.
    void SetRewardLayout(int coinCount, int hintCount, int fireworkCount, bool includesLeaderboardFrame);
    void SetTitleText(const std::string& text);
    // The index is the rank minus one: ranks 1, 2 and 3 arrive as 0, 1 and 2.
    void SetRewardBoxVisuals(int placeIndex);
    // Called whenever a profile service exists, even if the reward has no frame; whether the frame
    // belongs to the reward is told by SetRewardLayout. In a preview that includes the frame,
    // winCount is one above the stored count.
    void SetLeaderboardFrameRewardVisuals(const engine::ui::Sprite& avatarSprite, const engine::ui::Sprite& frameSprite,
                                          int winCount);
    void SetButtonCollectText();
    // The item pictures of the coin, hint and firework rewards.
    void SetRewardIcons(const std::string& coin, const std::string& hint, const std::string& firework);
    // The controller ignores collect taps from this call until onComplete runs, and only then lets
    // a tap claim. An opening that ended without the callback would leave the button dead until
    // the next Show or Reset.
    void PlayRewardOpenSequence(std::function<void()> onComplete);
    // Centres of the coin, hint and firework rewards, and the icons' drawn widths, in world units.
    engine::Vector3 GetRewardWorldPosition(int rewardIndex) const;
    // The controller asks this for the hint and the firework only, because the coin flight takes
    // no source width.
    float GetRewardIconWorldWidth(int rewardIndex) const;

    // ---- for tests and the screen check ----
    VorelPressEffectButton* GetCollectButton() const { return _collectButton.Get(); }
    const std::string& GetPlaceText() const;
    // Counts places from 1, unlike SetRewardBoxVisuals, which takes an index from 0.
    const std::string& GetPodiumName(int place) const;  // 1 to 3
    // The amount texts of the item rewards out of the box, coin, hint, firework; empty while it is closed.
    std::vector<std::string> GetShownRewardTexts() const;
    bool IsFrameRewardShown() const;
    bool IsBoxOpen() const { return _isBoxOpen; }
    // Reports the intro sequence alone; the glow and box sequences can be active without showing
    // up here or in IsOpenSequenceRunning.
    bool IsIntroRunning() const { return _introSequence.IsActive(); }
    bool IsOpenSequenceRunning() const { return _openRewardSequence.IsActive(); }
    PlayerAvatarView* GetFrameRewardAvatar() const { return _frameRewardAvatar.Get(); }
    engine::Vector2 GetRewardTargetPosition(int rewardIndex) const;  // -1: the frame

private:
    void PrepareIntro();
    void PlayIntro();
    void StartHeaderGlow();
    void KillRewardSequences();
    void RestoreVisualState();
    void HideCollectButton(float startScale);
    void RestoreBox();
    void PlayBoxState(const std::string& state);
    void AddShownReward(engine::ui::RectTransform* rect, engine::Vector2 position, engine::Vector3 scale);

    LeaderboardRewardFullScreenPopupController* _controller = nullptr;
    engine::WeakRef<engine::ui::RectTransform> _contentRoot;
    engine::WeakRef<VorelText> _headerText;
    engine::WeakRef<engine::ui::Image> _headerGlow;
    engine::WeakRef<engine::ui::RectTransform> _podiumRect;
    engine::WeakRef<engine::ui::CanvasGroup> _podiumFadeGroup;
    engine::WeakRef<LeaderboardTopThreeView> _topThreeView;
    std::array<engine::WeakRef<engine::ui::RectTransform>, PLACE_COUNT> _placeRects;
    std::array<engine::WeakRef<engine::ui::CanvasGroup>, PLACE_COUNT> _placeFadeGroups;
    std::array<engine::WeakRef<engine::ui::RectTransform>, PLACE_COUNT> _rankBadgeRects;
    engine::WeakRef<VorelText> _titleText;
    engine::WeakRef<engine::ui::CanvasGroup> _titleFadeGroup;
    engine::WeakRef<VorelPressEffectButton> _collectButton;
    engine::WeakRef<engine::ui::CanvasGroup> _collectButtonFadeGroup;
    engine::WeakRef<engine::ui::RectTransform> _rewardBoxRect;
    engine::WeakRef<engine::ui::Image> _boxImage;
    engine::WeakRef<engine::ui::Image> _boxFrontImage;
    engine::WeakRef<engine::ui::Image> _boxLidImage;
    engine::WeakRef<engine::ui::Image> _ribbonLeftImage;
    engine::WeakRef<engine::ui::Image> _ribbonRightImage;
    engine::WeakRef<engine::ui::Image> _ribbonMiddleImage;
    // The box's looks per place (gold, silver, bronze): colour stand-ins for its sprites.
    std::array<engine::ui::Color, PLACE_COUNT> _rewardBoxSprites{};
    std::array<engine::ui::Color, PLACE_COUNT> _rewardBoxFrontSprites{};
    std::array<engine::ui::Color, PLACE_COUNT> _rewardBoxLidSprites{};
    std::array<engine::ui::Color, PLACE_COUNT> _rewardBoxRibbonLeftSprites{};
    std::array<engine::ui::Color, PLACE_COUNT> _rewardBoxRibbonMiddleSprites{};
    // Room for the three item rewards only. The leaderboard frame has its own rect, avatar,
    // position and scale members.
    std::array<engine::WeakRef<engine::ui::RectTransform>, 3> _rewardRects;
    std::array<engine::WeakRef<VorelText>, 3> _rewardAmountTexts;
    engine::WeakRef<engine::ui::RectTransform> _leaderboardFrameRewardRect;
    engine::WeakRef<PlayerAvatarView> _frameRewardAvatar;
    std::array<engine::Vector2, 3> _rewardPositions{};
    std::array<engine::Vector2, 3> _rewardPositionsWithLeaderboardFrame{};
    engine::Vector2 _leaderboardFrameRewardPosition;
    engine::Vector2 _singleRewardPosition;
    std::array<engine::Vector2, 2> _pairRewardPositions{};
    engine::WeakRef<engine::ui::ParticleSystem> _screenOpenEffect;
    engine::WeakRef<engine::ui::ParticleSystem> _boxConfettiEffect;
    engine::AnimationCurve _topThreeAppearScaleCurve;
    engine::AnimationCurve _topThreeRankAppearScaleCurve;
    engine::AnimationCurve _rewardMoveXCurve;
    engine::AnimationCurve _rewardMoveYCurve;

    engine::Vector3 _contentRootScale{1.0f, 1.0f, 1.0f};
    engine::Vector2 _podiumPosition;
    engine::Vector3 _podiumScale{1.0f, 1.0f, 1.0f};
    engine::Vector2 _rewardBoxPosition;
    engine::Vector3 _rewardBoxScale{1.0f, 1.0f, 1.0f};
    engine::Vector2 _lidPosition;
    engine::Vector3 _collectButtonScale{1.0f, 1.0f, 1.0f};
    engine::Vector3 _headerGlowScale{1.0f, 1.0f, 1.0f};
    engine::ui::Color _headerGlowColor;
    std::array<engine::Vector3, 3> _rewardScales{};
    engine::Vector3 _frameRewardScale{1.0f, 1.0f, 1.0f};
    // A const member with a fixed value: it is the same in each instance and rules out assigning
    // one popup to another.
    const engine::Vector2 _rewardSpawnOffset{0.0f, 36.0f};
    // Raw pointers, unlike the weak references above, so they do not notice when their object is
    // destroyed and must not be kept beyond its life. AddShownReward takes a rect, a position and
    // a scale together, matching this list and the next two; an index has to mean the same reward
    // in all three.
    std::vector<engine::ui::RectTransform*> _activeRewardRects;
    std::vector<engine::Vector2> _activeRewardPositions;
    std::vector<engine::Vector3> _activeRewardScales;
    engine::Sequence _introSequence;
    engine::Sequence _openRewardSequence;
    engine::Sequence _headerGlowBreatheSequence;
    engine::Sequence _boxSequence;
    bool _acceptRewardOpenComplete = false;
    // State of the view only. The controller decides what a tap does from its own flags and does
    // not ask this one.
    bool _isBoxOpen = false;
};
