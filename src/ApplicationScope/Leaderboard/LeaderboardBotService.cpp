#include "ApplicationScope/Leaderboard/LeaderboardBotService.h"

void LeaderboardBotService::Reset() {
    _bots.clear();
    _botNames.clear();
    _seasonKey.clear();
    _seasonStart = 0;
}
