/*
 * Keeps the state of one letter tile and passes changes on to its visual controller. Each change
 * is stored in the model first and then forwarded if a controller is attached, so the tile works
 * the same without any drawing. The usage count is written to the shared cell record, not to a
 * copy here.
 */
#include "GameplayScope/Board/Elements/WordLetter.h"

#include "GameplayScope/Board/Elements/WordCell.h"
#include "GameplayScope/Board/Elements/WordLetterVisualController.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

// Keeps the addresses of the cell and the record, so both must outlive the tile's use. The fields
// are set before the controller is initialised, because it receives this tile and may read them.
void WordLetter::Initialize(WordCell& cell, WordLetterData& wordLetterData, GridManager* gridManager) {
    _cell = &cell;
    _wordLetterData = &wordLetterData;
    _gridManager = gridManager;
    _state = WordLetterState::Default;
    _hasLink = false;
    _visualsActive = true;
    if (WordLetterVisualController* visuals = GetVisualController()) visuals->Initialize(*this, wordLetterData);
}

// Cell, record, look and controller stay attached, and the usage count is not touched.
void WordLetter::Reset() {
    _state = WordLetterState::Default;
    _hasLink = false;
    _visualsActive = true;
    if (WordLetterVisualController* visuals = GetVisualController()) {
        visuals->GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
        visuals->Reset();
    }
}

void WordLetter::SetUsageCount(int32_t usageCount, bool isInstant) {
    if (_wordLetterData) _wordLetterData->UsageCount = usageCount;
    if (WordLetterVisualController* visuals = GetVisualController()) visuals->SetUsageCount(usageCount, isInstant);
}

// Changes IsLive at once while the label keeps its old number. Two calls with 2 and then 1,
// followed by one ShowUsageCount, take the label straight to 1.
void WordLetter::SetUsageCountState(int32_t usageCount) {
    if (_wordLetterData) _wordLetterData->UsageCount = usageCount;
}

void WordLetter::ShowUsageCount() {
    if (WordLetterVisualController* visuals = GetVisualController()) visuals->SetUsageCount(UsageCount(), false);
}

void WordLetter::SetState(WordLetterState state) {
    _state = state;
    if (WordLetterVisualController* visuals = GetVisualController()) visuals->SetState(state);
}

// From cell (1,2) to cell (2,2) the direction is (1,0). If either tile has no cell yet, an earlier
// link stays unchanged.
void WordLetter::LinkTo(const WordLetter& nextLetter) {
    if (_cell == nullptr || nextLetter._cell == nullptr) return;
    _linkDirection = _cell->Index().Distance(nextLetter._cell->Index());
    _hasLink = true;
    if (WordLetterVisualController* visuals = GetVisualController()) visuals->ShowLink(_linkDirection);
}

// Leaves the old direction in place, so LinkDirection is meaningful only while HasLink is true.
void WordLetter::HideLink() {
    _hasLink = false;
    if (WordLetterVisualController* visuals = GetVisualController()) visuals->HideLink();
}

void WordLetter::SetVisualsActive(bool isActive) {
    _visualsActive = isActive;
    if (WordLetterVisualController* visuals = GetVisualController()) visuals->GetGameObject().SetActive(isActive);
}

void WordLetter::PlayFadeAnimation(bool isFadeOut) {
    if (WordLetterVisualController* visuals = GetVisualController()) visuals->PlayFadeAnimation(isFadeOut);
}

void WordLetter::SetTutorialCircleVisible(bool visible) {
    if (WordLetterVisualController* visuals = GetVisualController()) visuals->SetTutorialCircleVisible(visible);
}

engine::Transform* WordLetter::GetTutorialCircleTransform() const {
    WordLetterVisualController* visuals = GetVisualController();
    return visuals != nullptr ? visuals->GetTutorialCircleTransform() : nullptr;
}

// Only stores the look and tells the controller nothing. The colour asset and the material set are
// kept by pointer and must outlive the tile, while the selection colour is copied.
void WordLetter::SetLook(const WordLetterColors* wordLetterColors, const WordLetterColor& selectionColor,
                         const LetterMaterialSet* activeSet) {
    _wordLetterColors = wordLetterColors;
    _selectionColor = selectionColor;
    _activeSet = activeSet;
}

void WordLetter::SetVisualController(WordLetterVisualController* visualController) { _visualController.Reset(visualController); }

// Looked up through the weak reference on every use; callers must test for null and should not
// hold on to the result.
WordLetterVisualController* WordLetter::GetVisualController() const { return _visualController.Get(); }
