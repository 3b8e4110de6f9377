#pragma once
#include <array>
#include <vector>

#include "ApplicationScope/UI/Quellan/IQuellanDataSource.h"
#include "ApplicationScope/UI/Quellan/Quellan.h"
#include "MainMenuScope/UI/SagaJourneyCollectionFullScreenPopup/SagaJourneyPostcardEntry.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Vector2.h"
#include "engine/scene/WeakRef.h"

class Quellan;
class SagaJourneyCollectionFullScreenPopup;
namespace engine {
class GameObject;
}

// The album's grid: three columns of postcard cards in a recycling list, each card leaning by
// its column's angle and every other row the other way. Main thread only.
class SagaJourneyPostcardScrollView final : public engine::Component, public IQuellanDataSource {
public:
    static constexpr int COLUMN_COUNT = 3;
    static constexpr int NO_SCROLL_INDEX = -1;
    static constexpr float SCROLL_TO_DURATION = 0.45f;
    static constexpr std::array<float, COLUMN_COUNT> COLUMN_TILT_ANGLES{5.5f, 0.0f, -3.5f};  // degrees, left to right

    // The grid's viewport of size at position (top-centre anchored) under parent.
    static SagaJourneyPostcardScrollView& Create(engine::GameObject& parent, engine::Vector2 position, engine::Vector2 size);
    static float TiltAngleOf(int index);

    // Keeps the list (the album owns it and keeps it alive while shown) and scrolls to an index
    // (NO_SCROLL_INDEX: none) once the grid shows cells.
    void ShowEntries(SagaJourneyCollectionFullScreenPopup* collectionPopup,
                     const std::vector<SagaJourneyPostcardEntry>* postcardEntries, int scrollToIndex);
    int GetItemCount() override { return static_cast<int>(Entries().size()); }
    void SetCell(ICell& cell, int index) override;
    void ResetView();

    const std::vector<SagaJourneyPostcardEntry>& Entries() const;
    Quellan* GetList() const { return _scrollRect.Get(); }
    int PendingScrollIndex() const { return _pendingScrollIndex; }

private:
    engine::Routine WaitForCellsThenScroll();
    void ScrollToPendingIndex();

    engine::WeakRef<Quellan> _scrollRect;
    const std::vector<SagaJourneyPostcardEntry>* _postcardEntries = nullptr;  // null: the shared empty list
    SagaJourneyCollectionFullScreenPopup* _collectionPopup = nullptr;
    int _pendingScrollIndex = NO_SCROLL_INDEX;
    bool _isScrollRectInitialized = false;
    engine::RoutineHandle _scrollRoutine;
};
