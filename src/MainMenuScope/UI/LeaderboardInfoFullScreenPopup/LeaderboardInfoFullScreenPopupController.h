#pragma once
#include <string>

#include "Core/UISystem/FullScreenPopup/BaseFullScreenPopupController.h"

// The controller of the leaderboard info screen. Its view is not built yet: a show gives the queue back at once.
class LeaderboardInfoFullScreenPopupController final : public BaseFullScreenPopupController {
public:
    static constexpr const char* VIEW_NAME = "LeaderboardInfoFullScreenPopup";

    std::string GetControllerName() const override { return "LeaderboardInfoFullScreenPopupController"; }

protected:
    UISortingLayer SortingLayer() const override { return UISortingLayer::Popup; }
};
