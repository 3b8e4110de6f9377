/*
 * Declares the view half of the help centre. The controller decides which page is current and
 * calls the matching Show method with finished data: rows handed over by value and strings already
 * localized. Taps go the other way, from a list cell through GetController() to the controller,
 * which answers with the next Show call. The current page, the selection and the search query live
 * in the controller, so this class is told what to draw and is not the place to ask where the
 * player is. Its child widgets are held through weak references.
 */
#pragma once
#include <string>
#include <vector>

#include "ApplicationScope/UI/VorelPressEffectButton.h"
#include "Core/ScopeSystem/VorelLock.h"
#include "Core/UISystem/FullScreenPopup/BaseFullScreenPopup.h"
#include "MainMenuScope/UI/HelpCenterFullScreenPopup/HelpCenterListItemData.h"
#include "MainMenuScope/UI/HelpCenterFullScreenPopup/HelpCenterScrollView.h"
#include "engine/core/Event.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/InputField.h"

class HelpCenterFullScreenPopupController;
class VorelText;
namespace engine {
class GameObject;
}
namespace engine::ui {
class RectTransform;
class ScrollRect;
class Text;
}  // namespace engine::ui

// The help centre's screen: a header band with back and close, the list of rows, an answer page,
// the search box, and the write-to-us box under the categories. Opened from a level it holds the
// level's input and puts the banner away until it closes.
class HelpCenterFullScreenPopup final : public BaseFullScreenPopup {
public:
    static constexpr const char* INPUT_LOCK_KEY = "HelpCenterFullScreenPopup";
    static constexpr const char* WRITE_TO_US_ICON_SUFFIX = " <sprite=7>";
    static constexpr const char* WRITE_TO_US_SHADOW_ICON_SUFFIX = " <sprite=7 color=fffffff00>";
    static constexpr int WRITE_TO_US_SHADOW_TEXT_INDEX = 0;
    static constexpr int WRITE_TO_US_MAIN_TEXT_INDEX = 1;
    static constexpr float LIST_TOP_OFFSET_DEFAULT = 607.0f;
    static constexpr float LIST_TOP_OFFSET_CATEGORIES = 417.0f;
    static constexpr float LIST_TOP_OFFSET_SEARCH = 323.52f;
    // The four answer spacings add up to 96 + 60 + 60 + 420 = 636 units before any text height is
    // counted.
    static constexpr float ANSWER_CONTENT_TOP_PADDING = 96.0f;
    static constexpr float ANSWER_QUESTION_TO_SEPARATOR_SPACING = 60.0f;
    static constexpr float ANSWER_SEPARATOR_TO_BODY_SPACING = 60.0f;
    static constexpr float ANSWER_CONTENT_BOTTOM_PADDING = 420.0f;

    static void RegisterTemplate();
    static engine::GameObject& BuildTemplate(engine::GameObject* parent);

    // ---- lifecycle ----
    void Initialize(BaseFullScreenPopupController& controller) override;
    void Reset() override;
    void OnShown(const PopupOpenData* openData) override;
    void OnHide() override;
    void StartShowAnimation() override;

    // ---- states ----
    void ShowCategoryList(std::vector<HelpCenterListItemData> items);
    // The title is the category's localized name. The rows carry an Entry and no Category, which
    // is how a tap on one leads to an answer and not to another list.
    void ShowQuestionList(const std::string& sectionTitle, std::vector<HelpCenterListItemData> items);
    void ShowAnswer(const std::string& question, const std::string& answer);
    // The controller passes the query it has stored: empty on a fresh search, the earlier text
    // when the player comes back from an answer found by searching. It runs the search straight
    // afterwards, so rows or a message follow this call.
    void ShowSearchMode(const std::string& placeholder, const std::string& query);
    void ShowSearchResults(std::vector<HelpCenterListItemData> items);
    // Serves two cases with different messages: a query that is still too short, and a query
    // without matches.
    void ShowSearchEmptyState(const std::string& message);
    void HideSearchMode();
    void HideAnswer();
    // The controller empties its own copy of the query before calling this, so the field and the
    // stored query end up the same.
    void ClearSearchInput();
    void FocusSearchInput();
    void SetListTopOffset(float topOffset);
    void RefreshAnswerContentHeight();
    void RestoreVisualState();

    // ---- queries ----
    HelpCenterFullScreenPopupController* GetController() const { return _popupController; }
    // These getters resolve a weak reference on each call. Test the result for null and ask again
    // next time instead of storing the pointer.
    HelpCenterScrollView* GetScrollView() const { return _helpCenterScrollView.Get(); }
    VorelPressEffectButton* GetHideButton() const { return _hideButton.Get(); }
    VorelPressEffectButton* GetCloseButton() const { return _closeButton.Get(); }
    VorelPressEffectButton* GetSearchButton() const { return _searchButton.Get(); }
    VorelPressEffectButton* GetClearSearchButton() const { return _clearSearchButton.Get(); }
    VorelPressEffectButton* GetWriteToUsButton() const { return _writeToUsButton.Get(); }
    engine::ui::InputField* GetSearchInput() const { return _searchInput.Get(); }
    bool IsSearchEmptyTextShown() const;
    const std::string& SearchEmptyText() const;
    bool IsAnswerShown() const;
    const std::string& AnswerQuestionText() const;
    const std::string& AnswerBodyText() const;
    const std::string& SectionTitleText() const;
    const std::string& HeaderText() const;
    bool IsOpenedFromGameplay() const { return _openedFromGameplay; }

private:
    void SetListBottomOffset(float bottomOffset);
    // The controller ignores text that reaches it outside its Search state, so a late change
    // cannot replace another page.
    void OnSearchInputChanged(const std::string& text);

    engine::WeakRef<VorelPressEffectButton> _hideButton;
    engine::WeakRef<VorelPressEffectButton> _closeButton;
    engine::WeakRef<VorelPressEffectButton> _searchButton;
    engine::WeakRef<VorelPressEffectButton> _clearSearchButton;
    engine::WeakRef<VorelPressEffectButton> _writeToUsButton;
    engine::WeakRef<VorelText> _headerText;
    engine::WeakRef<VorelText> _searchEmptyText;
    engine::WeakRef<VorelText> _respondDescriptionText;
    engine::WeakRef<VorelText> _sectionTitleText;
    engine::WeakRef<VorelText> _answerQuestionText;
    engine::WeakRef<VorelText> _answerBodyText;
    engine::WeakRef<VorelText> _searchButtonText;
    engine::WeakRef<engine::GameObject> _searchRoot;
    engine::WeakRef<engine::ui::InputField> _searchInput;
    engine::WeakRef<engine::ui::Text> _searchPlaceholderText;
    engine::WeakRef<engine::GameObject> _writeToUsRoot;
    // The list needs its own Initialize with this popup before it can fill cells; until then its
    // SetCell returns without binding anything.
    engine::WeakRef<HelpCenterScrollView> _helpCenterScrollView;
    engine::WeakRef<engine::GameObject> _answerRoot;
    engine::WeakRef<engine::ui::ScrollRect> _answerScrollRect;
    engine::WeakRef<engine::ui::RectTransform> _answerContent;
    engine::WeakRef<engine::ui::RectTransform> _answerSeparator;
    // A plain pointer, unlike the weak references above: nothing clears it by itself when the
    // controller goes away.
    HelpCenterFullScreenPopupController* _popupController = nullptr;
    bool _openedFromGameplay = false;
    bool _wasBannerShown = false;
    VorelLockHold _inputLockHold;  // while shown; let go when the view dies
    engine::Event<const std::string&>::Connection _searchInputSubscription;
};
