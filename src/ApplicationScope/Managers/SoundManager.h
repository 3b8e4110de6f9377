#pragma once
#include <string>
#include <vector>

#include "Core/UISystem/Data/SoundType.h"
#include "Core/ScopeSystem/VorelManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/WeakRef.h"

// Sound effects: one source for effects and one looping source for the level-completed loop,
// both on the application scope's container. Reads the sound switch once, after the data scope
// has started. Main thread only.
class SoundManager final : public VorelManager {
public:
    void Initialize() override;
    void Reset() override;

    bool IsSoundOn() const { return _isSoundOn; }
    void SetSoundOn(bool isOn) { _isSoundOn = isOn; }

    // Plays the sound once unless sound is off; nothing for Undefined or a missing clip.
    void PlaySound(SoundType soundType);
    // The letter-tap clip for the selection length: the first for 0 or 1, the n-th for n, the
    // last past the list's end.
    void PlayLetterTap(int selectedCount);
    // Plays a clip of the clip list once unless sound is off; nothing for an unknown clip.
    void PlaySoundClip(const std::string& clipName);
    // The clip the list names for a member (the member's own name when the list lacks it).
    engine::AudioClipPtr ResolveClip(const std::string& member) const;
    // ---- warm-up ----
    void ToggleVolume(bool isOn);  // both sources to 1 or 0
    // Assigns, plays and pauses every clip of the clip list on both sources.
    void BakeSounds();
    void StopSound();  // the effects source

    // Every clip name the clip list holds; the built-in clips when there is no list.
    std::vector<std::string> GetAllClipNames() const;
    engine::AudioSource* EffectsSource() const { return _effectsSource.Get(); }
    engine::AudioSource* LevelCompletedSource() const { return _levelCompletedSource.Get(); }

private:
    engine::WeakRef<engine::AudioSource> _effectsSource;
    engine::WeakRef<engine::AudioSource> _levelCompletedSource;
    bool _isSoundOn = true;
};
