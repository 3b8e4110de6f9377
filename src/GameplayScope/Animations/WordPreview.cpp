/*
 * Acts as a thin front for the bubble: calls go to a controller on a child object, which does the
 * drawing and holds the text, while this object keeps the grid manager and the last verdict. The
 * controller is held by a weak reference, so the methods check it and have a fallback for when it
 * is gone. The usual order is CreateInstance, Initialize, Show as the letters change, Hide with a
 * verdict, and Reset before the next use.
 */
#include "GameplayScope/Animations/WordPreview.h"

#include "GameplayScope/Animations/WordPreviewVisualController.h"
#include "GameplayScope/Managers/GridManager.h"
#include "engine/scene/GameObject.h"

WordPreview& WordPreview::CreateInstance(engine::GameObject& parent) {
    engine::GameObject& object = engine::GameObject::Create("WordPreview", &parent);
    auto& preview = object.AddComponent<WordPreview>();
    engine::GameObject& visuals = engine::GameObject::Create("Visuals", &object);
    auto& controller = visuals.AddComponent<WordPreviewVisualController>();
    controller.Build();
    // Starts hidden. IsShowing reads this child's active state, and the controller's Show switches
    // it on.
    visuals.SetActive(false);
    preview._visualController = &controller;
    return preview;
}

WordPreviewVisualController* WordPreview::GetVisualController() const { return _visualController.Get(); }

void WordPreview::Initialize(GridManager* gridManager) {
    _gridManager = gridManager;
    if (WordPreviewVisualController* visuals = GetVisualController()) visuals->Initialize(*this);
}

void WordPreview::Reset() {
    // Hiding comes first because cutting a verdict short can still fire its letter spawn, which
    // then runs while the grid manager is set.
    Hide();
    _gridManager = nullptr;
    _lastResultState = WordLetterState::Default;
}

void WordPreview::Show(const std::u16string& text) {
    // This object has to be active too, or the child would stay inactive in the hierarchy even
    // after the controller switches it on.
    if (!GetGameObject().ActiveSelf()) GetGameObject().SetActive(true);
    if (WordPreviewVisualController* visuals = GetVisualController()) visuals->Show(text);
}

void WordPreview::Hide() {
    if (WordPreviewVisualController* visuals = GetVisualController()) visuals->HideInstant();
}

void WordPreview::Hide(WordLetterState state, bool isExtraWord) { Hide(state, nullptr, isExtraWord); }

void WordPreview::Hide(WordLetterState state, const std::function<void()>& onLetterCollectSpawn, bool isExtraWord) {
    // Stored before the controller check, so LastResultState is right even with no drawing. Show
    // leaves it alone; it lasts until the next verdict or Reset.
    _lastResultState = state;
    WordPreviewVisualController* visuals = GetVisualController();
    if (visuals == nullptr) {
        // Nothing to animate: the letters still have to fly.
        if (state == WordLetterState::Correct && onLetterCollectSpawn) onLetterCollectSpawn();
        return;
    }
    // For a verdict other than Correct the callback is dropped without being run.
    visuals->PlayResult(state, state == WordLetterState::Correct ? onLetterCollectSpawn : nullptr, isExtraWord);
}

bool WordPreview::IsShowingText(const std::u16string& text) const {
    const WordPreviewVisualController* visuals = GetVisualController();
    // The text outlives hiding, so this can be true while the bubble is down; IsShowing tells the
    // two apart.
    return visuals != nullptr && visuals->HasText() && visuals->CurrentText() == text;
}

const std::u16string& WordPreview::ShownText() const {
    // Static, so the returned reference stays valid after the call.
    static const std::u16string none;
    const WordPreviewVisualController* visuals = GetVisualController();
    return visuals != nullptr ? visuals->CurrentText() : none;
}

bool WordPreview::IsShowing() const {
    const WordPreviewVisualController* visuals = GetVisualController();
    return visuals != nullptr && visuals->GetGameObject().ActiveInHierarchy();
}

engine::Vector3 WordPreview::GetLetterWorldPosition(int letterIndex) const {
    const WordPreviewVisualController* visuals = GetVisualController();
    return visuals != nullptr ? visuals->GetLetterWorldPosition(letterIndex) : GetTransform().Position();
}

float WordPreview::GetLetterWorldFontSize() const {
    const WordPreviewVisualController* visuals = GetVisualController();
    return visuals != nullptr ? visuals->GetLetterWorldFontSize() : LETTER_FONT_SIZE;
}

float WordPreview::GetLetterFontSize() const {
    const WordPreviewVisualController* visuals = GetVisualController();
    return visuals != nullptr ? visuals->GetLetterFontSize() : LETTER_FONT_SIZE;
}

float WordPreview::GetVisualLossyScale() const {
    const WordPreviewVisualController* visuals = GetVisualController();
    return visuals != nullptr ? visuals->GetVisualLossyScale() : 1.0f;
}

float WordPreview::GetContentHeight() const {
    const WordPreviewVisualController* visuals = GetVisualController();
    return visuals != nullptr ? visuals->GetContentHeight() : WordPreviewVisualController::STROKE_HEIGHT;
}

void WordPreview::ToggleLetterVisibility(int letterIndex, bool isVisible) {
    if (WordPreviewVisualController* visuals = GetVisualController()) visuals->ToggleLetterVisibility(letterIndex, isVisible);
}

void WordPreview::SetAllLettersVisibility(bool isVisible) {
    if (WordPreviewVisualController* visuals = GetVisualController()) visuals->SetAllLettersVisibility(isVisible);
}

WordLetterColor WordPreview::GetSelectionColor() const {
    // Without a grid manager the first selection colour of the default palette is used.
    return _gridManager != nullptr ? _gridManager->GetSelectionColor()
                                   : GridManager::DefaultWordLetterColors().GetSelectionColor(0);
}

const WordLetterColors* WordPreview::GetWordLetterColors() const {
    // Null without a grid manager, unlike GetSelectionColor, so callers must check the result.
    return _gridManager != nullptr ? &_gridManager->GetWordLetterColors() : nullptr;
}
