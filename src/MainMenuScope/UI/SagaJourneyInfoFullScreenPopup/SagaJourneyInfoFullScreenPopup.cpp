/*
 * Builds the view tree of a full-screen info popup and plays its entrance. The template stores
 * weak references to the parts it creates. Initialize then records where the descriptions rest,
 * and both the entrance and the restore work from those records, so it has to come first. The
 * entrance switches the tap area off at its start and on again when it completes, and a tap goes
 * to the controller's Hide. Hiding and resetting both stop the entrance and put the parts back at
 * rest, ready for the next showing.
 */
#include "MainMenuScope/UI/SagaJourneyInfoFullScreenPopup/SagaJourneyInfoFullScreenPopup.h"

#include "ApplicationScope/Managers/SoundManager.h"
#include "ApplicationScope/UI/PopupCardLook.h"
#include "ApplicationScope/UI/VorelButton.h"
#include "ApplicationScope/UI/VorelText.h"
#include "ApplicationScope/UI/WidgetBuilder.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "Core/ScopeSystem/Utility/InputLock.h"
#include "Core/UISystem/Components/UIBuilder.h"
#include "Core/UISystem/Data/SoundType.h"
#include "MainMenuScope/UI/SagaJourneyInfoFullScreenPopup/SagaJourneyInfoFullScreenPopupController.h"
#include "ResourcesScope/UIResourcesManager.h"
#include "ResourcesScope/Utility/TemplateRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {
using engine::ui::Color;
using engine::ui::RectTransform;
constexpr Color PLATE_COLOR = Color::FromBytes(250, 244, 232);
constexpr Color TEXT_COLOR = Color::FromBytes(40, 52, 86);
constexpr Color HEADER_PLATE_COLOR = Color::FromBytes(64, 112, 200);
constexpr Color PICTURE_COLOR = Color::FromBytes(255, 214, 110);
constexpr Color ROAD_NODE_COLOR = Color::FromBytes(64, 112, 200);
constexpr Color ROAD_DONE_COLOR = Color::FromBytes(46, 125, 50);
constexpr float HEADER_Y = 820.0f;
// With a step of 450 the three rows are centred at 430, -20 and -470.
constexpr float FIRST_INFO_Y = 430.0f;
constexpr float INFO_STEP = 450.0f;
constexpr float PICTURE_SIZE = 300.0f;
constexpr float PICTURE_X = 340.0f;
// A description centred at 150 and 640 wide spans -170 to 470, and its picture at -340 spans -490
// to -190, which leaves a gap of 20 between them. Changing one of these sizes or offsets can make
// the two overlap.
constexpr float DESCRIPTION_X = 150.0f;
constexpr engine::Vector2 DESCRIPTION_SIZE{640.0f, 340.0f};
constexpr float TAP_Y = -900.0f;

void AddDot(engine::GameObject& parent, engine::Vector2 position, float size, Color color) {
    RectTransform& dot = UIBuilder::CreateRect("Dot", parent, {0.5f, 0.5f}, position, {size, size});
    UIBuilder::AddImage(dot.GetGameObject(), UIBuilder::CIRCLE_SPRITE, color);
}

// A round plate with a drawing of what the info tells: the road, its rewards, the postcard.
RectTransform& CreatePicture(engine::GameObject& root, int index, engine::Vector2 position) {
    RectTransform& picture = UIBuilder::CreateRect("InfoImage" + std::to_string(index + 1), root, {0.5f, 0.5f}, position,
                                                   {PICTURE_SIZE, PICTURE_SIZE});
    UIBuilder::AddImage(picture.GetGameObject(), UIBuilder::CIRCLE_SPRITE, PICTURE_COLOR);
    engine::GameObject& plate = picture.GetGameObject();
    // Index 0 is drawn from three dots on a diagonal, two in the done colour and the last in the
    // node colour. Index 1 gets the coin, and any other index falls through to the postcard icon.
    if (index == 0) {
        AddDot(plate, {-80.0f, -80.0f}, 70.0f, ROAD_DONE_COLOR);
        AddDot(plate, {0.0f, 0.0f}, 70.0f, ROAD_DONE_COLOR);
        AddDot(plate, {80.0f, 80.0f}, 70.0f, ROAD_NODE_COLOR);
    } else {
        const char* sprite = index == 1 ? UIBuilder::COIN_SPRITE : UIBuilder::TEXT_ICON_POSTCARD_SPRITE;
        RectTransform& icon = UIBuilder::CreateRect("Icon", plate, {0.5f, 0.5f}, {0.0f, 0.0f}, {190.0f, 190.0f});
        UIBuilder::AddImage(icon.GetGameObject(), sprite, Color::White());
    }
    return picture;
}
}  // namespace

void SagaJourneyInfoFullScreenPopup::RegisterTemplate() {
    TemplateRegistry::RegisterView(UIResourcesManager::FULL_SCREEN_POPUPS_FOLDER, VIEW_NAME, &BuildTemplate);
}

engine::GameObject& SagaJourneyInfoFullScreenPopup::BuildTemplate(engine::GameObject* parent) {
    UIBuilder::EnsureSprites();
    engine::GameObject& root = engine::GameObject::CreateWith<RectTransform>(VIEW_NAME, parent);
    dynamic_cast<RectTransform&>(root.GetTransform()).Stretch();
    auto& popup = root.AddComponent<SagaJourneyInfoFullScreenPopup>();

    // The tap-anywhere area, under everything else; hidden until the infos are in.
    RectTransform& close = UIBuilder::CreateStretched("CloseButton", root);
    // The image is fully transparent: it gives the button a stretched area without showing
    // anything.
    UIBuilder::AddImage(close.GetGameObject(), UIBuilder::WHITE_SPRITE, Color::Clear(), true);
    popup._closeButton.Reset(&close.GetGameObject().AddComponent<VorelButton>());

    RectTransform& header = UIBuilder::CreateRect("Header", root, {0.5f, 0.5f}, {0.0f, HEADER_Y}, {900.0f, 170.0f});
    UIBuilder::AddImage(header.GetGameObject(), UIBuilder::PANEL_SPRITE, HEADER_PLATE_COLOR);
    RectTransform& headerText =
        UIBuilder::CreateRect("HeaderText", header.GetGameObject(), {0.5f, 0.5f}, {0.0f, 0.0f}, {820.0f, 130.0f});
    popup._headerText.Reset(&WidgetBuilder::AddLabel(headerText.GetGameObject(), 96.0f));

    // Listed in row order, so that the loop can fill the label of info j together with its
    // description and picture.
    engine::WeakRef<VorelText>* texts[] = {&popup._firstInfoText, &popup._secondInfoText, &popup._thirdInfoText};
    for (int j = 0; j < 3; ++j) {
        const float y = FIRST_INFO_Y - INFO_STEP * static_cast<float>(j);
        // The sign also places the picture, on the opposite side: info 1 has its description at
        // -150 and its picture at 340, the other two have 150 and -340.
        const float side = j == RIGHT_SIDE_INFO_INDEX ? -1.0f : 1.0f;  // the description's side
        RectTransform& description = UIBuilder::CreateRect("Description" + std::to_string(j + 1), root, {0.5f, 0.5f},
                                                           {side * DESCRIPTION_X, y}, DESCRIPTION_SIZE);
        UIBuilder::AddImage(description.GetGameObject(), UIBuilder::PANEL_SPRITE, PLATE_COLOR);
        // The text is 460 wide and shifted 60 away from the picture. On a plate spanning -320 to
        // 320 it runs from -170 to 290 when side is 1, which leaves a margin of 150 towards the
        // picture and 30 on the outer side.
        RectTransform& text = UIBuilder::CreateRect("Text", description.GetGameObject(), {0.5f, 0.5f}, {side * 60.0f, 0.0f},
                                                    {DESCRIPTION_SIZE.x - 180.0f, DESCRIPTION_SIZE.y - 60.0f});
        VorelText& label = WidgetBuilder::AddLabel(text.GetGameObject(), 48.0f, TEXT_COLOR);
        if (engine::ui::Text* main = label.GetMainText()) {
            main->SetWordWrapping(true);
            // The lower limit is worked out from the same 48 the label is created with, so the two
            // values have to change together.
            main->SetFontSizeMin(engine::ui::CanvasScaler::ReadableMinimum(48.0f, PopupCardLook::BODY_SHRINK));
        }
        texts[j]->Reset(&label);
        // Descriptions and pictures are appended in the same pass, so index j means the same info
        // in both lists. The entrance relies on this pairing.
        popup._descriptionTransforms.emplace_back(&description);
        popup._infoImageTransforms.emplace_back(&CreatePicture(root, j, {-side * PICTURE_X, y}));
    }

    RectTransform& tap = UIBuilder::CreateRect("TapToContinue", root, {0.5f, 0.5f}, {0.0f, TAP_Y}, {900.0f, 110.0f});
    popup._tapToContinueText.Reset(&WidgetBuilder::AddLabel(tap.GetGameObject(), 56.0f));
    popup._tapToContinueTransform.Reset(&tap);
    return root;
}

// ---- lifecycle ----

void SagaJourneyInfoFullScreenPopup::Initialize(BaseFullScreenPopupController& controller) {
    // CreateMembers is called only while the rectangle is still null. PopupWidth reads that
    // rectangle later.
    if (_rectTransform == nullptr) BaseFullScreenPopup::CreateMembers();
    // A controller of another type gives null here, which is why each use of the pointer checks
    // it.
    _popupController = dynamic_cast<SagaJourneyInfoFullScreenPopupController*>(&controller);
    _descriptionOriginalPositions.clear();
    // The descriptions have to be at rest at this point, or an off-screen position would be
    // recorded as their home. A lost reference still adds a zero entry, which keeps the indices in
    // line with _descriptionTransforms.
    for (const auto& description : _descriptionTransforms) {
        const RectTransform* rect = description.Get();
        _descriptionOriginalPositions.push_back(rect != nullptr ? rect->AnchoredPosition() : engine::Vector2{});
    }
    // The listener keeps a copy of this pointer and does not go through the view, so the
    // controller has to live as long as the listener can be called.
    SagaJourneyInfoFullScreenPopupController* popupController = _popupController;
    if (VorelButton* close = _closeButton.Get()) {
        close->ResetButton();
        close->Initialize(&InputLock::GameplayUIInputLock(), SoundType::UIClickNoSlide);
        close->AddClickListener([popupController] {
            if (popupController != nullptr) popupController->Hide(nullptr, nullptr);
        });
    }
    // This also switches the tap area off, so a newly initialized view cannot be tapped away
    // before its entrance has finished.
    RestoreVisualState();
}

void SagaJourneyInfoFullScreenPopup::Reset() {
    // This sequence is the base class's own; the entrance sequence is stopped inside
    // RestoreVisualState.
    if (_showHideSequence.IsActive()) _showHideSequence.Kill(false);
    _showHideSequence = {};
    RestoreVisualState();
    if (VorelButton* close = _closeButton.Get()) close->ResetButton();
    // Released here as well as in OnHide, so a view that is reset while still shown does not keep
    // the menu locked.
    _inputLockHold.Release();
}

void SagaJourneyInfoFullScreenPopup::OnShown(const PopupOpenData* openData) {
    BaseFullScreenPopup::OnShown(openData);
    _inputLockHold.Take(InputLock::MainMenuInputLock(), INPUT_LOCK_KEY);
    // The other labels are filled by the controller through SetTexts; this one is localized by the
    // view itself at each showing.
    if (VorelText* tap = _tapToContinueText.Get()) tap->SetText(LocalizationSystem::Localize("id_tap_to_continue"));
}

void SagaJourneyInfoFullScreenPopup::OnHide() {
    _inputLockHold.Release();
    // The opening sound is cut off with the screen.
    if (SoundManager* sound = _popupController != nullptr ? _popupController->GetSoundManager() : nullptr) sound->StopSound();
    // Done before the base finishes hiding, so the entrance cannot complete later and switch the
    // tap area on for a hidden screen.
    RestoreVisualState();
    BaseFullScreenPopup::OnHide();
}

void SagaJourneyInfoFullScreenPopup::RestoreVisualState() {
    // The sequence has to go first: a live one would keep writing positions and scales over the
    // values restored below, and could still switch the tap area on at its end.
    if (_infoShowSequence.IsActive()) _infoShowSequence.Kill(false);
    _infoShowSequence = {};
    // The loop stops at the shorter list, so nothing is moved as long as Initialize has not
    // recorded any positions.
    for (size_t i = 0; i < _descriptionTransforms.size() && i < _descriptionOriginalPositions.size(); ++i) {
        if (RectTransform* rect = _descriptionTransforms[i].Get()) rect->SetAnchoredPosition(_descriptionOriginalPositions[i]);
    }
    for (const auto& image : _infoImageTransforms) {
        if (RectTransform* rect = image.Get()) rect->SetLocalScale({1.0f, 1.0f, 1.0f});
    }
    if (RectTransform* tap = _tapToContinueTransform.Get()) tap->SetLocalScale({1.0f, 1.0f, 1.0f});
    SetCloseButtonShown(false);
}

// ---- the entrance ----

void SagaJourneyInfoFullScreenPopup::StartShowAnimation() {
    // A repeated call starts the entrance over; two live sequences would pull the same parts in
    // different directions.
    if (_infoShowSequence.IsActive()) _infoShowSequence.Kill(false);
    SetCloseButtonShown(false);
    const float width = PopupWidth();
    _infoShowSequence = engine::Tweens::CreateSequence();
    SagaJourneyInfoFullScreenPopupController* controller = _popupController;
    // The sound manager is fetched when the callback fires, not when the sequence is built, and a
    // missing one only means no sound.
    _infoShowSequence.InsertCallback(OPEN_SOUND_DELAY, [controller] {
        if (SoundManager* sound = controller != nullptr ? controller->GetSoundManager() : nullptr)
            sound->PlaySound(SoundType::EventInfoPopupOpen);
    });
    // Info j starts at 0.15 + 0.4 * j seconds, so at 0.15, 0.55 and 0.95. For the first, the
    // picture grows until 0.45 and settles by 0.61, while the description moves from 0.23 to 0.61
    // and settles by 0.77. The second info has started by then, so the entrances overlap.
    for (size_t j = 0; j < _descriptionTransforms.size(); ++j) {
        const float t = INITIAL_ANIMATION_DELAY + DELAY_BETWEEN_INFOS * static_cast<float>(j);
        const bool fromRight = static_cast<int>(j) == RIGHT_SIDE_INFO_INDEX;
        const float x = j < _descriptionOriginalPositions.size() ? _descriptionOriginalPositions[j].x : 0.0f;
        if (RectTransform* description = _descriptionTransforms[j].Get()) {
            // Set by hand because the tween starts only later; without this the description would
            // stand at rest first and then jump. With a width of 1170, info 1 goes from its rest
            // at -150 out to 1020, and the others from 150 to -1020.
            description->SetAnchoredPositionX(fromRight ? x + width : x - width);
            // The overshoot follows the direction of travel: info 1 runs on to -162 before
            // settling at -150, the others to 162 before settling at 150.
            const float past = fromRight ? x - DESCRIPTION_OVERSHOOT_OFFSET : x + DESCRIPTION_OVERSHOOT_OFFSET;
            _infoShowSequence.Insert(
                t + DESCRIPTION_MOVE_DELAY,
                engine::Tweens::AnchorPosX(*description, past, DESCRIPTION_MOVE_DURATION).SetEase(DESCRIPTION_MOVE_EASE));
            _infoShowSequence.Insert(
                t + DESCRIPTION_MOVE_DELAY + DESCRIPTION_MOVE_DURATION,
                engine::Tweens::AnchorPosX(*description, x, DESCRIPTION_SETTLE_DURATION).SetEase(DESCRIPTION_SETTLE_EASE));
        }
        // A missing picture or description is skipped on its own, and the other half of the info
        // still plays.
        RectTransform* image = j < _infoImageTransforms.size() ? _infoImageTransforms[j].Get() : nullptr;
        if (image != nullptr) {
            image->SetLocalScale({0.0f, 0.0f, 0.0f});
            _infoShowSequence.Insert(
                t, engine::Tweens::Scale(*image, IMAGE_SCALE_UP_VALUE, IMAGE_SCALE_UP_DURATION).SetEase(IMAGE_SCALE_UP_EASE));
            _infoShowSequence.Insert(
                t + IMAGE_SCALE_UP_DURATION,
                engine::Tweens::Scale(*image, 1.0f, IMAGE_SCALE_DOWN_DURATION).SetEase(IMAGE_SCALE_DOWN_EASE));
        }
    }
    if (RectTransform* tap = _tapToContinueTransform.Get()) {
        // The line is timed like one more info after the last: with three pictures it starts at
        // 1.35 and settles at 1.81. The last description is at rest by 1.57, so this line ends the
        // sequence and decides when the screen becomes closable.
        const float t = INITIAL_ANIMATION_DELAY + DELAY_BETWEEN_INFOS * static_cast<float>(_infoImageTransforms.size());
        tap->SetLocalScale({0.0f, 0.0f, 0.0f});
        _infoShowSequence.Insert(
            t, engine::Tweens::Scale(*tap, IMAGE_SCALE_UP_VALUE, IMAGE_SCALE_UP_DURATION).SetEase(IMAGE_SCALE_UP_EASE));
        _infoShowSequence.Insert(t + IMAGE_SCALE_UP_DURATION,
                                 engine::Tweens::Scale(*tap, 1.0f, IMAGE_SCALE_DOWN_DURATION).SetEase(IMAGE_SCALE_DOWN_EASE));
    }
    // Only a sequence run to its end makes the screen closable.
    _infoShowSequence.OnComplete([this] { SetCloseButtonShown(true); });
    // The completion callback captures this, so the sequence must not outlive the popup; it is
    // linked to the popup's object for that reason.
    _infoShowSequence.SetLink(GetGameObject());
}

// ---- commands and queries ----

void SagaJourneyInfoFullScreenPopup::SetTexts(const std::string& header, const std::string& first, const std::string& second,
                                              const std::string& third) {
    if (VorelText* text = _headerText.Get()) text->SetText(header);
    if (VorelText* text = _firstInfoText.Get()) text->SetText(first);
    if (VorelText* text = _secondInfoText.Get()) text->SetText(second);
    if (VorelText* text = _thirdInfoText.Get()) text->SetText(third);
}

void SagaJourneyInfoFullScreenPopup::SetCloseButtonShown(bool isShown) {
    if (VorelButton* close = _closeButton.Get()) close->GetGameObject().SetActive(isShown);
}

bool SagaJourneyInfoFullScreenPopup::IsCloseButtonShown() const {
    const VorelButton* close = _closeButton.Get();
    // Reads back the flag SetCloseButtonShown sets, and a lost button counts as not shown.
    return close != nullptr && close->GetGameObject().ActiveSelf();
}

float SagaJourneyInfoFullScreenPopup::PopupWidth() const {
    // The fixed width stands in while there is no rectangle or it has no width yet. With a width
    // of 0 the descriptions would start at their resting places and nothing would slide in.
    return _rectTransform != nullptr && _rectTransform->Width() > 0.0f ? _rectTransform->Width() : 1170.0f;
}

const std::string& SagaJourneyInfoFullScreenPopup::GetHeaderText() const {
    // Static, so that the returned reference stays valid when there is no label to read from.
    static const std::string empty;
    const VorelText* text = _headerText.Get();
    return text != nullptr ? text->GetText() : empty;
}

std::vector<engine::ui::RectTransform*> SagaJourneyInfoFullScreenPopup::GetDescriptionTransforms() const {
    std::vector<engine::ui::RectTransform*> result;
    // Lost descriptions stay in the list as null, which keeps the indices equal to those of
    // GetDescriptionOriginalPositions. Callers have to check each pointer.
    for (const auto& description : _descriptionTransforms) result.push_back(description.Get());
    return result;
}
