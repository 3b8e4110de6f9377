/*
 * Serves the current review service to callers and supplies a local one when none has been set.
 * Current() reads one process-wide pointer and falls back to a single local instance. That
 * instance answers each step inside the call itself: it counts the call, logs it, then reports the
 * scripted error, or a token for a request. The two steps do not depend on each other's state.
 */
#include "services/StoreReview/LocalStoreReviewService.h"

#include <atomic>
#include <string>

#include "engine/io/Settings.h"
#include "engine/platform/UrlOpener.h"

namespace services {
namespace {
// Not owned: whoever sets a service must keep it alive until another one, or nullptr, takes its
// place.
std::atomic<IStoreReviewService*> g_current{nullptr};

// Built on first use, so its log file member is not created while a set service answers every
// Current().
LocalStoreReviewService& StandIn() {
    static LocalStoreReviewService standIn;
    return standIn;
}
}  // namespace

const char* ToName(ReviewErrorCode code) {
    switch (code) {
        case ReviewErrorCode::NoError: return "NoError";
        case ReviewErrorCode::PlayStoreNotFound: return "PlayStoreNotFound";
        case ReviewErrorCode::InvalidRequest: return "InvalidRequest";
        case ReviewErrorCode::InternalError: return "InternalError";
    }
    // Reached only by a value outside the enum, such as an integer cast to it.
    return "InternalError";
}

IStoreReviewService& IStoreReviewService::Current() {
    IStoreReviewService* service = g_current.load();
    return service != nullptr ? *service : StandIn();
}

void IStoreReviewService::SetCurrent(IStoreReviewService* service) { g_current = service; }

LocalStoreReviewService::LocalStoreReviewService() : _file("store_review.jsonl") {}

void LocalStoreReviewService::RequestReviewFlow(RequestCallback onDone) {
    // Counted before the token is built, so the first request after a reset yields "review-1". A
    // request without a callback is still counted and logged.
    ++_requests;
    _file.Append({{"call", "request_review_flow"}, {"error", ToName(_requestError)}});
    if (!onDone) return;
    if (_requestError != ReviewErrorCode::NoError) {
        onDone(_requestError, std::nullopt);
        return;
    }
    onDone(ReviewErrorCode::NoError, ReviewInfo{"review-" + std::to_string(_requests)});
}

void LocalStoreReviewService::LaunchReviewFlow(const ReviewInfo& info, LaunchCallback onDone) {
    ++_launches;
    _file.Append({{"call", "launch_review_flow"}, {"token", info.Token}, {"error", ToName(_launchError)}});
    // A scripted error opens no page. An empty setting opens none either, but the callback still
    // receives NoError.
    if (_launchError == ReviewErrorCode::NoError) {
        const std::string page = engine::io::Settings::Get(STORE_PAGE_SETTING);
        if (!page.empty()) engine::platform::UrlOpener::Open(page);
    }
    if (onDone) onDone(_launchError);
}

void LocalStoreReviewService::ResetForTests() {
    _requestError = ReviewErrorCode::NoError;
    _launchError = ReviewErrorCode::NoError;
    // Token numbering starts over at "review-1"; lines already logged stay in the file.
    _requests = 0;
    _launches = 0;
}

}  // namespace services
