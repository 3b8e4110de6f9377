#pragma once
#include <vector>

#include "ApplicationScope/UI/Quellan/IQuellanDataSource.h"
#include "ApplicationScope/UI/Quellan/Quellan.h"
#include "MainMenuScope/UI/LeaderboardPanel/LeaderboardEntryViewData.h"
#include "engine/core/Event.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Vector2.h"
#include "engine/scene/WeakRef.h"

class LeaderboardPanel;
class LeaderboardPlayerCardView;
class Quellan;
namespace engine {
class GameObject;
}
namespace engine::ui {
class RectTransform;
}

// The ranking from rank 4 down: the data source of a recycling list of rows. The player's own
// row stays an empty gap in the list; the pinned card takes its place on screen, lying over the
// gap while it is in view and pinned to the top or bottom edge while it is scrolled out.
// Main thread only.
class LeaderboardScrollView final : public engine::Component, public IQuellanDataSource {
public:
    static constexpr float CELL_HEIGHT = 150.0f;
    static constexpr float CELL_SPACING = 16.0f;
    static constexpr float TOP_PADDING = 12.0f;
    static constexpr float CELL_WIDTH = 1020.0f;

    // The list stretched over parent inside the given margins (left/bottom, right/top).
    static LeaderboardScrollView& Create(engine::GameObject& parent, engine::Vector2 offsetMin, engine::Vector2 offsetMax);

    void Initialize(LeaderboardPanel& panel) { _leaderboardPanel = &panel; }
    void ShowEntries(std::vector<LeaderboardEntryViewData> entries);
    void Hide();
    void Reset();

    int GetItemCount() override { return static_cast<int>(_entries.size()); }
    void SetCell(ICell& cell, int index) override;

    // The active rows of the list, by data index.
    void GetActiveCardsInDisplayOrder(std::vector<LeaderboardPlayerCardView*>& list) const;
    // The pinned card, and whether it is showing.
    bool TryGetActiveStickyPlayerCard(LeaderboardPlayerCardView*& card) const;
    // Puts the pinned card over the player's gap, or at the edge the gap has scrolled past.
    void UpdateStickyPlayerCard();

    int PlayerIndex() const { return _playerIndex; }
    bool IsStickyPlayerCardPinned() const { return _isStickyPlayerCardPinned; }
    bool IsRefreshingEntries() const { return _isRefreshingEntries; }
    const std::vector<LeaderboardEntryViewData>& Entries() const { return _entries; }
    Quellan* GetList() const { return _scrollRect.Get(); }
    engine::ui::RectTransform* Rect() const;

private:
    void EnsureStickyPlayerCard();
    void HideStickyPlayerCard();
    void CompleteStickyRefresh();
    engine::Routine RefreshAfterLayout();
    float ListHeight() const;

    engine::WeakRef<Quellan> _scrollRect;
    engine::WeakRef<engine::ui::RectTransform> _prototypeCell;
    float _stickyTopOffset = 0.0f;
    LeaderboardPanel* _leaderboardPanel = nullptr;
    std::vector<LeaderboardEntryViewData> _entries;
    engine::WeakRef<LeaderboardPlayerCardView> _stickyPlayerCardView;
    engine::WeakRef<engine::ui::RectTransform> _stickyPlayerCardRect;
    engine::RoutineHandle _refreshRoutine;
    engine::Event<engine::Vector2>::Connection _scrollListener;
    bool _isInitialized = false;
    bool _isRefreshingEntries = false;
    bool _isScrollListenerAdded = false;
    bool _isStickyPlayerCardPinned = false;
    int _playerIndex = -1;
};
