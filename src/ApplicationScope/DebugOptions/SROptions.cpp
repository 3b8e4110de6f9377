#include "ApplicationScope/DebugOptions/SROptions.h"

#include <string>

#include "ApplicationScope/Data/ItemType.h"
#include "ApplicationScope/DebugOptions/DebugLevelFlags.h"
#include "Core/AdvertisementSystem/AdvertisementManager.h"
#include "Core/AdvertisementSystem/BannerService.h"
#include "Core/TimeSystem/TimeManager.h"
#include "DataScope/DataScope.h"
#include "TavrixSDK/Ads/Managers/TavrixAds.h"
#include "TavrixSDK/Ads/Utility/AdUnitStateDebugger.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/scene/Scene.h"

namespace {

using services::DebugOption;

DebugOption Switch(std::string name, std::function<bool()> get, std::function<void(bool)> set) {
    DebugOption o;
    o.name = std::move(name);
    o.kind = DebugOption::Kind::Bool;
    o.get = [get = std::move(get)] { return get() ? 1 : 0; };
    o.set = [set = std::move(set)](int v) { set(v != 0); };
    return o;
}

DebugOption Number(std::string name, std::function<int()> get, std::function<void(int)> set) {
    DebugOption o;
    o.name = std::move(name);
    o.kind = DebugOption::Kind::Int;
    o.get = std::move(get);
    o.set = std::move(set);
    return o;
}

DebugOption Action(std::string name, std::function<void()> invoke) {
    DebugOption o;
    o.name = std::move(name);
    o.kind = DebugOption::Kind::Action;
    o.invoke = std::move(invoke);
    return o;
}

// Only a level in play has a game manager; outside one the level actions do nothing.
IDebugLevel* RunningGame() { return engine::Scene::FindObjectOfType<IDebugLevel>(); }

DebugOption Inventory(std::string name, ItemType item, const SROptions::DataScopeProvider& currentData) {
    const int id = static_cast<int>(item);
    return Number(
        std::move(name), [id, currentData] { return currentData() != nullptr ? currentData()->GetInventoryItemAmount(id) : 0; },
        [id, currentData](int value) {
            if (DataScope* data = currentData())
                data->UpdateInventoryItemAmount(id, value - data->GetInventoryItemAmount(id), "debug");
        });
}

}  // namespace

std::vector<services::DebugOption> SROptions::Build(DataScopeProvider dataScope) {
    // Without a provider the options that change stored state do nothing.
    const DataScopeProvider currentData = dataScope ? std::move(dataScope) : []() -> DataScope* { return nullptr; };
    std::vector<DebugOption> options;
    options.push_back(Number(
        "AddDebugDaysToCurrentDate", [] { return TimeManager::AddDebugDaysToCurrentDate; },
        [](int days) { TimeManager::AddDebugDaysToCurrentDate = days; }));
    options.push_back(Switch(
        "SaveLevelActive", [] { return DebugLevelFlags::SaveLevelActive; },
        [](bool on) { DebugLevelFlags::SaveLevelActive = on; }));
    options.push_back(Switch(
        "ShowFirstLetter", [] { return DebugLevelFlags::ShowFirstLetter; },
        [](bool on) { DebugLevelFlags::ShowFirstLetter = on; }));
    options.push_back(Switch(
        "DisplayLoggingActive", [] { return TavrixLog::DisplayLoggingActive(); },
        [](bool on) { TavrixLog::SetDisplayLoggingActive(on); }));
    options.push_back(Switch(
        "FileLoggingActive", [] { return TavrixLog::FileLoggingActive(); },
        [](bool on) { TavrixLog::SetFileLoggingActive(on); }));
    options.push_back(Switch(
        "IncludeStackTrace", [] { return TavrixLog::IncludeStackTrace(); },
        [](bool on) { TavrixLog::SetIncludeStackTrace(on); }));
    options.push_back(Action("SendLogs", [] { TavrixLog::SendLogs(); }));
    options.push_back(Action("WinLevel", [] {
        if (IDebugLevel* game = RunningGame()) game->DebugWinLevel();
    }));
    options.push_back(Action("CollectAllExtraWords", [] {
        if (IDebugLevel* game = RunningGame()) game->DebugCollectAllExtraWords();
    }));
    options.push_back(Number(
        "CurrentLevel", [currentData] { return currentData() != nullptr ? currentData()->GetCurrentLevel() : 0; },
        [currentData](int level) {
            if (DataScope* data = currentData(); data != nullptr && level >= 1) data->SetCurrentLevel(level);
        }));
    options.push_back(Action("ShowAdsMonitor", [] {
        if (AdUnitStateDebugger* monitor = TavrixAds::GetAdUnitStateDebugger()) monitor->ShowOverlay();
    }));
    options.push_back(Action("HideAdsMonitor", [] {
        if (AdUnitStateDebugger* monitor = TavrixAds::GetAdUnitStateDebugger()) monitor->HideOverlay();
    }));
    options.push_back(Switch(
        "BannerActive", [] { return BannerService::BannerActive; }, [](bool on) { BannerService::BannerActive = on; }));
    options.push_back(Switch(
        "InterstitialActive", [] { return AdvertisementManager::DebuggerInterActive; },
        [](bool on) { AdvertisementManager::DebuggerInterActive = on; }));
    options.push_back(Switch(
        "SkipRewarded", [] { return AdvertisementManager::DebuggerRewardedSkipActive; },
        [](bool on) { AdvertisementManager::DebuggerRewardedSkipActive = on; }));
    options.push_back(Inventory("Coins", ItemType::Coin, currentData));
    options.push_back(Inventory("Lives", ItemType::Life, currentData));
    options.push_back(Inventory("Hints", ItemType::Hint, currentData));
    options.push_back(Inventory("Fireworks", ItemType::Firework, currentData));
    return options;
}
