/*
 * Builds one cell of the road list and switches it between its ready-made art variants. Create
 * makes a child view for each variant once; Bind then shows the one the entry asks for and passes
 * it the entry with the cell's three node sprites. The getters and postcard calls forward to a
 * variant view and fall back to null, zero or false when it is gone.
 */
#include "MainMenuScope/UI/SagaJourneyPanel/Road/SagaStepCellView.h"

#include "Core/UISystem/Components/UIBuilder.h"
#include "MainMenuScope/UI/SagaJourneyPanel/Road/SagaRoadArt.h"
#include "MainMenuScope/UI/SagaJourneyPanel/Road/SagaStepVariantView.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

engine::ui::RectTransform& SagaStepCellView::Create(engine::GameObject& parent) {
    SagaRoadArt::EnsureSprites();
    engine::ui::RectTransform& rect = UIBuilder::CreateRect("SagaStepCell", parent, {0.5f, 1.0f}, {0.0f, 0.0f}, SIZE);
    // With the pivot on the top edge, an anchored y of 0 makes the cell hang 780 units down from
    // the parent's top.
    rect.SetPivot({0.5f, 1.0f});
    auto& cell = rect.GetGameObject().AddComponent<SagaStepCellView>();
    cell._lockedNodeSprite = SagaRoadArt::LOCKED_NODE_SPRITE;
    cell._currentNodeSprite = SagaRoadArt::CURRENT_NODE_SPRITE;
    cell._completedNodeSprite = SagaRoadArt::COMPLETED_NODE_SPRITE;
    for (const SagaJourneyStepVariant variant :
         {SagaJourneyStepVariant::EvenCell, SagaJourneyStepVariant::OddCell, SagaJourneyStepVariant::Last}) {
        SagaStepVariantView& view = SagaStepVariantView::Create(rect.GetGameObject(), variant, SIZE.y);
        // The one left on must match the initial value of _boundVariant, or the active view's
        // getters would answer for a hidden one before the first Bind.
        view.GetGameObject().SetActive(variant == SagaJourneyStepVariant::EvenCell);
        // The enum's value is the slot, so the three variants must stay numbered 0 to 2 to fit the
        // array.
        cell._variantViews[static_cast<size_t>(variant)] = &view;
    }
    return rect;
}

// Hidden variants keep their old content; that does no harm, as a variant is shown again only
// through here and is bound straight after.
void SagaStepCellView::Bind(const SagaJourneyRoadCellEntry& entry, const TimerTextShown& onFinishTimerTextShown) {
    _boundVariant = entry.Variant;
    for (size_t i = 0; i < _variantViews.size(); ++i) {
        if (SagaStepVariantView* view = _variantViews[i].Get())
            view->GetGameObject().SetActive(i == static_cast<size_t>(_boundVariant));
    }
    if (SagaStepVariantView* view = GetActiveVariantView())
        view->Bind(entry, _lockedNodeSprite, _currentNodeSprite, _completedNodeSprite, onFinishTimerTextShown);
}

SagaStepVariantView* SagaStepCellView::GetActiveVariantView() const { return GetVariantView(_boundVariant); }

// Gives null both for a value outside the array and for a view that no longer exists.
SagaStepVariantView* SagaStepCellView::GetVariantView(SagaJourneyStepVariant variant) const {
    const auto index = static_cast<size_t>(variant);
    return index < _variantViews.size() ? _variantViews[index].Get() : nullptr;
}

const engine::ui::Sprite& SagaStepCellView::GetNodeSprite(SagaJourneyNodeState state) const {
    switch (state) {
        case SagaJourneyNodeState::Current: return _currentNodeSprite;
        case SagaJourneyNodeState::Completed: return _completedNodeSprite;
        case SagaJourneyNodeState::Locked: break;
    }
    return _lockedNodeSprite;
}

// Works for a variant that isn't bound too, since Create builds the pieces of all three.
int SagaStepCellView::GetRoadPieceCount(SagaJourneyStepVariant variant, bool isTailRoad) const {
    const SagaStepVariantView* view = GetVariantView(variant);
    return view != nullptr ? view->GetRoadPieceCount(isTailRoad) : 0;
}

float SagaStepCellView::GetNodeCenterOffset(SagaJourneyStepVariant variant, int nodeIndex) const {
    const SagaStepVariantView* view = GetVariantView(variant);
    return view != nullptr ? view->GetNodeCenterOffset(nodeIndex) : 0.0f;
}

// On false the three outputs are left as the caller set them.
bool SagaStepCellView::TryGetPostcardPose(engine::Vector3& center, float& rotation, float& scale) const {
    const SagaStepVariantView* view = GetActiveVariantView();
    return view != nullptr && view->TryGetPostcardPose(center, rotation, scale);
}

// Lasts until the next Bind, which sets the visibility again from the entry.
void SagaStepCellView::SetPostcardVisible(bool isVisible) {
    if (SagaStepVariantView* view = GetActiveVariantView()) view->SetPostcardVisible(isVisible);
}
