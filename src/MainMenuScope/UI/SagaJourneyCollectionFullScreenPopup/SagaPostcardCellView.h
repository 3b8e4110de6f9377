#pragma once
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Vector2.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/SpriteRegistry.h"

class VorelText;
namespace engine {
class GameObject;
}
namespace engine::ui {
class Image;
class RectTransform;
}  // namespace engine::ui

// One postcard card: the city's picture in a white frame with the city's name under it. The
// album, the road's top cell and the two postcard popups show the same card.
class SagaPostcardCellView final : public engine::Component {
public:
    static constexpr engine::Vector2 SIZE{380.0f, 300.0f};

    // Builds a card of SIZE centred at position under parent.
    static SagaPostcardCellView& Create(const std::string& name, engine::GameObject& parent, engine::Vector2 position);

    void SetPostcardSprite(const engine::ui::Sprite& sprite);  // ignored for no sprite
    void SetPostcardName(const std::string& name);

    engine::ui::Sprite GetPostcardSprite() const;
    const std::string& GetPostcardName() const;
    engine::ui::RectTransform* GetRectTransform() const;

private:
    engine::WeakRef<engine::ui::Image> _pictureImage;
    engine::WeakRef<VorelText> _nameText;
};
