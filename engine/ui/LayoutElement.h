/*
 * Stores layout values set by hand and returns them through the ILayoutElement getters, while the
 * setters share one template that marks the layout only when a value differs.
 */
#pragma once
#include "engine/scene/Component.h"
#include "engine/ui/ComponentKinds.h"
#include "engine/ui/ILayoutElement.h"

namespace engine::ui {

// Fixed layout values for an object, overriding what its graphics report (priority 1). Setters
// mark the layout for rebuild.
class LayoutElement : public Component, public ILayoutElement {
public:
    LayoutElement() { AddKindTag(kinds::LayoutElement); }
    bool IgnoreLayout() const { return _ignoreLayout; }  // the parent's layout group skips it
    // The mark is put on this object's own rectangle; the rebuild climbs from there to a parent
    // with a layout group, so the siblings are placed anew too.
    void SetIgnoreLayout(bool value) { SetProperty(_ignoreLayout, value); }
    float MinWidth() const override { return _minWidth; }
    float PreferredWidth() const override { return _preferredWidth; }
    float FlexibleWidth() const override { return _flexibleWidth; }
    float MinHeight() const override { return _minHeight; }
    float PreferredHeight() const override { return _preferredHeight; }
    float FlexibleHeight() const override { return _flexibleHeight; }
    int LayoutPriority() const override { return _priority; }
    void SetMinWidth(float v) { SetProperty(_minWidth, v); }
    void SetPreferredWidth(float v) { SetProperty(_preferredWidth, v); }
    void SetFlexibleWidth(float v) { SetProperty(_flexibleWidth, v); }
    void SetMinHeight(float v) { SetProperty(_minHeight, v); }
    void SetPreferredHeight(float v) { SetProperty(_preferredHeight, v); }
    void SetFlexibleHeight(float v) { SetProperty(_flexibleHeight, v); }
    void SetLayoutPriority(int p) { SetProperty(_priority, p); }

private:
    template <typename T>
    void SetProperty(T& field, T value) {
        // Lets code set the same value every frame without causing a rebuild; NaN compares unequal
        // to itself and would mark each time.
        if (field == value) return;
        field = value;
        SetDirty();
    }
    void SetDirty() const;

    bool _ignoreLayout = false;
    // The sizes start at -1, below any real size, so an untouched field can be told from a
    // requested 0.
    float _minWidth = -1.0f;
    float _preferredWidth = -1.0f;
    float _flexibleWidth = -1.0f;
    float _minHeight = -1.0f;
    float _preferredHeight = -1.0f;
    float _flexibleHeight = -1.0f;
    int _priority = 1;
};

}  // namespace engine::ui
