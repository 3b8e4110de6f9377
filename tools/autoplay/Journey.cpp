#include "Journey.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

#include <fmt/format.h>

#include "ApplicationScope/ApplicationScope.h"
#include "Core/ScopeSystem/Utility/InputLock.h"
#include "Core/UISystem/Managers/UIManager.h"
#include "MainMenuScope/MainMenuScope.h"
#include "MainMenuScope/UI/MainPanel/MainPanelController.h"
#include "Session.h"
#include "engine/loop/Clock.h"
#if __has_include("Ledger.h")
#include "Ledger.h"
#define AUTOPLAY_HAS_LEDGER 1
#endif

namespace autoplay {

namespace {

std::vector<VisitEntry>& Visits() {
    static std::vector<VisitEntry> visits;
    return visits;
}

LanguageChange& LanguageChangeSlot() {
    static LanguageChange change;
    return change;
}

std::string JsonEscape(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        if (static_cast<unsigned char>(c) < 0x20) {
            out += fmt::format("\\u{0:04x}", static_cast<int>(c));
            continue;
        }
        out += c;
    }
    return out;
}

template <class Map>
std::string JsonObject(const Map& map) {
    std::string out = "{";
    for (const auto& [key, value] : map) out += fmt::format("{}\"{}\":{}", out.size() > 1 ? "," : "", JsonEscape(key), value);
    return out + "}";
}

std::string JsonList(const std::vector<std::string>& list) {
    std::string out = "[";
    for (const std::string& item : list) out += fmt::format("{}\"{}\"", out.size() > 1 ? "," : "", JsonEscape(item));
    return out + "]";
}

}  // namespace

std::string DayReport::Json() const {
    return fmt::format(R"({{"day":{},"date":"{}","played":{},"won":{},"rewards":{},"visits":{},"kills":{},"faults":{}}})", day,
                       JsonEscape(date), JsonObject(played), JsonObject(won), JsonObject(rewards), JsonList(visits), kills,
                       JsonList(faults));
}

void JourneyContext::RewardShown(std::string_view currency, int64_t amount, std::string_view where) {
    report.rewards[std::string(where)] += amount;
#ifdef AUTOPLAY_HAS_LEDGER
    if (ledger != nullptr) ledger->Shown(currency, amount, where);
#else
    (void)currency;
#endif
}

void RegisterVisit(std::string name, Visit visit, int weight) {
    Visits().push_back({std::move(name), std::move(visit), std::max(1, weight)});
}

const std::vector<VisitEntry>& RegisteredVisits() { return Visits(); }

void RegisterLanguageChange(LanguageChange change) { LanguageChangeSlot() = std::move(change); }

const LanguageChange& RegisteredLanguageChange() { return LanguageChangeSlot(); }

bool AtHome(Session& session) {
    if (!session.MenuReady()) return false;
    UIManager* ui = session.UI();
    const MainPanelController* panel = ui != nullptr ? ui->GetMainPanelController() : nullptr;
    if (panel == nullptr || !panel->IsMenuState() || panel->IsHiddenForChildPanel()) return false;
    if (panel->IsWaitingForForceShowFlow() || panel->HasStartedForceShowFlowTask()) return false;
    return !ui->IsAnyPopupOpen() && !InputLock::MainMenuInputLock().IsLocked();
}

bool ReturnHome(JourneyContext& context, int maxFrames) {
    Session& session = context.session;
    const int64_t giveUp = context.touch.Frames() + maxFrames;
    while (context.touch.Frames() < giveUp) {
        if (AtHome(session)) return true;
        UIManager* ui = session.UI();
        const MainPanelController* panel = ui != nullptr ? ui->GetMainPanelController() : nullptr;
        const bool away = ui != nullptr && (ui->IsAnyVisiblePopupOpen() || (panel != nullptr && panel->IsHiddenForChildPanel()));
        if (session.MenuReady() && away && !InputLock::MainMenuInputLock().IsLocked()) {
            context.touch.Back(60);
        } else {
            context.touch.Step();
        }
    }
    if (AtHome(session)) return true;
    context.touch.Fault("the screen never returned to the main menu's home");
    return false;
}

}  // namespace autoplay
