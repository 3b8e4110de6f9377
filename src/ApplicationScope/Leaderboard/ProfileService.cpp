/*
 * Keeps the player's avatar, frame and first-place count in the player config and resolves ids to
 * pictures through the visuals asset taken in Initialize. Ids are checked both when written and
 * when read, so a stored id that no longer fits falls back to 0. Frames come in two kinds: classic
 * ones, numbered from 0 up to the asset's count, and the leaderboard frame with its own id, which
 * can be selected only once unlocked.
 */
#include "ApplicationScope/Leaderboard/ProfileService.h"

#include <algorithm>

#include "DataScope/DataScope.h"
#include "DataScope/PlayerConfigKeyConstants.h"
#include "ResourcesScope/ResourcesScope.h"

void ProfileService::Initialize() {
    const ResourcesScope* resources = GetResourcesScope();
    // The visuals must be set before the loops below, since the sprite getters read them. Without
    // a resources scope they stay empty and the counts are 0.
    _profileVisualsData = resources != nullptr ? resources->GetProfileVisualsData() : std::nullopt;
    // The pictures are round: avatars are discs and frames rings.
    for (const engine::ui::Sprite& sprite : GetAvatarSprites()) engine::ui::SpriteRegistry::RegisterRoundedImage(sprite.Name());
    for (const engine::ui::Sprite& sprite : GetFrameSprites()) engine::ui::SpriteRegistry::RegisterRoundedImage(sprite.Name());
    engine::ui::SpriteRegistry::RegisterRoundedImage(GetLeaderboardFrameSprite().Name());
}

// The visuals asset lists its pictures ("AvatarSprites", "FrameSprites"); a bare count
// ("AvatarCount", "FrameCount") serves where the pictures are drawn in code.
int ProfileService::CountOf(const char* member) const {
    if (!_profileVisualsData || !_profileVisualsData->is_object()) return 0;
    const std::string name(member);
    // A picture list takes precedence over a count, even when the list is empty: an empty
    // "FrameSprites" gives 0 whatever "FrameCount" says.
    const auto sprites = _profileVisualsData->find(name + "Sprites");
    if (sprites != _profileVisualsData->end() && sprites->is_array()) return static_cast<int>(sprites->size());
    const auto count = _profileVisualsData->find(name + "Count");
    // A negative count becomes 0, so the loops and range checks built on it find no ids.
    if (count != _profileVisualsData->end() && count->is_number_integer()) return std::max(0, count->get<int>());
    return 0;
}

int ProfileService::GetAvatarCount() const { return CountOf("Avatar"); }
int ProfileService::GetFrameCount() const { return CountOf("Frame"); }

// An id out of range becomes 0, not the nearest valid id: ClampId(7, 5) is 0, and so is any id
// when the count is 0.
int ProfileService::ClampId(int id, int count) { return count > 0 && id >= 0 && id < count ? id : 0; }

bool ProfileService::IsClassicFrameId(int id) const { return id >= 0 && id < GetFrameCount(); }

// Checks only that the id exists. The leaderboard frame passes even while locked; CanSelectFrame
// is the check that respects the lock.
int ProfileService::ClampFrameId(int id) const {
    return id == LEADERBOARD_FRAME_ID || IsClassicFrameId(id) ? id : DEFAULT_FRAME_ID;
}

// Returns the raw stored id, without a range or lock check; GetSelectedFrameId adds those.
int ProfileService::ReadStoredFrameId() const {
    const DataScope* dataScope = GetDataScope();
    return dataScope != nullptr ? dataScope->GetPlayerConfig(PlayerConfigKeyConstants::SELECTED_FRAME_ID_KEY) : 0;
}

int ProfileService::GetSelectedAvatarId() const {
    const DataScope* dataScope = GetDataScope();
    const int stored = dataScope != nullptr ? dataScope->GetPlayerConfig(PlayerConfigKeyConstants::SELECTED_AVATAR_ID_KEY) : 0;
    return ClampId(stored, GetAvatarCount());
}

// The clamped id is stored, so with no avatars in the asset any choice is written as 0.
void ProfileService::SetSelectedAvatarId(int id) {
    if (DataScope* dataScope = GetDataScope()) {
        dataScope->UpdatePlayerConfig(PlayerConfigKeyConstants::SELECTED_AVATAR_ID_KEY, ClampId(id, GetAvatarCount()));
        dataScope->SaveUnlessLevelMoveWaits();
    }
}

bool ProfileService::CanSelectFrame(int id) const {
    return id == LEADERBOARD_FRAME_ID ? IsLeaderboardFrameUnlocked() : IsClassicFrameId(id);
}

int ProfileService::GetSelectedFrameId() const {
    const int stored = ReadStoredFrameId();
    // An unusable stored id is replaced only in the answer; the config keeps it, so the choice
    // returns once the frame is selectable again.
    return CanSelectFrame(stored) ? stored : DEFAULT_FRAME_ID;
}

// A locked or unknown frame isn't refused: the default frame is stored in its place, replacing the
// earlier choice.
void ProfileService::SetSelectedFrameId(int id) {
    if (DataScope* dataScope = GetDataScope()) {
        dataScope->UpdatePlayerConfig(PlayerConfigKeyConstants::SELECTED_FRAME_ID_KEY,
                                      CanSelectFrame(id) ? id : DEFAULT_FRAME_ID);
        dataScope->SaveUnlessLevelMoveWaits();
    }
}

bool ProfileService::IsLeaderboardFrameUnlocked() const {
    const DataScope* dataScope = GetDataScope();
    return dataScope != nullptr && dataScope->GetPlayerConfig(PlayerConfigKeyConstants::LEADERBOARD_FRAME_UNLOCKED_KEY) == 1;
}

// Only updates the config. Unlike the selection setters it requests no save, which is left to the
// caller.
void ProfileService::UnlockLeaderboardFrame() {
    if (DataScope* dataScope = GetDataScope())
        dataScope->UpdatePlayerConfig(PlayerConfigKeyConstants::LEADERBOARD_FRAME_UNLOCKED_KEY, 1);
}

void ProfileService::UnlockAndSelectLeaderboardFrame() {
    // The unlock must come first, or CanSelectFrame would reject the leaderboard frame and the
    // default would be selected. The setter then also requests the save.
    UnlockLeaderboardFrame();
    SetSelectedFrameId(LEADERBOARD_FRAME_ID);
}

int ProfileService::GetLeaderboardWinCount() const {
    const DataScope* dataScope = GetDataScope();
    const int stored = dataScope != nullptr ? dataScope->GetPlayerConfig(PlayerConfigKeyConstants::LEADERBOARD_WIN_COUNT_KEY) : 0;
    // An unlocked frame means at least one first place, whatever the count says.
    return IsLeaderboardFrameUnlocked() && stored < 2 ? 1 : stored;
}

void ProfileService::AddLeaderboardWin() {
    if (DataScope* dataScope = GetDataScope()) {
        // Counts on from the corrected value, so a stored 0 with an unlocked frame becomes 2. Call
        // this before unlocking the frame for the same win.
        dataScope->UpdatePlayerConfig(PlayerConfigKeyConstants::LEADERBOARD_WIN_COUNT_KEY, GetLeaderboardWinCount() + 1);
    }
}

// Needs a real picture list. With an asset that gives only a count, an id can be in range and
// still yield an empty sprite.
engine::ui::Sprite ProfileService::SpriteAt(const char* member, int index) const {
    if (!_profileVisualsData || !_profileVisualsData->is_object()) return {};
    const auto list = _profileVisualsData->find(std::string(member) + "Sprites");
    if (list == _profileVisualsData->end() || !list->is_array() || index < 0 || index >= static_cast<int>(list->size()))
        return {};
    const nlohmann::json& entry = (*list)[static_cast<size_t>(index)];
    return entry.is_string() ? engine::ui::Sprite(entry.get<std::string>()) : engine::ui::Sprite();
}

engine::ui::Sprite ProfileService::GetAvatarSprite(int id) const { return SpriteAt("Avatar", ClampId(id, GetAvatarCount())); }

engine::ui::Sprite ProfileService::GetFrameSprite(int id) const {
    // Handled before the classic range check, since this frame has its own entry in the asset and
    // isn't part of "FrameSprites".
    if (id == LEADERBOARD_FRAME_ID) return GetLeaderboardFrameSprite();
    return SpriteAt("Frame", IsClassicFrameId(id) ? id : DEFAULT_FRAME_ID);
}

engine::ui::Sprite ProfileService::GetLeaderboardFrameSprite() const {
    if (!_profileVisualsData || !_profileVisualsData->is_object()) return {};
    const auto entry = _profileVisualsData->find("LeaderboardFrameSprite");
    return entry != _profileVisualsData->end() && entry->is_string() ? engine::ui::Sprite(entry->get<std::string>())
                                                                     : engine::ui::Sprite();
}

std::vector<engine::ui::Sprite> ProfileService::GetAvatarSprites() const {
    std::vector<engine::ui::Sprite> sprites;
    for (int i = 0; i < GetAvatarCount(); ++i) sprites.push_back(SpriteAt("Avatar", i));
    return sprites;
}

// Positions in the result equal the frame ids. An entry that isn't a string still adds an empty
// sprite, so later ids don't shift.
std::vector<engine::ui::Sprite> ProfileService::GetFrameSprites() const {
    std::vector<engine::ui::Sprite> sprites;
    for (int i = 0; i < GetFrameCount(); ++i) sprites.push_back(SpriteAt("Frame", i));
    return sprites;
}
