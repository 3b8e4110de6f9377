#pragma once
#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/ui/ComponentKinds.h"

namespace engine::ui {

// Sizes its own rectangle to what its content wants (the layout values of its object).
class ContentSizeFitter : public Component {
public:
    enum class FitMode : uint8_t { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };

    ContentSizeFitter() { AddKindTag(kinds::LayoutController | kinds::SizeFitter); }

    FitMode HorizontalFit() const { return _fit[0]; }
    FitMode VerticalFit() const { return _fit[1]; }
    void SetHorizontalFit(FitMode m) { SetFit(0, m); }
    void SetVerticalFit(FitMode m) { SetFit(1, m); }

    void SetLayoutHorizontal() { Fit(0); }
    void SetLayoutVertical() { Fit(1); }

private:
    void SetFit(int axis, FitMode m);
    void Fit(int axis);

    FitMode _fit[2] = {FitMode::Unconstrained, FitMode::Unconstrained};
};

}  // namespace engine::ui
