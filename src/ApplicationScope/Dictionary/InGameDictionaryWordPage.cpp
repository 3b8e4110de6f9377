/*
 * Builds one dictionary page, a word with like and dislike buttons beside it and a definition
 * below, and turns drags into scrolling or slide reports. CreateInstance makes the object tree,
 * and Initialize must run before Bind, because it records the default sizes that later layout
 * falls back on and stores the callbacks. Bind sets the texts first, then places the buttons by
 * the word's measured width and sizes the content by the definition's measured height. One
 * optional vote drives both buttons. A drag locks to one axis: vertical travel moves the content
 * here, horizontal travel goes to the owner, which can answer through SetSlideOffset.
 */
#include "ApplicationScope/Dictionary/InGameDictionaryWordPage.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "ApplicationScope/UI/VorelButton.h"
#include "ApplicationScope/UI/VorelText.h"
#include "ApplicationScope/UI/WidgetBuilder.h"
#include "Core/ScopeSystem/Utility/InputLock.h"
#include "Core/UISystem/Components/UIBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace {
using engine::ui::Color;
using engine::ui::RectTransform;

// The size a page is built with; AttachTo then replaces it by stretching the page over its parent.
constexpr float PAGE_WIDTH = 880.0f;
constexpr float PAGE_HEIGHT = 900.0f;
constexpr float WORD_LEFT = 40.0f;
constexpr float WORD_Y = -80.0f;
constexpr float WORD_FONT_SIZE = 84.0f;
constexpr float DEFAULT_WORD_WIDTH = 360.0f;
constexpr float FEEDBACK_BUTTON_SIZE = 104.0f;
constexpr float BUTTONS_GAP = 18.0f;
// Two buttons and one gap: 104 + 104 + 18 = 226.
constexpr float BUTTONS_WIDTH = FEEDBACK_BUTTON_SIZE * 2.0f + BUTTONS_GAP;
// The word box is centred 80 below the top and is 120 high, so it ends at 140; starting the
// definition at 170 leaves 30 between them.
constexpr float DEFINITION_TOP = -170.0f;
// The word's left margin on both sides: 880 - 2 * 40 = 800.
constexpr float DEFINITION_WIDTH = PAGE_WIDTH - 2.0f * WORD_LEFT;
constexpr float DEFINITION_FONT_SIZE = 48.0f;

constexpr Color FEEDBACK_DEFAULT_COLOR = Color::FromBytes(150, 160, 180);
constexpr Color LIKE_ACTIVE_COLOR = Color::FromBytes(86, 186, 92);
constexpr Color DISLIKE_ACTIVE_COLOR = Color::FromBytes(230, 80, 80);
constexpr Color FEEDBACK_DEACTIVE_COLOR = Color::FromBytes(214, 216, 224);
constexpr Color FEEDBACK_DEACTIVE_TEXT_COLOR = Color::FromBytes(160, 164, 178);

// A button shows one look at a time. Deactive is the look of the button that lost the vote, not of
// one that cannot be pressed: it still takes clicks, so the vote can be switched.
enum FeedbackLook { DEFAULT_LOOK = 0, ACTIVE_LOOK = 1, DEACTIVE_LOOK = 2 };

// One holder of a button's look: a circle with the button's sign on it.
engine::GameObject& CreateLookHolder(engine::GameObject& button, const std::string& name, Color color, Color textColor,
                                     const std::string& sign) {
    RectTransform& holder = UIBuilder::CreateStretched(name, button);
    UIBuilder::AddImage(holder.GetGameObject(), UIBuilder::CIRCLE_SPRITE, color);
    WidgetBuilder::AddLabel(holder.GetGameObject(), 64.0f, textColor, sign);
    return holder.GetGameObject();
}

// A feedback button: a clear hit area over its three holders, the default one shown.
VorelButton& CreateFeedbackButton(engine::GameObject& parent, const std::string& name, float x, Color activeColor,
                                  const std::string& sign, engine::GameObject*& defaultParent, engine::GameObject*& activeParent,
                                  engine::GameObject*& deactiveParent) {
    // With x given as the button's centre, the like button at 52 covers 0 to 104 and the dislike
    // button at 104 * 1.5 + 18 = 174 covers 122 to 226, which fills the 226 wide parent exactly.
    RectTransform& rect =
        UIBuilder::CreateRect(name, parent, {0.0f, 0.5f}, {x, 0.0f}, {FEEDBACK_BUTTON_SIZE, FEEDBACK_BUTTON_SIZE});
    UIBuilder::AddImage(rect.GetGameObject(), UIBuilder::CIRCLE_SPRITE, Color::Clear(), true);
    defaultParent = &CreateLookHolder(rect.GetGameObject(), "Default", FEEDBACK_DEFAULT_COLOR, Color::White(), sign);
    activeParent = &CreateLookHolder(rect.GetGameObject(), "Active", activeColor, Color::White(), sign);
    deactiveParent =
        &CreateLookHolder(rect.GetGameObject(), "Deactive", FEEDBACK_DEACTIVE_COLOR, FEEDBACK_DEACTIVE_TEXT_COLOR, sign);
    activeParent->SetActive(false);
    deactiveParent->SetActive(false);
    return rect.GetGameObject().AddComponent<VorelButton>();
}

// Switches all three holders on every call, so the result does not depend on the look shown
// before. A holder that is gone is skipped and the others still switch.
void SetExclusiveParent(engine::GameObject* defaultParent, engine::GameObject* activeParent, engine::GameObject* deactiveParent,
                        int look) {
    if (defaultParent != nullptr) defaultParent->SetActive(look == DEFAULT_LOOK);
    if (activeParent != nullptr) activeParent->SetActive(look == ACTIVE_LOOK);
    if (deactiveParent != nullptr) deactiveParent->SetActive(look == DEACTIVE_LOOK);
}

// Reads the look back from the holders' own active flags, not from the stored vote, so it tells
// what was really applied. With neither holder active, or both gone, the answer is the default
// look.
int LookOf(const engine::GameObject* activeParent, const engine::GameObject* deactiveParent) {
    if (activeParent != nullptr && activeParent->ActiveSelf()) return ACTIVE_LOOK;
    if (deactiveParent != nullptr && deactiveParent->ActiveSelf()) return DEACTIVE_LOOK;
    return DEFAULT_LOOK;
}

// Null when the label is gone or its transform is not a RectTransform; callers must check before
// use.
RectTransform* RectOf(const engine::WeakRef<VorelText>& text) {
    const VorelText* label = text.Get();
    return label != nullptr ? dynamic_cast<RectTransform*>(&label->GetGameObject().GetTransform()) : nullptr;
}
}  // namespace

InGameDictionaryWordPage& InGameDictionaryWordPage::CreateInstance(engine::GameObject& parent) {
    UIBuilder::EnsureSprites();
    engine::GameObject& root = engine::GameObject::CreateWith<RectTransform>("InGameDictionaryWordPage", &parent);
    auto& rect = static_cast<RectTransform&>(root.GetTransform());
    rect.SetSizeDelta({PAGE_WIDTH, PAGE_HEIGHT});
    // A clear hit area, so that a drag anywhere on the page reaches it.
    UIBuilder::AddImage(root, UIBuilder::WHITE_SPRITE, Color::Clear(), true);
    auto& page = root.AddComponent<InGameDictionaryWordPage>();

    engine::GameObject& contentObject = engine::GameObject::CreateWith<RectTransform>("Content", &root);
    auto& content = static_cast<RectTransform&>(contentObject.GetTransform());
    // Stretched across the page's width and hung from its top edge. The zero width in the size
    // delta therefore means as wide as the page, and a positive y position moves the content up,
    // which is what vertical scrolling relies on.
    content.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    content.SetPivot({0.5f, 1.0f});
    content.SetSizeDelta({0.0f, PAGE_HEIGHT});
    content.SetAnchoredPosition({0.0f, 0.0f});
    page._content = &content;

    RectTransform& word =
        UIBuilder::CreateRect("Word", contentObject, {0.0f, 1.0f}, {WORD_LEFT, WORD_Y}, {DEFAULT_WORD_WIDTH, 120.0f});
    // The pivot on the left edge keeps that edge at 40 when AlignButtonsParentToWord widens the
    // box, so the word grows only to the right.
    word.SetPivot({0.0f, 0.5f});
    word.SetAnchoredPosition({WORD_LEFT, WORD_Y});
    VorelText& wordText = WidgetBuilder::AddLabel(word.GetGameObject(), WORD_FONT_SIZE, UIBuilder::POPUP_TEXT_COLOR);
    wordText.SetAlignment(engine::ui::TextAlignment::Left);
    page._wordText = &wordText;

    RectTransform& buttons =
        UIBuilder::CreateRect("Buttons", contentObject, {0.0f, 1.0f}, {0.0f, WORD_Y}, {BUTTONS_WIDTH, FEEDBACK_BUTTON_SIZE});
    // The same sum AlignButtonsParentToWord makes for a word that fits the default box: the right
    // edge at 40 + 360 = 400, then the spacing, then half of 226 to reach the centre.
    buttons.SetAnchoredPosition({WORD_LEFT + DEFAULT_WORD_WIDTH + WORD_BUTTONS_SPACING + BUTTONS_WIDTH * 0.5f, WORD_Y});
    page._buttonsParent = &buttons;
    engine::GameObject* likeDefault = nullptr;
    engine::GameObject* likeActive = nullptr;
    engine::GameObject* likeDeactive = nullptr;
    page._likeButton = &CreateFeedbackButton(buttons.GetGameObject(), "LikeButton", FEEDBACK_BUTTON_SIZE * 0.5f,
                                             LIKE_ACTIVE_COLOR, "\u263A", likeDefault, likeActive, likeDeactive);
    page._likeDefaultParent = likeDefault;
    page._likeActiveParent = likeActive;
    page._likeDeactiveParent = likeDeactive;
    engine::GameObject* dislikeDefault = nullptr;
    engine::GameObject* dislikeActive = nullptr;
    engine::GameObject* dislikeDeactive = nullptr;
    page._dislikeButton =
        &CreateFeedbackButton(buttons.GetGameObject(), "DislikeButton", FEEDBACK_BUTTON_SIZE * 1.5f + BUTTONS_GAP,
                              DISLIKE_ACTIVE_COLOR, "\u2639", dislikeDefault, dislikeActive, dislikeDeactive);
    page._dislikeDefaultParent = dislikeDefault;
    page._dislikeActiveParent = dislikeActive;
    page._dislikeDeactiveParent = dislikeDeactive;

    RectTransform& definition = UIBuilder::CreateRect("Definition", contentObject, {0.5f, 1.0f}, {0.0f, DEFINITION_TOP},
                                                      {DEFINITION_WIDTH, DEFINITION_FONT_SIZE});
    // The pivot on the top edge makes the box grow downwards when
    // ResizeDefinitionToPreferredHeight changes its height, so the first line stays in place.
    definition.SetPivot({0.5f, 1.0f});
    definition.SetAnchoredPosition({0.0f, DEFINITION_TOP});
    VorelText& definitionText =
        WidgetBuilder::AddLabel(definition.GetGameObject(), DEFINITION_FONT_SIZE, UIBuilder::POPUP_TEXT_COLOR);
    // The font size is fixed, so a long definition makes its box taller and the page scrollable
    // instead of making the letters smaller.
    definitionText.ToggleAutoSize(false);
    definitionText.SetFontSize(DEFINITION_FONT_SIZE);
    definitionText.SetAlignment(engine::ui::TextAlignment::TopLeft);
    // Without wrapping, the text would stay on one line and the height measured for the given
    // width would not grow with its length.
    if (engine::ui::Text* text = definitionText.GetMainText()) text->SetWordWrapping(true);
    page._definitionText = &definitionText;

    // Kept disabled: the page scrolls its content itself, so that one drag can pick its axis.
    auto& scroll = root.AddComponent<engine::ui::ScrollRect>();
    scroll.SetViewport(&rect);
    scroll.SetContent(&content);
    scroll.SetHorizontal(false);
    scroll.SetEnabled(false);
    page._scrollRect = &scroll;
    return page;
}

// Takes the current layout as the default one, so it must run while the word box and the buttons
// still stand as built. After a Bind with a long word the widened box would become the default;
// calling Reset first restores the recorded sizes.
void InGameDictionaryWordPage::Initialize(WordFeedbackCallback onWordFeedback, DragCallback onHorizontalDrag,
                                          DragCallback onHorizontalDragEnd) {
    _rectTransform = dynamic_cast<RectTransform*>(&GetTransform());
    if (RectTransform* content = _content.Get()) _defaultContentHeight = content->SizeDelta().y;
    if (RectTransform* word = RectOf(_wordText)) _defaultWordTextWidth = word->SizeDelta().x;
    if (RectTransform* buttons = _buttonsParent.Get()) _defaultButtonsParentX = buttons->AnchoredPosition().x;
    _onWordFeedback = std::move(onWordFeedback);
    _onHorizontalDrag = std::move(onHorizontalDrag);
    _onHorizontalDragEnd = std::move(onHorizontalDragEnd);
    DisableScrollRect();
    ApplyFeedbackParents();
    // Both buttons are given the same lock.
    VorelLock* lock = &InputLock::GameplayUIInputLock();
    if (VorelButton* like = _likeButton.Get()) {
        like->ResetButton();
        like->Initialize(lock, SoundType::UIClickNoSlide);
        // The listener holds a bare pointer to the page; the button lives in the page's own object
        // tree.
        like->AddListener([this] { OnLikeButtonClicked(); });
    }
    if (VorelButton* dislike = _dislikeButton.Get()) {
        dislike->ResetButton();
        dislike->Initialize(lock, SoundType::UIClickNoSlide);
        dislike->AddListener([this] { OnDislikeButtonClicked(); });
    }
}

// Returns the page to an unbound state for reuse. The callbacks are dropped, so Initialize has to
// run again before votes or horizontal drags reach an owner; the recorded default sizes stay,
// since the layout steps below restore from them.
void InGameDictionaryWordPage::Reset() {
    _word.clear();
    if (VorelText* text = _wordText.Get()) text->SetText({});
    if (VorelText* text = _definitionText.Get()) text->SetText({});
    _onWordFeedback = nullptr;
    _onHorizontalDrag = nullptr;
    _onHorizontalDragEnd = nullptr;
    _dragAxis = InGameDictionaryDragAxis::None;
    _isDragging = false;
    // A page that was disabled for dragging comes back enabled.
    _isDragEnabled = true;
    for (VorelButton* button : {_likeButton.Get(), _dislikeButton.Get()}) {
        if (button == nullptr) continue;
        button->ResetButton();
        button->SetInteractable(true);
    }
    // The vote is cleared before the looks are applied, because ApplyFeedbackParents reads it; the
    // other order would leave the old vote on screen.
    _wordFeedback.reset();
    ApplyFeedbackParents();
    ResetWordLayout();
    ResetButtonsParentPosition();
    DisableScrollRect();
    if (RectTransform* content = _content.Get()) {
        // Puts back the height recorded by Initialize instead of measuring, unlike Clear, which
        // works the height out anew from the emptied texts.
        content->SetSizeDelta({content->SizeDelta().x, _defaultContentHeight});
        content->SetAnchoredPosition({content->AnchoredPosition().x, 0.0f});
    }
    SetSlideOffset(0.0f);
}

// The parent becomes both the page's size and the frame in which drags are measured. World
// placement is not kept, and scale and offsets are set anew, so nothing carries over from an
// earlier parent.
void InGameDictionaryWordPage::AttachTo(engine::GameObject& parent) {
    GetGameObject().SetParent(&parent, false);
    if (auto* rect = dynamic_cast<RectTransform*>(&GetTransform())) {
        rect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
        rect->SetPivot({0.5f, 0.5f});
        rect->SetLocalScale(engine::Vector3::One());
        rect->SetOffsetMin({0.0f, 0.0f});
        rect->SetOffsetMax({0.0f, 0.0f});
    }
    SetSlideOffset(0.0f);
}

// The texts must be set before the two layout steps at the end, as both measure what the labels
// hold. An empty wordFeedback means no vote yet and shows both buttons in their default look.
void InGameDictionaryWordPage::Bind(const std::u16string& word, const std::string& formattedWord, const std::string& definition,
                                    std::optional<bool> wordFeedback) {
    _word = word;
    if (VorelText* text = _wordText.Get()) text->SetText(formattedWord);
    if (VorelText* text = _definitionText.Get()) text->SetText(definition);
    GetGameObject().SetActive(true);
    _wordFeedback = wordFeedback;
    ApplyFeedbackParents();
    AlignButtonsParentToWord();
    RefreshScroll();
}

// Moves the left and right edges by the same amount. With the stretched anchors set by AttachTo
// the width stays that of the parent: an offset of 200 shifts both edges by 200. The vertical
// offsets are kept.
void InGameDictionaryWordPage::SetSlideOffset(float offsetX) {
    _slideOffset = offsetX;
    auto* rect = dynamic_cast<RectTransform*>(&GetTransform());
    if (rect == nullptr) return;
    rect->SetOffsetMin({offsetX, rect->OffsetMin().y});
    rect->SetOffsetMax({offsetX, rect->OffsetMax().y});
}

// Disabling during a drag drops that drag without calling the end callback, so a caller that has
// already slid the page must settle its position itself. Enabling again does not resume it; a new
// OnBeginDrag is needed.
void InGameDictionaryWordPage::SetDragEnabled(bool isEnabled) {
    _isDragEnabled = isEnabled;
    if (!isEnabled) {
        _dragAxis = InGameDictionaryDragAxis::None;
        _isDragging = false;
    }
}

// Empties the page but, unlike Reset, keeps the callbacks, the drag state and the slide offset, so
// it can be bound again without another Initialize.
void InGameDictionaryWordPage::Clear() {
    _word.clear();
    if (VorelText* text = _wordText.Get()) text->SetText({});
    if (VorelText* text = _definitionText.Get()) text->SetText({});
    _wordFeedback.reset();
    ApplyFeedbackParents();
    ResetWordLayout();
    ResetButtonsParentPosition();
    RefreshScroll();
}

// Shows a vote decided elsewhere. It does not call the feedback callback, so an owner can use it
// from within that callback without starting a loop.
void InGameDictionaryWordPage::ApplyWordFeedback(bool isLiked) {
    _wordFeedback = isLiked;
    ApplyFeedbackParents();
}

void InGameDictionaryWordPage::ResetFeedbackState() {
    _wordFeedback.reset();
    ApplyFeedbackParents();
}

// ---- feedback ----

void InGameDictionaryWordPage::OnLikeButtonClicked() {
    // A repeated click on the chosen button does nothing, so a vote can be switched but not taken
    // back by clicking. An empty optional equals neither true nor false, so the first click on
    // either button gets through.
    if (_wordFeedback == true) return;
    SetFeedback(true);
}

void InGameDictionaryWordPage::OnDislikeButtonClicked() {
    if (_wordFeedback == false) return;
    SetFeedback(false);
}

// The vote is stored and shown before the callback runs, so whatever the callback sets on this
// page, such as a new word or a cleared vote, stands afterwards.
void InGameDictionaryWordPage::SetFeedback(bool isLiked) {
    _wordFeedback = isLiked;
    ApplyFeedbackParents();
    if (_onWordFeedback) {
        // The callback may rebind this page; it gets its own copy of the word.
        const std::u16string word = _word;
        _onWordFeedback(word, isLiked);
    }
}

// One vote sets both buttons: a like makes like active and dislike deactive, a dislike the
// reverse, and no vote leaves both at default.
void InGameDictionaryWordPage::ApplyFeedbackParents() {
    int likeLook = DEFAULT_LOOK;
    int dislikeLook = DEFAULT_LOOK;
    if (_wordFeedback.has_value()) {
        likeLook = *_wordFeedback ? ACTIVE_LOOK : DEACTIVE_LOOK;
        dislikeLook = *_wordFeedback ? DEACTIVE_LOOK : ACTIVE_LOOK;
    }
    SetExclusiveParent(_likeDefaultParent.Get(), _likeActiveParent.Get(), _likeDeactiveParent.Get(), likeLook);
    SetExclusiveParent(_dislikeDefaultParent.Get(), _dislikeActiveParent.Get(), _dislikeDeactiveParent.Get(), dislikeLook);
}

int InGameDictionaryWordPage::GetLikeLook() const { return LookOf(_likeActiveParent.Get(), _likeDeactiveParent.Get()); }
int InGameDictionaryWordPage::GetDislikeLook() const { return LookOf(_dislikeActiveParent.Get(), _dislikeDeactiveParent.Get()); }

// ---- layout ----

void InGameDictionaryWordPage::AlignButtonsParentToWord() {
    VorelText* label = _wordText.Get();
    RectTransform* word = RectOf(_wordText);
    RectTransform* buttons = _buttonsParent.Get();
    engine::ui::Text* text = label != nullptr ? label->GetMainText() : nullptr;
    // Nothing has been changed yet at this point, so leaving early keeps the old layout whole.
    if (word == nullptr || buttons == nullptr || text == nullptr) return;
    // Measured at the largest font size, so that a long word widens its box instead of shrinking.
    const bool wasAutoSize = text->AutoSize();
    const float fontSize = text->FontSize();
    text->SetAutoSize(false);
    text->SetFontSize(text->FontSizeMax());
    const float renderedWidth = text->GetPreferredValues(label->GetText()).x;
    // The box never gets narrower than the default. With a default of 360, a word measured at 500
    // gets a 500 wide box, while one measured at 200 keeps 360 and the buttons stay where they
    // were built.
    word->SetSizeDelta({std::max(_defaultWordTextWidth, renderedWidth), word->SizeDelta().y});
    // The right edge is the pivot's position plus the part of the width right of the pivot. With
    // the pivot at the left, x at 40 and a width of 500 this gives 540; the buttons' centre then
    // lies the spacing plus 113 further right.
    const float wordRight = word->AnchoredPosition().x + (1.0f - word->Pivot().x) * word->SizeDelta().x;
    buttons->SetAnchoredPositionX(wordRight + WORD_BUTTONS_SPACING + buttons->SizeDelta().x * buttons->Pivot().x);
    // The measuring size was only borrowed; both settings go back so that the label draws as it
    // did before.
    text->SetFontSize(fontSize);
    text->SetAutoSize(wasAutoSize);
}

void InGameDictionaryWordPage::ResetWordLayout() {
    if (RectTransform* word = RectOf(_wordText)) word->SetSizeDelta({_defaultWordTextWidth, word->SizeDelta().y});
}

void InGameDictionaryWordPage::ResetButtonsParentPosition() {
    if (RectTransform* buttons = _buttonsParent.Get()) buttons->SetAnchoredPositionX(_defaultButtonsParentX);
}

void InGameDictionaryWordPage::RefreshScroll() {
    DisableScrollRect();
    // Has to come before the loop below, which reads the definition's height.
    ResizeDefinitionToPreferredHeight();
    RectTransform* content = _content.Get();
    if (content == nullptr) return;
    // The lowest bottom edge among the children, measured down from the content's top.
    float extent = 0.0f;
    for (int i = 0; i < content->GetGameObject().ChildCount(); ++i) {
        auto* child = dynamic_cast<RectTransform*>(&content->GetGameObject().GetChild(i).GetTransform());
        if (child == nullptr) continue;
        // Counts on children anchored to the content's top, as CreateInstance makes them. A
        // definition at y -170 with its pivot on top and a height of 600 has its bottom at -770,
        // so the extent becomes 770; the word box ends at -80 - 0.5 * 120 = -140.
        const float bottom = child->AnchoredPosition().y - child->Pivot().y * child->Height();
        extent = std::max(extent, -bottom);
    }
    // At least as high as the viewport, so a short page ends up with a scroll range of zero.
    content->SetSizeDelta({content->SizeDelta().x, std::max(GetViewportHeight(), extent + CONTENT_BOTTOM_PADDING)});
    ResetContentPosition();
}

void InGameDictionaryWordPage::DisableScrollRect() {
    if (engine::ui::ScrollRect* scroll = _scrollRect.Get()) {
        scroll->StopMovement();
        scroll->SetEnabled(false);
    }
}

// Only the height changes; the width is the input that decides where the lines wrap.
void InGameDictionaryWordPage::ResizeDefinitionToPreferredHeight() {
    VorelText* label = _definitionText.Get();
    RectTransform* rect = RectOf(_definitionText);
    engine::ui::Text* text = label != nullptr ? label->GetMainText() : nullptr;
    if (rect == nullptr || text == nullptr) return;
    // Falls back to the size delta when the computed width is not positive; the box has point
    // anchors, so its size delta is its intended width.
    const float width = rect->Width() > 0.0f ? rect->Width() : rect->SizeDelta().x;
    // An empty definition takes no height at all instead of whatever the text measures for an
    // empty string.
    const float height = label->GetText().empty() ? 0.0f : text->GetPreferredValues(label->GetText(), width).y;
    rect->SetSizeDelta({rect->SizeDelta().x, height});
}

void InGameDictionaryWordPage::ResetContentPosition() {
    if (RectTransform* content = _content.Get()) content->SetAnchoredPosition({content->AnchoredPosition().x, 0.0f});
}

// The page itself is the viewport. While its own height is not positive the parent's is used, and
// without a parent the result is zero.
float InGameDictionaryWordPage::GetViewportHeight() const {
    const auto* rect = dynamic_cast<const RectTransform*>(&GetTransform());
    if (rect == nullptr) return 0.0f;
    if (rect->Height() > 0.0f) return rect->Height();
    const RectTransform* parent = rect->ParentRectTransform();
    return parent != nullptr ? parent->Height() : 0.0f;
}

float InGameDictionaryWordPage::GetContentHeight() const {
    const RectTransform* content = _content.Get();
    return content != nullptr ? content->SizeDelta().y : 0.0f;
}

float InGameDictionaryWordPage::GetContentY() const {
    const RectTransform* content = _content.Get();
    return content != nullptr ? content->AnchoredPosition().y : 0.0f;
}

// How far the content can move up: a content height of 1200 in a viewport of 900 gives 300. A
// content shorter than the viewport gives zero, not a negative range.
float InGameDictionaryWordPage::GetMaxVerticalScroll() const { return std::max(0.0f, GetContentHeight() - GetViewportHeight()); }

const std::string& InGameDictionaryWordPage::GetWordText() const {
    // A static string, so that the returned reference stays valid when the label is gone.
    static const std::string empty;
    const VorelText* text = _wordText.Get();
    return text != nullptr ? text->GetText() : empty;
}

const std::string& InGameDictionaryWordPage::GetDefinitionText() const {
    static const std::string empty;
    const VorelText* text = _definitionText.Get();
    return text != nullptr ? text->GetText() : empty;
}

RectTransform* InGameDictionaryWordPage::GetWordTextRect() const { return RectOf(_wordText); }

// ---- drags ----

void InGameDictionaryWordPage::OnBeginDrag(engine::ui::PointerEventData& eventData) {
    if (!_isDragEnabled) return;
    _isDragging = true;
    _horizontalDragOffset = 0.0f;
    _dragStartScreenPosition = eventData.position;
    _dragCamera = eventData.pressEventCamera;
    // Vertical scrolling adds the whole travel to this start value, so it has to be taken before
    // the content moves.
    _verticalContentStartY = GetContentY();
    _dragAxis = InGameDictionaryDragAxis::None;
}

void InGameDictionaryWordPage::OnDrag(engine::ui::PointerEventData& eventData) {
    // The second test ignores a drag that began while dragging was disabled, whose start point was
    // never recorded.
    if (!_isDragEnabled || !_isDragging) return;
    const engine::Vector2 delta = GetLocalDragDelta(eventData);
    if (_dragAxis == InGameDictionaryDragAxis::None) {
        // Compares squares, which spares the root. Until the finger has travelled the threshold
        // nothing moves and no callback runs; once the axis is locked it holds until the drag
        // ends.
        if (delta.x * delta.x + delta.y * delta.y < DRAG_AXIS_LOCK_THRESHOLD * DRAG_AXIS_LOCK_THRESHOLD) return;
        // Ties go to the vertical axis.
        _dragAxis =
            std::abs(delta.x) > std::abs(delta.y) ? InGameDictionaryDragAxis::Horizontal : InGameDictionaryDragAxis::Vertical;
    }
    if (_dragAxis == InGameDictionaryDragAxis::Horizontal) {
        // The travel since the drag began, not since the last event, so the owner should set its
        // offset from it and not add it up.
        _horizontalDragOffset = delta.x;
        if (_onHorizontalDrag) _onHorizontalDrag(delta.x);
    } else {
        ApplyVerticalScroll(delta.y);
    }
}

void InGameDictionaryWordPage::OnEndDrag(engine::ui::PointerEventData& eventData) {
    (void)eventData;
    // Worked out before the state is cleared below. Vertical drags and drags that never reached
    // the threshold end without a callback.
    const bool wasHorizontal = _isDragEnabled && _isDragging && _dragAxis == InGameDictionaryDragAxis::Horizontal;
    _dragAxis = InGameDictionaryDragAxis::None;
    _isDragging = false;
    // Passes the offset of the last OnDrag, not the release position. The drag state is already
    // cleared, so the callback finds the page idle.
    if (wasHorizontal && _onHorizontalDragEnd) _onHorizontalDragEnd(_horizontalDragOffset);
}

void InGameDictionaryWordPage::ApplyVerticalScroll(float deltaY) {
    const float maxScroll = GetMaxVerticalScroll();
    if (maxScroll <= 0.0f) return;
    if (RectTransform* content = _content.Get()) {
        // Starts from the position at the beginning of the drag, so repeated events do not pile
        // up. With a start of 100, a travel of 250 and a range of 300 the sum 350 is held at 300.
        content->SetAnchoredPosition(
            {content->AnchoredPosition().x, std::clamp(_verticalContentStartY + deltaY, 0.0f, maxScroll)});
    }
}

// Returns false when the page has no parent rect or the point cannot be converted; the caller must
// not use the local point then.
bool InGameDictionaryWordPage::ToParentLocal(engine::Vector2 screenPoint, const engine::ui::Camera* camera,
                                             engine::Vector2& local) const {
    const auto* rect = dynamic_cast<const RectTransform*>(&GetTransform());
    const RectTransform* parent = rect != nullptr ? rect->ParentRectTransform() : nullptr;
    if (parent == nullptr) return false;
    return engine::ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(*parent, screenPoint, camera, local);
}

engine::Vector2 InGameDictionaryWordPage::GetLocalDragDelta(const engine::ui::PointerEventData& eventData) const {
    engine::Vector2 start;
    engine::Vector2 now;
    // The parent does not move with the page, so the delta is the finger's travel.
    if (!ToParentLocal(_dragStartScreenPosition, _dragCamera, start) || !ToParentLocal(eventData.position, _dragCamera, now)) {
        // The fallback is plain screen travel, in screen units instead of the parent's. Both
        // points have to convert, because a difference between a local and a screen point would
        // mean nothing.
        return eventData.position - _dragStartScreenPosition;
    }
    return now - start;
}
