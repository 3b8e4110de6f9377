#include "RewardReader.h"

#include <algorithm>
#include <cmath>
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
constexpr std::string_view PAYS_ON_SIGHT[] = {"InterstitialRewardPopup"};

bool PaysOnSight(const std::string& root) {
    const std::string name = root.substr(root.rfind('/') + 1);
    for (std::string_view paying : PAYS_ON_SIGHT) {
        if (name == paying) return true;
    }
    return false;
}

// The currency a sprite pictures ("ui_coin", "icon_hint", "saga_road_reward_coin", ...).
std::optional<std::string> CurrencyOf(const std::string& sprite) {
    if (sprite.find("daily_dash_currency") != std::string::npos) return "daily_dash_currency";
    for (const char* currency : {"coin", "hint", "firework"}) {
        if (sprite.find(currency) != std::string::npos) return std::string(currency);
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

// "30", "+30", "x2": an amount; anything else is not one.
std::optional<int64_t> AmountOf(std::string_view text) {
    std::string plain = Plain(text);
    if (!plain.empty() && (plain[0] == '+' || plain[0] == 'x')) plain.erase(0, 1);
    if (plain.empty() || plain.size() > 9 ||
        !std::all_of(plain.begin(), plain.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return std::stoll(plain);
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
        if (nearest != nullptr && nearest->value > 0) pairs.push_back({&icon, *currency, nearest->value, RootOf(icon.path)});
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
