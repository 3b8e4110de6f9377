#pragma once
#include "Core/ScopeSystem/Data/GameMode.h"
#include "Core/ScopeSystem/Data/ScopeTransferData.h"

// Opens the gameplay scene in a mode; a gameplay scene opened with no record plays the campaign.
class GameplayTransferData : public ScopeTransferData {
public:
    GameplayTransferData() = default;
    explicit GameplayTransferData(GameMode mode) : _mode(mode) {}

    GameMode Mode() const { return _mode; }
    void SetMode(GameMode mode) { _mode = mode; }

private:
    GameMode _mode = GameMode::Campaign;
};
