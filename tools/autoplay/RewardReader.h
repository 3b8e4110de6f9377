#pragma once
// Reads off the screen the rewards it shows as paid: a currency icon with its amount beside it on
// a popup, on the level's-end progress bar the moment it is full, or on a saga step's badge as
// its icon rises off it. The currency is the one the icon pictures (coins, hints, fireworks, the
// dash's currency, journey items, lives), except on a popup whose artwork pictures its reward:
// its progress bar's icon is the bar's own coin, its amount is of the artwork's currency. Each
// reward counts once for as long as it stays on the screen; shown again after it left, it counts
// again.
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace testsupport {
class ScreenCheck;
struct DrawnItem;
}  // namespace testsupport

namespace autoplay {

class RewardReader {
public:
    // currency as the game names it ("coin", "hint", "firework", "daily_dash_currency"); where:
    // the screen that showed it.
    using Shown = std::function<void(const std::string& currency, int64_t amount, const std::string& where)>;
    explicit RewardReader(Shown shown) : _shown(std::move(shown)) {}

    // Every reading of the screen: what pays without a tap (a popup that pays as it shows, a
    // progress bar the moment it is full).
    void Read(const testsupport::ScreenCheck& screen);
    // A claim or collect button about to be tapped: what its screen offers.
    void ReadClaim(const testsupport::ScreenCheck& screen, const std::string& buttonPath, const std::string& label);
    void Forget() { _showing.clear(); }  // a new run of the game: nothing is on screen yet

private:
    struct Pair {  // a currency icon with the amount beside it
        const testsupport::DrawnItem* icon;
        std::string currency;
        int64_t amount;
        std::string root;  // the screen it is on
    };
    static std::vector<Pair> Pairs(const testsupport::ScreenCheck& screen);

    Shown _shown;
    std::set<std::string> _showing;  // "root|currency|amount" on screen at the last reading
};

}  // namespace autoplay
