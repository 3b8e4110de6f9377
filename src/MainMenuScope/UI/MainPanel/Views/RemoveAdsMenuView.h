#pragma once
#include "MainMenuScope/UI/MainPanel/Views/IMenuView.h"
#include "engine/scene/Component.h"
#include "engine/scene/Vector2.h"
#include "engine/scene/WeakRef.h"

class VorelButton;
namespace engine {
class GameObject;
}

// The remove-ads tile: shown while the offer applies (remote switch on, no purchase yet, an
// interstitial already seen); opens the remove-ads popup.
class RemoveAdsMenuView final : public engine::Component, public IMenuView {
public:
    static RemoveAdsMenuView& Create(engine::GameObject& parent, engine::Vector2 position);

    int SiblingIndex() const override { return _siblingIndex; }
    void Initialize(MainPanelController& mainPanelController) override;
    void Reset() override;
    void Show() override;  // hides itself when the offer does not apply
    void Hide() override;

    void SetButtonInteractable(bool isInteractable);
    bool IsVisible() const;
    VorelButton* GetButton() const;

private:
    MainPanelController* _controller = nullptr;
    int _siblingIndex = 0;
    engine::WeakRef<VorelButton> _button;
};
