/*
 * Marks the object's rectangle for layout; without a RectTransform nothing happens.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void LayoutElement::SetDirty() const {
    if (auto* rect = RectTransform::Of(GetGameObject())) rect->MarkLayoutDirty();
}

}  // namespace engine::ui
