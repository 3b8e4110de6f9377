#pragma once
#include <optional>

#include <nlohmann/json.hpp>

#include "Core/ScopeSystem/VorelService.h"

// The player profile's visuals (avatars and frames). Main thread only.
class ProfileService final : public VorelService {
public:
    void Initialize() override;  // takes the profile visuals from the resources scope
    void Reset() override { _profileVisualsData.reset(); }

    const std::optional<nlohmann::json>& ProfileVisualsData() const { return _profileVisualsData; }

private:
    std::optional<nlohmann::json> _profileVisualsData;
};
