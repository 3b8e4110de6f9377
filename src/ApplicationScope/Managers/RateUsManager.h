#pragma once
#include <array>
#include <memory>

#include "ApplicationScope/Managers/IRateUsPlatformService.h"
#include "Core/ScopeSystem/VorelManager.h"

// In-app store review. At start-up it sets up the review service of the build's platform.
class RateUsManager final : public VorelManager {
public:
    // Levels at which the level end asks for a rating.
    static constexpr std::array<int, 6> RateUsShowLevels{14, 64, 114, 164, 214, 264};

    void Initialize() override;

    // Logs, then asks the platform's service (none: nothing more happens).
    void RequestStoreReview();
    IRateUsPlatformService* GetRateUsService() const { return _rateUsService.get(); }

private:
    std::unique_ptr<IRateUsPlatformService> _rateUsService;
};
