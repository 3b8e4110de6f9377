/*
 * Carries out a store review as one routine on the component given to Initialize: it asks for
 * review info, waits, launches the flow with that info and waits again. The service answers
 * through callbacks, which write into a shared FlowAnswer that the routine polls. Initialize has
 * to run first, because a request without a runner is dropped silently.
 */
#include "ApplicationScope/Managers/AndroidRateUsService.h"

#include <memory>
#include <string>

#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

namespace {
constexpr const char* LOG_TAG = "RateUs";

// Held by shared_ptr in both the callback and the routine, so an answer that arrives after the
// routine was stopped still writes to live memory.
struct FlowAnswer {
    bool done = false;
    services::ReviewErrorCode error = services::ReviewErrorCode::NoError;
    std::optional<services::ReviewInfo> info;
};
}  // namespace

void AndroidRateUsService::Initialize(engine::Component& routineRunner) {
    _routineRunner = &routineRunner;
    _reviewManager = &services::IStoreReviewService::Current();
}

void AndroidRateUsService::RequestStoreReview() {
    if (_routineRunner == nullptr) return;
    _routineRunner->StartRoutine(RequestReviewRoutine());
}

engine::Routine AndroidRateUsService::RequestReviewRoutine() {
    TavrixLog::Log("Request Google Play Store Review", LOG_TAG);
    auto request = std::make_shared<FlowAnswer>();
    _reviewManager->RequestReviewFlow([request](services::ReviewErrorCode error, std::optional<services::ReviewInfo> info) {
        request->done = true;
        request->error = error;
        request->info = std::move(info);
    });
    engine::WaitUntil waitForRequest([request] { return request->done; });
    co_await waitForRequest;
    // An answer with no error but no info also ends here, because the launch below dereferences
    // the info.
    if (request->error != services::ReviewErrorCode::NoError || !request->info.has_value()) {
        TavrixLog::WarningLog(std::string("RequestReviewFlow error: ") + services::ToName(request->error), LOG_TAG);
        co_return;
    }
    TavrixLog::Log("Waiting result", LOG_TAG);
    _reviewInfo = std::move(request->info);
    TavrixLog::Log("Get result", LOG_TAG);
    auto launch = std::make_shared<FlowAnswer>();
    _reviewManager->LaunchReviewFlow(*_reviewInfo, [launch](services::ReviewErrorCode error) {
        launch->done = true;
        launch->error = error;
    });
    engine::WaitUntil waitForLaunch([launch] { return launch->done; });
    co_await waitForLaunch;
    // Cleared on success and on error alike, so HasReviewInfo turns false once the launch has
    // answered.
    _reviewInfo.reset();
    if (launch->error != services::ReviewErrorCode::NoError) {
        TavrixLog::WarningLog(std::string("LaunchReviewFlow error: ") + services::ToName(launch->error), LOG_TAG);
    }
}
