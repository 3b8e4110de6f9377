#pragma once
#include <array>
#include <functional>
#include <optional>
#include <string>

#include "ApplicationScope/DebugOptions/DebugExpressionScenario.h"
#include "ApplicationScope/DebugOptions/DebugLevelFlags.h"
#include "Core/ScopeSystem/VorelManager.h"
#include "GameplayScope/UI/Expressions/ExpressionViewOpenData.h"
#include "GameplayScope/UI/Expressions/ExpressionVisualData.h"
#include "engine/scene/WeakRef.h"

class ExpressionView;
class GridManager;
class HandGesturesView;
class ObjectiveService;
class SoundManager;
class UIManager;
namespace engine {
class GameObject;
}

// Decides which praise a correct word earns and shows one praise ribbon at a time just above
// the board, with the hands above it for some. A newer request sends the showing ribbon out and
// waits for its exit; at most one request waits. Times are game seconds. Main thread only.
class ExpressionManager final : public VorelManager, public IDebugExpressions {
public:
    static constexpr float EXPRESSION_Y_OFFSET = 30.0f;      // UI units above the board's top
    static constexpr float HAND_GESTURES_Y_OFFSET = 160.0f;  // UI units above the ribbon
    static constexpr float RIBBON_HALF_HEIGHT = 85.0f;       // UI units above the ribbon's pivot
    static constexpr float HANDS_HALF_HEIGHT = 130.0f;       // the hands' shine reaches past them
    static constexpr float BAND_MARGIN = 12.0f;              // from what the ribbon keeps clear of
    static constexpr float MIN_FIT_SCALE = 0.6f;             // the smallest a ribbon shrinks to fit its band
    static constexpr float HAND_GESTURE_EXPRESSION_DELAY = 0.3f;
    static constexpr int COMEBACK_WRONG_WORD_THRESHOLD = 3;
    static constexpr int EXPRESSION_MIN_LEVEL = 6;
    static constexpr const char* RARE_WORD_LOCALIZATION_KEY = "id_expression_rare_word";
    static constexpr const char* HARD_WORD_LOCALIZATION_KEY = "id_expression_hard_word";
    static constexpr const char* LOG_TAG = "Gameplay";

    // ---- lifecycle ----
    void DeclareMembers(InjectionMembers& members) override;
    // The ribbon and the hands on the UIEffects layer (under this manager's own object when the
    // interface layers are not there, as in tests).
    void Initialize() override;
    // Stops its tasks, clears the counters and destroys both views.
    void Reset() override;

    // ---- collaborators (injected in the scene; set directly by tests) ----
    void SetCollaborators(UIManager* uiManager, GridManager* gridManager, ObjectiveService* objectiveService);
    // The player's current campaign level; the data scope's when not set.
    void SetCurrentLevelProvider(std::function<int()> provider) { _currentLevelProvider = std::move(provider); }

    // ---- decisions ----
    // Resets the wrong-word count and picks the praise of a released target word. An empty
    // winLocalizationKey means WellDone's own key.
    ExpressionViewOpenData RegisterCorrectWord(const std::u16string& word, bool isWinningWord,
                                               const std::string& winLocalizationKey);
    void RegisterWrongWord() { ++_consecutiveWrongCount; }
    bool CanShowExpression(ExpressionType type) const;
    bool CanShowNonWinExpressions() const;  // current level above 5

    // ---- showing ----
    // Drops a request that should not show; otherwise shows it, or queues it behind the ribbon
    // that is showing (sent out) or leaving. A newer queued request replaces an older one.
    void RequestExpression(const ExpressionViewOpenData& data);
    // A rare or hard extra word gets a rare/hard praise (above level 5 only).
    void TryShowExtraWordExpression(const std::u16string& word);
    // Seconds until the shown or waiting praise hides (never below 0); the full display
    // duration when nothing shows or waits.
    float GetActiveExpressionRemainingDuration() const;
    void HideHandGestures();
    void DebugShowExpressionScenario(DebugExpressionScenario scenario) override;

    // ---- queries ----
    int ConsecutiveWrongCount() const { return _consecutiveWrongCount; }
    bool IsLongestWordExpressionUsed() const { return _longestWordExpressionUsed; }
    bool HasPendingExpression() const { return _hasPendingExpression; }
    const ExpressionViewOpenData& PendingExpression() const { return _pendingExpressionData; }
    ExpressionView* GetExpressionView() const;      // null before Initialize and after Reset
    HandGesturesView* GetHandGesturesView() const;  // null before Initialize and after Reset
    engine::GameObject* GetExpressionParent() const;

private:
    void BeginExpressionPresentation(const ExpressionViewOpenData& data);
    // False when no free band holds it (it then stays above the board).
    bool PlaceExpressionAboveBoard(bool withHands);
    void RevealExpression(const ExpressionViewOpenData& data);
    void StartExitAnimation();
    void StopTasks();
    engine::Routine RevealAfterDelay(ExpressionViewOpenData data);
    engine::Routine HideAfterDisplay(float duration);
    engine::Routine FinishExit(float duration);
    static ExpressionViewOpenData MakeRareHardExpression(ExpressionType type, const char* localizationKey, bool withHands);
    ExpressionViewOpenData MakeLongestWordExpression(ExpressionType type) const;
    ExpressionViewOpenData MakeComebackExpression() const;
    ExpressionViewOpenData MakeWinningExpression(const std::string& winLocalizationKey) const;
    // The asset's key of the type; the built-in one (and a logged error) when the asset lacks it.
    std::string GetEntryKey(ExpressionType type) const;
    void LoadExpressionVisualData();
    int CurrentLevel() const;
    static double Now();

    UIManager* _uiManager = nullptr;                // injected
    GridManager* _gridManager = nullptr;            // injected
    ObjectiveService* _objectiveService = nullptr;  // injected
    SoundManager* _soundManager = nullptr;          // injected when the scope has sound

    // The random choices; uniform.
    const std::array<const char*, 4> _comebackLocalizationKeys{"id_unstoppable", "id_you_made_it", "id_nailed_it",
                                                               "id_unbeatable"};
    // Also the sounds of the longest-word praise.
    const std::array<SoundType, 3> _comebackSoundTypes{SoundType::WordSuccessFantastic, SoundType::WordSuccessGreat,
                                                       SoundType::WordSuccessIncredible};
    const std::array<ExpressionType, 4> _rareHardWordExpressionTypes{ExpressionType::Great, ExpressionType::Perfect,
                                                                     ExpressionType::Fantastic, ExpressionType::Incredible};
    const std::array<ExpressionType, 3> _longestWordExpressionTypes{ExpressionType::Great, ExpressionType::Perfect,
                                                                    ExpressionType::Fantastic};

    engine::WeakRef<engine::GameObject> _expressionParent;
    engine::WeakRef<engine::GameObject> _ownParent;  // made here when there are no interface layers
    ExpressionVisualData _expressionVisualData;
    engine::WeakRef<ExpressionView> _expressionView;
    engine::WeakRef<HandGesturesView> _handGesturesView;

    std::optional<engine::RoutineHandle> _hideTask;
    std::optional<engine::RoutineHandle> _expressionDelayTask;
    std::optional<engine::RoutineHandle> _exitTask;

    ExpressionViewOpenData _pendingExpressionData;
    bool _hasPendingExpression = false;
    double _activeExpressionHideTime = 0.0;
    int _consecutiveWrongCount = 0;
    bool _longestWordExpressionUsed = false;
    std::function<int()> _currentLevelProvider;
};
