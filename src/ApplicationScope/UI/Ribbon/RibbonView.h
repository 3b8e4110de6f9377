#pragma once
#include <vector>

#include "ApplicationScope/UI/Ribbon/RibbonColor.h"
#include "ApplicationScope/UI/Ribbon/RibbonColorSprites.h"
#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"

namespace engine::ui {
class Animator;
class Image;
}  // namespace engine::ui

// A coloured title ribbon played by its animator ("Appear", "Disappear", "Empty"). Hidden (state
// "Empty", inactive) until Show; after PlayDisappear it stays active in its last pose until Hide.
// Main thread only.
class RibbonView final : public engine::Component {
public:
    static constexpr const char* APPEAR_STATE_NAME = "Appear";
    static constexpr const char* DISAPPEAR_STATE_NAME = "Disappear";
    static constexpr const char* EMPTY_STATE_NAME = "Empty";
    static constexpr int BASE_LAYER_INDEX = 0;
    static constexpr float APPEAR_LENGTH = 0.35f;     // s
    static constexpr float DISAPPEAR_LENGTH = 0.25f;  // s

    // Builds a ribbon of width x height canvas units under parent, hidden.
    static RibbonView& Create(engine::GameObject& parent, float width, float height);

    void Show();
    void PlayDisappear();
    void Hide();
    void Reset();
    void SetColor(RibbonColor color);
    // The first sprite entry of the colour dresses the body and both ends; without one the
    // images keep their sprites.
    void ApplyColor();

    RibbonColor Color() const { return _color; }
    engine::ui::Animator* GetAnimator() const;
    engine::ui::Image* BodyImage() const;
    void SetColorSprites(std::vector<RibbonColorSprites> sprites) { _colorSprites = std::move(sprites); }

private:
    void PlayState(const char* state);

    engine::WeakRef<engine::ui::Animator> _animator;
    engine::WeakRef<engine::ui::Image> _bodyImage;
    engine::WeakRef<engine::ui::Image> _endLeftImage;
    engine::WeakRef<engine::ui::Image> _endRightImage;
    RibbonColor _color = RibbonColor::Blue;
    std::vector<RibbonColorSprites> _colorSprites;
};
