#pragma once

namespace engine {
class Component;
}

// A platform's in-app store review. The runner is the component its routines run on.
class IRateUsPlatformService {
public:
    virtual ~IRateUsPlatformService() = default;
    virtual void Initialize(engine::Component& routineRunner) = 0;
    virtual void RequestStoreReview() = 0;
};
