#pragma once
#include <string>

#include "engine/ui/Color.h"
#include "engine/ui/RectTransform.h"

class VorelPressEffectButton;
class VorelText;
namespace engine {
class GameObject;
}

// What the offer cards of the shop share: their card, their price button, an amount pill and
// its widening.
namespace ShopOfferParts {

constexpr engine::ui::Color CARD_TEXT_COLOR = engine::ui::Color::FromBytes(40, 52, 86);
constexpr float AMOUNT_PANEL_PADDING = 40.0f;

// A card of the given size, anchored at the top centre of its parent.
engine::ui::RectTransform& CreateCard(const std::string& name, engine::GameObject& parent, engine::Vector2 size,
                                      engine::ui::Color color);
// A label in a box: anchor centre, position from the parent's centre.
VorelText& CreateLabel(const std::string& name, engine::GameObject& parent, engine::Vector2 position, engine::Vector2 size,
                       float fontSize, engine::ui::Color color);
VorelPressEffectButton& CreateBuyButton(engine::GameObject& parent, engine::Vector2 position, engine::Vector2 size,
                                        float fontSize);
// The width the amount text wants plus the padding; the panel grows to it, never shrinks.
// Returns the growth (0 when it was wide enough).
float WidenAmountPanel(engine::ui::RectTransform& panel, VorelText& amountText);

}  // namespace ShopOfferParts
