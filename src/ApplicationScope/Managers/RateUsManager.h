#pragma once
#include <array>
#include <string>

#include "Core/ScopeSystem/VorelManager.h"

// In-app store review. At start-up it sets up the review flow of the build's platform.
class RateUsManager final : public VorelManager {
public:
    // Levels at which the level end asks for a rating.
    static constexpr std::array<int, 6> RateUsShowLevels{14, 64, 114, 164, 214, 264};

    void Initialize() override;

    bool IsReviewServiceReady() const { return _isReviewServiceReady; }
    const std::string& ReviewStore() const { return _reviewStore; }  // "google_play" or "app_store"

private:
    bool _isReviewServiceReady = false;
    std::string _reviewStore;
};
