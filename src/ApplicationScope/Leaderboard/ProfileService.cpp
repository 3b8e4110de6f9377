#include "ApplicationScope/Leaderboard/ProfileService.h"

#include "ResourcesScope/ResourcesScope.h"

void ProfileService::Initialize() {
    const ResourcesScope* resources = GetResourcesScope();
    _profileVisualsData = resources != nullptr ? resources->GetProfileVisualsData() : std::nullopt;
}
