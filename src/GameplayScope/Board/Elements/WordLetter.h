#pragma once
#include <cstdint>

#include "Core/ScopeSystem/Utility/Vorel2Int.h"
#include "GameplayScope/Board/Data/LetterMaterialSet.h"
#include "GameplayScope/Board/Data/WordLetterColor.h"
#include "GameplayScope/Board/Data/WordLetterData.h"
#include "GameplayScope/Board/Data/WordLetterState.h"
#include "engine/scene/WeakRef.h"

class GridManager;
class WordCell;
class WordLetterVisualController;
struct WordLetterColors;

namespace engine {
class Transform;
}

// The letter tile on a cell. It owns nothing: the letter and the usage count live in the
// cell's record, so both always agree. The drawing (states, press, link piece, number, fades)
// belongs to the tile's visual controller, which the board view attaches; the model keeps the
// last state, link and visibility it was given and forwards each change to the controller.
class WordLetter {
public:
    void Initialize(WordCell& cell, WordLetterData& wordLetterData, GridManager* gridManager);
    void Reset();

    WordCell* Cell() const { return _cell; }
    char16_t Letter() const { return _wordLetterData ? _wordLetterData->Letter : u'\0'; }
    int32_t UsageCount() const { return _wordLetterData ? _wordLetterData->UsageCount : 0; }
    bool IsLive() const { return UsageCount() > 0; }

    // Writes the record's count; the number on the tile follows (animated unless isInstant).
    void SetUsageCount(int32_t usageCount, bool isInstant);
    // Only the count: its label follows on ShowUsageCount.
    void SetUsageCountState(int32_t usageCount);
    void ShowUsageCount();
    void SetState(WordLetterState state);
    WordLetterState State() const { return _state; }

    // Points the link piece at the next selected tile: (next - this), one of the four unit steps
    // for neighbours.
    void LinkTo(const WordLetter& nextLetter);
    void HideLink();
    bool HasLink() const { return _hasLink; }
    Vorel2Int LinkDirection() const { return _linkDirection; }

    // Hides only the drawing (letters under a closed curtain); the tile stays in the model.
    void SetVisualsActive(bool isActive);
    bool VisualsActive() const { return _visualsActive; }

    void PlayFadeAnimation(bool isFadeOut);
    void SetTutorialCircleVisible(bool visible);
    engine::Transform* GetTutorialCircleTransform() const;

    GridManager* GetGridManager() const { return _gridManager; }

    // ---- drawing ----
    // Attach before Initialize; the controller then follows every change of the tile.
    void SetVisualController(WordLetterVisualController* visualController);
    // Null once the drawing object is gone.
    WordLetterVisualController* GetVisualController() const;
    // The level's look: the colour asset, the selection set and the material set (none for the
    // regular look). Whoever builds the board sets it before the tiles are initialised.
    void SetLook(const WordLetterColors* wordLetterColors, const WordLetterColor& selectionColor,
                 const LetterMaterialSet* activeSet);
    const WordLetterColors* GetWordLetterColors() const { return _wordLetterColors; }
    WordLetterColor GetSelectionColor() const { return _selectionColor; }
    const LetterMaterialSet* GetActiveSet() const { return _activeSet; }

private:
    WordCell* _cell = nullptr;
    WordLetterData* _wordLetterData = nullptr;
    GridManager* _gridManager = nullptr;
    WordLetterState _state = WordLetterState::Default;
    Vorel2Int _linkDirection;
    bool _hasLink = false;
    bool _visualsActive = true;
    engine::WeakRef<WordLetterVisualController> _visualController;  // a pooled scene object
    const WordLetterColors* _wordLetterColors = nullptr;
    WordLetterColor _selectionColor;
    const LetterMaterialSet* _activeSet = nullptr;
};
