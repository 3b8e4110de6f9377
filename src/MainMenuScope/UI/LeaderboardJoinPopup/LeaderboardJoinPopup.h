/*
 * Declares the join popup's view: a card whose texts are set on showing and whose two buttons both
 * report to the controller. It uses the generic show animation of its base class, so it keeps no
 * animation state. Widgets are held weakly and the getters may return null.
 */
#pragma once
#include "ApplicationScope/UI/VorelPressEffectButton.h"
#include "Core/UISystem/Popup/BasePopup.h"
#include "engine/scene/WeakRef.h"

class LeaderboardJoinPopupController;
class VorelText;

// Header, one sentence with an icon inside it, a hide and a join button.
class LeaderboardJoinPopup final : public BasePopup {
public:
    static constexpr const char* VIEW_NAME = "LeaderboardJoinPopup";
    // Rich-text tag that OnShown puts in place of "{0}" in the localized description.
    static constexpr const char* ICON_TAG = "<sprite=5>";

    static void RegisterTemplate();
    static engine::GameObject& BuildTemplate(engine::GameObject* parent);

    void Initialize(BasePopupController& popupController) override;
    void Reset() override;
    void OnShown(const PopupOpenData* openData) override;
    void StartShowAnimation() override { StartGenericShowAnimation(); }

    VorelButton* GetHideButton() const { return _hideButton.Get(); }
    VorelPressEffectButton* GetJoinButton() const { return _joinButton.Get(); }
    const std::string& GetDescriptionText() const;

private:
    LeaderboardJoinPopupController* _popupController = nullptr;
    engine::WeakRef<VorelText> _headerText;
    engine::WeakRef<VorelText> _descriptionText;
    engine::WeakRef<VorelButton> _hideButton;
    engine::WeakRef<VorelPressEffectButton> _joinButton;
};
