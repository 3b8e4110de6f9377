#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Core/UISystem/FullScreenPopup/BaseFullScreenPopupController.h"
#include "MainMenuScope/UI/HelpCenterFullScreenPopup/HelpCenterListItemData.h"

class FirebaseManager;
class HelpCenterFullScreenPopup;
class MaxSdkManager;
class TimeManager;
struct HelpCenterFaqCategory;
struct HelpCenterFaqEntry;

// The help centre: categories, their questions, an answer, a search over every question and
// answer, and write-to-us (the log goes up at most every five minutes, then the support mail
// opens). Back walks one step up; close leaves from anywhere. Main thread only.
class HelpCenterFullScreenPopupController final : public BaseFullScreenPopupController {
public:
    static constexpr const char* VIEW_NAME = "HelpCenterFullScreenPopup";
    static constexpr int NEXT_LOG_SEND_TIME_OFFSET = 5;  // minutes
    static constexpr int MIN_SEARCH_QUERY_LENGTH = 3;
    // Configuration: the maker's support mailbox.
    static constexpr const char* SUPPORT_MAIL_SETTING = "support_mail_address";
    static constexpr const char* PRODUCT_NAME = "Letterbreak";

    std::string GetControllerName() const override { return "HelpCenterFullScreenPopupController"; }
    void DeclareMembers(InjectionMembers& members) override;
    void Initialize() override;
    void Reset() override;
    void Show(std::shared_ptr<IQueueableOpenData> openData) override;

    // ---- navigation ----
    void ShowCategories();
    void ShowQuestions(const HelpCenterFaqCategory& category);
    void ShowAnswer(const HelpCenterFaqEntry& entry);
    void ShowSearch();
    void ApplySearch(std::string_view query);
    void RestoreStateBeforeSearch();

    // ---- the view's events ----
    void OnListItemClicked(const HelpCenterListItemData& itemData);
    void OnBackClicked();
    void OnCloseClicked();
    void OnSearchClicked();
    void OnSearchCleared();
    void OnSearchQueryChanged(const std::string& query);
    void OnWriteToUsClicked() { CustomerSupport(); }

    // ---- write to us ----
    void CustomerSupport();
    void SendLog();
    bool CanPlayerSendLog() const;
    // The mail's body: room for the player's words, then what support needs to find them.
    std::string BuildSupportMailBody() const;

    // ---- rows ----
    static std::vector<HelpCenterListItemData> CreateCategoryItems();
    static std::vector<HelpCenterListItemData> CreateQuestionItems(const HelpCenterFaqCategory& category);
    static std::vector<HelpCenterListItemData> CreateSearchItems(const std::vector<const HelpCenterFaqEntry*>& entries);

    // ---- queries ----
    HelpCenterViewState ViewState() const { return _viewState; }
    const std::string& SearchQuery() const { return _searchQuery; }
    bool IsShowingSearchAnswer() const { return _isShowingSearchAnswer; }
    const HelpCenterFaqCategory* SelectedCategory() const { return _selectedCategory; }
    const HelpCenterFaqEntry* SelectedEntry() const { return _selectedEntry; }
    HelpCenterFullScreenPopup* GetHelpCenterPopup() const { return _helpCenterPopup; }

private:
    void Close();

    FirebaseManager* _firebaseManager = nullptr;  // injected when the scope has one
    MaxSdkManager* _maxSdkManager = nullptr;      // injected when the scope has one
    TimeManager* _timeManager = nullptr;          // injected when the scope has one
    HelpCenterFullScreenPopup* _helpCenterPopup = nullptr;
    HelpCenterViewState _viewState = HelpCenterViewState::Categories;
    HelpCenterViewState _stateBeforeSearch = HelpCenterViewState::Categories;
    const HelpCenterFaqCategory* _selectedCategory = nullptr;
    const HelpCenterFaqEntry* _selectedEntry = nullptr;
    std::string _searchQuery;
    bool _isShowingSearchAnswer = false;
};
