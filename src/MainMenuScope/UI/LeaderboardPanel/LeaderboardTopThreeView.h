#pragma once
#include <array>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Vector2.h"
#include "engine/scene/WeakRef.h"

class LeaderboardTopThreeRankView;
struct LeaderboardEntryViewData;
namespace engine {
class GameObject;
}

// The podium of the first three: second, first and third side by side, the first highest. Places
// without an entry are hidden.
class LeaderboardTopThreeView final : public engine::Component {
public:
    static LeaderboardTopThreeView& Create(engine::GameObject& parent, engine::Vector2 anchor, engine::Vector2 position,
                                           engine::Vector2 size);

    void Show(const std::vector<LeaderboardEntryViewData>& entries);
    void Hide();
    void Reset() { Hide(); }

    // 0 first, 1 second, 2 third.
    LeaderboardTopThreeRankView* Place(int index) const;

private:
    void ShowRank(LeaderboardTopThreeRankView* place, const std::vector<LeaderboardEntryViewData>& entries, size_t index);

    engine::WeakRef<LeaderboardTopThreeRankView> _firstRankView;
    engine::WeakRef<LeaderboardTopThreeRankView> _secondRankView;
    engine::WeakRef<LeaderboardTopThreeRankView> _thirdRankView;
};
