/*
 * Plays effects and the win melody through two audio sources that Initialize adds to the scope's
 * container. Requests to start a sound pass CanPlay first, then look their clip up in a list
 * fetched at that moment, and end quietly when the clip or the source is gone. Stopping, volume
 * changes and warm-up bypass CanPlay, so they work while sound is switched off. The sources are
 * held weakly and can read null, which is why each use checks them.
 */
#include "ApplicationScope/Managers/SoundManager.h"

#include <nlohmann/json.hpp>

#include "Core/ScopeSystem/BaseScope.h"
#include "DataScope/DataScope.h"
#include "DataScope/PlayerConfigKeyConstants.h"
#include "ResourcesScope/ResourcesScope.h"
#include "TavrixSDK/Core/DefineSymbolUtility.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/audio/AudioMixer.h"
#include "engine/tween/Tweens.h"

void SoundManager::Initialize() {
    engine::GameObject& container = Scope()->Container();
    auto& effects = container.AddComponent<engine::AudioSource>();
    // FadeInSound never sets looping itself and relies on this.
    effects.SetLoop(true);
    auto& levelCompleted = container.AddComponent<engine::AudioSource>();
    levelCompleted.SetLoop(true);
    _audioSource = &effects;
    _levelCompletedLoopAudioSource = &levelCompleted;
    // Without a data scope the switch keeps its default, on. With one, just the exact value 1
    // means on; 0 or 2 would both mean off.
    if (DataScope* dataScope = GetDataScope()) {
        _isEnabled = dataScope->GetPlayerConfig(PlayerConfigKeyConstants::SOUND_ENABLED_KEY) == 1;
    }
}

void SoundManager::Reset() {
    // Completing the fade leaves the effects source at the target volume of 1, not at a level
    // halfway up.
    if (_soundFadeSequence.IsActive()) _soundFadeSequence.Kill(true);
    if (auto* source = _audioSource.Get()) source->Stop();
    if (auto* source = _levelCompletedLoopAudioSource.Get()) source->Stop();
}

// Built anew on each call from the address of the scope's data, so use the result at once and
// don't keep it beyond the resources scope. When the scope or its data is absent, callers get a
// default-constructed list and must expect null clips.
AudioClipList SoundManager::GetAudioClipList() const {
    const ResourcesScope* resources = GetResourcesScope();
    if (resources == nullptr || !resources->GetAudioClipList().has_value()) return AudioClipList();
    return AudioClipList(&*resources->GetAudioClipList());
}

bool SoundManager::CanPlay() const { return _isEnabled && !DefineSymbolUtility::IsLevelEditor(); }

void SoundManager::PlayOneShot(const engine::AudioClipPtr& clip) {
    // Over the source, so sounds overlap and never loop; a looped FadeInSound keeps playing.
    engine::AudioSource* source = _audioSource.Get();
    if (source != nullptr && clip != nullptr) source->PlayOneShot(clip);
}

void SoundManager::PlaySound(SoundType soundType) {
    if (!CanPlay()) return;
    PlayOneShot(GetAudioClipList().GetAudioClip(soundType));
}

void SoundManager::PlayLetterTap(int selectedCount) {
    if (!CanPlay()) return;
    PlayOneShot(GetAudioClipList().GetLetterTapClip(selectedCount));
}

void SoundManager::PlayTileBreak(LetterVisualType visualType) {
    if (!CanPlay()) return;
    PlayOneShot(GetAudioClipList().GetTileBreakClip(visualType));
}

void SoundManager::FadeInSound(SoundType soundType, float duration) {
    if (!CanPlay()) return;
    engine::AudioSource* source = _audioSource.Get();
    if (source == nullptr) return;
    // This only warns: once a clip is found below, it replaces the one that is playing.
    if (source->IsClipPlaying() && source->Clip() != nullptr) {
        TavrixLog::WarningLog("There is a sound already playing. Investigate. Playing sound is: " + source->Clip()->Name(),
                              "AudioManager");
    }
    engine::AudioClipPtr clip = GetAudioClipList().GetAudioClip(soundType);
    // Leaving here, before the source is touched, lets the current sound go on when the new type
    // has no clip.
    if (clip == nullptr) return;
    source->SetClip(clip);
    source->SetVolume(0.0f);
    source->Play();
    if (_soundFadeSequence.IsActive()) _soundFadeSequence.Kill(true);
    // A rise from 0 with OutQuad follows 1 - (1 - t)^2, so at half the duration the volume is
    // already 0.75.
    _soundFadeSequence = engine::Tweens::Fade(*source, 1.0f, duration).SetEase(engine::Ease::OutQuad);
}

void SoundManager::StopSound() {
    if (auto* source = _audioSource.Get()) source->Stop();
}

void SoundManager::StartWinScreenBackgroundSound(SoundType soundType) {
    if (!CanPlay()) return;
    engine::AudioSource* source = _levelCompletedLoopAudioSource.Get();
    engine::AudioClipPtr clip = GetAudioClipList().GetAudioClip(soundType);
    // Checked before Stop, so a missing clip doesn't cut off a melody that is already playing.
    if (source == nullptr || clip == nullptr) return;
    source->Stop();
    source->SetLoop(false);  // the source was made looping; the melody plays once
    source->SetClip(clip);
    source->Play();
}

void SoundManager::StopWinScreenBackgroundSound() {
    if (auto* source = _levelCompletedLoopAudioSource.Get()) source->Stop();
}

// Switching on restarts nothing; it just lets later requests through CanPlay again.
void SoundManager::ToggleEnabled(bool isOn) {
    _isEnabled = isOn;
    if (isOn) return;
    StopSound();
    StopWinScreenBackgroundSound();
}

// Independent of the enabled switch: at volume 0 the sources keep running and new sounds still
// start.
void SoundManager::ToggleVolume(bool isOn) {
    const float volume = isOn ? 1.0f : 0.0f;
    if (auto* source = _audioSource.Get()) source->SetVolume(volume);
    if (auto* source = _levelCompletedLoopAudioSource.Get()) source->SetVolume(volume);
}

void SoundManager::BakeSounds() {
    // Warming clips up only pays where they will be heard: headless there is no output.
    if (engine::AudioMixer::Output() == nullptr) return;
    if (auto* source = _audioSource.Get()) BakeSource(*source);
    if (auto* source = _levelCompletedLoopAudioSource.Get()) BakeSource(*source);
}

void SoundManager::BakeSource(engine::AudioSource& source) {
    const AudioClipList clips = GetAudioClipList();
    // Play makes the source take up the clip and the immediate Pause keeps it from running on. The
    // last clip baked stays set on the source.
    auto bake = [&source](const engine::AudioClipPtr& clip) {
        if (clip == nullptr) return;
        source.SetClip(clip);
        source.Play();
        source.Pause();
    };
    // Needs SoundType values that run from 0 without gaps and match SOUND_TYPE_NAMES in number.
    for (size_t i = 0; i < SOUND_TYPE_NAMES.size(); ++i) bake(clips.GetAudioClip(static_cast<SoundType>(i)));
    for (const engine::AudioClipPtr& clip : clips.GetLetterTapClips()) bake(clip);
    // Walks the enum by number, both ends included, so a visual type added after Pumpkin is not
    // warmed up until this bound moves.
    for (int type = static_cast<int>(LetterVisualType::Default); type <= static_cast<int>(LetterVisualType::Pumpkin); ++type) {
        bake(clips.GetTileBreakClip(static_cast<LetterVisualType>(type)));
    }
}
