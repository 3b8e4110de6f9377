#pragma once
#include <optional>

#include "Core/RemoteConfigSystem/Data/ComboData.h"
#include "Core/ScopeSystem/VorelManager.h"
#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"

class ComboView;
class GridManager;
class SafeAreaService;
class UIManager;
class VisualFXManager;
namespace engine {
class GameObject;
}

// Counts the streak of correct words and shows the combo banner when a run deserves it; the
// board's streak effect plays otherwise. Main thread only.
class ComboManager final : public VorelManager {
public:
    static constexpr float COMBO_Y_OFFSET = 50.0f;         // interface units below the first target word
    static constexpr float COMBO_DISPLAY_DURATION = 1.0f;  // s, scaled time
    static constexpr int MIN_COMBO_STREAK = 2;

    // Stands in for the banner and the board effects (tests). Without one the manager drives its
    // own banner, the grid manager and the visual effects; a missing collaborator is skipped.
    class Presenter {
    public:
        virtual ~Presenter() = default;
        virtual void HideInstant() = 0;
        // Places the banner COMBO_Y_OFFSET below the first target word, inside the safe area.
        virtual void PositionAtFirstTargetWord() = 0;
        virtual void ShowBanner(int streak, int look) = 0;
        virtual void SlideOut() = 0;
        virtual void PlayBackgroundGlowEffect() = 0;
        virtual void PlayStreakEffect() = 0;
        virtual void PlayComboScreenEffect() = 0;
    };

    enum class ComboOrStreak { Combo, Streak };

    // Combos count from the remote first campaign level on, in every mode.
    static bool AreCombosOn(const ComboData& data, int currentCampaignLevel);
    // Whether a correct word shows the banner or only the streak effect.
    static ComboOrStreak Decide(const ComboData& data, int currentCampaignLevel, bool shouldShowCombo, int streak);

    void SetPresenter(Presenter* presenter) { _presenter = presenter; }

    // ---- lifecycle ----
    void DeclareMembers(InjectionMembers& members) override;
    // The banner from its template on the UIEffects layer (under this manager's own object when
    // the interface layers are not there), initialised hidden.
    void Initialize() override;
    // Stops the hide, zeroes the counts and destroys the banner.
    void Reset() override;
    // Collaborators for a scene without injection (tests); any may be null.
    void SetCollaborators(UIManager* uiManager, GridManager* gridManager, SafeAreaService* safeAreaService,
                          VisualFXManager* visualFXManager);

    // Streak + 1; true when the streak has reached MIN_COMBO_STREAK.
    bool RegisterCorrectWord();
    void RegisterWrongWord();
    // The remote combo record and the data scope's campaign level decide; the second form takes
    // the level directly.
    void TryShowComboOrStreak(bool shouldShowCombo);
    void TryShowComboOrStreak(bool shouldShowCombo, int currentCampaignLevel);

    void ShowCombo();
    void KillCombo();
    // The banner's anchored position becomes (0, first target word's y in the layer - 50).
    void PositionComboAtFirstTargetWordY();

    int Streak() const { return _streak; }
    int ComboVisualDataOrder() const { return _comboVisualDataOrder; }
    int HighestCombo() const { return _highestCombo; }
    bool IsHidePending() const { return _hideRoutine.has_value(); }
    ComboView* GetComboView() const;  // null before Initialize and after Reset
    engine::GameObject* GetComboParent() const;

private:
    engine::Routine HideComboAfterDelay();
    void CreateComboView();
    void HideBannerInstant();
    void ShowBanner(int streak, int look);
    void SlideBannerOut();
    void PlayStreakEffect();
    void PlayBackgroundGlowEffect();
    void PlayComboScreenEffect();

    UIManager* _uiManager = nullptr;              // injected
    GridManager* _gridManager = nullptr;          // injected
    SafeAreaService* _safeAreaService = nullptr;  // injected
    VisualFXManager* _visualFXManager = nullptr;  // injected
    engine::WeakRef<engine::GameObject> _comboParent;
    engine::WeakRef<engine::GameObject> _ownParent;  // made here when there are no interface layers
    engine::WeakRef<ComboView> _comboView;
    Presenter* _presenter = nullptr;
    std::optional<engine::RoutineHandle> _hideRoutine;
    int _comboVisualDataOrder = 0;
    int _highestCombo = 0;
    int _streak = 0;
};
