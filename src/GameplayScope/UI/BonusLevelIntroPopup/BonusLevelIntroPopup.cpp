/*
 * Builds the bonus-level banner in code and plays it through an animator with a resting state and
 * a timed one. BuildTemplate creates the parts, Initialize ties the view to its controller,
 * OnShown locks gameplay input and sets the text, and StartShowAnimation starts the timed state.
 * When that state ends, the controller is told, and it hides the popup. The label and the animator
 * are held by weak references, so their users check for null first.
 */
#include "GameplayScope/UI/BonusLevelIntroPopup/BonusLevelIntroPopup.h"

#include "ApplicationScope/UI/VorelText.h"
#include "ApplicationScope/UI/WidgetBuilder.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "Core/ScopeSystem/Utility/InputLock.h"
#include "Core/UISystem/Components/UIBuilder.h"
#include "GameplayScope/UI/BonusLevelIntroPopup/BonusLevelIntroPopupController.h"
#include "ResourcesScope/UIResourcesManager.h"
#include "ResourcesScope/Utility/TemplateRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {
// The controller declares the same text in a constant of its own, so the two must be changed
// together.
constexpr const char* VIEW_NAME = "BonusLevelIntroPopup";
}  // namespace

void BonusLevelIntroPopup::RegisterTemplate() {
    TemplateRegistry::RegisterView(UIResourcesManager::POPUPS_FOLDER, VIEW_NAME, &BuildTemplate);
}

engine::GameObject& BonusLevelIntroPopup::BuildTemplate(engine::GameObject* parent) {
    engine::GameObject* root = nullptr;
    engine::ui::RectTransform& box = UIBuilder::CreatePopupRoot(VIEW_NAME, parent, {900.0f, 320.0f}, root);
    if (auto* image = box.GetGameObject().GetComponent<engine::ui::Image>())
        image->SetColor(engine::ui::Color::FromBytes(232, 82, 120));
    auto& popup = root->AddComponent<BonusLevelIntroPopup>();
    popup._nameText = &WidgetBuilder::AddLabel(box.GetGameObject(), 110.0f);
    popup.SetTransformBase(&box);
    auto& animator = root->AddComponent<engine::ui::Animator>();
    // The default state has no length and no sampler, so the banner stays at rest until
    // StartShowAnimation plays the other one.
    animator.AddState(EMPTY_STATE_NAME, 0.0f);
    animator.AddState(OPEN_STATE_NAME, OPEN_STATE_LENGTH);
    animator.SetDefaultState(EMPTY_STATE_NAME);
    // Pops in over the first fifth, holds, then shrinks away.
    engine::Transform* boxTransform = &box;
    // Here t runs from 0 to 1 over the 1.6 seconds. At t = 0.1 the scale is 0.5, from 0.2 to 0.85
    // it stays 1, and at 0.94 it is down to 0.4. The sampler holds a plain pointer, so the box
    // must live as long as the animator may call it.
    animator.SetStateSampler(OPEN_STATE_NAME, [boxTransform](float t) {
        float scale = 1.0f;
        if (t < 0.2f) scale = t / 0.2f;
        if (t > 0.85f) scale = (1.0f - t) / 0.15f;
        boxTransform->SetLocalScale({scale, scale, 1.0f});
    });
    popup._animator = &animator;
    return *root;
}

void BonusLevelIntroPopup::Initialize(BasePopupController& popupController) {
    BasePopup::Initialize(popupController);
    // Gives null for a controller of another type, and the end of the animation is then reported
    // to nobody.
    _popupController = dynamic_cast<BonusLevelIntroPopupController*>(&popupController);
    if (engine::ui::Animator* animator = _animator.Get()) {
        // The end of "Open" is where the intro hands back to the level.
        animator->OnStateEnd.SubscribeForever([this](const std::string& name) {
            // The event carries the name of whichever state ended, so the others are filtered out
            // here.
            if (name == OPEN_STATE_NAME) SetAnimationDone();
        });
    }
}

void BonusLevelIntroPopup::Reset() {
    BasePopup::Reset();
    if (engine::ui::Animator* animator = _animator.Get()) animator->Play(EMPTY_STATE_NAME, 0, 0.0f);
    // An animation end that arrives after the reset finds no controller and is ignored.
    _popupController = nullptr;
}

void BonusLevelIntroPopup::OnShown(const PopupOpenData* openData) {
    BasePopup::OnShown(openData);
    _inputLockHold.Take(InputLock::GameplayInputLock(), INPUT_LOCK_SOURCE);
    if (VorelText* text = _nameText.Get()) text->SetText(LocalizationSystem::Localize("id_bonus_level"));
}

void BonusLevelIntroPopup::OnHide() {
    // Leaves the timed state even when the popup is hidden early, so the banner does not play on
    // out of sight.
    if (engine::ui::Animator* animator = _animator.Get()) animator->Play(EMPTY_STATE_NAME, 0, 0.0f);
    _inputLockHold.Release();
    BasePopup::OnHide();
}

void BonusLevelIntroPopup::StartShowAnimation() {
    if (engine::ui::Animator* animator = _animator.Get()) {
        animator->Play(OPEN_STATE_NAME, 0, 0.0f);
        // Applies the state at t = 0 at once, so the box starts at scale 0 and does not show its
        // previous size for a frame.
        animator->Advance(0.0f);
    }
}

void BonusLevelIntroPopup::SetAnimationDone() {
    if (_popupController != nullptr) _popupController->OnShowAnimationCompleted();
}

const std::string& BonusLevelIntroPopup::GetNameText() const {
    // The method returns a reference, so the empty text must outlive the call when the label is
    // gone.
    static const std::string empty;
    const VorelText* text = _nameText.Get();
    return text != nullptr ? text->GetText() : empty;
}
