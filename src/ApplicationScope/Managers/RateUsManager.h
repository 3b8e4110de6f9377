#pragma once
#include <string>

#include "Core/ScopeSystem/VorelManager.h"

// In-app store review. At start-up it sets up the review flow of the build's platform.
class RateUsManager final : public VorelManager {
public:
    void Initialize() override;

    bool IsReviewServiceReady() const { return _isReviewServiceReady; }
    const std::string& ReviewStore() const { return _reviewStore; }  // "google_play" or "app_store"

private:
    bool _isReviewServiceReady = false;
    std::string _reviewStore;
};
