#pragma once
#include <string>

#include "MainMenuScope/UI/MainPanel/Views/IMenuView.h"
#include "engine/scene/Component.h"
#include "engine/scene/Vector2.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/SpriteRegistry.h"

class MenuTimerText;
class VorelButton;
class VorelText;
namespace engine {
class GameObject;
}
namespace engine::ui {
class Image;
class RectTransform;
}  // namespace engine::ui

// The saga journey tile: title, the city's artwork, the road's countdown or its state text, and a
// done mark once the road is completed. Visible while the journey is unlocked with a city.
class SagaJourneyMenuView final : public engine::Component, public IMenuView {
public:
    static constexpr engine::Vector2 SIZE{420.0f, 460.0f};

    static SagaJourneyMenuView& Create(engine::GameObject& parent, engine::Vector2 position);

    void Initialize(MainPanelController& mainPanelController) override;
    void Reset() override;
    void Show() override;  // refreshed by the controller
    void Hide() override;

    void SetTitle(const std::string& title);
    void SetArtworkVisible(bool isVisible);
    void SetArtworkSprite(const engine::ui::Sprite& sprite);
    void SetDoneVisible(bool isVisible);
    void SetStateText(const std::string& text);
    void SetButtonInteractable(bool isInteractable);
    void SetTutorialClickMode(bool enabled);
    MenuTimerText& GetStateTimerText() const;
    engine::ui::RectTransform* GetButtonRectTransform() const;
    bool IsVisible() const;
    bool IsDoneVisible() const;
    engine::ui::Sprite GetArtworkSprite() const;
    const std::string& GetStateText() const;
    VorelButton* GetButton() const;

private:
    void BindButton(bool withInputLock);

    MainPanelController* _controller = nullptr;
    engine::WeakRef<VorelButton> _button;
    engine::WeakRef<engine::ui::Image> _artworkImage;
    engine::WeakRef<engine::GameObject> _doneMark;
    engine::WeakRef<VorelText> _titleText;
    engine::WeakRef<VorelText> _stateText;
    engine::WeakRef<MenuTimerText> _stateTimerText;
};
