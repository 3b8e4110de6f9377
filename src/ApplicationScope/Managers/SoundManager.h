#pragma once
#include "ApplicationScope/Data/AudioClipList.h"
#include "Core/ScopeSystem/VorelManager.h"
#include "Core/UISystem/Data/SoundType.h"
#include "GameplayScope/Board/Data/LetterVisualType.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/WeakRef.h"
#include "engine/tween/Tween.h"

// Sound effects: one source for effects (one-shots layer over it; FadeInSound loops on it) and
// one for the level-completed melody, both on the application scope's container. The switch is
// read once at start-up and changed only through ToggleEnabled. Main thread only.
class SoundManager final : public VorelManager {
public:
    void Initialize() override;
    void Reset() override;  // completes a running fade, stops both sources

    bool IsEnabled() const { return _isEnabled; }

    // ---- one-shots: silent while disabled, in the level editor, or without a clip ----
    void PlaySound(SoundType soundType);
    void PlayLetterTap(int selectedCount);
    void PlayTileBreak(LetterVisualType visualType);

    // A looped sound on the effects source, its volume rising from 0 to 1 over duration.
    void FadeInSound(SoundType soundType, float duration);
    void StopSound();  // the effects source

    // The level-completed melody plays once on its own source.
    void StartWinScreenBackgroundSound(SoundType soundType);
    void StopWinScreenBackgroundSound();

    // Off stops both sources at once. Nothing is stored here: the caller keeps the setting.
    void ToggleEnabled(bool isOn);
    void ToggleVolume(bool isOn);  // both sources to 1 or 0

    // ---- warm-up ----
    // Loads every clip's data ahead of use: each set clip is played and paused on both sources.
    void BakeSounds();
    void BakeSource(engine::AudioSource& source);

    AudioClipList GetAudioClipList() const;
    engine::AudioSource* EffectsSource() const { return _audioSource.Get(); }
    engine::AudioSource* LevelCompletedSource() const { return _levelCompletedLoopAudioSource.Get(); }

private:
    bool CanPlay() const;
    void PlayOneShot(const engine::AudioClipPtr& clip);

    engine::WeakRef<engine::AudioSource> _audioSource;
    engine::WeakRef<engine::AudioSource> _levelCompletedLoopAudioSource;
    engine::Tween _soundFadeSequence;
    bool _isEnabled = true;
};
