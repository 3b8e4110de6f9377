#include "ApplicationScope/Managers/SoundManager.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <iterator>

#include "Core/ScopeSystem/BaseScope.h"
#include "DataScope/DataScope.h"
#include "DataScope/PlayerConfigKeyConstants.h"
#include "ResourcesScope/ResourcesScope.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/audio/AudioLibrary.h"
#include "engine/audio/AudioSource.h"

namespace {
void CollectStrings(const nlohmann::json& json, std::vector<std::string>& names) {
    if (json.is_string()) {
        names.push_back(json.get<std::string>());
    } else if (json.is_array() || json.is_object()) {
        for (const auto& item : json) CollectStrings(item, names);
    }
}
}  // namespace

void SoundManager::Initialize() {
    engine::GameObject& container = Scope()->Container();
    auto& effects = container.AddComponent<engine::AudioSource>();
    effects.SetLoop(true);
    auto& levelCompleted = container.AddComponent<engine::AudioSource>();
    levelCompleted.SetLoop(true);
    _effectsSource = &effects;
    _levelCompletedSource = &levelCompleted;
    if (DataScope* dataScope = GetDataScope()) {
        _isSoundOn = dataScope->GetPlayerConfig(PlayerConfigKeyConstants::SOUND_ENABLED_KEY) == 1;
    }
}

void SoundManager::Reset() {
    if (auto* source = _effectsSource.Get()) source->Stop();
    if (auto* source = _levelCompletedSource.Get()) source->Stop();
}

engine::AudioClipPtr SoundManager::ResolveClip(const std::string& member) const {
    const ResourcesScope* resources = GetResourcesScope();
    if (resources != nullptr && resources->GetAudioClipList().has_value()) {
        const nlohmann::json& list = *resources->GetAudioClipList();
        if (auto it = list.find(member); it != list.end() && it->is_string()) return engine::AudioLibrary::Get(it->get<std::string>());
    }
    return engine::AudioLibrary::Get(member);
}

void SoundManager::PlaySound(SoundType soundType) {
    if (soundType == SoundType::Undefined) return;
    PlaySoundClip(ToClipName(soundType));
}

void SoundManager::PlaySoundClip(const std::string& clipName) {
    if (!_isSoundOn) return;
    engine::AudioSource* source = _effectsSource.Get();
    engine::AudioClipPtr clip = ResolveClip(clipName);
    if (source == nullptr || clip == nullptr) return;
    source->PlayOneShot(clip);
}

void SoundManager::PlayLetterTap(int selectedCount) {
    if (!_isSoundOn) return;
    const ResourcesScope* resources = GetResourcesScope();
    const nlohmann::json* taps = nullptr;
    if (resources != nullptr && resources->GetAudioClipList().has_value()) {
        const nlohmann::json& list = *resources->GetAudioClipList();
        if (auto it = list.find("LetterTaps"); it != list.end() && it->is_array() && !it->empty()) taps = &*it;
    }
    if (taps == nullptr) {
        TavrixLog::ErrorLog("LetterTaps is not configured on AudioClipList.", "AudioClipList");
        return;
    }
    const size_t index = static_cast<size_t>(std::clamp(selectedCount, 1, static_cast<int>(taps->size())) - 1);
    const nlohmann::json& entry = (*taps)[index];
    engine::AudioSource* source = _effectsSource.Get();
    engine::AudioClipPtr clip = entry.is_string() ? engine::AudioLibrary::Get(entry.get<std::string>()) : nullptr;
    if (source != nullptr && clip != nullptr) source->PlayOneShot(clip);
}

std::string SoundManager::TileBreakClipName(LetterVisualType visualType) {
    static constexpr const char* MATERIALS[] = {"",      "Wood",   "Sand",  "Stone",  "Ice",  "Grass",
                                                "CottonCandy", "Oyster", "Melon", "Pillow", "Soap", "Pumpkin"};
    const auto index = static_cast<size_t>(visualType);
    return std::string("TileBreak") + (index < std::size(MATERIALS) ? MATERIALS[index] : "");
}

void SoundManager::PlayTileBreak(LetterVisualType visualType) { PlaySoundClip(TileBreakClipName(visualType)); }

void SoundManager::ToggleVolume(bool isOn) {
    const float volume = isOn ? 1.0f : 0.0f;
    if (auto* source = _effectsSource.Get()) source->SetVolume(volume);
    if (auto* source = _levelCompletedSource.Get()) source->SetVolume(volume);
}

void SoundManager::BakeSounds() {
    engine::AudioSource* sources[] = {_effectsSource.Get(), _levelCompletedSource.Get()};
    for (const std::string& name : GetAllClipNames()) {
        engine::AudioClipPtr clip = engine::AudioLibrary::Get(name);
        if (clip == nullptr) continue;
        for (engine::AudioSource* source : sources) {
            if (source == nullptr) continue;
            source->SetClip(clip);
            source->Play();
            source->Pause();
        }
    }
}

void SoundManager::StopSound() {
    if (auto* source = _effectsSource.Get()) source->Stop();
}

std::vector<std::string> SoundManager::GetAllClipNames() const {
    std::vector<std::string> names;
    const ResourcesScope* resources = GetResourcesScope();
    if (resources != nullptr && resources->GetAudioClipList().has_value()) {
        CollectStrings(*resources->GetAudioClipList(), names);
        return names;
    }
    return engine::AudioLibrary::BuiltInNames();
}
