#pragma once
#include <string>

#include "Core/UISystem/FullScreenPopup/BaseFullScreenPopupController.h"

// The controller of the leaderboard season reward screen. Its view is not built yet: a show gives the queue back at once.
class LeaderboardRewardFullScreenPopupController final : public BaseFullScreenPopupController {
public:
    static constexpr const char* VIEW_NAME = "LeaderboardRewardFullScreenPopup";

    std::string GetControllerName() const override { return "LeaderboardRewardFullScreenPopupController"; }

protected:
    UISortingLayer SortingLayer() const override { return UISortingLayer::Popup; }
};
