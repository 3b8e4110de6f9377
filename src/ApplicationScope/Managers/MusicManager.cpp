#include "ApplicationScope/Managers/MusicManager.h"

#include "Core/ScopeSystem/BaseScope.h"
#include "DataScope/DataScope.h"
#include "DataScope/PlayerConfigKeyConstants.h"
#include "engine/audio/AudioLibrary.h"
#include "engine/audio/AudioSource.h"

void MusicManager::Initialize() {
    auto& source = Scope()->Container().AddComponent<engine::AudioSource>();
    source.SetLoop(true);
    source.SetVolume(MUSIC_VOLUME);
    _source = &source;
    if (DataScope* dataScope = GetDataScope()) {
        _isMusicOn = dataScope->GetPlayerConfig(PlayerConfigKeyConstants::MUSIC_ENABLED_KEY) == 1;
    }
}

void MusicManager::Reset() {
    if (auto* source = _source.Get()) source->Stop();
}

void MusicManager::SetMusicOn(bool isOn) {
    _isMusicOn = isOn;
    if (!isOn) {
        if (auto* source = _source.Get()) source->Stop();
    }
}

void MusicManager::PlayMusic(MusicType musicType) {
    if (musicType == MusicType::Undefined) return;
    PlayMusicClip(ToClipName(musicType));
}

void MusicManager::PlayMusicClip(const std::string& clipName) {
    engine::AudioSource* source = _source.Get();
    if (!_isMusicOn || source == nullptr) return;
    engine::AudioClipPtr clip = engine::AudioLibrary::Get(clipName);
    if (clip == nullptr) return;
    if (source->Clip() == clip && source->IsClipPlaying()) return;
    source->SetClip(clip);
    source->Play();
}

void MusicManager::StopMusic() {
    if (auto* source = _source.Get()) source->Stop();
}

void MusicManager::ResumeCurrentMusic() {
    engine::AudioSource* source = _source.Get();
    if (!_isMusicOn || source == nullptr || source->Clip() == nullptr || source->IsClipPlaying()) return;
    source->Play();
}
