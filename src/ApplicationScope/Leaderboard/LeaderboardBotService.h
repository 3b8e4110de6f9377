#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Core/ScopeSystem/VorelService.h"

// The simulated players of the leaderboard race. Start-up does nothing of its own here.
class LeaderboardBotService final : public VorelService {
public:
    struct Bot {
        std::string name;
        int score = 0;
    };

    void Reset() override;

    const std::vector<Bot>& Bots() const { return _bots; }
    const std::vector<std::string>& BotNames() const { return _botNames; }

private:
    std::vector<Bot> _bots;
    std::vector<std::string> _botNames;
    std::string _seasonKey;
    int64_t _seasonStart = 0;
};
