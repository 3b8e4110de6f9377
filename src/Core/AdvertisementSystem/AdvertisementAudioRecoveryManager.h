#pragma once
#include <functional>
#include <memory>

#include "Core/ScopeSystem/VorelManager.h"
#include "Core/ScopeSystem/VorelTask.h"

class IAdAudio;

// Brings the audio back after a full-screen advertisement. On iOS the output is reset once the
// application has focus again (three attempts, then a plain restart); elsewhere the recovery
// completes at once. Completion resumes the music and runs the kept callback. Main thread only.
class AdvertisementAudioRecoveryManager final : public VorelManager {
public:
    static constexpr double RECOVERY_DELAY_SECONDS = 0.25;
    static constexpr int MAX_RESET_ATTEMPTS = 3;

    void DeclareMembers(InjectionMembers& members) override;
    void Reset() override;

    void RecoverAudio(std::function<void()> onCompleted);
    void CancelRecoveryForNewAd() { CancelRecovery(true); }
    void CancelRecovery(bool invokeCompletion);
    bool IsRecovering() const { return _recoveryTask != nullptr || static_cast<bool>(_onRecoveryCompleted); }

    IAdAudio* GetAudio() const { return _audio; }

private:
    engine::Routine RecoverAudioRoutine();
    void CompleteRecovery();

    IAdAudio* _audio = nullptr;  // injected when the scope has one
    std::shared_ptr<VorelTask> _recoveryTask;
    std::function<void()> _onRecoveryCompleted;
};
