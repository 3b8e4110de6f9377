/*
 * Builds the help centre screen in code and switches it between four faces: category list,
 * question list, answer page and search. BuildTemplate creates the widgets and stores references
 * to them in the popup; Initialize then ties buttons and typing to the controller, which receives
 * every tap and query. The Show methods set visibility and text for one face, and most begin by
 * undoing search or answer so that no leftovers stay on screen. One scroll view serves both lists
 * and the search results, with its top and bottom insets moved per face. OnShown takes an input
 * lock and may hide the banner, and OnHide gives both back before RestoreVisualState clears the
 * flags that record this.
 */
#include "MainMenuScope/UI/HelpCenterFullScreenPopup/HelpCenterFullScreenPopup.h"

#include <algorithm>
#include <functional>

#include "ApplicationScope/UI/VorelPressEffectButton.h"
#include "ApplicationScope/UI/VorelText.h"
#include "ApplicationScope/UI/WidgetBuilder.h"
#include "Core/AdvertisementSystem/AdvertisementManager.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "Core/ScopeSystem/Utility/InputLock.h"
#include "Core/UISystem/Components/UIBuilder.h"
#include "Core/UISystem/Data/SoundType.h"
#include "Core/UISystem/Popup/HelpCenterFullScreenPopupOpenData.h"
#include "MainMenuScope/UI/HelpCenterFullScreenPopup/HelpCenterFaqCatalog.h"
#include "MainMenuScope/UI/HelpCenterFullScreenPopup/HelpCenterFullScreenPopupController.h"
#include "MainMenuScope/UI/HelpCenterFullScreenPopup/HelpCenterScrollView.h"
#include "MainMenuScope/UI/SettingsPanel/SettingsPanelLook.h"
#include "ResourcesScope/UIResourcesManager.h"
#include "ResourcesScope/Utility/TemplateRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace {
using engine::ui::Color;
namespace Look = SettingsPanelLook;
// Serves both as the name the template is registered under and as the name of the root object
// BuildTemplate creates.
constexpr const char* VIEW_NAME = "HelpCenterFullScreenPopup";
constexpr float WIDTH = 1170.0f;
constexpr float BAND_HEIGHT = 260.0f;
constexpr float SIDE = 60.0f;
// 1170 less a 60 margin on either side leaves 1050 for the list, the texts and the write-to-us
// box.
constexpr float INNER_WIDTH = WIDTH - 2.0f * SIDE;
constexpr float ICON_BUTTON = 132.0f;
// The banner's strip at the bottom stays clear, and the write-to-us box sits above it.
constexpr float BOTTOM_CLEARANCE = 190.0f;
constexpr float WRITE_TO_US_HEIGHT = 330.0f;
// 190 + 330 + 20 = 540: the list ends 20 above the write-to-us box. Faces without the box use
// BOTTOM_CLEARANCE instead.
constexpr float LIST_BOTTOM_WITH_WRITE_TO_US = BOTTOM_CLEARANCE + WRITE_TO_US_HEIGHT + 20.0f;
constexpr Color BACKDROP_COLOR = Color::FromBytes(238, 232, 220);
constexpr Color SEPARATOR_COLOR = Color::FromBytes(196, 200, 214);
constexpr Color SHADOW_TEXT_COLOR = Color(0.0f, 0.0f, 0.0f, 0.35f);  // a soft drop shadow
constexpr Color SEARCH_BAR_COLOR = Color::FromBytes(255, 255, 255);
constexpr Color SEARCH_BAR_TEXT_COLOR = Color::FromBytes(76, 84, 104);
constexpr float FADE_DURATION = 0.25f;
// TextOf returns a reference, so the empty result needs an object that outlives the call.
const std::string EMPTY;

// Returns a reference into the label, so callers that keep the text past the next SetText or the
// label's life should copy it. A missing label reads as empty text.
const std::string& TextOf(const VorelText* text) { return text != nullptr ? text->GetText() : EMPTY; }

// A rectangle across the screen between the top and bottom insets.
engine::ui::RectTransform& CreateBand(const char* name, engine::GameObject& parent, float top, float bottom, float width) {
    // The zero height is only a start value. Once the anchors span the parent vertically, the two
    // offsets below decide the height, so it follows the screen: parent height minus top minus
    // bottom.
    engine::ui::RectTransform& rect = UIBuilder::CreateRect(name, parent, {0.5f, 1.0f}, {0.0f, 0.0f}, {width, 0.0f});
    rect.SetAnchors({0.5f, 0.0f}, {0.5f, 1.0f});
    rect.SetPivot({0.5f, 1.0f});
    rect.SetOffsetMin({-width / 2.0f, bottom});
    rect.SetOffsetMax({width / 2.0f, -top});
    return rect;
}

// Makes a label of fixed width and fixed font size that wraps. The height of 100 is a placeholder:
// the section title and the empty-state line get theirs in BuildTemplate, and the answer texts get
// theirs from RefreshAnswerContentHeight.
VorelText& AddWrappedText(engine::GameObject& parent, const char* name, float width, float fontSize, Color color,
                          engine::ui::TextAlignment alignment) {
    engine::ui::RectTransform& rect = UIBuilder::CreateRect(name, parent, {0.5f, 1.0f}, {0.0f, 0.0f}, {width, 100.0f});
    rect.SetPivot({0.5f, 1.0f});
    VorelText& label = WidgetBuilder::AddLabel(rect.GetGameObject(), fontSize, color);
    if (engine::ui::Text* text = label.GetMainText()) {
        // With automatic sizing off, long text grows downwards instead of shrinking, which is what
        // the height measurement of the answer page relies on.
        text->SetAutoSize(false);
        text->SetWordWrapping(true);
        text->SetAlignment(alignment);
    }
    return label;
}

// A missing button is skipped, so a partly built view still works for the rest. All buttons bound
// here share the gameplay UI input lock and the same click sound.
void Bind(VorelPressEffectButton* button, std::function<void()> action) {
    if (button == nullptr) return;
    button->Initialize(&InputLock::GameplayUIInputLock(), SoundType::UIClickNoSlide);
    button->AddListener(std::move(action));
}

void SetActive(engine::GameObject* object, bool active) {
    if (object != nullptr) object->SetActive(active);
}
// For references to components: it switches the object the component sits on. References to a
// GameObject itself go through the pointer overload, which is why callers write Get() for the
// roots but pass labels and buttons directly.
template <class T>
void SetActive(const engine::WeakRef<T>& ref, bool active) {
    if (T* component = ref.Get()) component->GetGameObject().SetActive(active);
}
}  // namespace

void HelpCenterFullScreenPopup::RegisterTemplate() {
    TemplateRegistry::RegisterView(UIResourcesManager::FULL_SCREEN_POPUPS_FOLDER, VIEW_NAME, &BuildTemplate);
}

// Every reference the popup uses later is filled here, while texts that depend on the language are
// left for OnShown and the Show methods. No listener is attached yet; that is the work of
// Initialize.
engine::GameObject& HelpCenterFullScreenPopup::BuildTemplate(engine::GameObject* parent) {
    UIBuilder::EnsureSprites();
    engine::GameObject& root = engine::GameObject::CreateWith<engine::ui::RectTransform>(VIEW_NAME, parent);
    engine::ui::RectTransform::Of(root)->Stretch();
    auto& popup = root.AddComponent<HelpCenterFullScreenPopup>();
    // StartShowAnimation fades the whole screen through this group, and OnHide sets its alpha
    // back.
    root.AddComponent<engine::ui::CanvasGroup>();
    // The backdrop takes every touch, so nothing under the screen reacts while it is open.
    UIBuilder::AddImage(UIBuilder::CreateStretched("Backdrop", root).GetGameObject(), UIBuilder::WHITE_SPRITE, BACKDROP_COLOR,
                        true);

    // The header band: back on the left, close (or search) on the right, the title between.
    engine::ui::RectTransform& band =
        UIBuilder::CreateRect("HeaderBand", root, {0.5f, 1.0f}, {0.0f, -BAND_HEIGHT / 2.0f}, {WIDTH, BAND_HEIGHT});
    // Replaces the fixed 1170 width by a stretch from edge to edge: with the anchors at both
    // sides, a width delta of 0 means exactly as wide as the parent, so no gap shows on wider
    // screens.
    band.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    band.SetSizeDelta({0.0f, BAND_HEIGHT});
    UIBuilder::AddImage(band.GetGameObject(), UIBuilder::WHITE_SPRITE, Look::HEADER_COLOR);
    engine::GameObject& bandObject = band.GetGameObject();
    // The title keeps 222 free on each side, 60 margin, 132 button and 30 gap, so 1170 - 444 = 726
    // remain and a long title can't run under the buttons.
    engine::ui::RectTransform& title = UIBuilder::CreateRect("Header", bandObject, {0.5f, 0.0f}, {0.0f, 100.0f},
                                                             {WIDTH - 2.0f * (SIDE + ICON_BUTTON + 30.0f), 120.0f});
    popup._headerText.Reset(&WidgetBuilder::AddLabel(title.GetGameObject(), Look::TITLE_FONT_SIZE));
    popup._hideButton.Reset(&VorelPressEffectButton::Create("BackButton", bandObject, {0.0f, 0.0f},
                                                            {SIDE + ICON_BUTTON / 2.0f, 100.0f}, {ICON_BUTTON, ICON_BUTTON},
                                                            Look::BUTTON_COLOR, "\u2190", 64.0f));
    popup._closeButton.Reset(&VorelPressEffectButton::Create("CloseButton", bandObject, {1.0f, 0.0f},
                                                             {-SIDE - ICON_BUTTON / 2.0f, 100.0f}, {ICON_BUTTON, ICON_BUTTON},
                                                             Look::CLOSE_COLOR, "\u2715", 60.0f));

    // The search box, in the band while searching.
    engine::ui::RectTransform& searchRoot = UIBuilder::CreateRect("SearchRoot", bandObject, {0.5f, 0.0f}, {0.0f, 100.0f},
                                                                  {WIDTH - 2.0f * (SIDE + ICON_BUTTON + 30.0f), ICON_BUTTON});
    // The box has the same place and width as the title, so only one of the two may be active.
    // ShowSearchMode and HideSearchMode swap them.
    popup._searchRoot.Reset(&searchRoot.GetGameObject());
    engine::ui::Text* placeholder = nullptr;
    const float searchWidth = searchRoot.Width();
    // The box is 726 wide. The input takes 726 - 132 - 20 = 574 from the left, so its centre lies
    // at 287, and the clear button fills the last 132 after a gap of 20.
    engine::ui::InputField& input = WidgetBuilder::CreateInputField(
        "SearchInput", searchRoot.GetGameObject(), {0.0f, 0.5f}, {(searchWidth - ICON_BUTTON - 20.0f) / 2.0f, 0.0f},
        {searchWidth - ICON_BUTTON - 20.0f, ICON_BUTTON}, Look::BUTTON_FONT_SIZE, placeholder);
    popup._searchInput.Reset(&input);
    popup._searchPlaceholderText.Reset(placeholder);
    popup._clearSearchButton.Reset(&VorelPressEffectButton::Create("ClearSearchButton", searchRoot.GetGameObject(), {1.0f, 0.5f},
                                                                   {-ICON_BUTTON / 2.0f, 0.0f}, {ICON_BUTTON, ICON_BUTTON},
                                                                   Look::BUTTON_COLOR, "\u232B", 56.0f));

    // Under the band: the search bar of the category list, or the section title of a category.
    VorelPressEffectButton& search = VorelPressEffectButton::Create(
        "SearchButton", root, {0.5f, 1.0f}, {0.0f, -(BAND_HEIGHT + LIST_TOP_OFFSET_CATEGORIES) / 2.0f}, {INNER_WIDTH, 116.0f},
        SEARCH_BAR_COLOR, "", Look::BUTTON_FONT_SIZE);
    // The centre at 460 with a width of 800 puts the left edge at 60, which gives the left-aligned
    // caption its indent inside the bar.
    engine::ui::RectTransform& searchLabel =
        UIBuilder::CreateRect("Label", search.GetGameObject(), {0.0f, 0.5f}, {60.0f + 400.0f, 0.0f}, {800.0f, 90.0f});
    VorelText& searchText = WidgetBuilder::AddLabel(searchLabel.GetGameObject(), 48.0f, SEARCH_BAR_TEXT_COLOR);
    if (engine::ui::Text* text = searchText.GetMainText()) text->SetAlignment(engine::ui::TextAlignment::Left);
    popup._searchButtonText.Reset(&searchText);
    popup._searchButton.Reset(&search);
    VorelText& section = AddWrappedText(root, "SectionTitle", INNER_WIDTH, Look::TITLE_FONT_SIZE, Look::TEXT_COLOR,
                                        engine::ui::TextAlignment::Left);
    // The title starts 40 below the band, and its height leaves another 40 above the default list
    // top, so the title and the question list don't overlap as long as LIST_TOP_OFFSET_DEFAULT is
    // the inset in use.
    engine::ui::RectTransform::Of(section.GetGameObject())->SetAnchoredPosition({0.0f, -BAND_HEIGHT - 40.0f});
    engine::ui::RectTransform::Of(section.GetGameObject())
        ->SetSizeDelta({INNER_WIDTH, LIST_TOP_OFFSET_DEFAULT - BAND_HEIGHT - 80.0f});
    // The title has a fixed height, so unlike other wrapped texts it may shrink, down to 44, to
    // fit a long category name. Rich text must be on because ShowQuestionList wraps the name in
    // bold tags.
    if (engine::ui::Text* text = section.GetMainText()) {
        text->SetAutoSize(true);
        text->SetFontSizeMin(44.0f);
        text->SetRichTextEnabled(true);
        text->SetAlignment(engine::ui::TextAlignment::Left);
    }
    popup._sectionTitleText.Reset(&section);

    // The list, and the empty-state line of a search.
    HelpCenterScrollView& list = HelpCenterScrollView::Create(root, INNER_WIDTH);
    popup._helpCenterScrollView.Reset(&list);
    VorelText& empty =
        AddWrappedText(root, "SearchEmptyText", INNER_WIDTH, 52.0f, Look::TEXT_COLOR, engine::ui::TextAlignment::Center);
    // Sits 80 below where the list begins in search mode, since the message takes the place of the
    // results.
    engine::ui::RectTransform::Of(empty.GetGameObject())->SetAnchoredPosition({0.0f, -LIST_TOP_OFFSET_SEARCH - 80.0f});
    engine::ui::RectTransform::Of(empty.GetGameObject())->SetSizeDelta({INNER_WIDTH, 200.0f});
    popup._searchEmptyText.Reset(&empty);

    // The answer page: the question, a line, the answer, scrolled as one.
    engine::ui::RectTransform& answer = CreateBand("AnswerRoot", root, BAND_HEIGHT, BOTTOM_CLEARANCE, WIDTH);
    popup._answerRoot.Reset(&answer.GetGameObject());
    // Fully transparent, but it takes touches, so a drag can begin on the empty space around the
    // text as well.
    UIBuilder::AddImage(answer.GetGameObject(), UIBuilder::WHITE_SPRITE, Color::Clear(), true);
    answer.GetGameObject().AddComponent<engine::ui::Mask>();
    // The height of 1000 stands only until RefreshAnswerContentHeight sets the real one. With the
    // pivot at the top edge, a change of height extends the content downwards and leaves its start
    // in place.
    engine::ui::RectTransform& content =
        UIBuilder::CreateRect("AnswerContent", answer.GetGameObject(), {0.5f, 1.0f}, {0.0f, 0.0f}, {WIDTH, 1000.0f});
    content.SetPivot({0.5f, 1.0f});
    content.SetAnchoredPosition({0.0f, 0.0f});
    popup._answerContent.Reset(&content);
    auto& scroll = answer.GetGameObject().AddComponent<engine::ui::ScrollRect>();
    scroll.SetViewport(&answer);
    scroll.SetContent(&content);
    scroll.SetHorizontal(false);
    scroll.SetVertical(true);
    popup._answerScrollRect.Reset(&scroll);
    VorelText& question = AddWrappedText(content.GetGameObject(), "AnswerQuestion", INNER_WIDTH, 64.0f, Look::TEXT_COLOR,
                                         engine::ui::TextAlignment::TopLeft);
    // ShowAnswer puts bold tags round the question; without rich text they would appear as
    // characters.
    if (engine::ui::Text* text = question.GetMainText()) text->SetRichTextEnabled(true);
    popup._answerQuestionText.Reset(&question);
    engine::ui::RectTransform& separator =
        UIBuilder::CreateRect("AnswerSeparator", content.GetGameObject(), {0.5f, 1.0f}, {0.0f, 0.0f}, {INNER_WIDTH, 6.0f});
    separator.SetPivot({0.5f, 1.0f});
    UIBuilder::AddImage(separator.GetGameObject(), UIBuilder::WHITE_SPRITE, SEPARATOR_COLOR);
    popup._answerSeparator.Reset(&separator);
    popup._answerBodyText.Reset(&AddWrappedText(content.GetGameObject(), "AnswerBody", INNER_WIDTH, 52.0f, Look::TEXT_COLOR,
                                                engine::ui::TextAlignment::TopLeft));

    // Write to us, under the categories.
    engine::ui::RectTransform& writeToUs =
        UIBuilder::CreateRect("WriteToUsRoot", root, {0.5f, 0.0f}, {0.0f, BOTTOM_CLEARANCE + WRITE_TO_US_HEIGHT / 2.0f},
                              {INNER_WIDTH, WRITE_TO_US_HEIGHT});
    UIBuilder::AddImage(writeToUs.GetGameObject(), UIBuilder::PANEL_SPRITE, Look::SUPPORT_BOX_COLOR);
    popup._writeToUsRoot.Reset(&writeToUs.GetGameObject());
    engine::ui::RectTransform& respond = UIBuilder::CreateRect("RespondDescription", writeToUs.GetGameObject(), {0.5f, 1.0f},
                                                               {0.0f, -70.0f}, {INNER_WIDTH - 96.0f, 90.0f});
    popup._respondDescriptionText.Reset(&WidgetBuilder::AddLabel(respond.GetGameObject(), 44.0f, Look::TEXT_COLOR));
    VorelPressEffectButton& write =
        VorelPressEffectButton::Create("WriteToUsButton", writeToUs.GetGameObject(), {0.5f, 0.0f}, {0.0f, 110.0f},
                                       {INNER_WIDTH - 160.0f, 150.0f}, Look::GO_COLOR);
    // Two layers of the caption: a darker copy a little lower, then the caption with its icon.
    engine::ui::RectTransform& shadowRect = UIBuilder::CreateStretched("ShadowText", write.GetGameObject());
    // Moves the darker copy down by 6 so that it shows below the caption as its shadow.
    shadowRect.SetAnchoredPosition({0.0f, -6.0f});
    VorelText& caption = WidgetBuilder::AddLabel(shadowRect.GetGameObject(), Look::BUTTON_FONT_SIZE, SHADOW_TEXT_COLOR);
    engine::ui::RectTransform& mainRect = UIBuilder::CreateStretched("MainText", write.GetGameObject());
    auto& mainText =
        UIBuilder::CreateStretched("Text", mainRect.GetGameObject()).GetGameObject().AddComponent<engine::ui::Text>();
    // The upper layer copies its size from the shadow so that both match. For a size of 60 it
    // could shrink to 30 at the least.
    if (engine::ui::Text* shadow = caption.GetMainText()) {
        mainText.SetFontSize(shadow->FontSize());
        mainText.SetAutoSize(true);
        mainText.SetFontSizeMin(shadow->FontSize() * 0.5f);
        mainText.SetFontSizeMax(shadow->FontSize());
        shadow->SetRichTextEnabled(true);
    }
    mainText.SetAlignment(engine::ui::TextAlignment::Center);
    mainText.SetColor(Color::White());
    mainText.SetRichTextEnabled(true);
    // The caption must not catch the touch meant for the button beneath it.
    mainText.SetRaycastTarget(false);
    // The caption now holds two texts, and OnShown fills them one by one through the shadow and
    // main indices. The order in which they are added therefore has to agree with those constants.
    caption.AddText(mainText);
    write.SetButtonTextComponent(&caption);
    popup._writeToUsButton.Reset(&write);
    return root;
}

// ---- lifecycle ----

void HelpCenterFullScreenPopup::Initialize(BaseFullScreenPopupController& controller) {
    // A controller of another type gives null. The list is still initialised in that case, but no
    // button or input is bound.
    _popupController = dynamic_cast<HelpCenterFullScreenPopupController*>(&controller);
    if (HelpCenterScrollView* list = _helpCenterScrollView.Get()) list->Initialize(*this);
    HelpCenterFullScreenPopupController* popupController = _popupController;
    if (popupController == nullptr) return;
    // Each listener holds its own copy of the pointer, so clearing _popupController later doesn't
    // affect it. The controller has to live for as long as these listeners can be called.
    Bind(_hideButton.Get(), [popupController] { popupController->OnBackClicked(); });
    Bind(_closeButton.Get(), [popupController] { popupController->OnCloseClicked(); });
    Bind(_searchButton.Get(), [popupController] { popupController->OnSearchClicked(); });
    Bind(_clearSearchButton.Get(), [popupController] { popupController->OnSearchCleared(); });
    Bind(_writeToUsButton.Get(), [popupController] { popupController->OnWriteToUsClicked(); });
    // Typing goes through OnSearchInputChanged rather than straight to the controller, so it meets
    // a null check. The subscription is kept because Reset has to disconnect it: it captures this
    // popup.
    if (engine::ui::InputField* input = _searchInput.Get())
        _searchInputSubscription =
            input->OnValueChanged.Subscribe([this](const std::string& text) { OnSearchInputChanged(text); });
}

// The input is disconnected before the visual state is restored, so clearing the field can't reach
// the controller as a new query. The controller pointer is dropped last, after the buttons and the
// list have been reset.
void HelpCenterFullScreenPopup::Reset() {
    if (_showHideSequence.IsActive()) _showHideSequence.Kill(true);
    _searchInputSubscription.Disconnect();
    RestoreVisualState();
    for (auto* button :
         {_hideButton.Get(), _closeButton.Get(), _searchButton.Get(), _clearSearchButton.Get(), _writeToUsButton.Get()}) {
        if (button != nullptr) button->ResetButton();
    }
    if (HelpCenterScrollView* list = _helpCenterScrollView.Get()) list->Reset();
    _popupController = nullptr;
}

// Sets up what is common to all faces: the lock, the banner and the fixed captions. Which face
// appears is decided by a later Show call. Open data that is null or of another type counts as
// opened from the main menu.
void HelpCenterFullScreenPopup::OnShown(const PopupOpenData* openData) {
    BaseFullScreenPopup::OnShown(openData);
    const auto* data = dynamic_cast<const HelpCenterFullScreenPopupOpenData*>(openData);
    _openedFromGameplay = data != nullptr && data->OpenedFromGameplay;
    if (_openedFromGameplay) {
        _inputLockHold.Take(InputLock::GameplayInputLock(), INPUT_LOCK_KEY);
        // Has to be read before the banner is switched off, because OnHide brings the banner back
        // only if it was showing at this moment.
        _wasBannerShown = AdvertisementManager::IsBannerShown();
        AdvertisementManager::ToggleBanner(false);
    } else {
        _inputLockHold.Take(InputLock::MainMenuInputLock(), INPUT_LOCK_KEY);
    }
    if (VorelText* header = _headerText.Get()) header->SetText(LocalizationSystem::Localize("id_help_center"));
    if (VorelPressEffectButton* write = _writeToUsButton.Get()) {
        // Both layers show the same localised words, but each has its own icon suffix, so a change
        // to the caption must be made to both.
        const std::string contact = LocalizationSystem::Localize("id_help_center_contact_us");
        write->SetButtonText(WRITE_TO_US_SHADOW_TEXT_INDEX, contact + WRITE_TO_US_SHADOW_ICON_SUFFIX);
        write->SetButtonText(WRITE_TO_US_MAIN_TEXT_INDEX, contact + WRITE_TO_US_ICON_SUFFIX);
    }
    if (VorelText* respond = _respondDescriptionText.Get())
        respond->SetText(HelpCenterFaqCatalog::Localize("id_help_center_respond_description", "We'll respond in 72 hours"));
    if (VorelText* search = _searchButtonText.Get())
        search->SetText(HelpCenterFaqCatalog::Localize("id_help_center_search", "Search"));
}

// A fade still running is stopped where it is, then alpha starts again from 0 and reaches 1 in a
// quarter of a second. Without a canvas group the screen simply appears.
void HelpCenterFullScreenPopup::StartShowAnimation() {
    auto* group = GetGameObject().GetComponent<engine::ui::CanvasGroup>();
    if (group == nullptr) return;
    if (_showHideSequence.IsActive()) _showHideSequence.Kill(false);
    group->SetAlpha(0.0f);
    _showHideSequence = engine::Tweens::CreateSequence();
    _showHideSequence.Append(engine::Tweens::Fade(*group, 1.0f, FADE_DURATION));
}

void HelpCenterFullScreenPopup::OnHide() {
    _inputLockHold.Release();
    // Must come before RestoreVisualState, which sets both flags to false; after it the banner
    // would stay hidden on return to the game.
    if (_openedFromGameplay && _wasBannerShown) AdvertisementManager::ToggleBanner(true);
    RestoreVisualState();
    if (auto* group = GetGameObject().GetComponent<engine::ui::CanvasGroup>()) group->SetAlpha(1.0f);
    BaseFullScreenPopup::OnHide();
}

// ---- states ----

void HelpCenterFullScreenPopup::ShowCategoryList(std::vector<HelpCenterListItemData> items) {
    // HideSearchMode also sets the list's top inset to the default, so it has to run before this
    // face sets its own inset below.
    HideSearchMode();
    HideAnswer();
    SetActive(_sectionTitleText, false);
    SetActive(_writeToUsRoot.Get(), true);
    SetActive(_searchButton, true);
    // On the category list the back button is the one way out in the header; the other faces show
    // close as well.
    SetActive(_closeButton, false);
    SetListTopOffset(LIST_TOP_OFFSET_CATEGORIES);
    // The list stops at 540 from the bottom, because the write-to-us box is visible here.
    SetListBottomOffset(LIST_BOTTOM_WITH_WRITE_TO_US);
    if (HelpCenterScrollView* list = _helpCenterScrollView.Get()) list->ShowItems(std::move(items));
}

// The counterpart of ShowCategoryList for one category: the section title replaces the search bar,
// and without the write-to-us box the list reaches down to 190.
void HelpCenterFullScreenPopup::ShowQuestionList(const std::string& sectionTitle, std::vector<HelpCenterListItemData> items) {
    HideSearchMode();
    HideAnswer();
    SetActive(_writeToUsRoot.Get(), false);
    SetActive(_searchButton, false);
    SetActive(_closeButton, true);
    if (VorelText* section = _sectionTitleText.Get()) {
        section->SetText("<b>" + sectionTitle + "</b>");
        section->GetGameObject().SetActive(true);
    }
    SetListTopOffset(LIST_TOP_OFFSET_DEFAULT);
    SetListBottomOffset(BOTTOM_CLEARANCE);
    if (HelpCenterScrollView* list = _helpCenterScrollView.Get()) list->ShowItems(std::move(items));
}

void HelpCenterFullScreenPopup::ShowAnswer(const std::string& question, const std::string& answer) {
    HideSearchMode();
    if (HelpCenterScrollView* list = _helpCenterScrollView.Get()) list->Hide();
    SetActive(_sectionTitleText, false);
    SetActive(_writeToUsRoot.Get(), false);
    SetActive(_searchButton, false);
    SetActive(_closeButton, true);
    if (VorelText* text = _answerQuestionText.Get()) text->SetText("<b>" + question + "</b>");
    if (VorelText* text = _answerBodyText.Get()) text->SetText(answer);
    SetActive(_answerRoot.Get(), true);
    // Comes last because the measurement needs the new texts in place and the page active.
    RefreshAnswerContentHeight();
}

// Prepares only the box and the list area. The list keeps its items and the empty-state line its
// visibility until ShowSearchResults or ShowSearchEmptyState is called.
void HelpCenterFullScreenPopup::ShowSearchMode(const std::string& placeholder, const std::string& query) {
    HideAnswer();
    SetActive(_headerText, false);
    SetActive(_sectionTitleText, false);
    SetActive(_writeToUsRoot.Get(), false);
    SetActive(_searchButton, false);
    SetActive(_closeButton, true);
    SetActive(_searchRoot.Get(), true);
    SetActive(_clearSearchButton, true);
    if (engine::ui::Text* text = _searchPlaceholderText.Get()) text->SetText(placeholder);
    if (engine::ui::InputField* input = _searchInput.Get()) {
        // Putting back an earlier query must not count as typing, so the controller isn't notified
        // and has to supply the results itself.
        if (input->GetText() != query) input->SetTextWithoutNotify(query);
        input->ActivateInputField();
    }
    SetListTopOffset(LIST_TOP_OFFSET_SEARCH);
    SetListBottomOffset(BOTTOM_CLEARANCE);
}

// Together with ShowSearchEmptyState this keeps the results and the message exclusive: each hides
// the other before showing its own.
void HelpCenterFullScreenPopup::ShowSearchResults(std::vector<HelpCenterListItemData> items) {
    SetActive(_searchEmptyText, false);
    if (HelpCenterScrollView* list = _helpCenterScrollView.Get()) list->ShowItems(std::move(items));
}

void HelpCenterFullScreenPopup::ShowSearchEmptyState(const std::string& message) {
    if (HelpCenterScrollView* list = _helpCenterScrollView.Get()) list->Hide();
    if (VorelText* empty = _searchEmptyText.Get()) {
        empty->SetText(message);
        empty->GetGameObject().SetActive(true);
    }
}

// Brings back the header title but leaves the typed query in the field; ClearSearchInput removes
// that. Callers needing another top inset set it afterwards.
void HelpCenterFullScreenPopup::HideSearchMode() {
    if (engine::ui::InputField* input = _searchInput.Get()) input->DeactivateInputField();
    SetActive(_searchRoot.Get(), false);
    SetActive(_searchEmptyText, false);
    SetActive(_clearSearchButton, false);
    SetActive(_headerText, true);
    SetListTopOffset(LIST_TOP_OFFSET_DEFAULT);
}

// The texts are emptied as well as hidden, so AnswerQuestionText and AnswerBodyText don't report
// an answer that has been left.
void HelpCenterFullScreenPopup::HideAnswer() {
    if (VorelText* text = _answerQuestionText.Get()) text->SetText("");
    if (VorelText* text = _answerBodyText.Get()) text->SetText("");
    SetActive(_answerRoot.Get(), false);
}

// No change event is sent, so the controller doesn't get an empty query from this call.
void HelpCenterFullScreenPopup::ClearSearchInput() {
    if (engine::ui::InputField* input = _searchInput.Get()) input->SetTextWithoutNotify("");
}

void HelpCenterFullScreenPopup::FocusSearchInput() {
    if (engine::ui::InputField* input = _searchInput.Get()) input->ActivateInputField();
}

// The inset is measured downwards from the top, while the offset counts upwards, hence the minus
// sign: an inset of 300 becomes -300. The horizontal offset is kept.
void HelpCenterFullScreenPopup::SetListTopOffset(float topOffset) {
    HelpCenterScrollView* list = _helpCenterScrollView.Get();
    engine::ui::RectTransform* rect = list != nullptr ? list->GetRectTransform() : nullptr;
    if (rect != nullptr) rect->SetOffsetMax({rect->OffsetMax().x, -topOffset});
}

// Going from 540 to 190 lets the list grow by 350 at its lower end without moving its top.
void HelpCenterFullScreenPopup::SetListBottomOffset(float bottomOffset) {
    HelpCenterScrollView* list = _helpCenterScrollView.Get();
    engine::ui::RectTransform* rect = list != nullptr ? list->GetRectTransform() : nullptr;
    if (rect != nullptr) rect->SetOffsetMin({rect->OffsetMin().x, bottomOffset});
}

// Stacks question, line and answer from the top by their measured heights and makes the content
// just tall enough for the scroll. If one of the four parts is missing, the layout stays as it
// was.
void HelpCenterFullScreenPopup::RefreshAnswerContentHeight() {
    VorelText* question = _answerQuestionText.Get();
    VorelText* body = _answerBodyText.Get();
    engine::ui::RectTransform* content = _answerContent.Get();
    engine::ui::RectTransform* separator = _answerSeparator.Get();
    if (question == nullptr || body == nullptr || content == nullptr || separator == nullptr) return;
    // Pending layout is applied first, so the sizes read below belong to the current texts.
    engine::ui::Canvas::ForceUpdateCanvases();
    // Asks how tall the text becomes when wrapped at 1050, the width both labels were built with.
    // A different label width would need the same change here.
    auto preferred = [](VorelText& label) {
        engine::ui::Text* text = label.GetMainText();
        return text != nullptr ? text->GetPreferredValues(text->GetText(), INNER_WIDTH).y : 0.0f;
    };
    const float questionHeight = preferred(*question);
    const float bodyHeight = preferred(*body);
    const float separatorHeight = separator->Height();
    auto place = [](engine::GameObject& object, float top, float height) {
        engine::ui::RectTransform* rect = engine::ui::RectTransform::Of(object);
        rect->SetAnchoredPosition({0.0f, -top});
        rect->SetSizeDelta({rect->SizeDelta().x, height});
    };
    // y is the distance from the top to the next free spot. With a question of 160, a line of 6
    // and an answer of 900, it ends at 1066 plus the two paddings and the two spacings, which
    // becomes the content height.
    float y = ANSWER_CONTENT_TOP_PADDING;
    place(question->GetGameObject(), y, questionHeight);
    y += questionHeight + ANSWER_QUESTION_TO_SEPARATOR_SPACING;
    place(separator->GetGameObject(), y, separatorHeight);
    y += separatorHeight + ANSWER_SEPARATOR_TO_BODY_SPACING;
    place(body->GetGameObject(), y, bodyHeight);
    y += bodyHeight + ANSWER_CONTENT_BOTTOM_PADDING;
    content->SetSizeDelta({content->SizeDelta().x, y});
    if (engine::ui::ScrollRect* scroll = _answerScrollRect.Get()) {
        // Movement left from the previous answer would otherwise carry on and pull the new one
        // away from its start; position 1 is the top.
        scroll->StopMovement();
        scroll->SetVerticalNormalizedPosition(1.0f);
    }
}

// The neutral state between two openings, used by both OnHide and Reset. Repeating it changes
// nothing, so the two may follow each other. The banner flags are lost here, so whoever needs them
// must read them first.
void HelpCenterFullScreenPopup::RestoreVisualState() {
    _openedFromGameplay = false;
    _wasBannerShown = false;
    HideAnswer();
    HideSearchMode();
    ClearSearchInput();
    if (VorelText* section = _sectionTitleText.Get()) {
        section->SetText("");
        section->GetGameObject().SetActive(false);
    }
    SetActive(_writeToUsRoot.Get(), false);
    SetActive(_closeButton, true);
    SetActive(_searchButton, false);
    if (HelpCenterScrollView* list = _helpCenterScrollView.Get()) list->Hide();
}

void HelpCenterFullScreenPopup::OnSearchInputChanged(const std::string& text) {
    // The controller is null after Reset, or if Initialize was given one of another type; the text
    // is then ignored.
    if (_popupController != nullptr) _popupController->OnSearchQueryChanged(text);
}

// ---- queries ----

bool HelpCenterFullScreenPopup::IsSearchEmptyTextShown() const {
    const VorelText* empty = _searchEmptyText.Get();
    // Activity is taken through the parents, so the answer is also false while the whole popup is
    // inactive.
    return empty != nullptr && empty->GetGameObject().ActiveInHierarchy();
}
// Hiding the message doesn't clear it, so this may return the text of an earlier search.
// IsSearchEmptyTextShown tells whether it is current.
const std::string& HelpCenterFullScreenPopup::SearchEmptyText() const { return TextOf(_searchEmptyText.Get()); }
bool HelpCenterFullScreenPopup::IsAnswerShown() const {
    const engine::GameObject* answer = _answerRoot.Get();
    return answer != nullptr && answer->ActiveInHierarchy();
}
const std::string& HelpCenterFullScreenPopup::AnswerQuestionText() const { return TextOf(_answerQuestionText.Get()); }
const std::string& HelpCenterFullScreenPopup::AnswerBodyText() const { return TextOf(_answerBodyText.Get()); }
// ShowCategoryList and ShowAnswer only hide the title, so the last category's name remains
// readable here until RestoreVisualState empties it.
const std::string& HelpCenterFullScreenPopup::SectionTitleText() const { return TextOf(_sectionTitleText.Get()); }
const std::string& HelpCenterFullScreenPopup::HeaderText() const { return TextOf(_headerText.Get()); }
