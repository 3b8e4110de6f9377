#include "GameplayScope/UI/SagaJourneyWinFullScreenPopup/SagaJourneyWinFullScreenPopup.h"

#include "ApplicationScope/UI/VorelText.h"
#include "ApplicationScope/UI/WidgetBuilder.h"
#include "Core/UISystem/Components/UIBuilder.h"
#include "GameplayScope/UI/SagaJourneyWinFullScreenPopup/SagaJourneyWinFullScreenPopupController.h"
#include "ResourcesScope/UIResourcesManager.h"
#include "ResourcesScope/Utility/TemplateRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {
using engine::ui::Color;
constexpr const char* VIEW_NAME = "SagaJourneyWinFullScreenPopup";
constexpr Color RIBBON_COLOR = Color::FromBytes(232, 82, 120);
constexpr Color EARTH_COLOR = Color::FromBytes(80, 170, 230);

engine::ui::Text* MainTextOf(const engine::WeakRef<VorelText>& text) {
    const VorelText* label = text.Get();
    return label != nullptr ? label->GetMainText() : nullptr;
}
}  // namespace

void SagaJourneyWinFullScreenPopup::RegisterTemplate() {
    TemplateRegistry::RegisterView(UIResourcesManager::FULL_SCREEN_POPUPS_FOLDER, VIEW_NAME, &BuildTemplate);
}

engine::GameObject& SagaJourneyWinFullScreenPopup::BuildTemplate(engine::GameObject* parent) {
    UIBuilder::EnsureSprites();
    engine::GameObject& root = engine::GameObject::CreateWith<engine::ui::RectTransform>(VIEW_NAME, parent);
    dynamic_cast<engine::ui::RectTransform&>(root.GetTransform()).Stretch();
    auto& popup = root.AddComponent<SagaJourneyWinFullScreenPopup>();
    popup._popupCanvasGroup = &root.AddComponent<engine::ui::CanvasGroup>();

    engine::ui::RectTransform& earth = UIBuilder::CreateRect("Earth", root, {0.5f, 0.5f}, {0.0f, -120.0f}, {520.0f, 520.0f});
    UIBuilder::AddImage(earth.GetGameObject(), UIBuilder::CIRCLE_SPRITE, EARTH_COLOR);
    popup._earthImage = &earth.GetGameObject();
    engine::ui::RectTransform& ribbon = UIBuilder::CreateRect("Ribbon", root, {0.5f, 0.5f}, {0.0f, 330.0f}, {1000.0f, 200.0f});
    UIBuilder::AddImage(ribbon.GetGameObject(), UIBuilder::PANEL_SPRITE, RIBBON_COLOR);
    popup._ribbon = &ribbon.GetGameObject();
    engine::ui::RectTransform& text = UIBuilder::CreateRect("WinText", ribbon.GetGameObject(), {0.5f, 0.5f}, {0.0f, 0.0f}, {900.0f, 160.0f});
    popup._winText = &WidgetBuilder::AddLabel(text.GetGameObject(), 110.0f);
    return root;
}

void SagaJourneyWinFullScreenPopup::CreateMembers() { BaseFullScreenPopup::CreateMembers(); }

void SagaJourneyWinFullScreenPopup::Initialize(BaseFullScreenPopupController& controller) {
    _popupController = dynamic_cast<SagaJourneyWinFullScreenPopupController*>(&controller);
    if (_rectTransform == nullptr) BaseFullScreenPopup::CreateMembers();
    if (engine::GameObject* earth = _earthImage.Get()) _winIcon2OriginalScale = earth->GetTransform().LocalScale();
}

void SagaJourneyWinFullScreenPopup::Reset() { RestoreVisualState(); }

void SagaJourneyWinFullScreenPopup::OnHide() {
    RestoreVisualState();
    BaseFullScreenPopup::OnHide();
}

void SagaJourneyWinFullScreenPopup::RestoreVisualState() {
    if (_showHideSequence.IsActive()) _showHideSequence.Kill(false);
    _showHideSequence = {};
    if (engine::ui::CanvasGroup* group = _popupCanvasGroup.Get()) group->SetAlpha(1.0f);
    if (engine::GameObject* ribbon = _ribbon.Get()) {
        ribbon->GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
        ribbon->SetActive(false);
    }
    if (engine::ui::ParticleSystem* effect = _screenOpenEffect.Get()) effect->Stop(true, true);
    if (engine::ui::Text* text = MainTextOf(_winText)) text->SetAlpha(1.0f);
    if (engine::GameObject* earth = _earthImage.Get()) {
        earth->SetActive(true);
        earth->GetTransform().SetLocalScale(_winIcon2OriginalScale);
    }
}

void SagaJourneyWinFullScreenPopup::StartShowAnimation() {
    if (_showHideSequence.IsActive()) _showHideSequence.Kill(false);
    engine::ui::Text* text = MainTextOf(_winText);
    if (text != nullptr) text->SetAlpha(0.0f);
    engine::GameObject* earth = _earthImage.Get();
    if (earth != nullptr) earth->GetTransform().SetLocalScale({0.0f, 0.0f, 1.0f});
    engine::GameObject* ribbon = _ribbon.Get();
    _showHideSequence = engine::Tweens::CreateSequence();
    if (ribbon != nullptr) {
        ribbon->SetActive(true);
        ribbon->GetTransform().SetLocalScale({0.0f, 1.0f, 1.0f});
        _showHideSequence.Insert(0.0f, engine::Tweens::ScaleX(ribbon->GetTransform(), 1.0f, RIBBON_ANIMATION_DURATION * 0.5f)
                                           .SetEase(engine::Ease::OutBack));
    }
    if (text != nullptr) _showHideSequence.Insert(TEXT_FADE_DELAY, engine::Tweens::Fade(*text, 1.0f, TEXT_FADE_DURATION));
    const float iconTime = TEXT_FADE_DELAY + TEXT_FADE_DURATION + ICON_DELAY_AFTER_TEXT + ICON_SECOND_DELAY;
    if (earth != nullptr) {
        _showHideSequence.Insert(iconTime, engine::Tweens::Scale(earth->GetTransform(), _winIcon2OriginalScale, ICON_SCALE_DURATION)
                                               .SetEase(engine::Ease::OutBack));
    }
    _showHideSequence.InsertCallback(iconTime + ICON_SCALE_DURATION + HOLD_DURATION, [this] {
        if (_popupController != nullptr) _popupController->OnShowAnimationCompleted();
    });
}

void SagaJourneyWinFullScreenPopup::StartHideAnimation() {
    if (_showHideSequence.IsActive()) _showHideSequence.Kill(false);
    _showHideSequence = engine::Tweens::CreateSequence();
    if (engine::GameObject* ribbon = _ribbon.Get()) {
        _showHideSequence.Insert(0.0f, engine::Tweens::ScaleX(ribbon->GetTransform(), 0.0f, RIBBON_ANIMATION_DURATION).SetEase(engine::Ease::InBack));
    }
    if (engine::GameObject* earth = _earthImage.Get()) {
        _showHideSequence.Insert(0.0f, engine::Tweens::Scale(earth->GetTransform(), 0.0f, RIBBON_ANIMATION_DURATION).SetEase(engine::Ease::InBack));
    }
    if (engine::ui::Text* text = MainTextOf(_winText)) _showHideSequence.Insert(EXIT_TEXT_FADE_TIME, engine::Tweens::Fade(*text, 0.0f, TEXT_FADE_DURATION));
    const float fadeStart = RIBBON_ANIMATION_DURATION - POPUP_FADE_OUT_LEAD;
    _showHideSequence.InsertCallback(fadeStart, [this] {
        if (_popupController != nullptr) _popupController->OnPopupFadeOutStarted();
    });
    if (engine::ui::CanvasGroup* group = _popupCanvasGroup.Get()) {
        _showHideSequence.Insert(fadeStart, engine::Tweens::Fade(*group, 0.0f, POPUP_FADE_OUT_DURATION).SetEase(engine::Ease::OutQuad));
    }
    _showHideSequence.OnComplete([this] {
        // The finished exit is forgotten before the hide restores the view.
        _showHideSequence = {};
        if (_popupController != nullptr) _popupController->OnHideAnimationCompleted();
    });
}

void SagaJourneyWinFullScreenPopup::SetWinText(const std::string& text) {
    if (VorelText* label = _winText.Get()) label->SetText(text);
}

const std::string& SagaJourneyWinFullScreenPopup::GetWinText() const {
    static const std::string empty;
    const VorelText* label = _winText.Get();
    return label != nullptr ? label->GetText() : empty;
}
