#pragma once
#include <memory>
#include <string>

#include "Core/ScopeSystem/Data/ScopeTransferData.h"

class DailyPuzzleCompletedPanelOpenData;

// Opens the main menu: whether it ends the start-up, why it opens ("ingame_back_to_menu",
// "level_completed", ...; empty keeps the main panel's own source) and, after a daily win, the
// daily result screen's open data.
class MainMenuTransferData : public ScopeTransferData {
public:
    MainMenuTransferData() = default;
    MainMenuTransferData(bool isInitialLoading, std::string source)
        : _isInitialLoading(isInitialLoading), _source(std::move(source)) {}

    bool IsInitialLoading() const { return _isInitialLoading; }
    void SetIsInitialLoading(bool value) { _isInitialLoading = value; }

    const std::string& Source() const { return _source; }
    void SetSource(std::string source) { _source = std::move(source); }

    // The localisation key of a notice the menu shows once it opens (empty: none), e.g. why a
    // level could not be opened.
    const std::string& NoticeKey() const { return _noticeKey; }
    void SetNoticeKey(std::string key) { _noticeKey = std::move(key); }

    const std::shared_ptr<::DailyPuzzleCompletedPanelOpenData>& DailyPuzzleCompletedPanelOpenData() const {
        return _dailyPuzzleCompletedPanelOpenData;
    }
    void SetDailyPuzzleCompletedPanelOpenData(std::shared_ptr<::DailyPuzzleCompletedPanelOpenData> openData) {
        _dailyPuzzleCompletedPanelOpenData = std::move(openData);
    }

private:
    bool _isInitialLoading = false;
    std::string _source;
    std::string _noticeKey;
    std::shared_ptr<::DailyPuzzleCompletedPanelOpenData> _dailyPuzzleCompletedPanelOpenData;
};
