#pragma once
#include <functional>
#include <optional>
#include <string>

namespace services {

// The outcome codes of the platform's in-app review service.
enum class ReviewErrorCode : int { NoError = 0, PlayStoreNotFound = 1, InvalidRequest = 2, InternalError = 3 };
const char* ToName(ReviewErrorCode code);

// What a launch needs from a finished request.
struct ReviewInfo {
    std::string Token;
};

// The in-app store review service: ask for a review flow, then launch it. Whether the store
// shows its sheet is the store's decision; only an error code comes back. Callbacks run on the
// main thread, in a later frame or at once.
class IStoreReviewService {
public:
    using RequestCallback = std::function<void(ReviewErrorCode error, std::optional<ReviewInfo> info)>;
    using LaunchCallback = std::function<void(ReviewErrorCode error)>;

    virtual ~IStoreReviewService() = default;
    virtual void RequestReviewFlow(RequestCallback onDone) = 0;
    virtual void LaunchReviewFlow(const ReviewInfo& info, LaunchCallback onDone) = 0;

    static IStoreReviewService& Current();
    static void SetCurrent(IStoreReviewService* service);  // nullptr restores the stand-in
};

}  // namespace services
