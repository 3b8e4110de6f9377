/*
 * Builds the reward dialog and times its content. OnShown takes an input lock, writes the amount
 * and shrinks the parts to zero; StartShowAnimation then grows them, tells the controller to start
 * the coin flight and, after a delay, shrinks them away. OnHide and Reset put the scales back to
 * 1, so the view can be shown again. The parts are held by weak references, so each use has to
 * cope with a part that is gone.
 */
#include "MainMenuScope/UI/RewardPopup/RewardPopup.h"

#include "ApplicationScope/UI/VorelText.h"
#include "ApplicationScope/UI/WidgetBuilder.h"
#include "Core/ScopeSystem/Utility/InputLock.h"
#include "Core/UISystem/Components/UIBuilder.h"
#include "MainMenuScope/UI/RewardPopup/RewardPopupController.h"
#include "MainMenuScope/UI/RewardPopup/RewardPopupOpenData.h"
#include "ResourcesScope/UIResourcesManager.h"
#include "ResourcesScope/Utility/TemplateRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"

namespace {
constexpr engine::ui::Color SHADOW_COLOR = engine::ui::Color::FromBytes(0, 0, 0, 70);

// Accepts null so that callers can pass the result of a weak reference straight in.
void SetUniformScale(engine::GameObject* object, float scale) {
    if (object != nullptr) object->GetTransform().SetLocalScale({scale, scale, scale});
}
}  // namespace

void RewardPopup::RegisterTemplate() {
    TemplateRegistry::RegisterView(UIResourcesManager::POPUPS_FOLDER, VIEW_NAME, &BuildTemplate);
}

engine::GameObject& RewardPopup::BuildTemplate(engine::GameObject* parent) {
    engine::GameObject* root = nullptr;
    engine::ui::RectTransform& box = UIBuilder::CreatePopupRoot(VIEW_NAME, parent, {760.0f, 620.0f}, root);
    engine::GameObject& base = box.GetGameObject();
    auto& popup = root->AddComponent<RewardPopup>();
    popup.SetTransformBase(&box);
    engine::ui::RectTransform& shadow = UIBuilder::CreateRect("CoinShadow", base, {0.5f, 0.5f}, {0.0f, 40.0f}, {250.0f, 70.0f});
    UIBuilder::AddImage(shadow.GetGameObject(), UIBuilder::CIRCLE_SPRITE, SHADOW_COLOR);
    popup._coinShadow = &shadow.GetGameObject();
    engine::ui::RectTransform& coin = UIBuilder::CreateRect("CoinImage", base, {0.5f, 0.5f}, {0.0f, 110.0f}, {240.0f, 240.0f});
    UIBuilder::AddImage(coin.GetGameObject(), UIBuilder::COIN_SPRITE, engine::ui::Color::White());
    popup._coinImage = &coin.GetGameObject();
    engine::ui::RectTransform& amount =
        UIBuilder::CreateRect("RewardText", base, {0.5f, 0.5f}, {0.0f, -150.0f}, {600.0f, 150.0f});
    popup._rewardText = &WidgetBuilder::AddLabel(amount.GetGameObject(), 110.0f, UIBuilder::POPUP_TEXT_COLOR);
    return *root;
}

void RewardPopup::Initialize(BasePopupController& popupController) {
    BasePopup::Initialize(popupController);
    // Becomes null for a controller of another type; the show animation then still runs, but its
    // callback starts no flight.
    _popupController = dynamic_cast<RewardPopupController*>(&popupController);
}

void RewardPopup::Reset() {
    BasePopup::Reset();
    ResetRewardContentScale();
    _popupController = nullptr;
    _useInGameCoinHolder = false;
}

void RewardPopup::OnShown(const PopupOpenData* openData) {
    BasePopup::OnShown(openData);
    const auto* data = dynamic_cast<const RewardPopupOpenData*>(openData);
    // With null data or data of another type no lock is taken, and the amount keeps its previous
    // text.
    if (data == nullptr) return;
    _useInGameCoinHolder = data->UseInGameCoinHolder;
    _inputLockHold.Take(_useInGameCoinHolder ? InputLock::GameplayInputLock() : InputLock::MainMenuInputLock(), INPUT_LOCK_KEY);
    if (VorelText* text = _rewardText.Get()) text->SetText("x" + std::to_string(data->RewardAmount));
    // An earlier showing ends with the parts inactive, so they are switched on again here. This
    // changes only the active flag; the next call sets the scale the pop-in starts from.
    SetRewardContentVisible(true, false);
    PrepareRewardContentForShow();
}

void RewardPopup::OnHide() {
    ReleaseLock();
    // Stops a shrink that is still running, so it cannot go on changing the scales after they are
    // set back to 1.
    ResetRewardContentScale();
    BasePopup::OnHide();
}

void RewardPopup::ReleaseLock() {
    // The hold remembers which lock it took, whatever the open data says since.
    if (!_inputLockHold.IsHeld()) return;
    _inputLockHold.Release();
    _useInGameCoinHolder = false;
}

void RewardPopup::StartShowAnimation() {
    StartGenericShowAnimation();
    RewardPopupController* controller = _popupController;
    if (!_openPopupSequence.IsActive()) return;  // only a tap on the overlay starts the flight then
    // The flight callback is appended after this content, so the coins leave once the pop-in is
    // over. With the default data the text ends last, at 0.08 + 0.35 = 0.43 seconds.
    AppendRewardContentShowAnimation();
    _openPopupSequence.AppendCallback([controller] {
        if (controller != nullptr) controller->PlayRewardCollectAnimation();
    });
    _openPopupSequence.AppendInterval(CONTENT_HIDE_DELAY);
    // Runs CONTENT_HIDE_DELAY after the flight callback, so the coin stays in place for the first
    // 0.4 seconds of the flight and then shrinks.
    _openPopupSequence.AppendCallback([this] { SetRewardContentVisible(false, true); });
}

void RewardPopup::PrepareRewardContentForShow() {
    // Without animation data nothing would scale the parts up again, so they must stay at full
    // size. AppendRewardContentShowAnimation has the same guard, and the two have to agree.
    if (!_animationData) return;
    SetUniformScale(_coinImage.Get(), 0.0f);
    SetUniformScale(_coinShadow.Get(), 0.0f);
    VorelText* text = _rewardText.Get();
    SetUniformScale(text != nullptr ? &text->GetGameObject() : nullptr, 0.0f);
}

void RewardPopup::AppendRewardContentShowAnimation() {
    if (!_animationData || !_openPopupSequence.IsActive()) return;
    const RewardPopupAnimationData& data = *_animationData;
    engine::GameObject* coin = _coinImage.Get();
    engine::GameObject* shadow = _coinShadow.Get();
    VorelText* text = _rewardText.Get();
    if (coin != nullptr) {
        _openPopupSequence.Join(
            engine::Tweens::Scale(coin->GetTransform(), 1.0f, data.CoinScaleDuration).SetEase(data.CoinScaleEase));
    }
    if (shadow != nullptr) {
        // The shadow uses the coin's duration and ease, so both grow as one.
        _openPopupSequence.Join(
            engine::Tweens::Scale(shadow->GetTransform(), 1.0f, data.CoinScaleDuration).SetEase(data.CoinScaleEase));
    }
    // The text is placed at a set time in the sequence instead of being joined, so it starts
    // TextStartDelay after the beginning and overlaps the coin's growth.
    if (text != nullptr) {
        _openPopupSequence.Insert(
            data.TextStartDelay,
            engine::Tweens::Scale(text->GetTransform(), 1.0f, data.TextScaleDuration).SetEase(data.TextScaleEase));
    }
}

void RewardPopup::SetRewardContentVisible(bool state, bool withScaleDownAnimation) {
    engine::GameObject* coin = _coinImage.Get();
    engine::GameObject* shadow = _coinShadow.Get();
    VorelText* text = _rewardText.Get();
    engine::GameObject* textObject = text != nullptr ? &text->GetGameObject() : nullptr;
    // This path leaves the scale alone. It is also taken when an animation was asked for but no
    // animation data is set.
    if (!withScaleDownAnimation || !_animationData) {
        for (engine::GameObject* part : {coin, shadow, textObject}) {
            if (part != nullptr) part->SetActive(state);
        }
        return;
    }
    // Ends the previous run first, or two sequences would drive the same scales towards different
    // ends.
    _rewardContentScaleSequence.Kill();
    const RewardPopupAnimationData& data = *_animationData;
    const float endScale = state ? 1.0f : 0.0f;
    _rewardContentScaleSequence = engine::Tweens::CreateSequence();
    _rewardContentScaleSequence.SetLink(GetGameObject());
    auto add = [&](engine::GameObject* part, float duration, engine::Ease ease) {
        if (part == nullptr) return;
        // The tween may finish after the part has been destroyed, so the callback keeps a weak
        // reference instead of the raw pointer.
        engine::WeakRef<engine::GameObject> ref = part;
        // Every part is inserted at time 0, so they scale side by side, and each one switches its
        // active flag when its own tween completes.
        _rewardContentScaleSequence.Insert(
            0.0f, engine::Tweens::Scale(part->GetTransform(), endScale, duration).SetEase(ease).OnComplete([ref, state] {
                if (engine::GameObject* object = ref.Get()) object->SetActive(state);
            }));
    };
    add(coin, data.CoinScaleDuration, data.CoinScaleEase);
    add(shadow, data.CoinScaleDuration, data.CoinScaleEase);
    add(textObject, data.TextScaleDuration, data.TextScaleEase);
}

void RewardPopup::ResetRewardContentScale() {
    _rewardContentScaleSequence.Kill();
    SetUniformScale(_coinImage.Get(), 1.0f);
    SetUniformScale(_coinShadow.Get(), 1.0f);
    VorelText* text = _rewardText.Get();
    SetUniformScale(text != nullptr ? &text->GetGameObject() : nullptr, 1.0f);
}

// Null when the coin is gone; the controller then closes the popup after a fixed wait instead of
// playing a flight.
engine::Transform* RewardPopup::GetCoinImageTransform() const {
    engine::GameObject* coin = _coinImage.Get();
    return coin != nullptr ? &coin->GetTransform() : nullptr;
}

const std::string& RewardPopup::GetRewardText() const {
    // Static because the function returns a reference, which must stay valid after the call.
    static const std::string empty;
    const VorelText* text = _rewardText.Get();
    return text != nullptr ? text->GetText() : empty;
}

// The coin stands for all three parts. An active coin at scale 0, as PrepareRewardContentForShow
// leaves it, counts as not visible.
bool RewardPopup::IsRewardContentVisible() const {
    const engine::GameObject* coin = _coinImage.Get();
    return coin != nullptr && coin->ActiveSelf() && coin->GetTransform().LocalScale().x > 0.0f;
}
