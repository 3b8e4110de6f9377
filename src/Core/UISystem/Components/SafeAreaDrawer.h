#pragma once
#include "engine/scene/Component.h"

class SafeAreaService;

// A debug aid showing the usable safe area: its rectangle fitted to it once.
class SafeAreaDrawer final : public engine::Component {
public:
    void Initialize(const SafeAreaService& safeAreaService);
};
