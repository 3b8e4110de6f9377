#pragma once
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "ApplicationScope/Managers/MusicType.h"
#include "Core/UISystem/Data/SoundType.h"
#include "GameplayScope/Board/Data/LetterVisualType.h"
#include "engine/audio/AudioClip.h"

// One clip per sound, read from the clip-list asset: each member names the clip it plays
// ("TileBreakWood": "break"), "LetterTaps" names one clip per selection length. A member the
// asset lacks falls back to a clip file of the member's own name; with neither it is silent.
// The asset is borrowed (the resources scope keeps it for the process). Main thread only.
class AudioClipList {
public:
    static constexpr const char* LETTER_TAPS_MEMBER = "LetterTaps";

    AudioClipList() = default;
    explicit AudioClipList(const nlohmann::json* asset) : _asset(asset) {}

    // None for Undefined. A value outside the enumeration throws std::out_of_range.
    engine::AudioClipPtr GetAudioClip(SoundType soundType) const;
    engine::AudioClipPtr GetAudioClip(MusicType musicType) const;
    // The n-th tap for the n-th selected letter, the first for 0, the last past the list's end.
    // Logs an error and gives none when the asset has no taps.
    engine::AudioClipPtr GetLetterTapClip(int selectedCount) const;
    // Default is the plain tile break; each material has its own.
    engine::AudioClipPtr GetTileBreakClip(LetterVisualType visualType) const;

    // The tap clips that are set, in order (the warm-up plays each once).
    std::vector<engine::AudioClipPtr> GetLetterTapClips() const;
    // The clip a member names, or the member's own clip file; none without either.
    engine::AudioClipPtr GetMemberClip(const std::string& member) const;

private:
    const nlohmann::json* LetterTaps() const;

    const nlohmann::json* _asset = nullptr;
};
