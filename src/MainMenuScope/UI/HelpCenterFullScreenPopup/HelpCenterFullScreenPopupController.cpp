/*
 * Runs the help centre as a small state machine over categories, questions, an answer and search.
 * The view's events come in through the On... methods, which choose a navigation method; that
 * method updates the state and selection first and then tells the popup what to draw. Row data and
 * selections are pointers into the FAQ catalog, so its categories and entries must stay in place
 * while the screen uses them. Calls to the popup are guarded against null, so navigation keeps its
 * state even without a view. Write-to-us runs beside this: a log upload limited by a stored time,
 * then a mail.
 */
#include "MainMenuScope/UI/HelpCenterFullScreenPopup/HelpCenterFullScreenPopupController.h"

#include <fmt/format.h>

#include "ApplicationScope/Managers/FirebaseManager.h"
#include "ApplicationScope/Managers/MaxSdkManager.h"
#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "Core/LocalizationSystem/SystemLanguage.h"
#include "Core/NativeMailSystem/NativeMailUtility.h"
#include "Core/TimeSystem/TimeManager.h"
#include "DataScope/DataScope.h"
#include "DataScope/PlayerConfigKeyConstants.h"
#include "MainMenuScope/UI/HelpCenterFullScreenPopup/HelpCenterFaqCatalog.h"
#include "MainMenuScope/UI/HelpCenterFullScreenPopup/HelpCenterFullScreenPopup.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/io/Settings.h"
#include "engine/io/TextUtf.h"
#include "engine/platform/Application.h"
#include "engine/platform/Device.h"

namespace {
constexpr const char* LOG_TAG = "HelpCenter";

// Narrows the view from both ends without copying, so the result points into the caller's text and
// must not outlive it. Text made only of spaces gives an empty view.
std::string_view TrimWhiteSpace(std::string_view text) {
    // Compares against six ASCII characters directly. Bytes of multi-byte UTF-8 letters never
    // match, and there is no locale or negative char to worry about as with std::isspace.
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return text;
}
}  // namespace

// All three managers are optional, so their pointers may stay null and each use below has a
// fallback.
void HelpCenterFullScreenPopupController::DeclareMembers(InjectionMembers& members) {
    members.Of<HelpCenterFullScreenPopupController, BaseFullScreenPopupController>()
        .InjectOptional(_firebaseManager)
        .InjectOptional(_maxSdkManager)
        .InjectOptional(_timeManager);
}

void HelpCenterFullScreenPopupController::Initialize() {
    BaseFullScreenPopupController::Initialize();
    // The cast gives null when the base holds a popup of another type, which is why the methods
    // below test the pointer before drawing.
    _helpCenterPopup = dynamic_cast<HelpCenterFullScreenPopup*>(_baseFullPopup);
}

void HelpCenterFullScreenPopupController::Reset() {
    BaseFullScreenPopupController::Reset();
    _viewState = HelpCenterViewState::Categories;
    _stateBeforeSearch = HelpCenterViewState::Categories;
    _selectedCategory = nullptr;
    _selectedEntry = nullptr;
    _searchQuery.clear();
    // From here on navigation calls still change the state but draw nothing, until Initialize
    // finds a popup again.
    _helpCenterPopup = nullptr;
    _isShowingSearchAnswer = false;
}

void HelpCenterFullScreenPopupController::Show(std::shared_ptr<IQueueableOpenData> openData) {
    // The navigation is cleared before the base Show runs, so nothing left from an earlier visit
    // is current while the popup opens. _stateBeforeSearch needs no clearing here, because
    // OnSearchClicked writes it on entering search from another page.
    _viewState = HelpCenterViewState::Categories;
    _selectedCategory = nullptr;
    _selectedEntry = nullptr;
    _searchQuery.clear();
    _isShowingSearchAnswer = false;
    BaseFullScreenPopupController::Show(std::move(openData));
    // The base may return without having shown the popup; the first page is drawn only when it
    // did.
    if (_isShown) ShowCategories();
}

// ---- navigation ----

void HelpCenterFullScreenPopupController::ShowCategories() {
    _viewState = HelpCenterViewState::Categories;
    _selectedCategory = nullptr;
    _selectedEntry = nullptr;
    if (_helpCenterPopup != nullptr) _helpCenterPopup->ShowCategoryList(CreateCategoryItems());
}

void HelpCenterFullScreenPopupController::ShowQuestions(const HelpCenterFaqCategory& category) {
    _viewState = HelpCenterViewState::Questions;
    // Keeps the address, not a copy: pass a category that lives in the catalog, never a temporary.
    _selectedCategory = &category;
    _selectedEntry = nullptr;
    if (_helpCenterPopup != nullptr)
        _helpCenterPopup->ShowQuestionList(HelpCenterFaqCatalog::Localize(category.NameKey, category.NameFallback),
                                           CreateQuestionItems(category));
}

void HelpCenterFullScreenPopupController::ShowAnswer(const HelpCenterFaqEntry& entry) {
    // _selectedCategory is left alone on purpose of navigation: Back uses it to rebuild the
    // question list this answer came from.
    _selectedEntry = &entry;
    _viewState = HelpCenterViewState::Answer;
    if (_helpCenterPopup != nullptr)
        _helpCenterPopup->ShowAnswer(HelpCenterFaqCatalog::Localize(entry.QuestionKey, entry.QuestionFallback),
                                     HelpCenterFaqCatalog::Localize(entry.AnswerKey, entry.AnswerFallback));
}

void HelpCenterFullScreenPopupController::ShowSearch() {
    // The state changes before the view does, because OnSearchQueryChanged accepts text only in
    // the Search state.
    _viewState = HelpCenterViewState::Search;
    _isShowingSearchAnswer = false;
    if (_helpCenterPopup != nullptr)
        _helpCenterPopup->ShowSearchMode(HelpCenterFaqCatalog::Localize("id_help_center_search", "Search"), _searchQuery);
    ApplySearch(_searchQuery);
}

void HelpCenterFullScreenPopupController::ApplySearch(std::string_view query) {
    _searchQuery = std::string(query);
    const std::string_view trimmed = TrimWhiteSpace(query);
    // Length is counted in UTF-16 units after trimming, not in bytes. " ab " has 2 units and gets
    // the hint; "été" takes 5 bytes but counts as 3 and is searched. A character outside the basic
    // plane counts as 2.
    if (engine::text::Utf8ToUtf16(trimmed).size() < static_cast<size_t>(MIN_SEARCH_QUERY_LENGTH)) {
        // The fallback text spells out the number 3 by itself, so a change to
        // MIN_SEARCH_QUERY_LENGTH has to be carried into the texts too.
        if (_helpCenterPopup != nullptr)
            _helpCenterPopup->ShowSearchEmptyState(
                HelpCenterFaqCatalog::Localize("id_help_center_search_min_characters", "Enter at least 3 characters"));
        return;
    }
    const std::vector<const HelpCenterFaqEntry*> hits = HelpCenterFaqCatalog::SearchEntries(trimmed);
    if (_helpCenterPopup == nullptr) return;
    if (hits.empty()) {
        _helpCenterPopup->ShowSearchEmptyState(
            HelpCenterFaqCatalog::Localize("id_help_center_search_no_matches", "No matches found"));
    } else {
        _helpCenterPopup->ShowSearchResults(CreateSearchItems(hits));
    }
}

void HelpCenterFullScreenPopupController::RestoreStateBeforeSearch() {
    // The input is emptied while the state is still Search, so a change it reports may be handled
    // as an empty search. The page to return to is therefore drawn last, over whatever that
    // produced.
    _searchQuery.clear();
    if (_helpCenterPopup != nullptr) _helpCenterPopup->ClearSearchInput();
    // A page is restored only when its selection is still set; otherwise the player lands on the
    // categories. Search leaves _selectedCategory untouched, so a question list can be rebuilt
    // from it.
    if (_stateBeforeSearch == HelpCenterViewState::Answer && _selectedEntry != nullptr) {
        ShowAnswer(*_selectedEntry);
    } else if (_stateBeforeSearch == HelpCenterViewState::Questions && _selectedCategory != nullptr) {
        ShowQuestions(*_selectedCategory);
    } else {
        ShowCategories();
    }
}

// ---- the view's events ----

void HelpCenterFullScreenPopupController::OnListItemClicked(const HelpCenterListItemData& itemData) {
    // A category wins over an entry, and a row with neither does nothing. The item belongs to the
    // tapped cell, which the redraw may refill, so don't read it after the navigation call.
    if (itemData.Category != nullptr) {
        ShowQuestions(*itemData.Category);
    } else if (itemData.Entry != nullptr) {
        // Must be read before ShowAnswer, which overwrites the state with Answer. Read afterwards
        // it would be false for every row, and Back would skip the search results.
        const bool fromSearch = _viewState == HelpCenterViewState::Search;
        ShowAnswer(*itemData.Entry);
        _isShowingSearchAnswer = fromSearch;
    }
}

void HelpCenterFullScreenPopupController::OnBackClicked() {
    // Each press goes one step up: from an answer in a category to its questions, then to the
    // categories, and the next press closes the screen.
    switch (_viewState) {
        case HelpCenterViewState::Categories: Close(); break;
        case HelpCenterViewState::Questions: ShowCategories(); break;
        case HelpCenterViewState::Answer:
            // Tested before the category because both can hold: a player who opened a category and
            // then searched still has it selected, yet expects to return to the results.
            if (_isShowingSearchAnswer) {
                ShowSearch();
            } else if (_selectedCategory != nullptr) {
                ShowQuestions(*_selectedCategory);
            } else {
                // Reached without a category, for example: search from the categories, open a hit,
                // search again, then press Back twice. The first press restores the answer with
                // the search flag off, the second comes here.
                ShowCategories();
            }
            break;
        case HelpCenterViewState::Search: RestoreStateBeforeSearch(); break;
    }
}

void HelpCenterFullScreenPopupController::OnCloseClicked() { Close(); }

void HelpCenterFullScreenPopupController::OnSearchClicked() {
    // Pressing search while already searching must not store Search as the page to return to; Back
    // would then match neither restore case and drop to the categories.
    if (_viewState != HelpCenterViewState::Search) _stateBeforeSearch = _viewState;
    ShowSearch();
}

void HelpCenterFullScreenPopupController::OnSearchCleared() {
    _searchQuery.clear();
    if (_helpCenterPopup != nullptr) {
        _helpCenterPopup->ClearSearchInput();
        // The tap on the clear button took the focus; the player goes on typing.
        if (_viewState == HelpCenterViewState::Search) _helpCenterPopup->FocusSearchInput();
    }
    // An empty query is below the minimum length, so this replaces old results with the hint.
    ApplySearch("");
}

void HelpCenterFullScreenPopupController::OnSearchQueryChanged(const std::string& query) {
    // Text arriving after the page has changed is dropped; applying it would draw results over a
    // question list or an answer.
    if (_viewState == HelpCenterViewState::Search) ApplySearch(query);
}

void HelpCenterFullScreenPopupController::Close() { Hide(nullptr, nullptr); }

// ---- write to us ----

void HelpCenterFullScreenPopupController::CustomerSupport() {
    // The log goes first, but its outcome is not checked: the mail opens even when the upload is
    // skipped.
    SendLog();
    const std::string to = engine::io::Settings::Get(SUPPORT_MAIL_SETTING);
    NativeMailUtility::SendMail(to, std::string(PRODUCT_NAME) + " Support Mail", BuildSupportMailBody());
}

void HelpCenterFullScreenPopupController::SendLog() {
    if (!CanPlayerSendLog()) {
        TavrixLog::Log("The log went up less than five minutes ago; only the mail opens.", LOG_TAG);
        return;
    }
    TavrixLog::SendLogs();
    if (DataScope* data = GetDataScope()) {
        // The same choice of clock is made in CanPlayerSendLog. Keep the two alike, or the stored
        // time is compared with a different clock.
        const int64_t now = _timeManager != nullptr ? _timeManager->GetTime() : TimeManager::GetTimeStatic();
        // The earliest next upload is kept in the player's config, so a new controller still
        // respects it. Sent at second 1000, it stores 1000 + 5 * 60 = 1300: second 1299 is
        // refused, 1300 is allowed.
        data->UpdatePlayerConfigInt64(PlayerConfigKeyConstants::NEXT_LOG_SEND_TIME_KEY,
                                      now + static_cast<int64_t>(NEXT_LOG_SEND_TIME_OFFSET) * 60);
    }
}

bool HelpCenterFullScreenPopupController::CanPlayerSendLog() const {
    const DataScope* data = GetDataScope();
    // Without player data there is no stored time to check, so the upload is refused.
    if (data == nullptr) return false;
    const int64_t now = _timeManager != nullptr ? _timeManager->GetTime() : TimeManager::GetTimeStatic();
    return now >= data->GetPlayerConfigInt64(PlayerConfigKeyConstants::NEXT_LOG_SEND_TIME_KEY);
}

std::string HelpCenterFullScreenPopupController::BuildSupportMailBody() const {
    const DataScope* data = GetDataScope();
    const SystemLanguage language = ParseSystemLanguage(engine::Device::Language()).value_or(SystemLanguage::Unknown);
    // Five line breaks leave room above the details. A missing manager leaves its line empty
    // instead of removing it, so each detail keeps its position; without player data the level
    // reads 0.
    return fmt::format("\n\n\n\n\nLevel: {0}\n{1}\n{2}\n{3}\n{4}\n{5}\n{6}", data != nullptr ? data->GetCurrentLevel() : 0,
                       engine::Device::Model(), _maxSdkManager != nullptr ? _maxSdkManager->Idfa() : std::string(),
                       _firebaseManager != nullptr ? _firebaseManager->PlayerFirebaseId() : std::string(),
                       engine::Device::OperatingSystem(), SystemLanguageName(language), "v" + engine::Application::Version());
}

// ---- rows ----

std::vector<HelpCenterListItemData> HelpCenterFullScreenPopupController::CreateCategoryItems() {
    std::vector<HelpCenterListItemData> items;
    // The loop takes references because the row stores the element's address; a copied loop
    // variable would leave every row with a dangling pointer.
    for (const HelpCenterFaqCategory& category : HelpCenterFaqCatalog::Categories())
        items.push_back({category.NameKey, category.NameFallback, true, &category, nullptr});
    return items;
}

std::vector<HelpCenterListItemData> HelpCenterFullScreenPopupController::CreateQuestionItems(
    const HelpCenterFaqCategory& category) {
    std::vector<HelpCenterListItemData> items;
    // Rows keep the text keys and fallbacks; the title is localized later, when a cell is bound.
    for (const HelpCenterFaqEntry& entry : category.Entries)
        items.push_back({entry.QuestionKey, entry.QuestionFallback, false, nullptr, &entry});
    return items;
}

std::vector<HelpCenterListItemData> HelpCenterFullScreenPopupController::CreateSearchItems(
    const std::vector<const HelpCenterFaqEntry*>& entries) {
    std::vector<HelpCenterListItemData> items;
    for (const HelpCenterFaqEntry* entry : entries) {
        // Null hits are skipped, so there can be fewer rows than hits. The order of the hits is
        // kept.
        if (entry != nullptr) items.push_back({entry->QuestionKey, entry->QuestionFallback, false, nullptr, entry});
    }
    return items;
}
