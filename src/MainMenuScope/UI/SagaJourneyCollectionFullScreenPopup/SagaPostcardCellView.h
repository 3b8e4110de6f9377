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

// One postcard card: the city's picture in a white frame with the city's name under it. The
// album fills one per grid cell and taps it; the road's top cell and the two postcard popups show
// the same card, filled only through SetPostcardSprite and SetPostcardName. Main thread only.
class SagaPostcardCellView final : public engine::Component, public ICell {
public:
    static constexpr engine::Vector2 SIZE{380.0f, 300.0f};

    // A card of SIZE centred at position under parent, without a tap of its own.
    static SagaPostcardCellView& Create(const std::string& name, engine::GameObject& parent, engine::Vector2 position);
    // The album's grid cell: a rectangle of cellSize with a tappable card of SIZE × cardScale in
    // its middle (the card's rectangle is what leans, hides and hands its pose to the detail).
    static engine::ui::RectTransform& CreateCell(const std::string& name, engine::GameObject& parent, engine::Vector2 cellSize,
                                                 float cardScale);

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
    engine::ui::RectTransform* GetRectTransform() const;  // the view's own rectangle
    engine::ui::RectTransform* GetHolderTransform() const;
    VorelButton* GetPostcardButton() const;
    engine::ui::Sprite GetPostcardSprite() const;
    const std::string& GetPostcardName() const;
    bool IsPostcardVisible() const;
    // The card's rectangle's world centre, world rotation (z degrees) and world scale (x).
    engine::Vector3 GetHolderWorldCenter() const;
    float GetHolderWorldRotation() const;
    float GetHolderWorldScale() const;

private:
    // The frame, picture and name on holder, a rectangle of SIZE.
    static SagaPostcardCellView& BuildCard(engine::ui::RectTransform& holder, engine::GameObject& viewObject, bool withButton);
    void OnPostcardClicked();

    engine::WeakRef<engine::ui::RectTransform> _holderTransform;
    engine::WeakRef<engine::ui::Image> _pictureImage;
    engine::WeakRef<VorelText> _nameText;
    engine::WeakRef<VorelButton> _postcardButton;
    SagaJourneyCollectionFullScreenPopup* _collectionPopup = nullptr;  // the album that filled the card
    int _postcardId = 0;
};
