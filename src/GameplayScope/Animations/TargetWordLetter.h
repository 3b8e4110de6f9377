#pragma once
#include <functional>

#include "Core/PoolingSystem/IPoolable.h"
#include "engine/scene/Component.h"
#include "engine/scene/Vector3.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"

class GridManager;
namespace engine {
class Transform;
}

// One letter slot of a classic target word: an empty plate that shows its letter once revealed.
// Revealed means the letter shows; collected means a found word filled it. A slot may carry one
// coin. Pooled; main thread only.
class TargetWordLetter final : public engine::Component, public IPoolable {
public:
    static constexpr const char* SLOT_SPRITE = "Board/target_word_slot";
    static constexpr const char* COIN_SPRITE = "Board/target_word_coin";
    static constexpr float LETTER_FONT_SIZE = 0.7f;  // world units at tile scale 1

    static TargetWordLetter& CreateInstance(engine::GameObject& parent);

    void Initialize(char16_t letter, bool isRevealed, bool hasCoinCurrency, bool showCoinCurrency,
                    GridManager* gridManager);
    void Reset() override;

    char16_t Letter() const { return _letter; }
    bool IsRevealed() const { return _isRevealed; }
    bool IsCollected() const { return _isCollected; }
    bool IsReservedForBooster() const { return _isReservedForBooster; }
    bool IsCollectibleReserved() const { return _isCollectibleReserved; }
    bool HasCoinCurrency() const { return _hasCoin; }
    bool HasWeekendEventItem() const { return false; }
    bool IsAvailableForBooster() const { return !_isRevealed && !_isReservedForBooster; }

    // Collects: revealed and collected, booster reservation cleared. Nothing when collected.
    void Reveal(bool isInstant, int revealOrder);
    void RevealLetterOnly(bool isInstant);
    void ReserveForBooster();
    void ReserveCollectible();
    void HideCollectible();
    // Hands out the slot's transform and the coin's width (0 without one); the coin leaves.
    bool TryCollect(engine::Transform*& startTransform, float& sourceWorldWidth);

    void PlayFadeAnimation(bool isFadeOut);
    // Drops the slot off the screen after delay; onComplete (may be empty) when it lands.
    void PlayFallAnimation(float delay, float duration, std::function<void()> onComplete);

    engine::Vector3 GetLetterWorldPosition() const;
    float GetLetterWorldFontSize() const;
    // Whether the world point lies on the slot's plate.
    bool ContainsWorldPoint(engine::Vector3 worldPoint) const;

private:
    void RefreshVisuals();

    char16_t _letter = u'\0';
    GridManager* _gridManager = nullptr;
    engine::WeakRef<engine::ui::SpriteRenderer> _plate;
    engine::WeakRef<engine::ui::SpriteRenderer> _coin;
    engine::WeakRef<engine::ui::Text> _text;
    bool _isRevealed = false;
    bool _isCollected = false;
    bool _isReservedForBooster = false;
    bool _isCollectibleReserved = false;
    bool _hasCoin = false;
};
