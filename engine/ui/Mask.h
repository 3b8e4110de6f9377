#pragma once
#include "engine/scene/Component.h"
#include "engine/ui/ComponentKinds.h"

namespace engine::ui {

// Clips the graphics below its object to its rectangle (the screen-aligned box around it when
// rotated). Pointer raycasts outside the rectangle miss everything below it. Nested masks
// intersect. With ShowMaskGraphic false the object's own graphic is not drawn (it still clips).
class Mask : public Component {
public:
    Mask() { AddKindTag(kinds::Mask); }
    bool ShowMaskGraphic() const { return _showMaskGraphic; }
    void SetShowMaskGraphic(bool value) { _showMaskGraphic = value; }

private:
    bool _showMaskGraphic = true;
};

}  // namespace engine::ui
