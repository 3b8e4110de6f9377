/*
 * Backs the development options panel: it builds the panel's rows and carries out what they do to
 * player data, the level in play, ads, the menu and the leaderboard. OnStartup creates the single
 * instance and hands the panel the rows from Options, whose callbacks hold a pointer to that
 * instance. Actions look up the data scope or scene objects when pressed and give up when these
 * are absent. Related changes to stored data are grouped under a DataScope::Booking. Setters that
 * call OnPropertyChanged announce the change to listeners and to the panel.
 */
#include "ApplicationScope/DebugOptions/SROptions.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>
#include <system_error>

#include <fmt/format.h>

#include "ApplicationScope/ApplicationScope.h"
#include "ApplicationScope/Data/ItemType.h"
#include "ApplicationScope/DebugOptions/DebugLevelFlags.h"
#include "ApplicationScope/Leaderboard/LeaderboardManager.h"
#include "ApplicationScope/Managers/BackgroundManager.h"
#include "ApplicationScope/Managers/DailyPuzzleManager.h"
#include "ApplicationScope/SagaJourney/SagaJourneyService.h"
#include "Core/AdvertisementSystem/AdvertisementManager.h"
#include "Core/AdvertisementSystem/BannerService.h"
#include "Core/RemoteConfigSystem/RemoteValues.h"
#include "Core/TimeSystem/TimeManager.h"
#include "Core/UISystem/Managers/UIManager.h"
#include "DataScope/DataScope.h"
#include "DataScope/PlayerConfigKeyConstants.h"
#include "DataScope/PlayerPrefsManager.h"
#include "GameplayScope/Board/Data/TargetWordTileLayoutSolver.h"
#include "ResourcesScope/LevelConstants.h"
#include "TavrixSDK/Ads/Managers/TavrixAds.h"
#include "TavrixSDK/Ads/Utility/AdUnitStateDebugger.h"
#include "TavrixSDK/Core/DefineSymbolUtility.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/io/Files.h"
#include "engine/io/Prefs.h"
#include "engine/io/TextUtf.h"
#include "engine/scene/Scene.h"
#include "services/Ads/IAdsMediation.h"

namespace {

namespace Keys = PlayerConfigKeyConstants;
using services::DebugOption;

// Each text is handed to the panel whole as the row's group. The numbers 08, 09 and 10 are used
// twice, so the words after them are what keep those groups apart.
constexpr const char* LEVEL = "01. Level";
constexpr const char* INVENTORY = "03. Inventory";
constexpr const char* GAMEPLAY = "05. Gameplay";
constexpr const char* ADS = "06. Ads";
constexpr const char* BACKGROUND = "07. Background";
constexpr const char* DAILY_PUZZLE = "08. Daily Puzzle";
constexpr const char* DAILY_DASH = "08. Daily Dash";
constexpr const char* UTILITY = "09. Utility";
constexpr const char* FORTUNE_WHEEL = "09. Fortune Wheel";
constexpr const char* SAGA_JOURNEY = "10. Saga Journey";
constexpr const char* LEADERBOARD = "10. Leaderboard";
constexpr const char* LEADERBOARD_TILE = "11. Leaderboard";

void Log(std::string_view message) { TavrixLog::Log(message, SROptions::LOG_TAG); }
void Warn(std::string_view message) { TavrixLog::WarningLog(message, SROptions::LOG_TAG); }

// Searches the scene again on each call and keeps no pointer, since the level, menu or UI can come
// and go. Callers must test the result for null.
template <class T>
T* Find() {
    return engine::Scene::FindObjectOfType<T>();
}

// Saves the preferences now instead of leaving the change to a later save. Callers that hold a
// booking call this before it ends.
void Flush(DataScope& data) { data.GetPlayerPrefsManager().Save(); }

// ---- rows ----

DebugOption Row(const char* category, int sort, const char* displayName, const char* name, DebugOption::Kind kind) {
    DebugOption option;
    option.category = category;
    option.sort = sort;
    option.displayName = displayName;
    option.name = name;
    option.kind = kind;
    return option;
}

// A row that only runs press; it has no value, so get and set stay unset.
DebugOption Button(const char* category, int sort, const char* displayName, const char* name, std::function<void()> press) {
    DebugOption option = Row(category, sort, displayName, name, DebugOption::Kind::Action);
    option.invoke = std::move(press);
    return option;
}

DebugOption Number(const char* category, int sort, const char* displayName, const char* name, std::function<int()> get,
                   std::function<void(int)> set) {
    DebugOption option = Row(category, sort, displayName, name, DebugOption::Kind::Int);
    option.get = std::move(get);
    option.set = std::move(set);
    return option;
}

DebugOption Switch(const char* category, int sort, const char* displayName, const char* name, std::function<bool()> get,
                   std::function<void(bool)> set) {
    DebugOption option = Row(category, sort, displayName, name, DebugOption::Kind::Bool);
    // The option carries its value as an int whatever its kind, so a switch is wrapped: true reads
    // as 1 and false as 0, and on writing, any number other than 0 counts as true.
    option.get = [get = std::move(get)] { return get() ? 1 : 0; };
    option.set = [set = std::move(set)](int value) { set(value != 0); };
    return option;
}

// ---- the level check ----

std::string Lower(std::string text) {
    // The lambda takes an unsigned char because std::tolower is undefined for negative values,
    // which a plain char can hold for bytes outside ASCII.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Whole numbers of a level list: pieces between commas, line ends, spaces and tabs.
std::vector<int> ParseLevelList(std::string_view text) {
    std::vector<int> numbers;
    size_t start = 0;
    // The bound is <= so that a text ending in a separator yields one last empty piece and then
    // leaves by the break below. "12, 7" splits into "12", an empty piece and "7", which gives 12
    // and 7.
    while (start <= text.size()) {
        const size_t end = text.find_first_of(",\n\r \t", start);
        const std::string_view piece = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        int value = 0;
        if (!piece.empty()) {
            const auto [last, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
            // The number counts only when it uses up the whole piece: "7a" is dropped, as is a
            // number too large for an int. A leading minus is accepted.
            if (error == std::errc{} && last == piece.data() + piece.size()) numbers.push_back(value);
        }
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return numbers;
}

// Lists the direct children of a folder, either its directories or everything else. A folder that
// cannot be opened gives an empty list, because the iterator takes an error code.
std::vector<std::filesystem::path> SortedEntries(const std::filesystem::path& folder, bool directories) {
    std::vector<std::filesystem::path> entries;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        std::error_code kindError;
        const bool isDirectory = entry.is_directory(kindError);
        // An entry whose kind cannot be read reports false and so lands among the non-directories.
        if (isDirectory == directories) entries.push_back(entry.path());
    }
    // The iterator's order is unspecified; sorting gives the log the same order on each run.
    std::sort(entries.begin(), entries.end());
    return entries;
}

}  // namespace

// Gathers the build's own flags. OnStartup takes them as a parameter, so a caller can also pass a
// set of its own.
DebugBuildFlags DebugBuildFlags::Current() {
    return DebugBuildFlags{DefineSymbolUtility::IsDevelopmentMode(), DefineSymbolUtility::IsEditor(),
                           DefineSymbolUtility::IsLevelEditor()};
}

// ---- start-up ----

void SROptions::OnStartup(DebugBuildFlags flags) {
    // Any one of the three flags is enough to bring up the panel; with none set, no instance is
    // created.
    if (!flags.development && !flags.editor && !flags.levelEditor) return;
    // A repeated call leaves the existing instance and its rows alone, so the rows are not added
    // twice.
    if (_current != nullptr) return;
    // The instance is created before Options is called, since the row callbacks capture its
    // address.
    _current = std::make_unique<SROptions>();
    services::DebugPanel::Initialize();
    services::DebugPanel::AddOptionContainer(_current->Options());
}

void SROptions::ResetForTests() {
    // The panel goes first: its rows point into the instance that the next line destroys.
    services::DebugPanel::Shutdown();
    _current.reset();
}

// Null while there is no application scope, so each caller tests the result before use.
DataScope* SROptions::Data() {
    ApplicationScope* application = ApplicationScope::Instance();
    return application != nullptr ? application->GetDataScope() : nullptr;
}

// Reports a changed value three ways: through both events and to the panel. The name is the one
// that Options gives the row, for example "SetCurrentLevel", not the text shown to the user.
void SROptions::OnPropertyChanged(const std::string& name) {
    PropertyChanged.Invoke(name);
    InterfacePropertyChangedEventHandler.Invoke(name);
    services::DebugPanel::NotifyPropertyChanged(name);
}

// ---- 01. Level ----

int SROptions::GetSetCurrentLevel() const {
    const DataScope* data = Data();
    // Without player data the row shows the number last entered, so the field still works as an
    // input.
    return data != nullptr ? data->GetCurrentLevel() : _setCurrentLevel;
}

void SROptions::SetSetCurrentLevel(int value) {
    // Levels count from 1, so 0 or -5 becomes 1.
    _setCurrentLevel = std::max(1, value);
    if (DataScope* data = Data()) {
        // The saved board belongs to the level being left, so it is cleared before the new number
        // is stored.
        data->ClearLevelProgress();
        data->SetCurrentLevel(_setCurrentLevel);
    }
    // The stored number can differ from the one typed because of the limit above, so the panel is
    // told to read it again.
    OnPropertyChanged("SetCurrentLevel");
}

void SROptions::WinLevel() {
    IDebugLevel* game = Find<IDebugLevel>();
    if (game == nullptr) {
        Warn("Win Level can only be used during gameplay.");
        return;
    }
    // The level decides how to win itself; this class knows it only through the IDebugLevel
    // interface.
    game->DebugWinLevel();
}

bool SROptions::GetShowFirstLetter() const { return DebugLevelFlags::ShowFirstLetter; }

void SROptions::SetShowFirstLetter(bool value) {
    // The switch is static and not written to player data, so it lasts for the process.
    DebugLevelFlags::ShowFirstLetter = value;
    OnPropertyChanged("ShowFirstLetter");
}

// Runs the check on the app's own asset folders; the work is in CheckLevelLists, which takes both
// roots as parameters and so can run on other folders.
void SROptions::LevelCheck() {
    const std::filesystem::path assets = engine::io::Files::AssetsDir();
    CheckLevelLists(assets / LevelConstants::LEVEL_LISTS_FOLDER_NAME, assets / LevelConstants::LEVELS_FOLDER_NAME);
}

// Takes each language folder under levelListRoot, reads the level numbers in each of its list
// files and looks for a file per number in the folder of the same name under levelRoot. It reports
// through the log only and changes no file. A problem with one list or language is logged and the
// loop moves on; only a missing root or no languages at all ends the check.
void SROptions::CheckLevelLists(const std::filesystem::path& levelListRoot, const std::filesystem::path& levelRoot) {
    const char* tag = DOWNLOADED_LEVEL_CHECK_LOG_CONTEXT;
    std::error_code error;
    // The overload with an error code returns false for a missing or unreadable path instead of
    // throwing.
    if (!std::filesystem::is_directory(levelListRoot, error)) {
        TavrixLog::WarningLog("LevelLists folder not found at: " + levelListRoot.string(), tag);
        return;
    }
    const std::vector<std::filesystem::path> languages = SortedEntries(levelListRoot, true);
    if (languages.empty()) {
        TavrixLog::WarningLog("No language folders found under LevelLists.", tag);
        return;
    }
    for (const std::filesystem::path& languageFolder : languages) {
        const std::string language = languageFolder.filename().string();
        std::vector<std::filesystem::path> lists = SortedEntries(languageFolder, false);
        // Skips companion ".meta" files, whatever their letter case. The size test comes first
        // because name.size() - 5 would wrap around for a shorter name.
        std::erase_if(lists, [](const std::filesystem::path& file) {
            const std::string name = Lower(file.filename().string());
            return name.size() >= 5 && name.compare(name.size() - 5, 5, ".meta") == 0;
        });
        if (lists.empty()) {
            TavrixLog::WarningLog(language + " - no level lists found.", tag);
            continue;
        }
        // The list folder and the level folder are matched by language name alone.
        const std::filesystem::path levelFolder = levelRoot / language;
        for (const std::filesystem::path& list : lists) {
            std::string displayName = list.filename().string();
            // Only the logged name is changed; the file is still opened by its real path.
            std::replace(displayName.begin(), displayName.end(), '_', ' ');
            std::vector<int> numbers;
            std::ifstream in(list, std::ios::binary);
            // A file that cannot be opened leaves numbers empty, so the check further down logs a
            // second line for it and goes on to the next list.
            if (!in) {
                TavrixLog::WarningLog(fmt::format("Failed to read level list file '{0}': {1}", list.string(),
                                                  std::error_code(errno, std::generic_category()).message()),
                                      tag);
            } else {
                std::ostringstream text;
                text << in.rdbuf();
                numbers = ParseLevelList(text.str());
            }
            if (numbers.empty()) {
                TavrixLog::WarningLog(fmt::format("{0} - {1} - level list is empty or unreadable.", language, displayName), tag);
                continue;
            }
            std::vector<int> missing;
            // Repeats in a list are not removed: a missing level listed twice is counted and
            // printed twice.
            for (const int number : numbers) {
                std::error_code existsError;
                // The file name is the bare number plus the extension, without leading zeros.
                const auto file = levelFolder / (std::to_string(number) + LevelConstants::LEVEL_FILE_EXTENSION);
                if (!std::filesystem::is_regular_file(file, existsError)) missing.push_back(number);
            }
            if (missing.empty()) {
                // The pair shows listed levels and missing ones, so a complete list of 50 levels
                // prints 50/0.
                TavrixLog::Log(fmt::format("{0} - {1} - {2}/{3} tüm levellar var.", language, displayName, numbers.size(), 0),
                               tag);
                continue;
            }
            // Lists need not be in numeric order, so the missing numbers are sorted for reading. A
            // list of 3, 2, 1 with only level 2 present prints 3/2 and then 1,3.
            std::sort(missing.begin(), missing.end());
            TavrixLog::WarningLog(fmt::format("{0} - {1} - {2}/{3} - {4} nolu levellar eksik.", language, displayName,
                                              numbers.size(), missing.size(), fmt::join(missing, ",")),
                                  tag);
        }
    }
}

// The level code reads this static switch; while it is off, level progress is not saved.
bool SROptions::GetSaveLevelActive() const { return DebugLevelFlags::SaveLevelActive; }
void SROptions::SetSaveLevelActive(bool value) { DebugLevelFlags::SaveLevelActive = value; }

// ---- 03. Inventory ----

void SROptions::UpdateInventory() {
    // The UI manager is only tested for presence here; the amounts go through the data scope.
    if (Find<UIManager>() == nullptr) {
        Warn("UIManager is null");
        return;
    }
    DataScope* data = Data();
    if (data == nullptr) return;
    // Stays alive to the end of the function, so the changes to all three items fall within one
    // booking.
    DataScope::Booking booking(data);
    // Pairs each item with the address of its input field, so the loop can both read the amount
    // and set it back to 0.
    const std::pair<ItemType, int*> amounts[] = {
        {ItemType::Coin, &CoinsToAdd}, {ItemType::Hint, &HintBoosterToAdd}, {ItemType::Firework, &FireworkBoosterToAdd}};
    for (const auto& [item, amount] : amounts) {
        // A field left at 0 books nothing. A negative amount is passed on as it is, so it asks for
        // a deduction.
        if (*amount == 0) continue;
        // The field is cleared right after, so a second press does not add the same amount again.
        data->UpdateInventoryItemAmount(static_cast<int>(item), *amount, INVENTORY_SOURCE);
        *amount = 0;
    }
}

// ---- 05. Gameplay ----

int SROptions::GetMaxSingleColumnWordCount() const { return TargetWordTileLayoutSolver::MaxSingleColumnWordCount; }
// Written straight to the solver's static value, with no limit applied and nothing stored in
// player data.
void SROptions::SetMaxSingleColumnWordCount(int value) { TargetWordTileLayoutSolver::MaxSingleColumnWordCount = value; }

int SROptions::GetLevelEndProgress() const {
    const DataScope* data = Data();
    // Shows 0 when there is no player data to read.
    return data != nullptr ? data->GetPlayerConfig(Keys::LEVEL_END_PROGRESS_KEY) : 0;
}

void SROptions::SetLevelEndProgress(int value) {
    // Without player data the entered value is dropped, and the getter goes on returning 0.
    if (DataScope* data = Data()) data->UpdatePlayerConfig(Keys::LEVEL_END_PROGRESS_KEY, value);
}

// Only a stored 1 means on; a missing key takes the default 0 and reads as off.
bool SROptions::GetShortFreePackCooldown() const { return engine::io::Prefs::GetInt(SHORT_FREE_PACK_COOLDOWN_PREF_KEY, 0) == 1; }

void SROptions::SetShortFreePackCooldown(bool value) {
    // Goes directly to the engine preferences rather than the data scope, so it works without an
    // application scope and is saved at once.
    engine::io::Prefs::SetInt(SHORT_FREE_PACK_COOLDOWN_PREF_KEY, value ? 1 : 0);
    engine::io::Prefs::Save();
    OnPropertyChanged("ShortFreePackCooldown");
}

// Collects the words as well as listing them: the log shows what DebugCollectAllExtraWords has
// just collected, so a second press normally finds none left.
void SROptions::ShowAllExtraWords() {
    IDebugLevel* game = Find<IDebugLevel>();
    if (game == nullptr) {
        Warn("Show All Extra Words can only be used during gameplay.");
        return;
    }
    const std::vector<std::u16string> words = game->DebugCollectAllExtraWords();
    // An empty result is a normal outcome, logged as information and not as a warning.
    if (words.empty()) {
        Log("No uncollected extra words remaining.");
        return;
    }
    std::string joined;
    for (const std::u16string& word : words) {
        if (!joined.empty()) joined += ", ";
        // The level's words are UTF-16, while the log line is built from 8-bit text.
        joined += engine::text::Utf16ToUtf8(word);
    }
    Log(fmt::format("Collected Extra Words ({0}): {1}", words.size(), joined));
}

// These two menu settings are static values that last for the process; none of them goes to player
// data.
bool SROptions::GetHideCelebrationTexts() const { return DebugMenuFlags::HideCelebrationText; }
void SROptions::SetHideCelebrationTexts(bool value) { DebugMenuFlags::HideCelebrationText = value; }
int SROptions::GetLevelEndAnimationType() const { return DebugMenuFlags::LevelEndAnimationType; }
void SROptions::SetLevelEndAnimationType(int value) { DebugMenuFlags::LevelEndAnimationType = value; }
// The three log settings belong to the logger. This class keeps no copy, so a change made
// elsewhere shows here on the next read.
bool SROptions::GetLogsActive() const { return TavrixLog::DisplayLoggingActive(); }
void SROptions::SetLogsActive(bool value) { TavrixLog::SetDisplayLoggingActive(value); }
bool SROptions::GetIncludeStackTrace() const { return TavrixLog::IncludeStackTrace(); }
void SROptions::SetIncludeStackTrace(bool value) { TavrixLog::SetIncludeStackTrace(value); }
bool SROptions::GetFileLoggingActive() const { return TavrixLog::FileLoggingActive(); }
void SROptions::SetFileLoggingActive(bool value) { TavrixLog::SetFileLoggingActive(value); }

// Only remembers the choice; ShowExpression plays it.
void SROptions::SetDebugExpressionScenario(DebugExpressionScenario value) {
    _debugExpressionScenario = value;
    OnPropertyChanged("DebugExpressionScenario");
}

void SROptions::ShowExpression() {
    IDebugExpressions* expressions = Find<IDebugExpressions>();
    if (expressions == nullptr) {
        Warn("Show Expression can only be used during gameplay.");
        return;
    }
    // Uses the scenario last chosen in the row above this button.
    expressions->DebugShowExpressionScenario(_debugExpressionScenario);
    // The praise plays on the board the panel covers.
    services::DebugPanel::Close();
}

// Marks the player as having bought something by writing the stored values directly; no store is
// contacted and no receipt record is written.
void SROptions::MakePlayerPurchaser() {
    DataScope* data = Data();
    if (data == nullptr) return;
    // A player who already counts as a purchaser is left alone, so the real first purchase level
    // is not overwritten.
    if (data->IsPlayerPurchaser()) {
        Log(fmt::format("Already an IAP user. First purchase level: {0}.", data->GetFirstPurchaseLevel()));
        return;
    }
    const int level = data->GetCurrentLevel();
    {
        // The inner block ends the booking before the closing log line, so success is reported
        // once the changes are booked and saved.
        DataScope::Booking booking(data);
        data->UpdatePlayerConfig(Keys::IAP_RECEIPT_ID_KEY, 1);
        // Records the current level as the first purchase level, the same number the log line
        // prints.
        data->UpdatePlayerConfig(Keys::FIRST_PURCHASE_LEVEL_KEY, level);
        Flush(*data);
    }
    Log(fmt::format("Became an IAP user at level {0}.", level));
}

// ---- 06. Ads ----

void SROptions::ShowMeditationDebugger() {
    services::IAdsMediation::Current().ShowMediationDebugger();
    // The network's screen takes the back key from here on.
    services::DebugPanel::Close();
}

void SROptions::ShowAdsMonitor() {
    // With no debugger available, the button does nothing and logs nothing.
    if (AdUnitStateDebugger* monitor = TavrixAds::GetAdUnitStateDebugger()) monitor->ShowOverlay();
}

void SROptions::HideAdsMonitor() {
    if (AdUnitStateDebugger* monitor = TavrixAds::GetAdUnitStateDebugger()) monitor->HideOverlay();
}

// The ad switches are static values on the ad classes, so they can be set from here without an
// instance of either, and they are not stored.
bool SROptions::GetBannerActive() const { return BannerService::BannerActive; }
void SROptions::SetBannerActive(bool value) { BannerService::BannerActive = value; }
bool SROptions::GetInterstitialActive() const { return AdvertisementManager::DebuggerInterActive; }
void SROptions::SetInterstitialActive(bool value) { AdvertisementManager::DebuggerInterActive = value; }
bool SROptions::GetSkipRewarded() const { return AdvertisementManager::DebuggerRewardedSkipActive; }
void SROptions::SetSkipRewarded(bool value) { AdvertisementManager::DebuggerRewardedSkipActive = value; }

// ---- 07. Background ----

int SROptions::GetActiveBackgroundIndex() const {
    // An index entered in the panel wins over the stored one; a negative field means none has been
    // entered yet.
    if (_activeBackgroundIndex >= 0) return _activeBackgroundIndex;
    const DataScope* data = Data();
    return data != nullptr ? data->GetPlayerConfig(Keys::ACTIVE_BACKGROUND_INDEX_KEY) : 0;
}

void SROptions::SetActiveBackgroundIndex(int value) {
    // The lower limit matters to the getter, which takes a negative number for "not entered". No
    // upper limit is applied here.
    _activeBackgroundIndex = std::max(0, value);
    OnPropertyChanged("ActiveBackgroundIndex");
}

// Applies the index that the number row has only picked. If none was entered, this applies the
// stored background again.
void SROptions::SetActiveBackground() {
    BackgroundManager* backgrounds = Find<BackgroundManager>();
    if (backgrounds == nullptr) {
        Warn("BackgroundManager not found.");
        return;
    }
    const int index = GetActiveBackgroundIndex();
    backgrounds->SetActiveBackground(index);
    Log(fmt::format("Active background set to index {0}.", index));
}

// ---- 08. Daily Puzzle / Daily Dash ----

int SROptions::GetAddDebugDays() const { return TimeManager::AddDebugDaysToCurrentDate; }

void SROptions::SetAddDebugDays(int value) {
    // Set before the date is read, so the log line shows the game date with the new shift in it.
    TimeManager::AddDebugDaysToCurrentDate = value;
    const engine::DateTime date = TimeManager::GetLocalDateTimeStatic();
    Log(fmt::format("Debug days set to {0}. Game date is now {1:04}-{2:02}-{3:02}.", value, date.year, date.month, date.day));
    OnPropertyChanged("AddDebugDays");
}

void SROptions::ResetDailyPuzzle() {
    DataScope* data = Data();
    if (data == nullptr) return;
    {
        DataScope::Booking booking(data);
        // A default-built record replaces the statistics as a whole.
        data->SaveDailyPuzzleStatistics(DailyPuzzleStatistics{});
        // The daily level in progress goes too, so that no old board outlives the statistics reset
        // above.
        data->ClearDailyLevelProgress();
        data->UpdatePlayerConfig(Keys::DAILY_PUZZLE_PROGRESS_KEY, 0);
        // The progress and the count of rewards collected from it are reset together; clearing
        // only one would leave them contradicting each other.
        data->UpdatePlayerConfig(Keys::DAILY_PUZZLE_PROGRESS_REWARD_COLLECTED_COUNT_KEY, 0);
        Flush(*data);
    }
    Log("Daily puzzle data has been reset.");
}

void SROptions::ResetDailyDash() {
    DataScope* data = Data();
    if (data == nullptr) return;
    {
        DataScope::Booking booking(data);
        const int currency = static_cast<int>(ItemType::DailyDashCurrency);
        const int amount = data->GetInventoryItemAmount(currency);
        // The balance can only be changed by a difference, so it is emptied by adding its
        // negative: 7 becomes 7 - 7 = 0. An empty balance books nothing.
        if (amount > 0) data->UpdateInventoryItemAmount(currency, -amount, INVENTORY_SOURCE);
        // The date, the state and the day the intro was shown are cleared together, so that the
        // next dash starts without traces of the old one.
        data->UpdatePlayerConfig(Keys::DAILY_DASH_DATE_KEY, 0);
        data->UpdatePlayerConfig(Keys::DAILY_DASH_STATE_KEY, 0);
        data->UpdatePlayerConfig(Keys::DAILY_DASH_INTRO_SHOWN_DATE_KEY, 0);
        Flush(*data);
    }
    Log("Daily dash data has been reset. A fresh dash starts on the next level or menu refresh.");
}

// ---- 09. Utility / Fortune Wheel ----

void SROptions::SendLogs() { TavrixLog::SendLogs(); }

// Turns the game clock's time into a day number with the daily puzzle's key function, so the
// wheel's stored days must be compared with keys made the same way.
int SROptions::TodayDateKey() {
    return DailyPuzzleManager::GetDateKey(engine::DateTimeFromUnixSeconds(TimeManager::GetTimeStatic()));
}

void SROptions::CompleteFortuneWheel() {
    DataScope* data = Data();
    if (data == nullptr) return;
    // The day counts as finished when free and rewarded spins are both used up: 1 free and 3
    // rewarded make 4.
    const int total = RemoteValues::FortuneWheelData.FreeSpinCount + RemoteValues::FortuneWheelData.RewardedSpinCount;
    {
        DataScope::Booking booking(data);
        // The wheel takes a stored day without its slices for a new day: today's key goes with
        // today's slices (the stored ones when they are today's, else the remote list).
        const int today = TodayDateKey();
        const std::string stored = data->GetFortuneWheelSlices();
        // Both conditions are needed: slices from another day must not be kept, and today's key
        // with no slices gives nothing to keep.
        const bool storedToday = data->GetFortuneWheelDateKey() == today && !stored.empty();
        data->UpdatePlayerConfig(Keys::FORTUNE_WHEEL_COMPLETED_SPIN_COUNT_KEY, total);
        // Saved along with the spin count, so the count of used spins is tied to today and not to
        // an older day.
        data->SaveFortuneWheelState(today, storedToday ? stored : RemoteValues::FortuneWheelData.Slices);
        Flush(*data);
    }
    // Runs after the block above has saved and closed its booking, so the wheel reads the new
    // state. With no menu open there is nothing to refresh.
    if (IDebugMainPanel* menu = Find<IDebugMainPanel>()) menu->DebugRefreshFortuneWheel();
    Log(fmt::format("Fortune wheel completed for today. Remaining spins: 0 ({0}/{1}).", total, total));
}

void SROptions::ResetFortuneWheelData() {
    DataScope* data = Data();
    if (data == nullptr) return;
    {
        DataScope::Booking booking(data);
        data->UpdatePlayerConfig(Keys::FORTUNE_WHEEL_COMPLETED_SPIN_COUNT_KEY, 0);
        // Unlike completing the wheel, this takes the remote slices even if today's are already
        // stored, so the day starts over from the configured list.
        data->SaveFortuneWheelState(TodayDateKey(), RemoteValues::FortuneWheelData.Slices);
    }
    if (IDebugMainPanel* menu = Find<IDebugMainPanel>()) menu->DebugRefreshFortuneWheel();
    Log("Fortune wheel data has been reset. All daily spins are available again.");
}

// ---- 10. Saga Journey ----

void SROptions::ResetSagaJourney() {
    DataScope* data = Data();
    if (data == nullptr) return;
    {
        DataScope::Booking booking(data);
        // These numeric keys describe one road between them: steps done and shown, pending
        // rewards, the next level and the number of roads started. Resetting only some would
        // leave, for example, more steps shown than done.
        for (const int key : {Keys::SAGA_JOURNEY_COMPLETED_STEP_COUNT_KEY, Keys::SAGA_JOURNEY_DISPLAYED_STEP_COUNT_KEY,
                              Keys::SAGA_JOURNEY_PENDING_REWARD_STEP_KEY, Keys::SAGA_JOURNEY_PENDING_POSTCARD_ID_KEY,
                              Keys::SAGA_JOURNEY_NEXT_LEVEL_START_KEY, Keys::SAGA_JOURNEY_STARTED_ROAD_COUNT_KEY}) {
            data->UpdatePlayerConfig(key, 0);
        }
        // The next two keys hold text, so they are cleared with a text value rather than 0.
        data->UpdatePlayerConfig(Keys::SAGA_JOURNEY_COLLECTED_POSTCARD_IDS_KEY, "");
        data->UpdatePlayerConfig(Keys::SAGA_JOURNEY_ROAD_SNAPSHOT_KEY, "");
        // The saved board is tied to a road, step and level, which the reset has just discarded.
        data->ClearSagaJourneyLevelProgress();
        Flush(*data);
    }
    Log("Saga journey data has been reset. The active road restarts on the next menu refresh.");
}

void SROptions::CompleteSagaJourneyStep() {
    DataScope* data = Data();
    ApplicationScope* application = ApplicationScope::Instance();
    SagaJourneyService* saga = application != nullptr ? application->GetSagaJourneyService() : nullptr;
    // Both the data and the service are required; if either is absent, the button does nothing.
    if (data == nullptr || saga == nullptr) return;
    // The win is registered through the service rather than by raising the stored count here. The
    // log then reads the count back, so it shows what the service actually stored.
    saga->RegisterStepWin(0, 0);
    Flush(*data);
    Log(fmt::format("Saga journey step count set to {0}.", data->GetPlayerConfig(Keys::SAGA_JOURNEY_COMPLETED_STEP_COUNT_KEY)));
}

void SROptions::GoToSagaJourneyStep() {
    DataScope* data = Data();
    if (data == nullptr) return;
    // The field counts steps from 1, while the stored value counts completed steps: 5 stores 4,
    // and both 1 and 0 store 0. The log adds the 1 back.
    const int completed = std::max(0, SagaJourneyStepNumber - 1);
    {
        DataScope::Booking booking(data);
        data->UpdatePlayerConfig(Keys::SAGA_JOURNEY_COMPLETED_STEP_COUNT_KEY, completed);
        // A pending reward and the saved board belong to the step being left, so both are dropped
        // with the jump.
        data->UpdatePlayerConfig(Keys::SAGA_JOURNEY_PENDING_REWARD_STEP_KEY, 0);
        data->ClearSagaJourneyLevelProgress();
        Flush(*data);
    }
    Log(fmt::format("Saga journey step set to {0}.", completed + 1));
}

// ---- 10. / 11. Leaderboard ----

void SROptions::FinishLeaderboardAtRank(int rank) {
    LeaderboardManager* leaderboard = Find<LeaderboardManager>();
    if (leaderboard == nullptr) {
        Warn("LeaderboardManager is null");
        return;
    }
    UIManager* ui = Find<UIManager>();
    if (ui == nullptr) {
        Warn("UIManager is null");
        return;
    }
    // Collecting in the preview pays through the tournament's debug grant, frame included.
    if (!ui->ShowLeaderboardRewardPreviewPopup(rank, leaderboard->GetRewardForRank(rank),
                                               leaderboard->CreateDebugRewardPodium(rank),
                                               leaderboard->DebugIncludesLeaderboardFrame(rank))) {
        // The popup was not shown, so the success line below is skipped.
        return;
    }
    Log(fmt::format("Leaderboard reward preview opened for rank {0}.", rank));
}

void SROptions::PlayLeaderboardCurrencyCollect() {
    UIManager* ui = Find<UIManager>();
    IDebugMainPanel* menu = Find<IDebugMainPanel>();
    // A main panel object alone is not enough: the UI manager must also report it as open, as the
    // flight plays on that panel.
    if (ui == nullptr || menu == nullptr || !ui->IsMainPanelOpen()) {
        Warn("MainPanel is not open. Open the main menu first.");
        return;
    }
    // The menu decides whether the flight can start and returns false if not; the number passed is
    // the score gain used for the animation.
    if (!menu->DebugPlayLeaderboardCurrencyCollect(DEBUG_LEADERBOARD_COLLECT_SCORE_GAIN)) {
        Warn("Leaderboard currency collect could not start. Leaderboard must be unlocked and no collect can be in flight.");
        return;
    }
    Log(fmt::format("Leaderboard currency collect started with +{0} score.", DEBUG_LEADERBOARD_COLLECT_SCORE_GAIN));
}

int SROptions::GetLeaderboardTileCount() const {
    const DataScope* data = Data();
    // Reads the stored score even when a leaderboard manager exists, so the row also works outside
    // the menu.
    return data != nullptr ? data->GetPlayerConfig(Keys::LEADERBOARD_PLAYER_SCORE_KEY) : 0;
}

void SROptions::SetLeaderboardTileCount(int value) {
    // Scores do not go below 0, so -20 is stored as 0.
    const int score = std::max(0, value);
    if (LeaderboardManager* leaderboard = Find<LeaderboardManager>()) {
        // The score is set first because the refreshed list and the rank read below both depend on
        // it. The list and the menu are each updated only if present.
        leaderboard->SetPlayerScore(score);
        if (IDebugLeaderboardList* list = Find<IDebugLeaderboardList>()) list->DebugRefreshEntries();
        if (IDebugMainPanel* menu = Find<IDebugMainPanel>()) menu->DebugShowLeaderboardRank(leaderboard->GetPlayerRank());
    } else if (DataScope* data = Data()) {
        // Without a leaderboard manager, the score is written straight to player data, and there
        // is no rank to show.
        data->UpdatePlayerConfig(Keys::LEADERBOARD_PLAYER_SCORE_KEY, score);
    }
    Log(fmt::format("Leaderboard tile count set to {0}.", score));
    OnPropertyChanged("LeaderboardTileCount");
}

// ---- the panel's rows ----

std::vector<DebugOption> SROptions::Options() {
    using Kind = DebugOption::Kind;
    // Rows are added category by category, each with callbacks that capture this, so the rows must
    // not be used after the instance is gone. The name of a row is also what OnPropertyChanged
    // sends, and the two strings must be kept equal.
    std::vector<DebugOption> o;
    // clang-format off
    o.push_back(Number(LEVEL, 1, "Set Current Level", "SetCurrentLevel",
                       [this] { return GetSetCurrentLevel(); }, [this](int v) { SetSetCurrentLevel(v); }));
    o.push_back(Button(LEVEL, 2, "Win Level", "WinLevel", [this] { WinLevel(); }));
    o.push_back(Switch(LEVEL, 4, "Show First Letter", "ShowFirstLetter",
                       [this] { return GetShowFirstLetter(); }, [this](bool v) { SetShowFirstLetter(v); }));
    o.push_back(Button(LEVEL, 5, "Downloaded Level Check", "LevelCheck", [this] { LevelCheck(); }));
    o.push_back(Switch(LEVEL, 6, "Save Level Active", "SaveLevelActive",
                       [this] { return GetSaveLevelActive(); }, [this](bool v) { SetSaveLevelActive(v); }));

    // The three amount rows only fill fields; nothing reaches the inventory until Update Inventory
    // is pressed.
    o.push_back(Number(INVENTORY, 1, "Coins", "CoinsToAdd", [this] { return CoinsToAdd; }, [this](int v) { CoinsToAdd = v; }));
    o.push_back(Number(INVENTORY, 4, "Hint", "HintBoosterToAdd",
                       [this] { return HintBoosterToAdd; }, [this](int v) { HintBoosterToAdd = v; }));
    o.push_back(Number(INVENTORY, 5, "Firework", "FireworkBoosterToAdd",
                       [this] { return FireworkBoosterToAdd; }, [this](int v) { FireworkBoosterToAdd = v; }));
    o.push_back(Button(INVENTORY, 12, "Update Inventory", "UpdateInventory", [this] { UpdateInventory(); }));

    o.push_back(Number(GAMEPLAY, 1, "Max Single Column Word Count", "MaxSingleColumnWordCount",
                       [this] { return GetMaxSingleColumnWordCount(); }, [this](int v) { SetMaxSingleColumnWordCount(v); }));
    o.push_back(Number(GAMEPLAY, 12, "Level End Progress", "LevelEndProgress",
                       [this] { return GetLevelEndProgress(); }, [this](int v) { SetLevelEndProgress(v); }));
    o.push_back(Switch(GAMEPLAY, 13, "Short Free Pack Cooldown", "ShortFreePackCooldown",
                       [this] { return GetShortFreePackCooldown(); }, [this](bool v) { SetShortFreePackCooldown(v); }));
    o.push_back(Button(GAMEPLAY, 14, "Show All Extra Words", "ShowAllExtraWords", [this] { ShowAllExtraWords(); }));
    o.push_back(Switch(GAMEPLAY, 15, "Hide Celebration Texts", "HideCelebrationTexts",
                       [this] { return GetHideCelebrationTexts(); }, [this](bool v) { SetHideCelebrationTexts(v); }));
    o.push_back(Number(GAMEPLAY, 16, "Level End Animation Type", "LevelEndAnimationType",
                       [this] { return GetLevelEndAnimationType(); }, [this](int v) { SetLevelEndAnimationType(v); }));
    o.push_back(Switch(GAMEPLAY, 17, "Logs Active", "LogsActive",
                       [this] { return GetLogsActive(); }, [this](bool v) { SetLogsActive(v); }));
    o.push_back(Switch(GAMEPLAY, 18, "Include Stack Trace", "IncludeStackTrace",
                       [this] { return GetIncludeStackTrace(); }, [this](bool v) { SetIncludeStackTrace(v); }));
    o.push_back(Switch(GAMEPLAY, 19, "File Logging Active", "FileLoggingActive",
                       [this] { return GetFileLoggingActive(); }, [this](bool v) { SetFileLoggingActive(v); }));
    // Built by hand because the helpers above cover only actions, whole numbers and switches.
    DebugOption scenario = Row(GAMEPLAY, 20, "Expression Scenario", "DebugExpressionScenario", Kind::Enum);
    // The names are listed in enum order, so that a name's position is its value: position 3 is
    // LongestFantastic, which is 3. A new scenario must be added at the same place in both.
    scenario.enumNames = {"ComebackNice", "LongestGreat", "LongestPerfect", "LongestFantastic", "RareHardGreat",
                          "RareHardPerfect", "RareHardFantastic", "RareHardIncredible", "WinningWord"};
    scenario.get = [this] { return static_cast<int>(GetDebugExpressionScenario()); };
    // The position becomes the enum value through a plain cast with no range check, so the panel
    // must pass 0 to 8.
    scenario.set = [this](int v) { SetDebugExpressionScenario(static_cast<DebugExpressionScenario>(v)); };
    o.push_back(std::move(scenario));
    o.push_back(Button(GAMEPLAY, 21, "Show Expression", "ShowExpression", [this] { ShowExpression(); }));
    o.push_back(Button(GAMEPLAY, 22, "Make Player Purchaser", "MakePlayerPurchaser", [this] { MakePlayerPurchaser(); }));

    o.push_back(Button(ADS, 1, "ShowMeditationDebugger", "ShowMeditationDebugger", [this] { ShowMeditationDebugger(); }));
    o.push_back(Button(ADS, 5, "Show Ads Monitor", "ShowAdsMonitor", [this] { ShowAdsMonitor(); }));
    o.push_back(Button(ADS, 6, "Hide Ads Monitor", "HideAdsMonitor", [this] { HideAdsMonitor(); }));
    // Three ad rows share the sort number 6, so that number alone does not fix their order.
    o.push_back(Switch(ADS, 6, "Banner Active", "BannerActive",
                       [this] { return GetBannerActive(); }, [this](bool v) { SetBannerActive(v); }));
    o.push_back(Switch(ADS, 6, "Interstitial Active", "InterstitialActive",
                       [this] { return GetInterstitialActive(); }, [this](bool v) { SetInterstitialActive(v); }));
    o.push_back(Switch(ADS, 7, "Skip Rewarded", "SkipRewarded",
                       [this] { return GetSkipRewarded(); }, [this](bool v) { SetSkipRewarded(v); }));

    // Entering an index changes nothing on screen; the button below applies it.
    o.push_back(Number(BACKGROUND, 1, "Active Background Index", "ActiveBackgroundIndex",
                       [this] { return GetActiveBackgroundIndex(); }, [this](int v) { SetActiveBackgroundIndex(v); }));
    o.push_back(Button(BACKGROUND, 2, "Set Active Background", "SetActiveBackground", [this] { SetActiveBackground(); }));

    o.push_back(Number(DAILY_PUZZLE, 1, "Add Debug Days", "AddDebugDays",
                       [this] { return GetAddDebugDays(); }, [this](int v) { SetAddDebugDays(v); }));
    o.push_back(Button(DAILY_PUZZLE, 2, "Reset Daily Puzzle", "ResetDailyPuzzle", [this] { ResetDailyPuzzle(); }));
    o.push_back(Button(DAILY_DASH, 1, "Reset Daily Dash", "ResetDailyDash", [this] { ResetDailyDash(); }));

    o.push_back(Button(UTILITY, 10, "Send Logs", "SendLogs", [this] { SendLogs(); }));
    o.push_back(Button(FORTUNE_WHEEL, 1, "Complete Fortune Wheel", "CompleteFortuneWheel", [this] { CompleteFortuneWheel(); }));
    o.push_back(Button(FORTUNE_WHEEL, 2, "Reset Fortune Wheel Data", "ResetFortuneWheelData",
                       [this] { ResetFortuneWheelData(); }));

    o.push_back(Button(SAGA_JOURNEY, 1, "Reset Saga Journey", "ResetSagaJourney", [this] { ResetSagaJourney(); }));
    o.push_back(Button(SAGA_JOURNEY, 2, "Complete Saga Journey Step", "CompleteSagaJourneyStep",
                       [this] { CompleteSagaJourneyStep(); }));
    // Holds the step number, counted from 1, for the button that follows.
    o.push_back(Number(SAGA_JOURNEY, 3, "Step Number", "SagaJourneyStepNumber",
                       [this] { return SagaJourneyStepNumber; }, [this](int v) { SagaJourneyStepNumber = v; }));
    o.push_back(Button(SAGA_JOURNEY, 4, "Go To Saga Journey Step", "GoToSagaJourneyStep", [this] { GoToSagaJourneyStep(); }));

    o.push_back(Button(LEADERBOARD, 2, "Finish As 1st", "FinishLeaderboardAsFirst", [this] { FinishLeaderboardAsFirst(); }));
    o.push_back(Button(LEADERBOARD, 3, "Finish As 2nd", "FinishLeaderboardAsSecond", [this] { FinishLeaderboardAsSecond(); }));
    o.push_back(Button(LEADERBOARD, 4, "Finish As 3rd", "FinishLeaderboardAsThird", [this] { FinishLeaderboardAsThird(); }));
    o.push_back(Button(LEADERBOARD, 5, "Play Currency Collect", "PlayLeaderboardCurrencyCollect",
                       [this] { PlayLeaderboardCurrencyCollect(); }));
    // Sits in a category of its own, "11. Leaderboard", apart from the "10. Leaderboard" buttons
    // above.
    o.push_back(Number(LEADERBOARD_TILE, 1, "Tile Count", "LeaderboardTileCount",
                       [this] { return GetLeaderboardTileCount(); }, [this](int v) { SetLeaderboardTileCount(v); }));
    // clang-format on
    return o;
}
