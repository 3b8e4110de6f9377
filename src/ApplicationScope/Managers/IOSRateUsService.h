#pragma once
#include "ApplicationScope/Managers/IRateUsPlatformService.h"

// The iOS build asks nothing of the store yet.
class IOSRateUsService final : public IRateUsPlatformService {
public:
    void Initialize(engine::Component& routineRunner) override { (void)routineRunner; }
    void RequestStoreReview() override {}
};
