/*
 * Builds and runs a full-screen explainer with three picture-and-text rows and a tap-to-continue
 * line. BuildTemplate lays out the widgets and hands them to the component; Initialize then reads
 * the descriptions' resting positions and wires the close button. PlayInfoShowAnimation moves the
 * rows off their resting poses and tweens them back on one sequence, whose last callback turns the
 * close button on. OnHide and Reset both go through RestoreVisualState, which stops that sequence
 * and puts the poses back. Initialize has to come before the animation, since the saved positions
 * are what both the tweens and the restore aim for.
 */
#include "MainMenuScope/UI/LeaderboardInfoFullScreenPopup/LeaderboardInfoFullScreenPopup.h"

#include "ApplicationScope/Managers/SoundManager.h"
#include "ApplicationScope/UI/VorelButton.h"
#include "ApplicationScope/UI/VorelText.h"
#include "ApplicationScope/UI/WidgetBuilder.h"
#include "Core/ScopeSystem/Utility/InputLock.h"
#include "Core/UISystem/Components/UIBuilder.h"
#include "Core/UISystem/Data/SoundType.h"
#include "MainMenuScope/UI/LeaderboardInfoFullScreenPopup/LeaderboardInfoFullScreenPopupController.h"
#include "ResourcesScope/UIResourcesManager.h"
#include "ResourcesScope/Utility/TemplateRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {
using engine::ui::Color;
constexpr Color LIGHT_TEXT = Color::FromBytes(255, 247, 241);
constexpr Color PICTURE_COLOR = Color::FromBytes(52, 96, 196);
// Points for every level won, the race against other players, rewards for the podium.
constexpr const char* PICTURE_GLYPHS[] = {"\xE2\x96\xB2", "\xE2\x98\x85", "\xE2\x97\x86"};  // ▲ ★ ◆
constexpr float ROW_HEIGHT = 380.0f;
constexpr float PICTURE_SIZE = 260.0f;
constexpr float DESCRIPTION_WIDTH = 700.0f;
// InfoText returns this by reference, so it has to outlive the call.
const std::string EMPTY;
}  // namespace

void LeaderboardInfoFullScreenPopup::RegisterTemplate() {
    TemplateRegistry::RegisterView(UIResourcesManager::FULL_SCREEN_POPUPS_FOLDER, VIEW_NAME, &BuildTemplate);
}

engine::GameObject& LeaderboardInfoFullScreenPopup::BuildTemplate(engine::GameObject* parent) {
    UIBuilder::EnsureSprites();
    engine::GameObject& root = engine::GameObject::CreateWith<engine::ui::RectTransform>(VIEW_NAME, parent);
    dynamic_cast<engine::ui::RectTransform&>(root.GetTransform()).Stretch();
    auto& popup = root.AddComponent<LeaderboardInfoFullScreenPopup>();
    // The whole screen is the close button, once the animation has played.
    engine::ui::RectTransform& close = UIBuilder::CreateStretched("CloseButton", root);
    UIBuilder::AddImage(close.GetGameObject(), UIBuilder::WHITE_SPRITE, Color(0.0f, 0.0f, 0.0f, 0.0f), true);
    popup._closeButton = &close.GetGameObject().AddComponent<VorelButton>();

    engine::ui::RectTransform& header = UIBuilder::CreateRect("Header", root, {0.5f, 1.0f}, {0.0f, -300.0f}, {1000.0f, 130.0f});
    popup._headerText = &WidgetBuilder::AddLabel(header.GetGameObject(), 96.0f, LIGHT_TEXT);
    if (VorelText* text = popup._headerText.Get()) text->SetFontAutoSize(48.0f, 96.0f);

    for (int i = 0; i < INFO_COUNT; ++i) {
        // Row centres step down by one ROW_HEIGHT around the middle row, all raised by 80: 460, 80
        // and -300 for rows 0, 1 and 2.
        const float y = 2.0f * ROW_HEIGHT / 2.0f - static_cast<float>(i) * ROW_HEIGHT + 80.0f;
        // The picture stands on the side the description does not come from.
        const bool pictureLeft = i != RIGHT_SIDE_INFO_INDEX;
        const float pictureX = pictureLeft ? -380.0f : 380.0f;
        // With the picture centred at -380 and the description at 150, the picture ends at -250
        // and the description starts at -200, which leaves 50 between them. The middle row mirrors
        // this.
        const float descriptionX = pictureLeft ? 150.0f : -150.0f;
        engine::ui::RectTransform& picture = UIBuilder::CreateRect("Picture" + std::to_string(i + 1), root, {0.5f, 0.5f},
                                                                   {pictureX, y}, {PICTURE_SIZE, PICTURE_SIZE});
        UIBuilder::AddImage(picture.GetGameObject(), UIBuilder::CIRCLE_SPRITE, PICTURE_COLOR);
        // The glyph table holds one entry per row, so a larger INFO_COUNT needs another glyph or
        // this reads past its end.
        WidgetBuilder::AddLabel(picture.GetGameObject(), 140.0f, LIGHT_TEXT, PICTURE_GLYPHS[i]);
        popup._imageRects[static_cast<size_t>(i)] = &picture;
        engine::ui::RectTransform& description =
            UIBuilder::CreateRect("Description" + std::to_string(i + 1), root, {0.5f, 0.5f}, {descriptionX, y},
                                  {DESCRIPTION_WIDTH, ROW_HEIGHT - 60.0f});
        UIBuilder::AddImage(description.GetGameObject(), UIBuilder::PANEL_SPRITE, UIBuilder::POPUP_BOX_COLOR);
        // The text box is inset by 48 at the sides and 40 at the top and bottom: 604 by 240 inside
        // the 700 by 320 panel.
        engine::ui::RectTransform& text = UIBuilder::CreateRect("Text", description.GetGameObject(), {0.5f, 0.5f}, {0.0f, 0.0f},
                                                                {DESCRIPTION_WIDTH - 96.0f, ROW_HEIGHT - 140.0f});
        VorelText& label = WidgetBuilder::AddLabel(text.GetGameObject(), 48.0f, UIBuilder::POPUP_TEXT_COLOR);
        label.SetFontAutoSize(engine::ui::CanvasScaler::ReadableMinimum(48.0f, 28.0f / 48.0f), 48.0f);
        popup._infoTexts[static_cast<size_t>(i)] = &label;
        popup._descriptionRects[static_cast<size_t>(i)] = &description;
    }
    engine::ui::RectTransform& tap = UIBuilder::CreateRect("TapToContinue", root, {0.5f, 0.0f}, {0.0f, 260.0f}, {900.0f, 90.0f});
    popup._tapToContinueText = &WidgetBuilder::AddLabel(tap.GetGameObject(), 56.0f, LIGHT_TEXT);
    if (VorelText* text = popup._tapToContinueText.Get()) text->SetFontAutoSize(32.0f, 56.0f);
    popup._tapToContinueRect = &tap;
    return root;
}

// The cast gives null for any other kind of controller, so the click and sound paths test the
// pointer before using it.
void LeaderboardInfoFullScreenPopup::Initialize(BaseFullScreenPopupController& controller) {
    _popupController = dynamic_cast<LeaderboardInfoFullScreenPopupController*>(&controller);
    for (size_t i = 0; i < _descriptionRects.size(); ++i) {
        // Read while the descriptions still stand where the template put them, at 150, -150 and
        // 150. The animation moves them, so a read in the middle of it would save an offset
        // position as the resting one.
        if (const engine::ui::RectTransform* rect = _descriptionRects[i].Get()) _descriptionXs[i] = rect->AnchoredPosition().x;
    }
    if (VorelButton* close = _closeButton.Get()) {
        // OnShown makes this popup hold the menu lock itself, so the close button has to listen to
        // a different one.
        close->Initialize(&InputLock::GameplayUIInputLock(), SoundType::UIClickNoSlide);
        close->AddClickListener([this] { OnCloseButtonClicked(); });
        close->GetGameObject().SetActive(false);
    }
}

// Restoring the pose also kills the sequence, so that happens before the controller pointer is
// dropped. The lock is released here as well as in OnHide, which covers a reset that no hide came
// before.
void LeaderboardInfoFullScreenPopup::Reset() {
    RestoreVisualState();
    if (VorelButton* close = _closeButton.Get()) close->ResetButton();
    _inputLockHold.Release();
    _popupController = nullptr;
}

void LeaderboardInfoFullScreenPopup::OnShown(const PopupOpenData* openData) {
    BaseFullScreenPopup::OnShown(openData);
    _inputLockHold.Take(InputLock::MainMenuInputLock(), INPUT_LOCK_KEY);
}

void LeaderboardInfoFullScreenPopup::OnHide() {
    _inputLockHold.Release();
    // The opening sound started by the show sequence may still be playing when the popup closes.
    if (_popupController != nullptr && _popupController->GetSoundManager() != nullptr)
        _popupController->GetSoundManager()->StopSound();
    RestoreVisualState();
    BaseFullScreenPopup::OnHide();
}

// Row n starts at 0.15 + n * 0.4 seconds: its picture pops at once and its description follows
// 0.08 later. For row 0 the picture settles at 0.61 and the description at 0.77, so each row is
// still moving when the next begins at 0.55. Starting poses are set here directly, before the
// sequence runs.
void LeaderboardInfoFullScreenPopup::PlayInfoShowAnimation() {
    if (_infoShowSequence.IsActive()) _infoShowSequence.Kill(false);
    if (VorelButton* close = _closeButton.Get()) close->GetGameObject().SetActive(false);
    const engine::ui::RectTransform* own = engine::ui::RectTransform::Of(GetGameObject());
    // How far from rest the descriptions start. One whole width puts row 0 at 150 - 1170 = -1020,
    // fully past the left edge at -585. The constant stands in when the root has no RectTransform.
    const float width = own != nullptr ? own->Width() : 1170.0f;
    _infoShowSequence = engine::Tweens::CreateSequence();
    _infoShowSequence.SetLink(GetGameObject());
    LeaderboardInfoFullScreenPopupController* controller = _popupController;
    _infoShowSequence.InsertCallback(OPEN_SOUND_DELAY, [controller] {
        if (controller != nullptr && controller->GetSoundManager() != nullptr)
            controller->GetSoundManager()->PlaySound(SoundType::EventInfoPopupOpen);
    });
    for (int j = 0; j < INFO_COUNT; ++j) {
        const auto i = static_cast<size_t>(j);
        const float t = INITIAL_ANIMATION_DELAY + static_cast<float>(j) * DELAY_BETWEEN_INFOS;
        const bool fromRight = j == RIGHT_SIDE_INFO_INDEX;
        if (engine::ui::RectTransform* description = _descriptionRects[i].Get()) {
            const float x = _descriptionXs[i];
            description->SetAnchoredPositionX(fromRight ? x + width : x - width);
            // The overshoot goes past the resting place in the direction of travel: row 0 comes
            // from the left to 162 and settles back to 150, row 1 from the right to -162 and back
            // to -150.
            const float overshoot = fromRight ? x - DESCRIPTION_OVERSHOOT_OFFSET : x + DESCRIPTION_OVERSHOOT_OFFSET;
            _infoShowSequence.Insert(
                t + DESCRIPTION_MOVE_DELAY,
                engine::Tweens::AnchorPosX(*description, overshoot, DESCRIPTION_MOVE_DURATION).SetEase(engine::Ease::OutQuad));
            _infoShowSequence.Insert(
                t + DESCRIPTION_MOVE_DELAY + DESCRIPTION_MOVE_DURATION,
                engine::Tweens::AnchorPosX(*description, x, DESCRIPTION_SETTLE_DURATION).SetEase(engine::Ease::OutSine));
        }
        if (engine::ui::RectTransform* picture = _imageRects[i].Get()) {
            picture->SetLocalScale({0.0f, 0.0f, 1.0f});
            _infoShowSequence.Insert(
                t,
                engine::Tweens::Scale(*picture, IMAGE_SCALE_UP_VALUE, IMAGE_SCALE_UP_DURATION).SetEase(engine::Ease::OutCubic));
            _infoShowSequence.Insert(
                t + IMAGE_SCALE_UP_DURATION,
                engine::Tweens::Scale(*picture, 1.0f, IMAGE_SCALE_DOWN_DURATION).SetEase(engine::Ease::OutQuad));
        }
    }
    if (engine::ui::RectTransform* tap = _tapToContinueRect.Get()) {
        // Timed as if it were a fourth row: it starts at 0.15 + 3 * 0.4 = 1.35 and settles at
        // 1.81, after the last description has come to rest at 1.57.
        const float t = INITIAL_ANIMATION_DELAY + static_cast<float>(INFO_COUNT) * DELAY_BETWEEN_INFOS;
        tap->SetLocalScale({0.0f, 0.0f, 1.0f});
        _infoShowSequence.Insert(
            t, engine::Tweens::Scale(*tap, IMAGE_SCALE_UP_VALUE, IMAGE_SCALE_UP_DURATION).SetEase(engine::Ease::OutCubic));
        _infoShowSequence.Insert(t + IMAGE_SCALE_UP_DURATION,
                                 engine::Tweens::Scale(*tap, 1.0f, IMAGE_SCALE_DOWN_DURATION).SetEase(engine::Ease::OutQuad));
    }
    engine::GameObject* close = _closeButton.Get() != nullptr ? &_closeButton.Get()->GetGameObject() : nullptr;
    // Appended rather than inserted at a fixed time, so it follows the longest tween even when the
    // timings change. At present that is the tap line, ending at 1.81 seconds.
    _infoShowSequence.AppendCallback([close] {
        if (close != nullptr) close->SetActive(true);
    });
}

// The sequence is killed first, since a live tween would move the widgets again after they are put
// back. Every pose is then written outright, so the result is the same whether the animation was
// half way, finished or never started.
void LeaderboardInfoFullScreenPopup::RestoreVisualState() {
    if (_infoShowSequence.IsActive()) _infoShowSequence.Kill(false);
    for (size_t i = 0; i < _descriptionRects.size(); ++i) {
        if (engine::ui::RectTransform* rect = _descriptionRects[i].Get()) rect->SetAnchoredPositionX(_descriptionXs[i]);
        if (engine::ui::RectTransform* picture = _imageRects[i].Get()) picture->SetLocalScale({1.0f, 1.0f, 1.0f});
    }
    if (engine::ui::RectTransform* tap = _tapToContinueRect.Get()) tap->SetLocalScale({1.0f, 1.0f, 1.0f});
    if (VorelButton* close = _closeButton.Get()) close->GetGameObject().SetActive(false);
}

void LeaderboardInfoFullScreenPopup::SetText(const engine::WeakRef<VorelText>& label, const std::string& text) {
    if (VorelText* target = label.Get()) target->SetText(text);
}

void LeaderboardInfoFullScreenPopup::SetHeaderText(const std::string& text) { SetText(_headerText, text); }
void LeaderboardInfoFullScreenPopup::SetFirstInfoText(const std::string& text) { SetText(_infoTexts[0], text); }
void LeaderboardInfoFullScreenPopup::SetSecondInfoText(const std::string& text) { SetText(_infoTexts[1], text); }
void LeaderboardInfoFullScreenPopup::SetThirdInfoText(const std::string& text) { SetText(_infoTexts[2], text); }
void LeaderboardInfoFullScreenPopup::SetTapToContinueText(const std::string& text) { SetText(_tapToContinueText, text); }

void LeaderboardInfoFullScreenPopup::OnCloseButtonClicked() {
    if (_popupController != nullptr) _popupController->OnCloseButtonClicked();
}

// Doubles as the sign that the animation has played out: the object is active only from the
// sequence's last callback until the next restore or replay.
bool LeaderboardInfoFullScreenPopup::IsCloseButtonActive() const {
    const VorelButton* close = _closeButton.Get();
    return close != nullptr && close->GetGameObject().ActiveSelf();
}

// An index outside 0 to 2, or a label that no longer exists, gives the empty string instead of
// failing.
const std::string& LeaderboardInfoFullScreenPopup::InfoText(int index) const {
    if (index < 0 || index >= INFO_COUNT) return EMPTY;
    const VorelText* text = _infoTexts[static_cast<size_t>(index)].Get();
    return text != nullptr ? text->GetText() : EMPTY;
}
