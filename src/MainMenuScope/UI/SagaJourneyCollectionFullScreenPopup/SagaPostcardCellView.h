#pragma once
#include <string>

#include "ApplicationScope/UI/Quellan/ICell.h"
#include "engine/scene/Component.h"
#include "engine/scene/Vector2.h"
#include "engine/scene/Vector3.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/SpriteRegistry.h"

class SagaJourneyCollectionFullScreenPopup;
class VorelButton;
class VorelText;
struct SagaJourneyPostcardEntry;
namespace engine {
class GameObject;
}
namespace engine::ui {
class Image;
class RectTransform;
}  // namespace engine::ui

// A postcard card: a cream frame holding the city's picture with its name underneath. The album
// fills one per grid cell; the postcard popups and the road show the same card, filled only
// through SetPostcardSprite and SetPostcardName. Main thread only.
class SagaPostcardCellView final : public engine::Component, public ICell {
public:
    // The card at its base size; the popups scale it up.
    static constexpr engine::Vector2 CARD_SIZE{300.0f, 252.0f};

    // A cell rectangle of cellSize under parent with the card centred in it. Without a button
    // the card only shows (the popups' and the road's cards take no tap of their own).
    static engine::ui::RectTransform& Create(const std::string& name, engine::GameObject& parent, engine::Vector2 cellSize,
                                             bool withButton = true);

    // ---- the album's card ----
    void Initialize(SagaJourneyCollectionFullScreenPopup* collectionPopup, const SagaJourneyPostcardEntry& postcardEntry,
                    float tiltAngle);
    void SetPostcardVisible(bool isVisible);
    // A missing picture keeps the one shown.
    void SetPostcardSprite(const engine::ui::Sprite& postcardSprite);
    // The name shows only when it is not empty.
    void SetPostcardName(const std::string& postcardName);

    // ---- queries ----
    int GetPostcardId() const { return _postcardId; }
    engine::ui::RectTransform* GetHolderTransform() const;
    VorelButton* GetPostcardButton() const;
    const engine::ui::Sprite& GetPostcardSprite() const;
    const std::string& GetPostcardName() const;
    bool IsPostcardVisible() const;
    // The card's rectangle's world centre, world rotation (z degrees) and world scale (x).
    engine::Vector3 GetHolderWorldCenter() const;
    float GetHolderWorldRotation() const;
    float GetHolderWorldScale() const;

private:
    void OnPostcardClicked();

    engine::WeakRef<engine::ui::RectTransform> _holderTransform;
    engine::WeakRef<engine::ui::Image> _postcardImage;
    engine::WeakRef<VorelText> _postcardText;
    engine::WeakRef<VorelButton> _postcardButton;
    SagaJourneyCollectionFullScreenPopup* _collectionPopup = nullptr;  // the album that filled the card
    int _postcardId = 0;
};
