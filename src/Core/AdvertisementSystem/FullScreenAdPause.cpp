/*
 * Silences and freezes the game for a full-screen ad, reaching the player's settings and the audio
 * through AdvertisementManager; a missing data scope or audio is skipped.
 */
#include "Core/AdvertisementSystem/FullScreenAdPause.h"

#include "Core/AdvertisementSystem/AdvertisementAudioRecoveryManager.h"
#include "Core/AdvertisementSystem/AdvertisementManager.h"
#include "Core/AdvertisementSystem/IAdAudio.h"
#include "Core/TimeSystem/TimeManager.h"
#include "DataScope/DataScope.h"
#include "DataScope/PlayerConfigKeyConstants.h"
#include "TavrixSDK/Ads/Managers/TavrixAds.h"
#include "engine/loop/Time.h"

void FullScreenAdPause::Begin() {
    const DataScope* data = AdvertisementManager::GetDataScope();
    // Both settings have to be 0: music 0 with sound 1 leaves the ad audible, as does a null data
    // scope.
    const bool muted = data != nullptr && data->GetPlayerConfig(PlayerConfigKeyConstants::MUSIC_ENABLED_KEY) == 0 &&
                       data->GetPlayerConfig(PlayerConfigKeyConstants::SOUND_ENABLED_KEY) == 0;
    if (AdvertisementAudioRecoveryManager* audio = AdvertisementManager::GetAudioRecoveryManager()) {
        if (IAdAudio* sounds = audio->GetAudio()) {
            sounds->StopSound();
            sounds->StopMusic();
        }
    }
    TavrixAds::SetMuted(muted);
    engine::Time::SetTimeScale(0.0f);
}

// The scale from before Begin is not remembered; the result is 1 whatever it was.
void FullScreenAdPause::End() { engine::Time::SetTimeScale(1.0f); }

void FullScreenAdPause::StampLastAdShownTime() {
    if (DataScope* data = AdvertisementManager::GetDataScope()) {
        data->UpdatePlayerConfigInt64(PlayerConfigKeyConstants::LAST_AD_SHOWN_TIME_KEY, TimeManager::GetTimeStatic());
    }
}
