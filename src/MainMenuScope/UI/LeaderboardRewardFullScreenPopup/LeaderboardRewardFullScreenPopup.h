#pragma once
#include <array>
#include <string>
#include <vector>

#include "ApplicationScope/UI/VorelPressEffectButton.h"
#include "Core/ScopeSystem/VorelLock.h"
#include "Core/UISystem/FullScreenPopup/BaseFullScreenPopup.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/SpriteRegistry.h"

class LeaderboardRewardFullScreenPopupController;
class PlayerAvatarView;
class RewardData;
class VorelText;
struct LeaderboardEntry;
namespace engine {
class GameObject;
}
namespace engine::ui {
class Image;
}

// The season's podium above the reward box of the player's place; under the box the rewards
// it holds, shown once it is opened, and the one button that opens and then claims.
class LeaderboardRewardFullScreenPopup final : public BaseFullScreenPopup {
public:
    static constexpr const char* VIEW_NAME = "LeaderboardRewardFullScreenPopup";
    static constexpr const char* INPUT_LOCK_KEY = "LeaderboardRewardFullScreenPopup";
    static constexpr int PODIUM_PLACES = 3;
    static constexpr int REWARD_SLOTS = 4;  // coins, hints, fireworks, the frame

    static void RegisterTemplate();
    static engine::GameObject& BuildTemplate(engine::GameObject* parent);

    void Initialize(BaseFullScreenPopupController& controller) override;
    void Reset() override;
    void OnShown(const PopupOpenData* openData) override;
    void OnHide() override;

    struct PodiumPicture {
        engine::ui::Sprite Avatar;
        engine::ui::Sprite Frame;
    };
    // pictures: one per podium entry, in the same order.
    void ShowSeason(int rank, const std::vector<LeaderboardEntry>& podium, const std::vector<PodiumPicture>& pictures,
                    const RewardData& reward, bool includesFrame);
    void ShowOpenedBox();
    // The picture of the leaderboard frame a first place wins; set before ShowSeason.
    void SetFrameRewardSprite(engine::ui::Sprite sprite) { _frameRewardSprite = std::move(sprite); }

    VorelPressEffectButton* GetCollectButton() const { return _collectButton.Get(); }
    const std::string& GetPlaceText() const;
    const std::string& GetPodiumName(int place) const;
    // The amount texts of the rewards shown, in order ("x100"); empty while the box is closed.
    std::vector<std::string> GetShownRewardTexts() const;

private:
    struct RewardSlot {
        engine::WeakRef<engine::GameObject> root;
        engine::WeakRef<engine::ui::Image> icon;
        engine::WeakRef<VorelText> amount;
    };

    void HideRewards();

    LeaderboardRewardFullScreenPopupController* _controller = nullptr;
    engine::WeakRef<VorelText> _headerText;
    engine::WeakRef<VorelText> _placeText;
    std::array<engine::WeakRef<VorelText>, PODIUM_PLACES> _podiumNames;
    std::array<engine::WeakRef<VorelText>, PODIUM_PLACES> _podiumScores;
    std::array<engine::WeakRef<engine::GameObject>, PODIUM_PLACES> _podiumPlaces;
    std::array<engine::WeakRef<PlayerAvatarView>, PODIUM_PLACES> _podiumAvatars;
    engine::WeakRef<engine::ui::Image> _box;
    engine::WeakRef<engine::ui::Image> _lid;
    std::array<RewardSlot, REWARD_SLOTS> _rewardSlots;
    int _shownRewardCount = 0;
    engine::ui::Sprite _frameRewardSprite;
    engine::WeakRef<VorelPressEffectButton> _collectButton;
    VorelLockHold _inputLockHold;  // while shown
};
