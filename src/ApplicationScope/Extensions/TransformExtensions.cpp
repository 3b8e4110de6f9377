/*
 * Changes only the local height by writing back an edited position copy.
 */
#include "ApplicationScope/Extensions/TransformExtensions.h"

void TransformExtensions::SetLocalY(engine::Transform& transform, float y) {
    engine::Vector3 position = transform.LocalPosition();
    position.y = y;
    transform.SetLocalPosition(position);
}
