/*
 * Lays out the three podium places side by side and hands each its entry by position in the list.
 * Show expects the entries sorted with the best first, as it takes the first three without looking
 * at their ranks.
 */
#include "MainMenuScope/UI/LeaderboardPanel/LeaderboardTopThreeView.h"

#include "Core/UISystem/Components/UIBuilder.h"
#include "MainMenuScope/UI/LeaderboardPanel/LeaderboardEntryViewData.h"
#include "MainMenuScope/UI/LeaderboardPanel/LeaderboardTopThreeRankView.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

LeaderboardTopThreeView& LeaderboardTopThreeView::Create(engine::GameObject& parent, engine::Vector2 anchor,
                                                         engine::Vector2 position, engine::Vector2 size) {
    engine::ui::RectTransform& rect = UIBuilder::CreateRect("TopThree", parent, anchor, position, size);
    auto& view = rect.GetGameObject().AddComponent<LeaderboardTopThreeView>();
    // A width of 1020 gives three columns of 340, with centres at -340, 0 and 340 from the middle.
    const float width = size.x / 3.0f;
    view._secondRankView = &LeaderboardTopThreeRankView::Create(rect.GetGameObject(), 2, {-width, 0.0f}, {width, size.y});
    view._firstRankView = &LeaderboardTopThreeRankView::Create(rect.GetGameObject(), 1, {0.0f, 0.0f}, {width, size.y});
    view._thirdRankView = &LeaderboardTopThreeRankView::Create(rect.GetGameObject(), 3, {width, 0.0f}, {width, size.y});
    return view;
}

void LeaderboardTopThreeView::Show(const std::vector<LeaderboardEntryViewData>& entries) {
    GetGameObject().SetActive(true);
    ShowRank(_firstRankView.Get(), entries, 0);
    ShowRank(_secondRankView.Get(), entries, 1);
    ShowRank(_thirdRankView.Get(), entries, 2);
}

// Visibility is decided anew for each place on each call. With two entries, index 2 is out of
// range and the third place is hidden; a later call with three brings it back.
void LeaderboardTopThreeView::ShowRank(LeaderboardTopThreeRankView* place, const std::vector<LeaderboardEntryViewData>& entries,
                                       size_t index) {
    if (place == nullptr) return;
    if (index >= entries.size()) {
        place->Hide();
        return;
    }
    place->Show();
    place->Bind(entries[index]);
}

void LeaderboardTopThreeView::Hide() {
    // The places are switched off one by one as well, so each stays hidden until ShowRank finds an
    // entry for it.
    for (LeaderboardTopThreeRankView* place : {_firstRankView.Get(), _secondRankView.Get(), _thirdRankView.Get()}) {
        if (place != nullptr) place->Hide();
    }
    GetGameObject().SetActive(false);
}

// Counts from 0, unlike the place number given to LeaderboardTopThreeRankView::Create: index 0 is
// place 1. Other indexes give null.
LeaderboardTopThreeRankView* LeaderboardTopThreeView::Place(int index) const {
    switch (index) {
        case 0: return _firstRankView.Get();
        case 1: return _secondRankView.Get();
        case 2: return _thirdRankView.Get();
        default: return nullptr;
    }
}
