/*
 * Picks one review service by the platform the program runs on and passes review requests on to
 * it. On other platforms the pointer stays null, so a request ends after its log line.
 */
#include "ApplicationScope/Managers/RateUsManager.h"

#include "ApplicationScope/Managers/AndroidRateUsService.h"
#include "ApplicationScope/Managers/IOSRateUsService.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/platform/Application.h"

void RateUsManager::Initialize() {
    switch (engine::Application::Platform()) {
        case engine::RuntimePlatform::Android: _rateUsService = std::make_unique<AndroidRateUsService>(); break;
        case engine::RuntimePlatform::IPhonePlayer: _rateUsService = std::make_unique<IOSRateUsService>(); break;
        // Also drops a service left over from an earlier Initialize.
        default: _rateUsService.reset(); break;
    }
    if (_rateUsService != nullptr) _rateUsService->Initialize(*this);
}

void RateUsManager::RequestStoreReview() {
    TavrixLog::Log("Requesting store review", "RateUs");
    if (_rateUsService != nullptr) _rateUsService->RequestStoreReview();
}
