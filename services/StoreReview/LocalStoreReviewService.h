#pragma once
#include "services/Local/JsonLinesFile.h"
#include "services/StoreReview/IStoreReviewService.h"

namespace services {

// Stand-in review service: a request answers at once; a launch opens the store's page of the
// game (setting "store_review_url") through the platform's link opener. Calls go to
// services/store_review.jsonl. Tests script an error for either step.
class LocalStoreReviewService final : public IStoreReviewService {
public:
    static constexpr const char* STORE_PAGE_SETTING = "store_review_url";

    LocalStoreReviewService();
    void RequestReviewFlow(RequestCallback onDone) override;
    void LaunchReviewFlow(const ReviewInfo& info, LaunchCallback onDone) override;

    // ---- test hooks ----
    void SetRequestError(ReviewErrorCode error) { _requestError = error; }
    void SetLaunchError(ReviewErrorCode error) { _launchError = error; }
    int LaunchCount() const { return _launches; }
    void ResetForTests();

private:
    JsonLinesFile _file;
    ReviewErrorCode _requestError = ReviewErrorCode::NoError;
    ReviewErrorCode _launchError = ReviewErrorCode::NoError;
    int _requests = 0;
    int _launches = 0;
};

}  // namespace services
