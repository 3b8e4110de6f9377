#pragma once
#include <optional>

#include "ApplicationScope/Managers/IRateUsPlatformService.h"
#include "engine/routine/Routine.h"
#include "services/StoreReview/IStoreReviewService.h"

// The store review through the platform's in-app review service: ask for a flow, then launch
// it. Errors are logged as warnings and end the request; the caller is never told.
class AndroidRateUsService final : public IRateUsPlatformService {
public:
    void Initialize(engine::Component& routineRunner) override;
    void RequestStoreReview() override;

    bool HasReviewInfo() const { return _reviewInfo.has_value(); }  // only while a request runs

private:
    engine::Routine RequestReviewRoutine();

    engine::Component* _routineRunner = nullptr;  // the manager that owns this service
    services::IStoreReviewService* _reviewManager = nullptr;
    std::optional<services::ReviewInfo> _reviewInfo;
};
