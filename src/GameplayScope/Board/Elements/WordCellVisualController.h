#pragma once
#include "Core/PoolingSystem/IPoolable.h"
#include "engine/scene/Component.h"

class WordCell;

// The scene object of one board cell: placed and scaled by the grid manager, parent of the
// cell's tile view. It only points back at its cell. Pooled; main thread only.
class WordCellVisualController final : public engine::Component, public IPoolable {
public:
    static constexpr const char* OBJECT_NAME = "WordCell";

    static WordCellVisualController& CreateInstance(engine::GameObject& parent);

    void Bind(WordCell* cell) { _cell = cell; }
    WordCell* Cell() const { return _cell; }

    void Reset() override;  // back to the pool

private:
    WordCell* _cell = nullptr;  // the grid's model; outlives the binding
};
