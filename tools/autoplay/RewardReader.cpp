#include "RewardReader.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "tests/support/ScreenCheck.h"

namespace autoplay {

namespace {

constexpr std::string_view POPUP_LAYER = "/UILayers/Popup/Parent/";
// Popups that pay as they show, with no button to claim.
constexpr std::string_view PAYS_ON_SIGHT[] = {"InterstitialRewardPopup", "RewardPopup"};

bool PaysOnSight(const std::string& root) {
    const std::string name = root.substr(root.rfind('/') + 1);
    for (std::string_view paying : PAYS_ON_SIGHT) {
        if (name == paying) return true;
    }
    return false;
}

// The currency a sprite pictures, by the words in its name ("ui_coin", "icon_hint",
// "saga_road_reward_rocket", ...), as the game names the currency in its records. The first
// matching row wins: the longer names come before the words they contain.
struct PicturedCurrency {
    std::vector<std::string_view> words;  // all of them in the sprite's name
    std::string_view currency;
};
const PicturedCurrency PICTURED_CURRENCIES[] = {
    {{"daily_dash_currency"}, "daily_dash_currency"},
    {{"journey_currency"}, "end_game_journey_currency"},
    {{"unlimited", "life"}, "unlimited_life"},
    {{"unlimited", "heart"}, "unlimited_life"},
    {{"coin"}, "coin"},
    {{"hint"}, "hint"},
    {{"firework"}, "firework"},
    {{"rocket"}, "firework"},  // the saga road pictures a firework as a rocket
    {{"life"}, "life"},
    {{"heart"}, "life"},
};

std::optional<std::string> CurrencyOf(std::string_view sprite) {
    for (const PicturedCurrency& row : PICTURED_CURRENCIES) {
        if (std::all_of(row.words.begin(), row.words.end(),
                        [&](std::string_view word) { return sprite.find(word) != std::string_view::npos; }))
            return std::string(row.currency);
    }
    return std::nullopt;
}

std::string Plain(std::string_view text) {
    std::string out;
    bool inTag = false;
    for (char c : text) {
        if (c == '<') inTag = true;
        if (!inTag && c != ' ') out += c;
        if (c == '>') inTag = false;
    }
    return out;
}

// "30", "+30", "x2", "1,000", "1.000", "1 000": an amount; anything else ("5/5", "Level 4") is
// not one. A group mark counts only before three digits.
std::optional<int64_t> AmountOf(std::string_view text) {
    std::string plain = Plain(text);
    for (std::string_view mark : {"\u00A0", "\u202F"}) {
        for (size_t at = plain.find(mark); at != std::string::npos; at = plain.find(mark)) plain.replace(at, mark.size(), " ");
    }
    size_t start = 0;
    if (plain.compare(0, 2, "\u00D7") == 0) start = 2;  // "×2"
    if (start == 0 && !plain.empty() && (plain[0] == '+' || plain[0] == 'x')) start = 1;
    std::string digits;
    size_t run = 0;  // digits since the last group mark
    bool grouped = false;
    for (size_t i = start; i < plain.size(); ++i) {
        const char c = plain[i];
        if (c >= '0' && c <= '9') {
            digits += c;
            ++run;
            continue;
        }
        if ((c != ',' && c != '.' && c != ' ') || digits.empty() || (grouped && run != 3)) return std::nullopt;
        grouped = true;
        run = 0;
    }
    if (digits.empty() || digits.size() > 9 || (grouped && run != 3)) return std::nullopt;
    return std::stoll(digits);
}

// "ApplicationScope/UILayers/Popup/Parent/X": the screen an item belongs to.
std::string RootOf(const std::string& path) {
    const size_t parent = path.find("/Parent/");
    if (parent == std::string::npos) return path;
    const size_t end = path.find('/', parent + 8);
    return end == std::string::npos ? path : path.substr(0, end);
}

const engine::GameObject* AncestorNamed(const engine::GameObject* object, std::string_view name) {
    for (; object != nullptr; object = object->Parent()) {
        if (object->Name() == name) return object;
    }
    return nullptr;
}

bool IsUnder(const engine::GameObject* object, const engine::GameObject* root) {
    for (; object != nullptr; object = object->Parent()) {
        if (object == root) return true;
    }
    return false;
}

// A progress bar whose count reads full ("5/5").
bool IsFull(const testsupport::ScreenCheck& screen, const engine::GameObject* bar) {
    for (const testsupport::DrawnItem& item : screen.Items()) {
        const auto* text = dynamic_cast<const engine::ui::Text*>(item.source);
        if (text == nullptr || !IsUnder(item.object, bar)) continue;
        const std::string plain = Plain(text->GetText());
        const size_t slash = plain.find('/');
        if (slash == std::string::npos) continue;
        const auto done = AmountOf(plain.substr(0, slash));
        const auto total = AmountOf(plain.substr(slash + 1));
        if (done && total && *total > 0 && *done >= *total) return true;
    }
    return false;
}

bool IsRising(const testsupport::ScreenCheck& screen, const engine::GameObject* badge) {
    for (const testsupport::DrawnItem& item : screen.Items()) {
        if (item.object != nullptr && item.object->Name() == "RisingIcon" && item.maxAlpha > 0.5f && IsUnder(item.object, badge))
            return true;
    }
    return false;
}

}  // namespace

std::vector<RewardReader::Pair> RewardReader::Pairs(const testsupport::ScreenCheck& screen) {
    struct Amount {
        const testsupport::DrawnItem* item;
        int64_t value;
    };
    std::vector<Amount> amounts;
    for (const testsupport::DrawnItem& item : screen.Items()) {
        const auto* text = dynamic_cast<const engine::ui::Text*>(item.source);
        if (text == nullptr || item.maxAlpha <= 0.5f) continue;
        if (const auto value = AmountOf(text->GetText())) amounts.push_back({&item, *value});
    }
    std::vector<Pair> pairs;
    // A popup's pictures of a currency with no amount beside them (its artwork): what it pays.
    std::map<std::string, std::set<std::string>> pictured;
    for (const testsupport::DrawnItem& icon : screen.Items()) {
        const std::optional<std::string> currency = CurrencyOf(icon.sprite);
        if (!currency || icon.maxAlpha <= 0.5f || icon.path.find("CoinHolder") != std::string::npos) continue;
        // The amount beside the icon: the nearest one of the same group (drawn under the icon's
        // parent) within twice its size. A picture of coins is no reward.
        const engine::GameObject* group = icon.object != nullptr ? icon.object->Parent() : nullptr;
        if (group == nullptr) continue;
        const float cx = (icon.box.left + icon.box.right) / 2.0f, cy = (icon.box.top + icon.box.bottom) / 2.0f;
        const Amount* nearest = nullptr;
        float best = 2.0f * std::max(icon.box.Width(), icon.box.Height());
        for (const Amount& amount : amounts) {
            if (!IsUnder(amount.item->object, group)) continue;
            const testsupport::ScreenBox& box = amount.item->box;
            const float d = std::hypot((box.left + box.right) / 2.0f - cx, (box.top + box.bottom) / 2.0f - cy);
            if (d < best) best = d, nearest = &amount;
        }
        if (nearest == nullptr) {
            pictured[RootOf(icon.path)].insert(*currency);
        } else if (nearest->value > 0) {
            pairs.push_back({&icon, *currency, nearest->value, RootOf(icon.path)});
        }
    }
    // A progress bar's reward icon is the bar's own look (a coin) whatever the reward; on a popup
    // that pictures one currency as its reward, the bar's amount is of that currency.
    for (Pair& pair : pairs) {
        const auto artwork = pictured.find(pair.root);
        if (artwork == pictured.end() || artwork->second.size() != 1 || pair.root.find(POPUP_LAYER) == std::string::npos ||
            AncestorNamed(pair.icon->object, "ProgressBar") == nullptr)
            continue;
        pair.currency = *artwork->second.begin();
    }
    return pairs;
}

void RewardReader::Read(const testsupport::ScreenCheck& screen) {
    // What pays without a tap: a popup that pays as it shows, a progress bar once it is full.
    std::set<std::string> showing;
    for (const Pair& pair : Pairs(screen)) {
        if (pair.root.find(POPUP_LAYER) != std::string::npos) {
            if (!PaysOnSight(pair.root)) continue;
        } else if (const engine::GameObject* badge = AncestorNamed(pair.icon->object, "SagaStepRewardView")) {
            // A saga step's badge pays as its icon rises off it.
            if (!IsRising(screen, badge)) continue;
        } else {
            const engine::GameObject* bar = AncestorNamed(pair.icon->object, "ProgressBar");
            if (bar == nullptr || !IsFull(screen, bar)) continue;
        }
        showing.insert(pair.root.substr(pair.root.rfind('/') + 1) + "|" + pair.currency + "|" + std::to_string(pair.amount));
    }
    for (const std::string& key : showing) {
        if (_showing.count(key) != 0) continue;
        const size_t a = key.find('|'), b = key.rfind('|');
        _shown(key.substr(a + 1, b - a - 1), std::stoll(key.substr(b + 1)), key.substr(0, a));
    }
    _showing = std::move(showing);
}

void RewardReader::ReadClaim(const testsupport::ScreenCheck& screen, const std::string& buttonPath, const std::string& label) {
    // What the screen holding the button offers, as the player takes it; a collect button that
    // reads "Continue" (in the player's language) goes on without a reward.
    if (label == LocalizationSystem::Localize("id_continue")) return;
    const std::string root = RootOf(buttonPath);
    for (const Pair& pair : Pairs(screen)) {
        if (pair.root == root) _shown(pair.currency, pair.amount, root.substr(root.rfind('/') + 1));
    }
}

}  // namespace autoplay
