#pragma once
#include "ApplicationScope/UI/VorelPressEffectButton.h"
#include "GameplayScope/Board/Booster/BoosterType.h"
#include "engine/scene/Component.h"
#include "engine/scene/Vector2.h"
#include "engine/scene/WeakRef.h"

class InGamePanelController;
class VorelPressEffectButton;
class VorelText;
namespace engine {
class GameObject;
}
namespace engine::ui {
class RectTransform;
}

// One booster button of the in-game panel: the stock count, or the coin price when out of stock.
// Hidden while the booster is locked for the level. Main thread only.
class InGameBoosterView final : public engine::Component {
public:
    static constexpr float REGULAR_WIDTH = 130.0f;
    static constexpr float WIDE_WIDTH = 160.0f;
    static constexpr float REGULAR_FONT_SIZE = 45.0f;
    static constexpr float WIDE_FONT_SIZE = 44.0f;

    // Builds the button under parent at its resting anchored position.
    static InGameBoosterView& Create(engine::GameObject& parent, BoosterType boosterType, engine::Vector2 anchoredPosition);

    void Initialize(InGamePanelController& controller, BoosterType boosterType, int amount);
    void Show();  // shown and refreshed when unlocked, hidden otherwise
    void Hide();
    void RefreshUI();
    void SetTutorialClickMode(bool enabled);
    void SetCenteredHorizontally(bool centered);
    void Reset();

    bool IsVisible() const;
    bool IsUnlockedForCurrentLevel() const;
    BoosterType GetBoosterType() const { return _boosterType; }
    engine::ui::RectTransform* GetRectTransform() const { return _rectTransform; }
    VorelPressEffectButton* GetButton() const { return _activateButton.Get(); }
    // What the button shows: the stock ("2") with stock, the price ("80") without.
    bool IsShowingPrice() const;
    const std::string& GetAmountText() const;
    const std::string& GetPriceText() const;
    float GetPriceContainerWidth() const;
    float GetPriceFontSizeMax() const;

private:
    void OnClicked();
    void BindButton(bool withInputLock);

    InGamePanelController* _panelController = nullptr;
    BoosterType _boosterType = BoosterType::Hint;
    engine::ui::RectTransform* _rectTransform = nullptr;
    engine::WeakRef<VorelPressEffectButton> _activateButton;
    engine::WeakRef<VorelText> _boosterAmountText;
    engine::WeakRef<VorelText> _boosterPriceText;
    engine::WeakRef<engine::GameObject> _boosterAmountContainer;
    engine::WeakRef<engine::GameObject> _priceContainer;
    engine::Vector2 _originalAnchoredPosition{};
    bool _hasCachedOriginalPosition = false;
};
