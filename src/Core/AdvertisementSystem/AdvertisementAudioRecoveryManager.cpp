/*
 * Runs one audio recovery at a time as a coroutine task whose completion callback is held beside
 * it. RecoverAudio finishes any earlier recovery, stores the new callback and starts the routine;
 * each way out of the routine goes through CompleteRecovery. A cancel stops the task and either
 * completes in its place or drops the callback unrun.
 */
#include "Core/AdvertisementSystem/AdvertisementAudioRecoveryManager.h"

#include <fmt/format.h>

#include "Core/AdvertisementSystem/IAdAudio.h"
#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "TavrixSDK/Core/DefineSymbolUtility.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/audio/AudioMixer.h"
#include "engine/platform/Application.h"

namespace {
bool HasFocus() { return engine::Application::IsFocused(); }
}  // namespace

void AdvertisementAudioRecoveryManager::DeclareMembers(InjectionMembers& members) {
    members.Of<AdvertisementAudioRecoveryManager, VorelManager>().InjectOptional(_audio);
}

void AdvertisementAudioRecoveryManager::Reset() {
    VorelManager::Reset();
    CancelRecovery(false);
}

void AdvertisementAudioRecoveryManager::RecoverAudio(std::function<void()> onCompleted) {
    // The earlier recovery must finish before the new callback is stored, or the cancel would run
    // the new callback in place of the old one.
    CancelRecovery(true);
    _onRecoveryCompleted = std::move(onCompleted);
    _recoveryTask = GetNewTask([this] { return RecoverAudioRoutine(); });
    _recoveryTask->Start();
}

// With neither a task nor a callback pending this does nothing, so the music is not resumed
// either.
void AdvertisementAudioRecoveryManager::CancelRecovery(bool invokeCompletion) {
    if (_recoveryTask != nullptr) {
        _recoveryTask->Stop();
    } else if (!_onRecoveryCompleted) {
        return;
    }
    _recoveryTask = nullptr;
    if (invokeCompletion) {
        CompleteRecovery();
    } else {
        _onRecoveryCompleted = {};
    }
}

void AdvertisementAudioRecoveryManager::CompleteRecovery() {
    // Both members are cleared before the callback runs, so a callback that calls RecoverAudio
    // again keeps what it stores.
    std::function<void()> callback = std::exchange(_onRecoveryCompleted, {});
    _recoveryTask = nullptr;
    if (_audio != nullptr) _audio->ResumeCurrentMusic();
    if (callback) callback();
}

engine::Routine AdvertisementAudioRecoveryManager::RecoverAudioRoutine() {
    if (!DefineSymbolUtility::IsIOS() || DefineSymbolUtility::IsEditor()) {
        CompleteRecovery();
        co_return;
    }
    int attempts = 0;
    while (true) {
        if (attempts >= MAX_RESET_ATTEMPTS) {
            TavrixLog::WarningLog("Advertisement audio recovery reset failed. Falling back to audio output restart.", "Ads");
            engine::WaitUntil focusedAgain(HasFocus);
            co_await focusedAgain;
            engine::AudioMixer::RestartOutput();
            co_await engine::WaitFrames(2);
            CompleteRecovery();
            co_return;
        }
        engine::WaitUntil focused(HasFocus);
        co_await focused;
        co_await engine::WaitForSecondsRealtime(RECOVERY_DELAY_SECONDS);
        // Focus lost during the delay sends the loop back to waiting without using up an attempt.
        if (!engine::Application::IsFocused()) continue;
        const bool reset = engine::AudioMixer::RestartOutput();
        ++attempts;
        TavrixLog::Log(
            fmt::format("Advertisement audio recovery reset. Attempt: {0}, Success: {1}", attempts, TavrixLog::BoolText(reset)),
            "Ads");
        if (!reset) continue;
        co_await engine::NextFrame();
        engine::AudioMixer::RestartOutput();
        co_await engine::WaitFrames(2);
        // Losing focus here repeats the reset, and this attempt still counts towards the limit.
        if (engine::Application::IsFocused()) {
            CompleteRecovery();
            co_return;
        }
    }
}
