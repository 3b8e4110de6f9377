/*
 * Builds and plays the chapter change screen: framed cards rise in, shift by one place, and the
 * next chapter's card grows until it covers the screen. BuildTemplate makes the objects and ties
 * the animator's samplers and end event to the popup. StartShowAnimation then plays the Open
 * state, PoseCards works out the picture from the time alone, and the end event sets the flag that
 * WaitForTransitionComplete polls. Pictures should be set before showing. OnHide and Reset both
 * drop the sounds, input lock, flag and sprites and return to the start pose.
 */
#include "MainMenuScope/UI/BackgroundTransitionFullScreenPopup/BackgroundTransitionFullScreenPopup.h"

#include <algorithm>
#include <string>

#include "ApplicationScope/Managers/SoundManager.h"
#include "ApplicationScope/UI/VorelText.h"
#include "ApplicationScope/UI/WidgetBuilder.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "Core/ScopeSystem/Utility/InputLock.h"
#include "Core/UISystem/Components/UIBuilder.h"
#include "Core/UISystem/Data/SoundType.h"
#include "MainMenuScope/UI/BackgroundTransitionFullScreenPopup/BackgroundTransitionFullScreenPopupController.h"
#include "ResourcesScope/UIResourcesManager.h"
#include "ResourcesScope/Utility/TemplateRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Easing.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {
using engine::ui::Color;
constexpr const char* VIEW_NAME = "BackgroundTransitionFullScreenPopup";
constexpr Color BACKDROP_COLOR = Color(0.04f, 0.05f, 0.11f, 0.92f);
constexpr Color CARD_FRAME_COLOR = Color::FromBytes(250, 244, 232);
// Cards keep the screen's proportions; the reference canvas is 1170 x 2532.
constexpr float CARD_WIDTH = 600.0f;
// The canvas proportions give 600 x 1298.46, so a single scale factor fits both sides when the
// card grows to the full screen.
constexpr float CARD_HEIGHT = CARD_WIDTH * 2532.0f / 1170.0f;
constexpr float CARD_FRAME = 14.0f;
// The picture's corners follow the frame's rounding inside its border.
constexpr float PICTURE_CORNER_RADIUS = 40.0f - CARD_FRAME;
// Wider than a framed card, 600 + 2 x 14 = 628, which leaves a gap of 62 between frames.
constexpr float CARD_STEP = 690.0f;  // between neighbouring cards
constexpr float CARD_Y = -70.0f;
// 1170 / 600 = 1.95. At this scale the picture itself matches the canvas and its frame falls
// outside it.
constexpr float FULL_SCREEN_SCALE = 1170.0f / CARD_WIDTH;
// Timeline of "Open" in seconds: the cards rise in, hold, turn by one, then the new chapter's
// card grows over the whole screen, where the menu's background takes over.
constexpr float CARD_IN_END = 0.6f;
// The turn and the card-out start equal SOUND_PAGE_TURN_DELAY and SOUND_CARD_OUT_DELAY in the
// header; the sounds run on their own sequence, so change them together. The turn ends at 2.0,
// before 2.23, so the next card is centred when it begins to grow.
constexpr float PAGE_TURN_START = 1.28f;
constexpr float PAGE_TURN_END = 2.0f;
constexpr float CARD_OUT_START = 2.23f;
constexpr float RISE_DISTANCE = 1900.0f;

// Progress through a time window, held at 0 before it and at 1 after it: for 1.28 to 2.0, second
// 1.64 gives 0.36 / 0.72 = 0.5. The window's length is the divisor, so start and end must differ.
float Phase(float seconds, float start, float end) { return std::clamp((seconds - start) / (end - start), 0.0f, 1.0f); }
}  // namespace

void BackgroundTransitionFullScreenPopup::RegisterTemplate() {
    TemplateRegistry::RegisterView(UIResourcesManager::FULL_SCREEN_POPUPS_FOLDER, VIEW_NAME, &BuildTemplate);
}

engine::GameObject& BackgroundTransitionFullScreenPopup::BuildTemplate(engine::GameObject* parent) {
    UIBuilder::EnsureSprites();
    engine::GameObject& root = engine::GameObject::CreateWith<engine::ui::RectTransform>(VIEW_NAME, parent);
    dynamic_cast<engine::ui::RectTransform&>(root.GetTransform()).Stretch();
    auto& popup = root.AddComponent<BackgroundTransitionFullScreenPopup>();
    // The backdrop takes every touch, so nothing under the screen reacts while it plays.
    UIBuilder::AddImage(UIBuilder::CreateStretched("Backdrop", root).GetGameObject(), UIBuilder::WHITE_SPRITE, BACKDROP_COLOR,
                        true);

    // Indexed by Card, so the names must keep the enum's order. The creation order below is
    // separate: it decides what is drawn on top, while the card value still picks the array slot.
    const char* names[CARD_COUNT] = {"PreviousBackground", "CurrentBackground", "NextBackground", "NextDuplicateBackground",
                                     "TwoNextBackground"};
    // Drawn back to front: the duplicate of the next card lies on top of everything.
    const Card order[CARD_COUNT] = {PREVIOUS, CURRENT, NEXT, TWO_NEXT, NEXT_DUPLICATE};
    for (const Card card : order) {
        engine::ui::RectTransform& holder = UIBuilder::CreateRect(
            names[card], root, {0.5f, 0.5f}, {0.0f, CARD_Y}, {CARD_WIDTH + 2.0f * CARD_FRAME, CARD_HEIGHT + 2.0f * CARD_FRAME});
        UIBuilder::AddImage(holder.GetGameObject(), UIBuilder::PANEL_SPRITE, CARD_FRAME_COLOR);
        engine::ui::RectTransform& picture =
            UIBuilder::CreateRect("Picture", holder.GetGameObject(), {0.5f, 0.5f}, {0.0f, 0.0f}, {CARD_WIDTH, CARD_HEIGHT});
        popup._images[card] = &UIBuilder::AddImage(picture.GetGameObject(), UIBuilder::WHITE_SPRITE, Color::White());
        popup._images[card].Get()->SetCornerRadius(PICTURE_CORNER_RADIUS);
        popup._cards[card] = &holder.GetGameObject();
    }
    // The same object as the PREVIOUS card, kept under its own name so SetBackgroundSprites can
    // hide it whole.
    popup._previousBackgroundTransform = popup._cards[PREVIOUS].Get();

    engine::ui::RectTransform& header =
        UIBuilder::CreateRect("HeaderText", root, {0.5f, 1.0f}, {0.0f, -260.0f}, {1000.0f, 180.0f});
    popup._headerText = &WidgetBuilder::AddLabel(header.GetGameObject(), 110.0f);

    auto& animator = root.AddComponent<engine::ui::Animator>();
    animator.AddState(EMPTY_STATE, 0.0f);
    animator.AddState(OPEN_STATE, OPEN_DURATION);
    // Fires at normalized time 1, the end of Open, and reaches SetAnimationDone through the
    // subscription below.
    animator.AddEvent(OPEN_STATE, 1.0f, ANIMATION_DONE_EVENT);
    animator.SetDefaultState(EMPTY_STATE);
    popup._animator = &animator;
    // The callbacks hold the popup by plain pointer; popup and animator sit on the same root
    // object.
    BackgroundTransitionFullScreenPopup* self = &popup;
    animator.SetStateSampler(OPEN_STATE, [self](float t) { self->PoseCards(t); });
    // Empty shows the pose of time 0, with the cards waiting below the screen at y = -70 - 1900 =
    // -1970.
    animator.SetStateSampler(EMPTY_STATE, [self](float) { self->PoseCards(0.0f); });
    popup._animationEventConnection = animator.OnAnimationEvent.Subscribe([self](const std::string& name) {
        if (name == ANIMATION_DONE_EVENT) self->SetAnimationDone();
    });
    return root;
}

void BackgroundTransitionFullScreenPopup::Initialize(BaseFullScreenPopupController& controller) {
    // A controller of another class becomes null here, and PlaySound then stays silent.
    _controller = dynamic_cast<BackgroundTransitionFullScreenPopupController*>(&controller);
    if (_rectTransform == nullptr) BaseFullScreenPopup::CreateMembers();
}

BackgroundTransitionFullScreenPopupController* BackgroundTransitionFullScreenPopup::Controller() const { return _controller; }

// The pose depends on the given time and not on the frame before, so a jump to the start or the
// end still gives the right picture.
void BackgroundTransitionFullScreenPopup::PoseCards(float normalizedTime) {
    const float seconds = normalizedTime * OPEN_DURATION;
    // Runs backwards, from 1 (fully below) to 0 (in place).
    const float rise = 1.0f - engine::Easing::Evaluate(engine::Ease::OutCubic, Phase(seconds, 0.0f, CARD_IN_END));
    const float turn = engine::Easing::Evaluate(engine::Ease::InOutCubic, Phase(seconds, PAGE_TURN_START, PAGE_TURN_END));
    const float grow = engine::Easing::Evaluate(engine::Ease::InOutQuad, Phase(seconds, CARD_OUT_START, OPEN_DURATION));
    // Places counted in card steps from the centre, in Card order; both next cards share place 1.
    // As turn goes from 0 to 1, the cards move one step left: NEXT from x = 690 to 0, CURRENT from
    // 0 to -690.
    const float slot[CARD_COUNT] = {-1.0f, 0.0f, 1.0f, 1.0f, 2.0f};
    for (int card = 0; card < CARD_COUNT; ++card) {
        engine::GameObject* object = _cards[static_cast<size_t>(card)].Get();
        if (object == nullptr) continue;
        auto* rect = dynamic_cast<engine::ui::RectTransform*>(&object->GetTransform());
        if (rect == nullptr) continue;
        // Later cards rise a little later, like a fanned hand.
        const float lag = 0.12f * static_cast<float>(card == NEXT_DUPLICATE ? NEXT : card);
        const float x = (slot[card] - turn) * CARD_STEP;
        // The lag is multiplied by rise, so it fades out as the cards arrive. At rise 0.5 PREVIOUS
        // is 950 below its place, while TWO_NEXT with lag 0.48 is (0.5 + 0.24) x 1900 = 1406
        // below. The cap at 1 gives the cards one common starting height. The duplicate borrows
        // NEXT's lag, so it stays exactly over that card.
        float y = CARD_Y - (rise > 0.0f ? std::min(1.0f, rise + lag * rise) : 0.0f) * RISE_DISTANCE;
        float scale = 1.0f;
        if (card == NEXT_DUPLICATE) {
            // The duplicate grows because it is drawn on top: its scale goes from 1 to 1.95 while
            // y goes from -70 to 0, which ends it centred on the screen.
            scale = 1.0f + (FULL_SCREEN_SCALE - 1.0f) * grow;
            y += -CARD_Y * grow;
            // Grown to the whole screen it becomes the menu's background, which has square corners.
            if (engine::ui::Image* image = _images[static_cast<size_t>(card)].Get()) {
                image->SetCornerRadius(PICTURE_CORNER_RADIUS * (1.0f - grow));
            }
        }
        rect->SetAnchoredPosition({x, y});
        rect->GetTransform().SetLocalScale({scale, scale, 1.0f});
    }
}

void BackgroundTransitionFullScreenPopup::SetBackgroundSprites(int currentBackgroundIndex,
                                                               const engine::ui::Sprite& previousSprite,
                                                               const engine::ui::Sprite& currentSprite,
                                                               const engine::ui::Sprite& nextSprite,
                                                               const engine::ui::Sprite& twoNextSprite) {
    // At index 0 there is no previous chapter, so the whole card goes, frame included.
    if (engine::GameObject* holder = _previousBackgroundTransform.Get()) holder->SetActive(currentBackgroundIndex != 0);
    // The next sprite is used twice, so the growing duplicate looks the same as the card beneath
    // it.
    const engine::ui::Sprite* sprites[CARD_COUNT] = {&previousSprite, &currentSprite, &nextSprite, &nextSprite, &twoNextSprite};
    for (int card = 0; card < CARD_COUNT; ++card) {
        engine::ui::Image* image = _images[static_cast<size_t>(card)].Get();
        if (image == nullptr) continue;
        const engine::ui::Sprite& sprite = *sprites[card];
        image->SetSprite(sprite);
        // Without a valid sprite the picture is switched off and the card shows its frame colour.
        image->SetEnabled(sprite.IsValid());
    }
}

// Index 0 also hides the previous card; the next SetBackgroundSprites call decides again whether
// it shows.
void BackgroundTransitionFullScreenPopup::ClearBackgroundSprites() { SetBackgroundSprites(0, {}, {}, {}, {}); }

engine::ui::Animator* BackgroundTransitionFullScreenPopup::GetAnimator() const { return _animator.Get(); }

engine::GameObject* BackgroundTransitionFullScreenPopup::PreviousBackgroundHolder() const {
    return _previousBackgroundTransform.Get();
}

engine::ui::Image* BackgroundTransitionFullScreenPopup::CardImage(int card) const {
    if (card < 0 || card >= CARD_COUNT) return nullptr;
    return _images[static_cast<size_t>(card)].Get();
}

const std::string& BackgroundTransitionFullScreenPopup::GetHeaderText() const {
    // Static, so the returned reference stays valid when there is no label.
    static const std::string empty;
    const VorelText* text = _headerText.Get();
    return text != nullptr ? text->GetText() : empty;
}

// Looks at the flag, not the animator: a flag already set ends the wait at once, so
// StartShowAnimation has to clear it before the wait begins.
engine::Routine BackgroundTransitionFullScreenPopup::WaitForTransitionComplete() {
    auto isDone = [this] { return _isAnimationDone; };
    co_await engine::WaitUntil(isDone);
}

void BackgroundTransitionFullScreenPopup::OnShown(const PopupOpenData* openData) {
    BaseFullScreenPopup::OnShown(openData);
    // A second OnShown without a hide must not raise the lock again, because ReleaseInputLock
    // lowers it just once.
    if (!_isInputLockHeld) {
        InputLock::MainMenuInputLock().Increase(INPUT_LOCK_KEY);
        _isInputLockHeld = true;
    }
    if (VorelText* header = _headerText.Get()) header->SetText(LocalizationSystem::Localize(HEADER_TEXT_KEY));
}

void BackgroundTransitionFullScreenPopup::PlaySound(int soundType) const {
    BackgroundTransitionFullScreenPopupController* controller = Controller();
    SoundManager* sound = controller != nullptr ? controller->GetSoundManager() : nullptr;
    if (sound != nullptr) sound->PlaySound(static_cast<SoundType>(soundType));
}

void BackgroundTransitionFullScreenPopup::StartShowAnimation() {
    // Cleared before Play, so a mark left by an earlier run cannot end this one early.
    _isAnimationDone = false;
    if (engine::ui::Animator* animator = _animator.Get()) {
        animator->Play(OPEN_STATE, 0, 0.0f);
        animator->Advance(0.0f);  // the first pose before the screen is drawn
    }
    // A replay drops the earlier run's pending sounds, or both runs would be heard.
    _soundSequence.Kill(false);
    _soundSequence = engine::Tweens::CreateSequence();
    _soundSequence.InsertCallback(SOUND_CARD_IN_DELAY, [this] { PlaySound(static_cast<int>(SoundType::CardIn)); });
    _soundSequence.InsertCallback(SOUND_PAGE_TURN_DELAY, [this] { PlaySound(static_cast<int>(SoundType::PageTurn)); });
    _soundSequence.InsertCallback(SOUND_CARD_OUT_DELAY, [this] { PlaySound(static_cast<int>(SoundType::CardOut)); });
}

void BackgroundTransitionFullScreenPopup::ReleaseInputLock() {
    // OnHide, Reset and OnDestroy can follow one another; the flag lets the first call lower the
    // lock and turns the later ones into no-ops.
    if (!_isInputLockHeld) return;
    _isInputLockHeld = false;
    InputLock::MainMenuInputLock().Decrease(INPUT_LOCK_KEY);
}

void BackgroundTransitionFullScreenPopup::OnHide() {
    ReleaseInputLock();
    _soundSequence.Kill(false);  // sounds not yet played are dropped
    _soundSequence = {};
    if (engine::ui::Animator* animator = _animator.Get()) animator->Play(EMPTY_STATE, 0, 0.0f);
    _isAnimationDone = false;
    // Empty sprites replace the old ones, so the next show cannot begin with the last chapter's
    // pictures.
    ClearBackgroundSprites();
    BaseFullScreenPopup::OnHide();
}

void BackgroundTransitionFullScreenPopup::Reset() {
    if (_showHideSequence.IsActive()) _showHideSequence.Kill(false);
    _showHideSequence = {};
    _soundSequence.Kill(false);
    _soundSequence = {};
    // A reset in the middle of the cards still gives the menu its input back.
    ReleaseInputLock();
    if (engine::ui::Animator* animator = _animator.Get()) animator->Play(EMPTY_STATE, 0, 0.0f);
    _isAnimationDone = false;
    ClearBackgroundSprites();
}

void BackgroundTransitionFullScreenPopup::OnDestroy() {
    // The sound callbacks capture this, so the sequence must not run on after the popup is gone.
    _soundSequence.Kill(false);
    ReleaseInputLock();
}
