/*
 * Passes presets to the engine's haptics only while the stored vibration setting is 1; without a
 * data scope it neither plays nor stops anything.
 */
#include "ApplicationScope/Managers/HapticManager.h"

#include "DataScope/DataScope.h"
#include "DataScope/PlayerConfigKeyConstants.h"

void HapticManager::Reset() {
    if (GetDataScope() != nullptr) engine::Haptics::Stop();
}

void HapticManager::PlayHaptic(engine::HapticPattern preset) {
    if (preset == engine::HapticPattern::None) return;
    DataScope* dataScope = GetDataScope();
    if (dataScope == nullptr || dataScope->GetPlayerConfig(PlayerConfigKeyConstants::VIBRATION_ENABLED_KEY) != 1) return;
    engine::Haptics::Play(preset);
}
