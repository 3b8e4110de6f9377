/*
 * Builds the thank-you card, fills it from its open data and passes control to the controller for
 * the collection. OnShown takes the gameplay input lock and writes the texts; StartShowAnimation
 * then has the controller's PlayRewardCollectAnimation follow the opening. The controller comes
 * back for GetRewardImageTransform, the point the coins fly from. The card has no button of its
 * own: the controller hides it once the coins have landed.
 */
#include "GameplayScope/UI/InterstitialRewardPopup/InterstitialRewardPopup.h"

#include "ApplicationScope/UI/PopupCardLook.h"
#include "ApplicationScope/UI/VorelText.h"
#include "ApplicationScope/UI/WidgetBuilder.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "Core/ScopeSystem/Utility/InputLock.h"
#include "Core/UISystem/Components/UIBuilder.h"
#include "GameplayScope/UI/InterstitialRewardPopup/InterstitialRewardPopupController.h"
#include "GameplayScope/UI/InterstitialRewardPopup/InterstitialRewardPopupOpenData.h"
#include "ResourcesScope/UIResourcesManager.h"
#include "ResourcesScope/Utility/TemplateRegistry.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

namespace {
constexpr const char* VIEW_NAME = "InterstitialRewardPopup";
}

void InterstitialRewardPopup::RegisterTemplate() {
    TemplateRegistry::RegisterView(UIResourcesManager::POPUPS_FOLDER, VIEW_NAME, &BuildTemplate);
}

engine::GameObject& InterstitialRewardPopup::BuildTemplate(engine::GameObject* parent) {
    engine::GameObject* root = nullptr;
    // The call fills in root, which is used just below, and returns the box that holds the
    // content.
    engine::ui::RectTransform& box = UIBuilder::CreatePopupRoot(VIEW_NAME, parent, {900.0f, 760.0f}, root);
    engine::GameObject& base = box.GetGameObject();
    auto& popup = root->AddComponent<InterstitialRewardPopup>();
    popup.SetTransformBase(&box);
    engine::ui::RectTransform& thanks = UIBuilder::CreateRect("Thanks", base, {0.5f, 1.0f}, {0.0f, -100.0f}, {800.0f, 110.0f});
    popup._thanksText = &WidgetBuilder::AddLabel(thanks.GetGameObject(), 80.0f, UIBuilder::POPUP_TEXT_COLOR);
    engine::ui::RectTransform& description =
        UIBuilder::CreateRect("Description", base, {0.5f, 1.0f}, {0.0f, -230.0f}, {780.0f, 120.0f});
    popup._thanksDescriptionText = &WidgetBuilder::AddLabel(description.GetGameObject(), 48.0f, UIBuilder::POPUP_TEXT_COLOR);
    // The font may shrink from 48 down to the computed minimum, so a longer translation can still
    // fit the 780 by 120 area.
    popup._thanksDescriptionText->SetFontAutoSize(engine::ui::CanvasScaler::ReadableMinimum(48.0f, PopupCardLook::BODY_SHRINK),
                                                  48.0f);
    engine::ui::RectTransform& content =
        UIBuilder::CreateRect("RewardContent", base, {0.5f, 0.0f}, {0.0f, 200.0f}, {500.0f, 200.0f});
    popup._rewardContent = &content.GetGameObject();
    // Coin and amount sit 90 to either side of the content's middle. With centred pivots the coin
    // covers -170 to -10 and the amount -10 to 190, so they meet without overlapping.
    engine::ui::RectTransform& coin =
        UIBuilder::CreateRect("RewardImage", content.GetGameObject(), {0.5f, 0.5f}, {-90.0f, 0.0f}, {160.0f, 160.0f});
    UIBuilder::AddImage(coin.GetGameObject(), UIBuilder::COIN_SPRITE, engine::ui::Color::White());
    popup._rewardImage = &coin.GetGameObject();
    engine::ui::RectTransform& amount =
        UIBuilder::CreateRect("RewardAmount", content.GetGameObject(), {0.5f, 0.5f}, {90.0f, 0.0f}, {200.0f, 120.0f});
    popup._progressRewardText = &WidgetBuilder::AddLabel(amount.GetGameObject(), 90.0f, UIBuilder::POPUP_TEXT_COLOR);
    return *root;
}

void InterstitialRewardPopup::Initialize(BasePopupController& popupController) {
    BasePopup::Initialize(popupController);
    // Null for a controller of another type; StartShowAnimation then plays the opening without a
    // collection.
    _popupController = dynamic_cast<InterstitialRewardPopupController*>(&popupController);
}

void InterstitialRewardPopup::Reset() {
    BasePopup::Reset();
    _popupController = nullptr;
}

void InterstitialRewardPopup::OnShown(const PopupOpenData* openData) {
    BasePopup::OnShown(openData);
    _inputLockHold.Take(InputLock::GameplayInputLock(), INPUT_LOCK_SOURCE);
    const auto* data = dynamic_cast<const InterstitialRewardPopupOpenData*>(openData);
    // The lock is already taken at this point, so OnHide has to follow even on this early return.
    // The texts keep whatever they held before.
    if (data == nullptr) {
        TavrixLog::Log("Interstitial Reward Popup Open Data is null", "Popup", TavrixLogType::UI);
        return;
    }
    if (VorelText* amount = _progressRewardText.Get()) amount->SetText(std::to_string(data->RewardAmount));
    if (VorelText* thanks = _thanksText.Get()) thanks->SetText(LocalizationSystem::Localize("id_ad_thanks"));
    if (VorelText* description = _thanksDescriptionText.Get())
        description->SetText(LocalizationSystem::Localize("id_ad_thanks_description"));
    if (engine::GameObject* content = _rewardContent.Get()) content->SetActive(true);
}

void InterstitialRewardPopup::OnHide() {
    // Let go before the base class handles the hide, in the reverse of the order in OnShown.
    _inputLockHold.Release();
    BasePopup::OnHide();
}

// Opens the card and makes the collection follow it. The generic animation has to start first,
// because the pause and the callback are appended to its sequence. If no sequence is active there
// is nothing to append to, so the collection starts at once; otherwise the reward would not be
// granted.
void InterstitialRewardPopup::StartShowAnimation() {
    StartGenericShowAnimation();
    InterstitialRewardPopupController* controller = _popupController;
    if (!_openPopupSequence.IsActive()) {
        if (controller != nullptr) controller->PlayRewardCollectAnimation();
        return;
    }
    _openPopupSequence.AppendInterval(REWARD_DELAY);
    // Runs 0.7 after the opening steps end. The popup may have closed by then, or a collection may
    // already be running; PlayRewardCollectAnimation checks for both itself.
    _openPopupSequence.AppendCallback([controller] {
        if (controller != nullptr) controller->PlayRewardCollectAnimation();
    });
}

// Null once the icon is gone, which the controller takes as a reason to skip the flight and just
// wait.
engine::Transform* InterstitialRewardPopup::GetRewardImageTransform() const {
    engine::GameObject* image = _rewardImage.Get();
    return image != nullptr ? &image->GetTransform() : nullptr;
}

const std::string& InterstitialRewardPopup::GetRewardAmountText() const {
    // Static, because the method returns a reference: a local string would be destroyed on return
    // and leave the caller with a dangling one.
    static const std::string empty;
    const VorelText* text = _progressRewardText.Get();
    return text != nullptr ? text->GetText() : empty;
}
