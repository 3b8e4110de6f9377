#include "ApplicationScope/Managers/RateUsManager.h"

#include "engine/platform/Application.h"

void RateUsManager::Initialize() {
    _reviewStore = engine::Application::Platform() == engine::RuntimePlatform::IPhonePlayer ? "app_store" : "google_play";
    _isReviewServiceReady = true;
}
