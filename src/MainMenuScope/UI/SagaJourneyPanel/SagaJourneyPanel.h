/*
 * Declares the view of the saga road: a panel that is built by a static template function, holds
 * weak references to its widgets and offers narrow calls to change them. The controller
 * initializes it once, calls OnShown for a showing, fills in texts, pattern and road, and reacts
 * to the callbacks it passed along. The view keeps no progress of its own; its state is limited to
 * the rest positions for its effects, the running bounce and the input lock it holds while shown.
 */
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "ApplicationScope/UI/CoinHolderView.h"
#include "ApplicationScope/UI/VorelPressEffectButton.h"
#include "ApplicationScope/UI/VorelText.h"
#include "Core/ScopeSystem/VorelLock.h"
#include "Core/UISystem/Panel/BasePanel.h"
#include "MainMenuScope/UI/SagaJourneyPanel/Road/SagaJourneyRoadEntries.h"
#include "MainMenuScope/UI/SagaJourneyPanel/Road/SagaJourneyRoadScrollView.h"
#include "engine/scene/Vector2.h"
#include "engine/scene/Vector3.h"
#include "engine/scene/WeakRef.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Image.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteRegistry.h"

class SagaJourneyPanelController;
namespace engine {
class GameObject;
}

// The saga road map: the city's pattern behind the road list, the top bar (back, info, coins),
// the city's name, the album button and the continue button. It shows and animates; the
// controller decides.
class SagaJourneyPanel final : public BasePanel {
public:
    // Serves both as the template's key in the registry and as the name of the root object.
    static constexpr const char* VIEW_NAME = "SagaJourneyPanel";
    static constexpr const char* INPUT_LOCK_KEY = "SagaJourneyPanel";
    // The peak of the album button's bounce, relative to its normal size of 1.
    static constexpr float COLLECTION_BUTTON_BOUNCE_SCALE = 1.25f;
    static constexpr float COLLECTION_BUTTON_BOUNCE_UP_DURATION = 0.12f;
    static constexpr float COLLECTION_BUTTON_BOUNCE_DOWN_DURATION = 0.3f;

    static void RegisterTemplate();
    static engine::GameObject& BuildTemplate(engine::GameObject* parent);

    // ---- lifecycle ----
    void Initialize(BasePanelController& panelController) override;
    // Does the work of OnHide too, so it can also be called on a panel that still shows.
    void Reset() override;
    void OnShown(const PanelOpenData& panelOpenData) override;
    void OnHide() override;
    // Finishes at once without a frame in between: this panel has no closing animation for the
    // base to wait for.
    engine::Routine StartHideAnimation() override { co_return; }
    engine::ui::Button* GetBackKeyButton() const override;

    // ---- one widget each ----
    void SetTitleText(const std::string& text);
    void SetPostcardNameText(const std::string& text);
    void SetContinueButtonText(const std::string& text);
    void SetContinueButtonInteractable(bool isInteractable);
    // Visibility and interactability are independent; a visible button can still refuse taps while
    // a won step is being animated.
    void SetContinueButtonVisible(bool isVisible);
    void SetNavigationButtonsInteractable(bool isInteractable);  // back, info and album
    void SetPatternSprite(const engine::ui::Sprite& sprite);     // on every pattern image, enabled
    // The finished road's postcard waits for a collect screen this build does not have.
    void SetPostcardNoticeText(const std::string& text);  // empty hides it
    void UpdateCoinAmount(int coinAmount);

    // ---- the road ----
    void ShowRoad(const std::vector<SagaJourneyRoadCellEntry>& entries, int scrollToCellIndex, int scrollToNodeIndex,
                  SagaJourneyRoadScrollView::TimerTextShown onFinishTimerTextShown, std::function<void()> onShown);
    // onComplete also runs when there is no road to animate, so the caller can rely on it in that
    // case to release what it locked.
    void PlayStepProgress(const SagaJourneyStepProgressEntry& plan, std::function<void()> onRewardCollected,
                          std::function<void()> onComplete);
    void RefreshRoad();
    int GetRoadPieceCount(SagaJourneyStepVariant variant, bool isTailRoad) const;
    // The pose is written only by the road, so read it only after a result of true.
    bool TryTakeRoadPostcard(int cellIndex, engine::Vector3& center, float& rotation, float& scale);

    // ---- effects ----
    // The album button's world centre and its world width and height.
    void GetCollectionButtonPose(engine::Vector3& center, engine::Vector2& size) const;
    void PlayCollectionButtonImpact();
    // Expects a world position and leaves the particle there until the panel is hidden or reset.
    void PlayStepParticle(engine::Vector3 worldPosition);

    // ---- for the controller, tests and the screen check ----
    VorelPressEffectButton* GetBackButton() const { return _backButton.Get(); }
    VorelPressEffectButton* GetCollectionButton() const { return _collectionButton.Get(); }
    VorelPressEffectButton* GetContinueButton() const { return _continueButton.Get(); }
    VorelPressEffectButton* GetInfoButton() const { return _infoButton.Get(); }
    CoinHolderView* GetCoinHolderView() const { return _coinHolderView.Get(); }
    SagaJourneyRoadScrollView* GetRoadScrollView() const { return _roadScrollView.Get(); }
    const std::string& GetTitleText() const;
    const std::string& GetPostcardNameText() const;
    const std::string& GetContinueButtonText() const;
    const std::string& GetPostcardNoticeText() const;
    bool IsContinueButtonVisible() const;
    // Can return the placeholder sprite while the pattern is off; check IsPatternShown as well.
    engine::ui::Sprite GetPatternSprite() const;
    bool IsPatternShown() const;
    bool HoldsMainMenuInputLock() const { return _mainMenuLockHold.IsHeld(); }
    engine::ui::ParticleSystem* GetSagaStepParticle() const { return _sagaStepParticle.Get(); }

private:
    // Scales about the button's centre and needs the transform that Initialize looked up; before
    // that it does nothing.
    void ApplyCollectionButtonScale(float scale);
    // The common part of OnHide and Reset.
    void RestoreViewState();

    // The scene's objects own the widgets, and these references only observe them. Get gives null
    // after a widget is destroyed, so check each result before using it.
    engine::WeakRef<VorelPressEffectButton> _backButton;
    engine::WeakRef<VorelPressEffectButton> _collectionButton;
    engine::WeakRef<VorelPressEffectButton> _continueButton;
    engine::WeakRef<VorelPressEffectButton> _infoButton;
    engine::WeakRef<VorelText> _titleText;
    engine::WeakRef<VorelText> _postcardNameText;
    // The label inside the continue button, not a separate widget.
    engine::WeakRef<VorelText> _continueButtonText;
    engine::WeakRef<VorelText> _postcardNoticeText;
    // The plate that is switched on and off; its label is _postcardNoticeText.
    engine::WeakRef<engine::GameObject> _postcardNotice;
    engine::WeakRef<CoinHolderView> _coinHolderView;
    engine::WeakRef<engine::ui::ParticleSystem> _collectionButtonParticle;
    engine::WeakRef<engine::ui::ParticleSystem> _sagaStepParticle;
    // BuildTemplate adds one image, but the setters loop, so further layers would receive the same
    // sprite.
    std::vector<engine::WeakRef<engine::ui::Image>> _patternImages;
    engine::WeakRef<SagaJourneyRoadScrollView> _roadScrollView;

    // Not owned. Null until Initialize, and also when the given controller is of another type.
    SagaJourneyPanelController* _panelController = nullptr;
    // Kept so that a new impact or a hide can stop the bounce that is still running.
    engine::Sequence _collectionButtonBounceSequence;
    engine::WeakRef<engine::ui::RectTransform> _collectionButtonTransform;
    // Where the button stands at scale 1; every bounce step is computed from here.
    engine::Vector2 _collectionButtonDefaultAnchoredPosition{};
    // In local coordinates, unlike the world position PlayStepParticle takes.
    engine::Vector3 _sagaStepParticleDefaultPosition{};
    VorelLockHold _mainMenuLockHold;  // while shown
};
