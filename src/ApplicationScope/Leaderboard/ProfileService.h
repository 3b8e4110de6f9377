#pragma once
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Core/ScopeSystem/VorelService.h"
#include "engine/ui/SpriteRegistry.h"

// The player profile: selected avatar and frame, the leaderboard frame's lock and the number of
// first places (c_2868, c_2869, c_2881, c_2883), and the profile visuals asset. Main thread only.
class ProfileService final : public VorelService {
public:
    static constexpr int LEADERBOARD_FRAME_ID = 100;
    static constexpr int DEFAULT_FRAME_ID = 0;

    void Initialize() override;  // takes the profile visuals from the resources scope
    void Reset() override { _profileVisualsData.reset(); }

    const std::optional<nlohmann::json>& ProfileVisualsData() const { return _profileVisualsData; }

    // ---- selection ----
    int GetAvatarCount() const;  // from the visuals asset; 0 without one
    int GetFrameCount() const;   // classic frames only
    int GetSelectedAvatarId() const;
    void SetSelectedAvatarId(int id);
    int GetSelectedFrameId() const;
    void SetSelectedFrameId(int id);
    bool CanSelectFrame(int id) const;
    bool IsClassicFrameId(int id) const;
    static int ClampId(int id, int count);
    int ClampFrameId(int id) const;
    int ReadStoredFrameId() const;

    // ---- leaderboard frame and first places ----
    bool IsLeaderboardFrameUnlocked() const;
    void UnlockLeaderboardFrame();
    void UnlockAndSelectLeaderboardFrame();
    int GetLeaderboardWinCount() const;
    void AddLeaderboardWin();

    // ---- pictures (none without the visuals asset) ----
    engine::ui::Sprite GetAvatarSprite(int id) const;  // avatar 0 for an id out of range
    engine::ui::Sprite GetFrameSprite(int id) const;   // 100: the leaderboard frame; frame 0 when out of range
    engine::ui::Sprite GetLeaderboardFrameSprite() const;
    engine::ui::Sprite GetSelectedAvatarSprite() const { return GetAvatarSprite(GetSelectedAvatarId()); }
    engine::ui::Sprite GetSelectedFrameSprite() const { return GetFrameSprite(GetSelectedFrameId()); }
    std::vector<engine::ui::Sprite> GetAvatarSprites() const;  // in id order
    std::vector<engine::ui::Sprite> GetFrameSprites() const;   // classic frames only

private:
    int CountOf(const char* member) const;
    // The listed picture at index; none when the list or the entry is missing.
    engine::ui::Sprite SpriteAt(const char* member, int index) const;

    std::optional<nlohmann::json> _profileVisualsData;
};
