#pragma once
#include <vector>

#include "ApplicationScope/UI/Quellan/IQuellanDataSource.h"
#include "ApplicationScope/UI/Quellan/Quellan.h"
#include "MainMenuScope/UI/HelpCenterFullScreenPopup/HelpCenterListItemData.h"
#include "engine/scene/Component.h"
#include "engine/scene/Vector2.h"
#include "engine/scene/WeakRef.h"

class HelpCenterFullScreenPopup;
namespace engine {
class GameObject;
}
namespace engine::ui {
class RectTransform;
}

// The help centre's list of rows: the data source of a recycling list.
class HelpCenterScrollView final : public engine::Component, public IQuellanDataSource {
public:
    static constexpr float CELL_HEIGHT = 150.0f;
    static constexpr float CELL_SPACING = 20.0f;

    // Stretched across parent; the popup sets its top and bottom edges.
    static HelpCenterScrollView& Create(engine::GameObject& parent, float width);

    void Initialize(HelpCenterFullScreenPopup& helpCenterPopup) { _helpCenterPopup = &helpCenterPopup; }
    void ShowItems(std::vector<HelpCenterListItemData> items);
    void Hide();
    // Forgets the rows; the list is set up again at the next showing.
    void Reset();
    void HideExistingCells();
    int GetItemCount() override { return static_cast<int>(_itemDataList.size()); }
    void SetCell(ICell& cell, int index) override;

    const std::vector<HelpCenterListItemData>& Items() const { return _itemDataList; }
    Quellan* GetList() const { return _scrollRect.Get(); }
    engine::ui::RectTransform* GetRectTransform() const;

private:
    engine::WeakRef<Quellan> _scrollRect;
    engine::WeakRef<engine::GameObject> _content;
    engine::WeakRef<engine::GameObject> _prototype;
    HelpCenterFullScreenPopup* _helpCenterPopup = nullptr;
    std::vector<HelpCenterListItemData> _itemDataList;
    bool _isInitialized = false;
};
