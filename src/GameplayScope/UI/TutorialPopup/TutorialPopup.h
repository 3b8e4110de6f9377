#pragma once
#include <string>
#include <vector>

#include "ApplicationScope/UI/VorelButton.h"
#include "ApplicationScope/UI/VorelText.h"
#include "Core/ScopeSystem/VorelLock.h"
#include "Core/UISystem/Popup/BasePopup.h"
#include "GameplayScope/UI/Layout/PlayAreaBands.h"
#include "GameplayScope/UI/TutorialPopup/TutorialPopupOpenData.h"
#include "engine/scene/Vector2.h"
#include "engine/scene/WeakRef.h"

class TutorialPopupController;
namespace engine {
class GameObject;
}
namespace engine::ui {
class RectTransform;
class Text;
}  // namespace engine::ui

// The tutorial's instruction panel: one or two lines of text and, for some steps, a Got-it
// button. The panel widens (within the screen) so the text never needs a third line, and sits at
// the place its step asks for. Holds GameplayUIInputLock ("TutorialPopup") while shown.
class TutorialPopup final : public BasePopup {
public:
    static constexpr const char* INPUT_LOCK_SOURCE = "TutorialPopup";
    static constexpr const char* GOT_IT_KEY = "id_got_it";
    static constexpr float DAILY_PUZZLE_SWIPE_PANEL_Y_OFFSET = 80.0f;
    static constexpr float LEADERBOARD_ICON_DESCRIPTION_Y = 120.0f;
    static constexpr float LEADERBOARD_ICON_DESCRIPTION_MIN_ARROW_GAP = 300.0f;
    static constexpr float MENU_BUTTON_DESCRIPTION_ARROW_GAP = 120.0f;  // from the arrow's centre to the card's top
    static constexpr float TEXT_MEASURE_HEIGHT = 1000.0f;
    static constexpr float PANEL_SCREEN_MARGIN = 40.0f;    // each side
    static constexpr float PANEL_BAND_MARGIN = 16.0f;      // from what the card keeps clear of
    static constexpr float GOT_IT_TEXT_GAP = 20.0f;        // between the text's last line and the button
    static constexpr float GOT_IT_BOTTOM_PADDING = 24.0f;  // between the button and the panel's edge
    static constexpr float MAX_HORIZONTAL_GROWTH = 200.0f;
    static constexpr int THREE_LINE_COUNT = 3;
    static constexpr int TARGET_LINE_COUNT = 2;
    static constexpr int WIDTH_SEARCH_ITERATIONS = 12;

    static void RegisterTemplate();
    static engine::GameObject& BuildTemplate(engine::GameObject* parent);

    void Initialize(BasePopupController& popupController) override;
    void Reset() override;
    void OnShown(const PopupOpenData* openData) override;
    void OnHide() override;
    void LateUpdate() override;
    void StartShowAnimation() override { StartGenericShowAnimation(); }

    void ShowStep(const TutorialPopupOpenData& openData);
    // Sets the text and fits the panel to it (at most two lines where the screen allows).
    void SetTutorialText(const std::string& text);
    void SetGotItButtonVisible(bool visible);

    // The text of a step as shown ({0} filled with the highlighted word).
    std::string BuildStepText(const TutorialPopupOpenData& openData) const;
    // "WORD" in double quotes, bold, in the selection colour; formats into the step's text.
    std::string BuildHighlightedWord(const std::u16string& word) const;

    engine::ui::RectTransform* GetTutorialPanel() const;
    engine::ui::RectTransform* GetTutorialTextRectTransform() const;
    VorelText* GetTutorialText() const { return _tutorialText.Get(); }
    VorelButton* GetGotItButton() const { return _gotItButton.Get(); }
    bool IsGotItButtonVisible() const;

private:
    void CacheDefaults();
    void RestoreDefaults();
    void PlacePanel(const TutorialPopupOpenData& openData);
    void PlacePanelAtStepSpot(const TutorialPopupOpenData& openData);
    void KeepPanelClearOfPlayArea();
    void KeepPanelClearOfSideBars();
    std::vector<PlayAreaBands::Span> MeasureBars() const;
    // Shrinks the board so that a card `height` tall fits under the top bar; its centre there.
    bool StandBoardAsideFor(const engine::ui::RectTransform& parent, float height, float& centre);
    void MakeRoomForGotItButton();
    void DropGotItButtonBand();
    int MeasureLineCount(float width);
    float FindWidthForLineCount(int lineCount);
    engine::ui::Text* MainText() const;

    TutorialPopupController* _popupController = nullptr;
    engine::WeakRef<engine::ui::RectTransform> _tutorialPanel;
    engine::WeakRef<VorelText> _tutorialText;
    engine::WeakRef<engine::ui::RectTransform> _tutorialTextRectTransform;
    engine::WeakRef<VorelButton> _gotItButton;
    engine::WeakRef<VorelText> _gotItLabel;
    float _forcedTutorialYOffset = 140.0f;  // units above the word preview
    engine::Vector2 _descriptionPanelAnchoredPosition{0.0f, -260.0f};
    engine::Vector2 _defaultGotItButtonAnchoredPosition{0.0f, -70.0f};

    bool _hasCachedDefaults = false;
    std::vector<PlayAreaBands::Span> _barsAtPlacement;  // where the bars stood when the card was placed
    engine::Vector2 _defaultPanelAnchoredPosition;
    engine::Vector2 _defaultPanelSize;
    float _textWidthLimit = 0.0f;            // the text's widest, beside a side bar; 0: the screen's
    float _panelWidthBesideSideBars = 0.0f;  // set by the placement when no slide clears the side bars
    engine::Vector2 _defaultTextSize;
    engine::Vector2 _defaultTextAnchoredPosition;
    bool _isGotItButtonActiveByDefault = false;
    VorelLockHold _inputLock;  // while shown; let go when the view dies
};
