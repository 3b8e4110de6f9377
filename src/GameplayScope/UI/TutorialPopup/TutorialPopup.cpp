/*
 * Builds the tutorial card, words it for a tutorial step and finds it a spot on the screen.
 * Showing a step runs in a fixed order: restore the template's layout, set and fit the text,
 * settle the button, then place the panel, as each stage reads the sizes left by the one before.
 * Placement begins at the step's own spot, moves the card vertically off the play area and then
 * sideways off the side bars. If no sideways move helps, the width left over is kept in a member
 * and the step is laid out once more within it. While the popup is open, each late update measures
 * the bars again and repeats the placement once they have moved.
 */
#include "GameplayScope/UI/TutorialPopup/TutorialPopup.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <fmt/format.h>

#include "ApplicationScope/Extensions/WordDisplayExtensions.h"
#include "ApplicationScope/UI/VorelButton.h"
#include "ApplicationScope/UI/VorelText.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "Core/ScopeSystem/Utility/InputLock.h"
#include "Core/UISystem/Components/UIBuilder.h"
#include "GameplayScope/Managers/GridManager.h"
#include "GameplayScope/UI/Layout/PlayAreaBands.h"
#include "GameplayScope/UI/TutorialPopup/TutorialPopupController.h"
#include "ResourcesScope/UIResourcesManager.h"
#include "ResourcesScope/Utility/TemplateRegistry.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/io/TextUtf.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using engine::ui::RectTransform;

namespace {

// With centred pivots the panel reaches from -130 to 130, the text box from -45 to 105 and the
// button from -118 to -22. The button thus overlaps the lower 23 units of the text box, which is
// why MakeRoomForGotItButton looks at the height of the drawn lines and not at the box.
constexpr engine::Vector2 PANEL_SIZE{820.0f, 260.0f};
constexpr engine::Vector2 TEXT_SIZE{740.0f, 150.0f};
constexpr engine::Vector2 TEXT_POSITION{0.0f, 30.0f};
constexpr engine::Vector2 BUTTON_SIZE{300.0f, 96.0f};
constexpr engine::Vector2 BUTTON_POSITION{0.0f, -70.0f};
constexpr float TEXT_FONT_SIZE = 48.0f;
// Tints the panel and is also the background ReadableOnCard measures against, so changing it
// shifts the highlight colour too.
constexpr engine::ui::Color CARD_COLOR = engine::ui::Color::FromBytes(255, 250, 240);
constexpr float MIN_TEXT_CONTRAST = 4.5f;

// The object is created with a RectTransform as its transform, which is what makes the static_cast
// valid.
RectTransform& MakeRect(const char* name, engine::GameObject& parent, engine::Vector2 size, engine::Vector2 position) {
    engine::GameObject& object = engine::GameObject::CreateWith<RectTransform>(name, &parent);
    auto& rect = static_cast<RectTransform&>(object.GetTransform());
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return rect;
}

// Wrapping has to be on for the width search, which counts the lines a given width produces, and
// rich text for the colour and weight tags that BuildHighlightedWord writes.
engine::ui::Text& MakeText(RectTransform& rect, float fontSize, engine::ui::Color color) {
    auto& text = rect.GetGameObject().AddComponent<engine::ui::Text>();
    text.SetFontSize(fontSize);
    text.SetAlignment(engine::ui::TextAlignment::Center);
    text.SetWordWrapping(true);
    text.SetRichTextEnabled(true);
    text.SetColor(color);
    return text;
}

// Line breaks become spaces and runs of spaces one space. Built anew rather than replaced in
// place: GCC 12's -O3 misreads std::string::replace here as an overlapping copy.
std::string Flatten(const std::string& text) {
    std::string flat;
    flat.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // Only a CR directly before an LF is dropped; a lone CR is copied. "a \r\n b" becomes "a
        // b": the CR is skipped, the LF turns into a space, and that space and the next one are
        // dropped because the result already ends in one.
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;  // the CR of a CR LF
        if (c == '\n') c = ' ';
        // An empty result takes its first space, so leading blanks shrink to one space and do not
        // vanish.
        if (c == ' ' && !flat.empty() && flat.back() == ' ') continue;
        flat.push_back(c);
    }
    return flat;
}

// The chapter's selection colour, darkened as far as it takes to read on the card.
engine::ui::Color ReadableOnCard(engine::ui::Color color) {
    const float card = CARD_COLOR.RelativeLuminance();
    // Each step mixes in a tenth of black, so after all 20 about 12 percent of the colour is left
    // (0.9 to the power of 20). The cap ends the loop whatever the two colours are.
    for (int step = 0; step < 20; ++step) {
        // This is the WCAG contrast ratio, with the card as the lighter colour in the numerator.
        // It is tested before mixing, so a colour that already reads well is returned unchanged.
        const float ratio = (card + 0.05f) / (color.RelativeLuminance() + 0.05f);
        if (ratio >= MIN_TEXT_CONTRAST) break;
        color = engine::ui::Color::Lerp(color, engine::ui::Color::Black(), 0.1f).WithAlpha(1.0f);
    }
    return color;
}

}  // namespace

// ---- template ----

void TutorialPopup::RegisterTemplate() {
    const std::string path = std::string(UIResourcesManager::POPUPS_FOLDER) + TutorialPopupController::VIEW_NAME;
    // Makes repeated calls harmless: a path that is already registered keeps its builder.
    if (TemplateRegistry::Has(path)) return;
    TemplateRegistry::RegisterBuilder<TutorialPopup>(path);
}

// Builds the object tree in code and hands the new view its references. The root comes back
// inactive, and the button is switched off on its own, because CacheDefaults later takes the
// button's active flag as its default.
engine::GameObject& TutorialPopup::BuildTemplate(engine::GameObject* parent) {
    engine::GameObject& root = engine::GameObject::CreateWith<RectTransform>(TutorialPopupController::VIEW_NAME, parent);
    static_cast<RectTransform&>(root.GetTransform()).Stretch();

    RectTransform& panel = MakeRect("TutorialPanel", root, PANEL_SIZE, {0.0f, 0.0f});
    // Panel, text and button sit under one another as panel > text and panel > button, so the
    // fitting code can move text and button in the panel's own space.
    UIBuilder::AddImage(panel.GetGameObject(), UIBuilder::PANEL_SPRITE, CARD_COLOR, true);

    RectTransform& textRect = MakeRect("TutorialText", panel.GetGameObject(), TEXT_SIZE, TEXT_POSITION);
    engine::ui::Text& text = MakeText(textRect, TEXT_FONT_SIZE, engine::ui::Color::FromBytes(70, 52, 40));
    auto& label = textRect.GetGameObject().AddComponent<VorelText>();
    label.AddText(text);

    RectTransform& buttonRect = MakeRect("GotItButton", panel.GetGameObject(), BUTTON_SIZE, BUTTON_POSITION);
    UIBuilder::AddImage(buttonRect.GetGameObject(), UIBuilder::BUTTON_SPRITE, UIBuilder::PRIMARY_BUTTON_COLOR, true);
    auto& button = buttonRect.GetGameObject().AddComponent<VorelButton>();
    RectTransform& buttonTextRect = MakeRect("Label", buttonRect.GetGameObject(), BUTTON_SIZE, {0.0f, 0.0f});
    engine::ui::Text& buttonText = MakeText(buttonTextRect, 44.0f, engine::ui::Color::White());
    auto& buttonLabel = buttonTextRect.GetGameObject().AddComponent<VorelText>();
    buttonLabel.AddText(buttonText);
    buttonRect.GetGameObject().SetActive(false);

    auto& view = root.AddComponent<TutorialPopup>();
    view._transformBase = &panel;
    view._tutorialPanel = &panel;
    view._tutorialText = &label;
    view._tutorialTextRectTransform = &textRect;
    view._gotItButton = &button;
    view._gotItLabel = &buttonLabel;
    root.SetActive(false);
    return root;
}

// ---- lifecycle ----

void TutorialPopup::Initialize(BasePopupController& popupController) {
    BasePopup::Initialize(popupController);
    // Null if another kind of controller is passed; the later uses of _popupController test for
    // that.
    _popupController = dynamic_cast<TutorialPopupController*>(&popupController);
    if (_tutorialPanel.Get() != nullptr) _transformBase = _tutorialPanel.Get();
    // Must run before a step is shown, since the fitting code works from these defaults and
    // changes the very rects they are read from.
    CacheDefaults();
    if (VorelButton* button = _gotItButton.Get()) {
        button->ResetButton();
        // No input lock: the button must work while the tutorial holds the interface lock.
        button->Initialize(nullptr, SoundType::UIClickNoSlide);
        // The controller is looked up at the moment of the tap, so a tap after Reset has cleared
        // the pointer does nothing.
        button->AddListener([this] {
            if (_popupController != nullptr) _popupController->OnGotItButtonClicked();
        });
    }
}

void TutorialPopup::Reset() {
    BasePopup::Reset();
    // Restoring needs only the cached values and the view's own references, so it does not depend
    // on the controller, which is cleared last. With that pointer null, LateUpdate returns at
    // once.
    RestoreDefaults();
    if (VorelButton* button = _gotItButton.Get()) button->ResetButton();
    _popupController = nullptr;
}

void TutorialPopup::OnShown(const PopupOpenData* openData) {
    BasePopup::OnShown(openData);
    // The lock is held for as long as the popup is shown and is given back in OnHide. It is taken
    // even if the open data is of another type, in which case no step is laid out.
    _inputLock.Take(InputLock::GameplayUIInputLock(), INPUT_LOCK_SOURCE);
    if (const auto* data = dynamic_cast<const TutorialPopupOpenData*>(openData)) ShowStep(*data);
}

void TutorialPopup::OnHide() {
    RestoreDefaults();
    _inputLock.Release();
    BasePopup::OnHide();
}

void TutorialPopup::CacheDefaults() {
    // Read only once per instance: a second Initialize could otherwise store a card already
    // stretched by a step as the new default.
    if (_hasCachedDefaults) return;
    _hasCachedDefaults = true;
    if (RectTransform* panel = GetTutorialPanel()) {
        _defaultPanelAnchoredPosition = panel->AnchoredPosition();
        _defaultPanelSize = panel->SizeDelta();
    }
    if (RectTransform* textRect = GetTutorialTextRectTransform()) {
        _defaultTextSize = textRect->SizeDelta();
        _defaultTextAnchoredPosition = textRect->AnchoredPosition();
    }
    if (VorelButton* button = _gotItButton.Get()) {
        _isGotItButtonActiveByDefault = button->GetGameObject().ActiveSelf();
        if (auto* rect = dynamic_cast<RectTransform*>(&button->GetTransform()))
            _defaultGotItButtonAnchoredPosition = rect->AnchoredPosition();
    }
}

void TutorialPopup::RestoreDefaults() {
    // Without this test an early call would write default values that were never read from the
    // rects.
    if (!_hasCachedDefaults) return;
    if (RectTransform* panel = GetTutorialPanel()) {
        panel->SetAnchoredPosition(_defaultPanelAnchoredPosition);
        panel->SetSizeDelta(_defaultPanelSize);
    }
    if (RectTransform* textRect = GetTutorialTextRectTransform()) {
        textRect->SetSizeDelta(_defaultTextSize);
        textRect->SetAnchoredPosition(_defaultTextAnchoredPosition);
    }
    SetGotItButtonVisible(_isGotItButtonActiveByDefault);
    if (VorelButton* button = _gotItButton.Get()) {
        if (auto* rect = dynamic_cast<RectTransform*>(&button->GetTransform()))
            rect->SetAnchoredPosition(_defaultGotItButtonAnchoredPosition);
    }
}

// ---- steps ----

void TutorialPopup::ShowStep(const TutorialPopupOpenData& openData) {
    // A card that cannot slide clear of a side bar is fitted again to the width left beside it.
    _textWidthLimit = 0.0f;
    // At most two passes. The first lays the card out freely; the second runs only if
    // KeepPanelClearOfSideBars reported a width, and keeps the text within it.
    for (int fit = 0; fit < 2; ++fit) {
        // Each pass starts from the template layout, because the button methods add to the current
        // panel size and would pile up growth.
        RestoreDefaults();
        SetTutorialText(BuildStepText(openData));
        bool hasGotIt = false;
        // These five steps show the button; the others give its band back to the text.
        switch (openData.Step) {
            case TutorialPopupStep::UsageCountInfo:
            case TutorialPopupStep::HintBoosterInfo:
            case TutorialPopupStep::FireworkBoosterInfo:
            case TutorialPopupStep::DailyPuzzleGemInfo:
            case TutorialPopupStep::CurtainCountInfo: hasGotIt = true; break;
            default: break;
        }
        SetGotItButtonVisible(hasGotIt);
        if (hasGotIt) {
            if (VorelText* label = _gotItLabel.Get()) label->SetText(LocalizationSystem::Localize(GOT_IT_KEY));
            // Needs the final text size, so it follows SetTutorialText, and it changes the panel
            // height, so it comes before PlacePanel.
            MakeRoomForGotItButton();
        } else {
            DropGotItButtonBand();
        }
        PlacePanel(openData);
        // Turns a panel width into a text width by taking off the side padding, 820 - 740 = 80 in
        // the template: 900 units beside the bars leave 820 for the text. FindWidthForLineCount
        // never goes below the default text width, even if this limit is smaller.
        const float limit = _panelWidthBesideSideBars - (_defaultPanelSize.x - _defaultTextSize.x);
        if (_panelWidthBesideSideBars <= 0.0f || fit > 0 || limit <= 0.0f) break;
        _textWidthLimit = limit;
    }
}

std::string TutorialPopup::BuildHighlightedWord(const std::u16string& word) const {
    // Upper case by the rules of the level's language: a Turkish i becomes İ, not I.
    const std::string culture = WordDisplayExtensions::GetWordDisplayCulture();
    // Taking the first two characters treats "tr" and "tr-TR" alike, and a culture shorter than
    // that gives a shorter prefix, not an exception.
    const std::string upper = engine::text::Utf16ToUtf8(engine::text::ToUpper(word, culture.substr(0, 2) == "tr" ? "tr" : ""));
    const engine::ui::Color color = ReadableOnCard(_popupController != nullptr ? _popupController->GetSelectionColor()
                                                                               : engine::ui::Color::FromBytes(255, 168, 40));
    // Clamping keeps each channel within two hex digits, so the six digits and the terminator fit
    // the buffer. A value of 0.5 gives 127.5, which rounds to 128 and prints as 80.
    auto channel = [](float value) { return static_cast<unsigned>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f)); };
    char hex[8];
    std::snprintf(hex, sizeof(hex), "%02X%02X%02X", channel(color.r), channel(color.g), channel(color.b));
    // The quotation marks are inside the tags and take on the colour and weight of the word.
    return fmt::format("<color=#{}><font-weight=900>\"{}\"</font-weight></color>", hex, upper);
}

// Picks one localization key per step and returns an empty text if there is none. For a forced
// swipe the daily puzzle flag wins over the word index, and only the first word of a normal level
// needs a target word to get a text at all.
std::string TutorialPopup::BuildStepText(const TutorialPopupOpenData& openData) const {
    const char* key = nullptr;
    switch (openData.Step) {
        case TutorialPopupStep::ForcedSwipeWord:
            if (openData.IsDailyPuzzleSwipe) {
                key = "id_daily_gameplay_swipe_intro";
            } else if (openData.ForcedWordIndex > 0) {
                key = "id_intro_second_word";
            } else {
                if (openData.TargetWord.empty()) return {};
                key = "id_intro_first_word";
            }
            break;
        case TutorialPopupStep::UsageCountInfo: key = "id_intro_letter_number"; break;
        case TutorialPopupStep::ExtraWordInfo: key = "id_intro_extra_words"; break;
        case TutorialPopupStep::HintBoosterInfo: key = "id_intro_hint"; break;
        case TutorialPopupStep::FireworkBoosterInfo: key = "id_intro_firework"; break;
        case TutorialPopupStep::DailyPuzzleButtonInfo: key = "id_daily_menu_intro"; break;
        case TutorialPopupStep::DailyPuzzleGemInfo: key = "id_daily_gameplay_second_intro"; break;
        case TutorialPopupStep::BackwardWord: key = "id_intro_backwards"; break;
        case TutorialPopupStep::CurtainCollectWord: key = "id_intro_curtain"; break;
        case TutorialPopupStep::CurtainCountInfo: key = "id_intro_curtain_count"; break;
        case TutorialPopupStep::LeaderboardIconInfo: key = "id_intro_leaderboard"; break;
        case TutorialPopupStep::LeaderboardInfoButton: key = "id_intro_leaderboard_info"; break;
        case TutorialPopupStep::SagaJourneyButtonInfo: key = "id_saga_menu_intro"; break;
        case TutorialPopupStep::SagaJourneyInfoButton: key = "id_saga_info_intro"; break;
    }
    if (key == nullptr) return {};
    const std::string localized = LocalizationSystem::Localize(key);
    // Only the forced swipe texts go through fmt, so braces in the other translations are shown as
    // they are.
    if (openData.Step != TutorialPopupStep::ForcedSwipeWord) return localized;
    // A damaged translation ("{" without its partner) shows as written rather than failing.
    try {
        // The pattern is known only at run time, so fmt cannot check it while compiling and throws
        // format_error for a bad one, such as "{1}" with this single argument. Braces in the word
        // itself do no harm, since arguments are not parsed as patterns.
        return fmt::format(fmt::runtime(localized), BuildHighlightedWord(openData.TargetWord));
    } catch (const fmt::format_error& error) {
        TavrixLog::WarningLog(fmt::format("Tutorial text '{}' cannot be formatted: {}", key, error.what()), "TutorialPopup");
        return localized;
    }
}

// The vertical move comes before the sideways one, because whether a side bar is met depends on
// the card's final height on the screen. The bars are recorded last, as the state LateUpdate
// compares with.
void TutorialPopup::PlacePanel(const TutorialPopupOpenData& openData) {
    PlacePanelAtStepSpot(openData);
    KeepPanelClearOfPlayArea();
    KeepPanelClearOfSideBars();
    _barsAtPlacement = MeasureBars();
}

// Gives an empty list when the panel, its parent or the controller is missing. LateUpdate calls
// this each time while the popup is open, so it should stay cheap.
std::vector<PlayAreaBands::Span> TutorialPopup::MeasureBars() const {
    RectTransform* panel = GetTutorialPanel();
    auto* parent = panel != nullptr ? dynamic_cast<RectTransform*>(panel->Parent()) : nullptr;
    if (parent == nullptr || _popupController == nullptr) return {};
    return PlayAreaBands::Measure(*parent, _popupController->GetBoardCamera(), PlayAreaBands::Bars).Kept();
}

// A card that opens with the level finds the bars still sliding in: once they stand somewhere
// else than where the card was placed against, it is placed again.
void TutorialPopup::LateUpdate() {
    if (_popupController == nullptr || !_popupController->IsOpen()) return;
    const TutorialPopupOpenData* data = _popupController->GetTutorialOpenData();
    if (data == nullptr) return;
    const std::vector<PlayAreaBands::Span> bars = MeasureBars();
    // The sizes are compared first because std::equal reads as many elements from the second list
    // as the first one has. The comparison is with the last placement and not the last frame, so
    // slow slides add up: at 0.4 units a frame the third frame reaches 1.2 and counts as a move.
    const bool moved = bars.size() != _barsAtPlacement.size() ||
                       !std::equal(bars.begin(), bars.end(), _barsAtPlacement.begin(), [](const auto& a, const auto& b) {
                           return std::abs(a.low - b.low) < 1.0f && std::abs(a.high - b.high) < 1.0f;
                       });
    if (!moved) return;
    // Starts over from the step's spot, not from where the card stands now, so corrections do not
    // build up. PlacePanel also records the new bars, which stops this branch from running again
    // until they move once more.
    PlacePanel(*data);
    // Placed again where it meets a side bar it cannot slide clear of: fitted to the width left.
    if (_panelWidthBesideSideBars > 0.0f) ShowStep(*data);
}

void TutorialPopup::KeepPanelClearOfPlayArea() {
    RectTransform* panel = GetTutorialPanel();
    auto* parent = panel != nullptr ? dynamic_cast<RectTransform*>(panel->Parent()) : nullptr;
    if (parent == nullptr || _popupController == nullptr) return;
    // The card never sits on the tiles or rows it talks about: it moves to the nearest band
    // the play area leaves free (between the bars and the rows, or below the board).
    const float height = panel->SizeDelta().y;
    // Distance from the pivot to the middle of the card, since the bands work with centres: a
    // pivot of 1 and a height of 260 give -130. It is taken off again when the position is
    // written.
    const float centreOffset = (0.5f - panel->Pivot().y) * height;
    const float centre = panel->AnchoredPosition().y + centreOffset;
    const engine::ui::Camera* camera = _popupController->GetBoardCamera();
    // The board goes back to full size before measuring. Otherwise the scale left by an earlier
    // placement would shape the bands found now.
    _popupController->StandBoardAside(1.0f);
    float placed = centre;
    const PlayAreaBands bands = PlayAreaBands::Measure(*parent, camera, PlayAreaBands::Everything);
    // TryPlace runs only when the card overlaps something; without an overlap placed keeps the
    // current centre and the card stays put.
    const bool fits = !bands.Overlaps(centre, height) || bands.TryPlace(centre, height, PANEL_BAND_MARGIN, placed);
    // No band is tall enough: the board stands aside under the top bar before the card lies on
    // the bar (or anywhere else it must not).
    if (!fits && !StandBoardAsideFor(*parent, height, placed) &&
        !PlayAreaBands::Fit(*parent, camera, PlayAreaBands::Everything, centre, height, PANEL_BAND_MARGIN, placed)) {
        // Nothing fits at all, so the card stays at its step's spot.
        return;
    }
    panel->SetAnchoredPosition({panel->AnchoredPosition().x, placed - centreOffset});
}

// The side bars under the top bar (the daily gems and the weekend box on the right, the bonus
// countdown on the left) stay in sight: a card widened by a long text slides sideways, within
// the screen's margins, until it clears them.
void TutorialPopup::KeepPanelClearOfSideBars() {
    RectTransform* panel = GetTutorialPanel();
    auto* parent = panel != nullptr ? dynamic_cast<RectTransform*>(panel->Parent()) : nullptr;
    if (parent == nullptr) return;
    struct Span {
        float left, right, bottom, top;
    };
    std::vector<Span> sides;
    // Takes the box around the four corners in the parent's space, the space the card is moved in;
    // using the minimum and maximum also covers rotated or mirrored rects. Hidden objects are left
    // out.
    auto addSide = [&](const engine::GameObject& object) {
        const auto* rect = dynamic_cast<const RectTransform*>(&object.GetTransform());
        if (rect == nullptr || !object.ActiveInHierarchy()) return;
        Span span{0.0f, 0.0f, 0.0f, 0.0f};
        bool first = true;
        for (const engine::Vector3& corner : rect->GetWorldCorners()) {
            const engine::Vector3 local = parent->InverseTransformPoint(corner);
            span.left = first ? local.x : std::min(span.left, local.x);
            span.right = first ? local.x : std::max(span.right, local.x);
            span.bottom = first ? local.y : std::min(span.bottom, local.y);
            span.top = first ? local.y : std::max(span.top, local.y);
            first = false;
        }
        sides.push_back(span);
    };
    // Both bars are found by object name, so renaming either object takes it out of this check
    // without an error. The children of RewardedPanel are measured one by one, which keeps the
    // free space between them usable.
    if (const engine::GameObject* bar = engine::GameObject::Find("RewardedPanel")) {
        for (int i = 0; i < bar->ChildCount(); ++i) addSide(bar->GetChild(i));
    }
    if (const engine::GameObject* timer = engine::GameObject::Find("BonusLevelTimer")) addSide(*timer);
    // Zero means that no narrower fit is wanted. ShowStep and LateUpdate both read it, so an old
    // width must not outlive this call.
    _panelWidthBesideSideBars = 0.0f;
    if (sides.empty()) return;

    const engine::Vector2 size = panel->SizeDelta();
    const engine::Vector2 at = panel->AnchoredPosition();
    const float bottom = at.y - size.y * panel->Pivot().y;
    const float top = bottom + size.y;
    const engine::Rect room = parent->GetRect();
    const float minLeft = room.x + PANEL_SCREEN_MARGIN;
    const float maxRight = room.x + room.width - PANEL_SCREEN_MARGIN;
    // Sideways the bars are widened by the margin, vertically they are not. The comparisons are
    // strict, so a card standing exactly one margin away counts as clear, which is where the
    // shifts below put it.
    auto overlaps = [&](float left, float right) {
        return std::any_of(sides.begin(), sides.end(), [&](const Span& side) {
            return left < side.right + PANEL_BAND_MARGIN && right > side.left - PANEL_BAND_MARGIN && bottom < side.top &&
                   top > side.bottom;
        });
    };
    const float left = at.x - size.x * panel->Pivot().x;
    if (!overlaps(left, left + size.x)) return;
    // Try the shift that clears each side bar in turn, the smallest that clears them all.
    float best = 0.0f;
    bool found = false;
    for (const Span& side : sides) {
        // For each bar, one shift brings the card's right edge to its left and the other brings
        // the left edge to its right. With a right edge at 450, a bar starting at 400 and a margin
        // of 20, the first is 400 - 20 - 450 = -70.
        for (const float shift : {side.left - PANEL_BAND_MARGIN - (left + size.x), side.right + PANEL_BAND_MARGIN - left}) {
            // The half unit forgives float rounding for a card that ends exactly on the screen
            // margin.
            if (left + shift < minLeft - 0.5f || left + shift + size.x > maxRight + 0.5f) continue;
            if (overlaps(left + shift, left + shift + size.x)) continue;
            // The found flag is needed because best starts at 0, which no real shift could beat.
            if (!found || std::abs(shift) < std::abs(best)) best = shift, found = true;
        }
    }
    if (found) {
        panel->SetAnchoredPosition({at.x + best, at.y});
        return;
    }
    // No slide clears them: the width between the screen's margin and the nearest bar the card meets.
    float width = maxRight - minLeft;
    for (const Span& side : sides) {
        if (bottom >= side.top || top <= side.bottom) continue;
        // Compares the middles without halving: a bar from 400 to 480 in a room from -500 to 500
        // gives 880 > 0 and counts as right. With a margin of 20 the width to its left is 400 - 20
        // + 500 = 880.
        const bool onTheRight = side.left + side.right > minLeft + maxRight;
        width = std::min(width, onTheRight ? side.left - PANEL_BAND_MARGIN - minLeft : maxRight - side.right - PANEL_BAND_MARGIN);
    }
    _panelWidthBesideSideBars = std::max(width, 0.0f);
}

// Shrinks the play area so that the card fits between it and the top bar. The caller has checked
// the controller and put the board at full size. On false neither the board nor centre has been
// changed, so the caller can go on to its next choice.
bool TutorialPopup::StandBoardAsideFor(const RectTransform& parent, float height, float& centre) {
    const engine::ui::Camera* camera = _popupController->GetBoardCamera();
    const PlayAreaBands bar = PlayAreaBands::Measure(parent, camera, PlayAreaBands::TopBar);
    const PlayAreaBands play =
        PlayAreaBands::Measure(parent, camera, PlayAreaBands::Rows | PlayAreaBands::Preview | PlayAreaBands::Board);
    if (bar.Kept().empty() || play.Kept().empty()) return false;
    // Relies on Kept() listing the spans from bottom to top: front is the lowest, back the
    // highest.
    const float barBottom = bar.Kept().front().low;
    const float playTop = play.Kept().back().high;
    const float playBottom = play.Kept().front().low;
    // The first test also keeps the division below from having a zero or negative divisor.
    if (playTop <= playBottom || playTop > barBottom) return false;
    // Shrunk towards its bottom edge, the play area's top comes down to leave the card its band.
    const float scale = (barBottom - height - 2.0f * PANEL_BAND_MARGIN - playBottom) / (playTop - playBottom);
    // Below the minimum the board would become too small, and at 1 or more there is nothing to
    // shrink.
    if (scale < GridManager::MIN_STAND_ASIDE_SCALE || scale >= 1.0f) return false;
    _popupController->StandBoardAside(scale);
    centre = barBottom - PANEL_BAND_MARGIN - height * 0.5f;
    return true;
}

// Sets the step's preferred position and nothing else; the two methods PlacePanel calls next
// correct it for what is in the way.
void TutorialPopup::PlacePanelAtStepSpot(const TutorialPopupOpenData& openData) {
    RectTransform* panel = GetTutorialPanel();
    if (panel == nullptr) return;
    auto* parent = dynamic_cast<RectTransform*>(panel->Parent());
    switch (openData.Step) {
        case TutorialPopupStep::ForcedSwipeWord:
            if (openData.IsDailyPuzzleSwipe) {
                panel->SetAnchoredPosition({_descriptionPanelAnchoredPosition.x,
                                            _descriptionPanelAnchoredPosition.y + DAILY_PUZZLE_SWIPE_PANEL_Y_OFFSET});
                return;
            }
            if (openData.ForcedWordIndex > 0) {
                panel->SetAnchoredPosition(_descriptionPanelAnchoredPosition);
                return;
            }
            // The first word of a normal level is placed like a backward word, relative to the
            // word preview.
            [[fallthrough]];
        case TutorialPopupStep::BackwardWord: {
            if (parent == nullptr || _popupController == nullptr) {
                panel->SetAnchoredPosition(_descriptionPanelAnchoredPosition);
                return;
            }
            const engine::Vector2 preview = _popupController->GetWordPreviewLocalPosition(*parent);
            panel->SetAnchoredPosition({preview.x, preview.y + _forcedTutorialYOffset});
            return;
        }
        case TutorialPopupStep::DailyPuzzleButtonInfo:
        case TutorialPopupStep::SagaJourneyButtonInfo: {
            const RectTransform* own = dynamic_cast<const RectTransform*>(&GetTransform());
            if (own == nullptr || parent == nullptr) return;
            const engine::Rect rect = own->WorldRect();
            const engine::Vector3 centre{rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f, 0.0f};
            const engine::Vector3 local = parent->InverseTransformPoint(centre);
            // With a centred pivot this puts the card's top edge at the middle of the popup's own
            // rect.
            float y = local.y - panel->SizeDelta().y * 0.5f;
            // The menu's tile sits mid-screen with the arrow under it: the card goes below both.
            engine::Vector2 arrow;
            if (_popupController != nullptr && _popupController->TryGetTutorialArrowLocalPosition(*parent, arrow)) {
                const float topOffset = panel->SizeDelta().y * (1.0f - panel->Pivot().y);
                // The smaller y is the lower spot, so the arrow can only push the card further
                // down. Without an arrow the value above stands.
                y = std::min(y, arrow.y - MENU_BUTTON_DESCRIPTION_ARROW_GAP - topOffset);
            }
            panel->SetAnchoredPosition({local.x, y});
            return;
        }
        case TutorialPopupStep::LeaderboardIconInfo: {
            float y = LEADERBOARD_ICON_DESCRIPTION_Y;
            engine::Vector2 arrow;
            if (parent != nullptr && _popupController != nullptr &&
                _popupController->TryGetTutorialArrowLocalPosition(*parent, arrow)) {
                // The fixed height is an upper limit: the card drops below it when the arrow needs
                // the room but never rises above it.
                y = std::min(
                    arrow.y - LEADERBOARD_ICON_DESCRIPTION_MIN_ARROW_GAP - panel->SizeDelta().y * (1.0f - panel->Pivot().y),
                    LEADERBOARD_ICON_DESCRIPTION_Y);
            }
            panel->SetAnchoredPosition({_descriptionPanelAnchoredPosition.x, y});
            return;
        }
        default: panel->SetAnchoredPosition(_descriptionPanelAnchoredPosition); return;
    }
}

// ---- fitting ----

engine::ui::Text* TutorialPopup::MainText() const {
    VorelText* label = _tutorialText.Get();
    return label != nullptr ? label->GetMainText() : nullptr;
}

// Measuring changes the text box: it is left at the tried width and the measuring height, so the
// caller has to set the final size afterwards. The mesh update makes the line count belong to this
// width. Missing objects give 0, which callers read as a text that fits.
int TutorialPopup::MeasureLineCount(float width) {
    RectTransform* textRect = GetTutorialTextRectTransform();
    engine::ui::Text* text = MainText();
    if (textRect == nullptr || text == nullptr) return 0;
    textRect->SetSizeDelta({width, TEXT_MEASURE_HEIGHT});
    text->ForceMeshUpdate();
    return text->LineCount();
}

// Finds the narrowest width, to within the search's precision, that keeps the text to lineCount
// lines. The upper end is the smallest of the screen room, the allowed growth and any side bar
// limit, but not less than the default width, so low never exceeds high.
float TutorialPopup::FindWidthForLineCount(int lineCount) {
    float screenWidth = _defaultTextSize.x;
    if (const auto* own = dynamic_cast<const RectTransform*>(&GetTransform())) screenWidth = own->Width();
    float maxWidth = screenWidth - 2.0f * PANEL_SCREEN_MARGIN - (_defaultPanelSize.x - _defaultTextSize.x);
    maxWidth = std::min(maxWidth, _defaultTextSize.x + MAX_HORIZONTAL_GROWTH);
    if (_textWidthLimit > 0.0f) maxWidth = std::min(maxWidth, _textWidthLimit);
    maxWidth = std::max(maxWidth, _defaultTextSize.x);
    // Even the widest box is not enough. The caller measures again and so learns that the limit
    // was missed.
    if (MeasureLineCount(maxWidth) > lineCount) return maxWidth;
    float low = _defaultTextSize.x;
    float high = maxWidth;
    // High always fits and low is the default width the caller found too narrow. Between 740 and
    // 1000 the first try is 870; if that fits, the next is 805. This works because a wider box
    // does not need more lines.
    for (int i = 0; i < WIDTH_SEARCH_ITERATIONS; ++i) {
        const float middle = (low + high) * 0.5f;
        if (MeasureLineCount(middle) <= lineCount) {
            high = middle;
        } else {
            low = middle;
        }
    }
    // Returns high, the end known to fit, and rounding up cannot make the box narrower than that.
    return std::ceil(high);
}

// Tries the cheapest change first: the default width, then a wider box, then the text without its
// own line breaks, then wider again. Whatever still does not fit is taken up by extra height.
void TutorialPopup::SetTutorialText(const std::string& text) {
    VorelText* label = _tutorialText.Get();
    RectTransform* textRect = GetTutorialTextRectTransform();
    if (label == nullptr) return;
    label->SetText(text);
    engine::ui::Text* main = MainText();
    if (textRect == nullptr || main == nullptr) return;

    float width = _defaultTextSize.x;
    if (MeasureLineCount(width) > TARGET_LINE_COUNT) width = FindWidthForLineCount(TARGET_LINE_COUNT);
    if (MeasureLineCount(width) > TARGET_LINE_COUNT) {
        // Line breaks written into the text cost lines at any width, so widening alone cannot
        // remove them.
        const std::string flattened = Flatten(label->GetText());
        if (flattened != label->GetText()) label->SetText(flattened);
        // Starts again from the default width, since the flattened text may need less room than
        // before.
        width = _defaultTextSize.x;
        if (MeasureLineCount(width) > TARGET_LINE_COUNT) width = FindWidthForLineCount(TARGET_LINE_COUNT);
    }
    // The width search may have ended on a different trial width, and the preferred height read
    // next has to belong to the chosen one.
    MeasureLineCount(width);
    const float height = std::max(_defaultTextSize.y, main->GetPreferredHeight());
    textRect->SetSizeDelta({width, height});
    const float grownHeight = height - _defaultTextSize.y;
    const float grownWidth = width - _defaultTextSize.x;
    textRect->SetAnchoredPosition({_defaultTextAnchoredPosition.x, _defaultTextAnchoredPosition.y + grownHeight * 0.5f});
    if (RectTransform* panel = GetTutorialPanel()) {
        // The panel grows by as much as the text box, so the differences between them stay at the
        // template's 80 in width and 110 in height.
        panel->SetSizeDelta({_defaultPanelSize.x + grownWidth, _defaultPanelSize.y + grownHeight});
    }
}

// The button sits below the text, never on it: a text of three lines (Russian, German) pushes
// it down and the panel grows at its bottom edge to hold it.
void TutorialPopup::MakeRoomForGotItButton() {
    RectTransform* panel = GetTutorialPanel();
    RectTransform* textRect = GetTutorialTextRectTransform();
    VorelButton* button = _gotItButton.Get();
    auto* buttonRect = button != nullptr ? dynamic_cast<RectTransform*>(&button->GetTransform()) : nullptr;
    engine::ui::Text* text = MainText();
    if (panel == nullptr || textRect == nullptr || buttonRect == nullptr || text == nullptr) return;
    // The drawn lines, centred in the text box.
    const float linesHeight = std::min(textRect->SizeDelta().y, text->GetPreferredHeight());
    const float textBottom = textRect->AnchoredPosition().y - linesHeight * 0.5f;
    const float buttonHeight = buttonRect->SizeDelta().y;
    // The lower of the two spots wins, so a short text leaves the button at its default place and
    // a tall one pushes it down.
    const float buttonY = std::min(_defaultGotItButtonAnchoredPosition.y, textBottom - GOT_IT_TEXT_GAP - buttonHeight * 0.5f);
    const float neededBottom = buttonY - buttonHeight * 0.5f - GOT_IT_BOTTOM_PADDING;
    const float panelBottom = -panel->SizeDelta().y * panel->Pivot().y;
    const float grow = std::max(0.0f, panelBottom - neededBottom);
    // Growing the panel about its centre moves both edges; its children move up by half to keep
    // the top edge and the text where they were relative to it.
    panel->SetSizeDelta({panel->SizeDelta().x, panel->SizeDelta().y + grow});
    textRect->SetAnchoredPosition({textRect->AnchoredPosition().x, textRect->AnchoredPosition().y + grow * 0.5f});
    buttonRect->SetAnchoredPosition({_defaultGotItButtonAnchoredPosition.x, buttonY + grow * 0.5f});
}

// A card without its button gives up the band the button stands in: the text sits in the
// middle, with as much card below it as above.
void TutorialPopup::DropGotItButtonBand() {
    RectTransform* panel = GetTutorialPanel();
    RectTransform* textRect = GetTutorialTextRectTransform();
    if (panel == nullptr || textRect == nullptr) return;
    const float height = panel->SizeDelta().y;
    const float textTop = textRect->AnchoredPosition().y + textRect->SizeDelta().y * 0.5f;
    const float textBottom = textRect->AnchoredPosition().y - textRect->SizeDelta().y * 0.5f;
    const float topGap = height * (1.0f - panel->Pivot().y) - textTop;
    const float bottomGap = textBottom + height * panel->Pivot().y;
    // In the default layout the gaps are 25 above and 85 below, so 60 is cut: the panel becomes
    // 200 high and the text moves from 30 to 0, with 25 on both sides. The upper bound keeps the
    // panel at least as high as the text box.
    const float shrink = std::clamp(bottomGap - topGap, 0.0f, height - textRect->SizeDelta().y);
    // Shrunk about its centre, the top edge comes down by half: the text follows it.
    panel->SetSizeDelta({panel->SizeDelta().x, height - shrink});
    textRect->SetAnchoredPosition({textRect->AnchoredPosition().x, textRect->AnchoredPosition().y - shrink * 0.5f});
}

void TutorialPopup::SetGotItButtonVisible(bool visible) {
    if (VorelButton* button = _gotItButton.Get()) button->GetGameObject().SetActive(visible);
}

// Reads the button's own active flag, which can be set while the popup around it is hidden.
bool TutorialPopup::IsGotItButtonVisible() const {
    const VorelButton* button = _gotItButton.Get();
    return button != nullptr && button->GetGameObject().ActiveSelf();
}

// May return null, as may the getter below, so test the result before using it.
engine::ui::RectTransform* TutorialPopup::GetTutorialPanel() const { return _tutorialPanel.Get(); }
engine::ui::RectTransform* TutorialPopup::GetTutorialTextRectTransform() const { return _tutorialTextRectTransform.Get(); }
