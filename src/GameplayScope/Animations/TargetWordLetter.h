#pragma once
#include <functional>
#include <optional>
#include <string>

#include "Core/PoolingSystem/IPoolable.h"
#include "engine/scene/Component.h"
#include "engine/scene/Vector3.h"
#include "engine/scene/WeakRef.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"

class GridManager;
class ObjectPoolManager;
class TargetWordCollectible;
namespace engine {
class Transform;
}

// One letter slot of a classic target word: an empty plate that shows its letter once revealed.
// Revealed means the letter shows; collected means a found word filled it. A slot carries at most
// one collectible (a coin or a weekend-event item), taken from and given back to its pool.
// Pooled; main thread only.
class TargetWordLetter final : public engine::Component, public IPoolable {
public:
    static constexpr const char* SLOT_SPRITE = "Board/target_word_slot";
    static constexpr const char* LOG_TAG = "TargetWordLetter";
    static constexpr float LETTER_FONT_SIZE = 0.7f;  // world units at tile scale 1
    static constexpr float FADE_OUT_DURATION = 0.25f;
    static constexpr float FADE_IN_DURATION = 0.3f;
    // The dip of an animated reveal, relative to the tile's own scale.
    static constexpr float REVEAL_SCALE_UP_VALUE = 0.96f;
    static constexpr float REVEAL_SCALE_UP_DURATION = 0.1f;
    static constexpr float REVEAL_SCALE_DOWN_DURATION = 0.1f;
    // The level-win fall: down by FALL_DISTANCE while fading out over FADE_DURATION_RATIO of it.
    static constexpr float FALL_DISTANCE = 8.0f;
    static constexpr float FADE_DURATION_RATIO = 0.6f;
    // The already-found blink over the plate.
    static constexpr float BLINK_DELAY = 0.1f;
    static constexpr float BLINK_FADE_IN_DURATION = 0.15f;
    static constexpr float BLINK_FADE_IN_END_VALUE = 0.872f;
    static constexpr float BLINK_FADE_OUT_DURATION = 0.3f;

    static TargetWordLetter& CreateInstance(engine::GameObject& parent);

    void Initialize(char16_t letter, bool isRevealed, bool hasCoinCurrency, bool showCoinCurrency, GridManager* gridManager);
    void Reset() override;

    char16_t Letter() const { return _letter; }
    bool IsRevealed() const { return _isRevealed; }
    bool IsCollected() const { return _isCollected; }
    bool IsReservedForBooster() const { return _isReservedForBooster; }
    bool IsCollectibleReserved() const { return _isCollectibleReserved; }
    bool HasCollectible() const;
    bool HasCoinCurrency() const;
    bool HasWeekendEventItem() const;
    TargetWordCollectible* Collectible() const;
    bool IsAvailableForBooster() const { return !_isRevealed && !_isReservedForBooster; }

    // Collects: revealed and collected, booster reservation cleared, painted in the grid manager's
    // selection colours (a revealed-only tile is only recoloured). Nothing when collected. Not
    // instant: the tile dips in scale; every tile of a word dips at once, whatever its order.
    void Reveal(bool isInstant, int revealOrder);
    // Shows the letter in the regular colours without collecting; nothing when revealed.
    void RevealLetterOnly(bool isInstant);
    bool IsRevealAnimating() const { return _revealSequence.IsActive(); }
    // Cuts a running reveal dip short at the tile's own size.
    void StopRevealAnimation();
    void ReserveForBooster();
    void ReserveCollectible();  // only while a collectible is attached

    // ---- collectibles ----
    // Both replace the current collectible; shown at once or hidden until its reveal.
    void AttachCoinCurrency(bool showImmediately);
    // Without a sprite for the id: logs "Missing weekend event item sprite for item id: {0}" and
    // keeps the current collectible.
    void AttachWeekendEventItem(int itemId, bool showImmediately);
    void PlayCollectibleRevealAnimation(int showOrder);
    // Shrinks an unreserved collectible away, then gives it back to its pool.
    void PlayCollectibleHideAnimation();
    // Clears the reservation and gives the collectible back at once.
    void HideCollectible();
    void ReturnCollectible();
    // Hands out the slot's transform and the collectible's world width (0 without one); the
    // collectible goes back to its pool. False when the slot carries nothing.
    bool TryCollect(engine::Transform*& startTransform, float& sourceWorldWidth);

    // Where the item sprites come from; by default the weekend-event item list of the grid
    // manager's resources scope. Tests and tools install their own (an empty function restores it).
    using WeekendEventItemSpriteResolver = std::function<std::optional<std::string>(int itemId)>;
    static void SetWeekendEventItemSpriteResolver(WeekendEventItemSpriteResolver resolver);

    // Fades the slot and its collectible out over 0.25 s or in over 0.3 s.
    void PlayFadeAnimation(bool isFadeOut);
    // After delay the slot drops FALL_DISTANCE over duration (InQuad) and fades out over the
    // first FADE_DURATION_RATIO of it (OutQuad); onComplete (may be empty) at the end.
    void PlayFallAnimation(float delay, float duration, std::function<void()> onComplete);
    bool IsFalling() const { return _fallSequence.IsActive(); }
    // Adds the already-found blink of this slot to the word's feedback sequence.
    void InsertFoundFeedbackBlink(engine::Sequence& sequence);
    void StopFoundFeedbackBlink();
    float GetBlinkAlpha() const;
    float GetAlpha() const;

    engine::Vector3 GetLetterWorldPosition() const;
    float GetLetterWorldFontSize() const;
    // Whether the world point lies on the slot's plate; never while the plate is hidden.
    bool ContainsWorldPoint(engine::Vector3 worldPoint) const;

private:
    void RefreshVisuals();
    void PlayRevealDip();
    void SetAlphaInstant(float alpha);
    ObjectPoolManager* Pools() const;
    std::optional<std::string> ResolveWeekendEventItemSprite(int itemId) const;
    template <class T>
    T& TakeCollectible(bool showImmediately);

    char16_t _letter = u'\0';
    GridManager* _gridManager = nullptr;
    engine::WeakRef<engine::ui::SpriteRenderer> _plate;
    engine::WeakRef<TargetWordCollectible> _collectible;
    engine::WeakRef<engine::ui::Text> _text;
    engine::WeakRef<engine::ui::SpriteRenderer> _blink;
    bool _isRevealed = false;
    bool _isCollected = false;
    bool _isReservedForBooster = false;
    bool _isCollectibleReserved = false;
    engine::Sequence _revealSequence;
    engine::Vector3 _revealRestScale{1.0f, 1.0f, 1.0f};
    engine::Sequence _fallSequence;
    engine::Vector3 _defaultLocalPosition{};
    bool _hasFallen = false;  // moved by a fall; Reset puts it back
};
