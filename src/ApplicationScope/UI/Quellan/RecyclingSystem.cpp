/*
 * Does the work a recycling list needs whatever its direction: copies the settings, makes and
 * destroys cells, and counts items. A derived system empties the pool with ClearPool, calls
 * MakeCell until it has enough cells and ends with DeactivatePrototype. MakeCell leaves the new
 * cell out of both lists, so the caller must append to them itself, in the same order.
 */
#include "ApplicationScope/UI/Quellan/RecyclingSystem.h"

#include <algorithm>

#include "ApplicationScope/UI/Quellan/IQuellanDataSource.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/scene/GameObject.h"

// Negative spacing or padding becomes 0. Segments is not stored here; a derived system reads it
// from the settings.
RecyclingSystem::RecyclingSystem(const Settings& settings)
    : DataSource(settings.DataSource),
      Viewport(settings.Viewport),
      Content(settings.Content),
      PrototypeCell(settings.PrototypeCell),
      _makeCell(settings.MakeCell),
      IsGrid(settings.IsGrid),
      PreservePrototypeCell(settings.PreservePrototypeCell),
      Spacing(std::max(0.0f, settings.Spacing)),
      StartPadding(std::max(0.0f, settings.StartPadding)),
      EndPadding(std::max(0.0f, settings.EndPadding)) {}

int RecyclingSystem::ItemCount() const { return DataSource == nullptr ? 0 : std::max(0, DataSource->GetItemCount()); }

void RecyclingSystem::ClearPool() {
    for (engine::ui::RectTransform* cell : _cellPool) {
        engine::GameObject& object = cell->GetGameObject();
        // Off the content at once, so that the new pool is measured alone.
        object.SetActive(false);
        object.SetParent(nullptr, false);
        engine::GameObject::Destroy(object);
    }
    // Both lists hold raw pointers, which would point at destroyed cells if they were kept.
    _cellPool.clear();
    _cachedCells.clear();
}

engine::ui::RectTransform* RecyclingSystem::MakeCell() {
    engine::ui::RectTransform* content = Content.Get();
    engine::ui::RectTransform* prototype = PrototypeCell.Get();
    if (content == nullptr || prototype == nullptr || !_makeCell) {
        TavrixLog::ErrorLog("A recycling list needs a content, a prototype cell and a cell factory.", "Quellan");
        return nullptr;
    }
    engine::ui::RectTransform& cell = _makeCell(content->GetGameObject());
    cell.GetGameObject().SetName("Cell");
    // The rectangle must be its object's own transform, because layout moves the rectangle while
    // ClearPool destroys the object.
    if (&cell.GetGameObject().GetTransform() != &cell) return nullptr;
    if (cell.GetGameObject().Parent() != &content->GetGameObject())
        cell.GetGameObject().SetParent(&content->GetGameObject(), false);
    // Laid out like the prototype.
    cell.SetAnchors(prototype->AnchorMin(), prototype->AnchorMax());
    cell.SetPivot(prototype->Pivot());
    cell.SetLocalScale(prototype->LocalScale());
    cell.GetGameObject().SetActive(true);
    return &cell;
}

void RecyclingSystem::DeactivatePrototype() {
    if (engine::ui::RectTransform* prototype = PrototypeCell.Get()) prototype->GetGameObject().SetActive(false);
}
