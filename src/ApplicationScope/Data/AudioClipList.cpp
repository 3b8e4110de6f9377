/*
 * Turns sound, music, tile-break and letter-tap requests into audio clips. Enumeration lookups
 * become a member name and go through GetMemberClip, which reads the clip name from the asset or
 * falls back to the library. Letter taps come from an array in the asset instead and have no such
 * fallback. Nothing is cached here, so each call searches the asset again.
 */
#include "ApplicationScope/Data/AudioClipList.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/audio/AudioLibrary.h"

namespace {
constexpr const char* LOG_TAG = "AudioClipList";

// Indexed by the numeric value of LetterVisualType, so the order must follow that enumeration:
// value 1 gives "TileBreakWood". A new material needs its entry at the matching position.
constexpr std::array<const char*, 12> TILE_BREAK_MEMBERS = {
    "TileBreak",      "TileBreakWood",   "TileBreakSand",        "TileBreakStone",
    "TileBreakIce",   "TileBreakGrass",  "TileBreakCottonCandy", "TileBreakOyster",
    "TileBreakMelon", "TileBreakPillow", "TileBreakSoap",        "TileBreakPumpkin",
};

// An entry that is not a string, or is empty, gives null without asking the library.
engine::AudioClipPtr ClipNamed(const nlohmann::json& entry) {
    if (!entry.is_string()) return nullptr;
    const std::string name = entry.get<std::string>();
    return name.empty() ? nullptr : engine::AudioLibrary::Get(name);
}
}  // namespace

engine::AudioClipPtr AudioClipList::GetMemberClip(const std::string& member) const {
    if (_asset != nullptr && _asset->is_object()) {
        // Only an absent key reaches the fallback below. A key that is present but empty silences
        // the member, even if a clip of the member's own name exists.
        if (auto it = _asset->find(member); it != _asset->end()) return ClipNamed(*it);
    }
    return engine::AudioLibrary::Get(member);
}

engine::AudioClipPtr AudioClipList::GetAudioClip(SoundType soundType) const {
    const auto index = static_cast<int32_t>(soundType);
    if (index < 0 || index >= static_cast<int32_t>(SOUND_TYPE_NAMES.size())) throw std::out_of_range("soundType");
    if (soundType == SoundType::Undefined) return nullptr;
    return GetMemberClip(SOUND_TYPE_NAMES[static_cast<size_t>(index)]);
}

engine::AudioClipPtr AudioClipList::GetAudioClip(MusicType musicType) const {
    switch (musicType) {
        case MusicType::Undefined: return nullptr;
        case MusicType::MainMenu:
        case MusicType::Gameplay: return GetMemberClip(ToClipName(musicType));
    }
    throw std::out_of_range("musicType");
}

// Gives null for a missing, non-array or empty list, so a non-null result has at least one entry.
const nlohmann::json* AudioClipList::LetterTaps() const {
    if (_asset == nullptr || !_asset->is_object()) return nullptr;
    auto it = _asset->find(LETTER_TAPS_MEMBER);
    if (it == _asset->end() || !it->is_array() || it->empty()) return nullptr;
    return &*it;
}

engine::AudioClipPtr AudioClipList::GetLetterTapClip(int selectedCount) const {
    const nlohmann::json* taps = LetterTaps();
    if (taps == nullptr) {
        TavrixLog::ErrorLog("LetterTaps is not configured on AudioClipList.", LOG_TAG);
        return nullptr;
    }
    const int last = static_cast<int>(taps->size()) - 1;
    // With 5 taps last is 4: a count of 0 clamps from -1 to index 0, 3 gives index 2 and 9 gives
    // index 4.
    return ClipNamed((*taps)[static_cast<size_t>(std::clamp(selectedCount - 1, 0, last))]);
}

std::vector<engine::AudioClipPtr> AudioClipList::GetLetterTapClips() const {
    std::vector<engine::AudioClipPtr> clips;
    if (const nlohmann::json* taps = LetterTaps()) {
        for (const nlohmann::json& entry : *taps) {
            // Unset entries are skipped, so a position in the result need not match a selection
            // length.
            if (engine::AudioClipPtr clip = ClipNamed(entry)) clips.push_back(std::move(clip));
        }
    }
    return clips;
}

engine::AudioClipPtr AudioClipList::GetTileBreakClip(LetterVisualType visualType) const {
    const auto index = static_cast<int32_t>(visualType);
    // Checked before the cast to size_t, which would turn a negative value into a huge index.
    if (index < 0 || index >= static_cast<int32_t>(TILE_BREAK_MEMBERS.size())) throw std::out_of_range("visualType");
    return GetMemberClip(TILE_BREAK_MEMBERS[static_cast<size_t>(index)]);
}
