#pragma once
#include "engine/scene/Component.h"

namespace engine::ui {
class RectTransform;
}

// The strip behind the banner advertisement, along the bottom edge, at least 205 units high.
class BannerBackground final : public engine::Component {
public:
    static constexpr float HEIGHT = 205.0f;

    // Anchored along the bottom edge and stretched across the width, inactive.
    static BannerBackground& Create(engine::GameObject& parent);

    void Initialize();
    void UpdateHeight(float height);

private:
    engine::ui::RectTransform* RectTransform() const;
};
