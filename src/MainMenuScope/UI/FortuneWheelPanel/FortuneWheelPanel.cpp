/*
 * Builds and runs the prize wheel: the template, the spin with its clicking pointer, the rim
 * lamps, the daily step marks and the finished state. The controller picks the slice and keeps the
 * spin counts; PlanSpin turns a slice into angles, and StartSpinAnimation plays them. Each change
 * of angle goes through SetWheelAngle, which also moves the pointer. Flags such as
 * _canSpinComplete are cleared before a sequence is killed, so its last callback does nothing.
 * Initialize must run before the first showing, because it records the rest poses that
 * RestoreInitialState puts back.
 */
#include "MainMenuScope/UI/FortuneWheelPanel/FortuneWheelPanel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "ApplicationScope/Managers/SoundManager.h"
#include "ApplicationScope/UI/CoinHolderView.h"
#include "ApplicationScope/UI/PopupCardLook.h"
#include "ApplicationScope/UI/VorelButton.h"
#include "ApplicationScope/UI/VorelPressEffectButton.h"
#include "ApplicationScope/UI/VorelText.h"
#include "ApplicationScope/UI/VorelTimerText.h"
#include "ApplicationScope/UI/WidgetBuilder.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "Core/ScopeSystem/Utility/InputLock.h"
#include "Core/UISystem/Components/UIBuilder.h"
#include "Core/UISystem/Data/SoundType.h"
#include "DataScope/DataScope.h"
#include "MainMenuScope/UI/FortuneWheelPanel/FortuneWheelPanelController.h"
#include "MainMenuScope/UI/FortuneWheelPanel/FortuneWheelSliceView.h"
#include "MainMenuScope/UI/FortuneWheelPanel/LoadingRewardedView.h"
#include "ResourcesScope/UIResourcesManager.h"
#include "ResourcesScope/Utility/TemplateRegistry.h"
#include "TavrixSDK/Analytics/TavrixAnalytics.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {
using engine::ui::Color;
constexpr Color TITLE_COLOR = Color::FromBytes(255, 214, 92);
constexpr Color RIM_COLOR = Color::FromBytes(214, 150, 40);
constexpr Color FACE_COLOR = Color::FromBytes(120, 30, 70);
constexpr Color SLICE_COLORS[2] = {Color::FromBytes(255, 236, 196), Color::FromBytes(255, 205, 120)};
constexpr Color SEPARATOR_COLOR = Color::FromBytes(255, 246, 224);
constexpr Color PEG_COLOR = Color::FromBytes(255, 250, 240);
constexpr Color LAMP_BASE_COLOR = Color::FromBytes(110, 70, 20);
constexpr Color LAMP_LIT_COLOR = Color::FromBytes(255, 248, 190);
constexpr Color POINTER_COLOR = Color::FromBytes(222, 56, 70);
constexpr Color POINTER_EDGE_COLOR = Color::FromBytes(120, 20, 36);
constexpr Color POINTER_HUB_COLOR = Color::FromBytes(255, 214, 92);
constexpr Color CENTER_COLOR = Color::FromBytes(255, 196, 60);
constexpr Color CENTER_DONE_COLOR = Color::FromBytes(86, 186, 92);
constexpr Color STEP_ACTIVE_COLOR = Color::FromBytes(255, 200, 60);
constexpr Color STEP_INACTIVE_COLOR = Color::FromBytes(110, 96, 110);
constexpr Color TIMER_PLATE_COLOR = Color::FromBytes(60, 40, 90);
constexpr Color TEXT_COLOR = Color::FromBytes(255, 246, 224);
constexpr float WHEEL_SIZE = 1000.0f;
constexpr float FACE_SIZE = 880.0f;
constexpr float LAMP_RADIUS = 470.0f;
constexpr float SLICE_RADIUS = 290.0f;
constexpr float PEG_RADIUS = 418.0f;
constexpr float WHEEL_Y = 140.0f;
// Slice i sits under the pointer (straight up) when the wheel's angle is 60 i minus an offset
// inside the landing range: its centre faces up at the middle of the band between its pegs.
constexpr float PEG_MIDDLE = (FortuneWheelPanel::POINTER_LEAVE_ANGLE + FortuneWheelPanel::POINTER_APPROACH_ANGLE) / 2.0f;
constexpr float SLICE_CENTRE_OFFSET = 30.0f - PEG_MIDDLE;  // 4.5

// Slices run clockwise from just left of the top: slice 0 at 94.5 degrees, slice 1 at 34.5, slice
// 2 at -25.5. Turning the holder by 60 i therefore brings slice i to where slice 0 is at rest.
float SliceLocalAngle(int index) {
    return 90.0f + SLICE_CENTRE_OFFSET - FortuneWheelPanel::SLICE_ANGLE * static_cast<float>(index);
}

// Accepts null, so weak references can be passed straight from Get().
void SetActive(engine::GameObject* object, bool state) {
    if (object != nullptr) object->SetActive(state);
}

engine::ui::RectTransform& Disc(const std::string& name, engine::GameObject& parent, engine::Vector2 position, float size,
                                Color color) {
    engine::ui::RectTransform& rect = UIBuilder::CreateRect(name, parent, {0.5f, 0.5f}, position, {size, size});
    UIBuilder::AddImage(rect.GetGameObject(), UIBuilder::CIRCLE_SPRITE, color);
    return rect;
}

// Degrees count counter-clockwise from the right, so 90 is straight up.
engine::Vector2 OnCircle(float degrees, float radius) {
    const float radians = degrees * 3.14159265f / 180.0f;
    return {radius * std::cos(radians), radius * std::sin(radians)};
}
}  // namespace

// ---- spin geometry -----------------------------------------------------------------------------

float FortuneWheelPanel::FloorMod(float x, float m) {
    // Floor, unlike std::fmod, keeps negative angles in the positive range: -30 modulo 360 gives
    // 330. The spin runs towards negative angles, so this matters on each one.
    const float r = x - m * std::floor(x / m);
    // Rounding can push the result slightly out of range. The upper end is included: a tiny
    // negative x can give exactly m.
    return std::clamp(r, 0.0f, m);
}

bool FortuneWheelPanel::IsPointerOnPeg(float angle) {
    // The pegs repeat once per slice, so the angle within one slice is enough to tell whether any
    // peg touches the pointer.
    const float a = FloorMod(angle, SLICE_ANGLE);
    return a >= POINTER_LEAVE_ANGLE && a <= POINTER_APPROACH_ANGLE;
}

int FortuneWheelPanel::SliceIndexAt(float angle) {
    // The border between two slices is the middle of the peg band, 25.5. Angle 0 gives
    // ceil(-0.425) = 0, while 26 gives ceil(0.5 / 60) = 1, so slice 1 is under the pointer from
    // just above 25.5 up to 85.5.
    const int index = static_cast<int>(std::ceil((angle - PEG_MIDDLE) / SLICE_ANGLE));
    // The remainder of a negative index is negative in C++; adding the count and taking it again
    // wraps -1 to the last slice.
    return ((index % SLICE_COUNT) + SLICE_COUNT) % SLICE_COUNT;
}

// Pure arithmetic, with the random values passed in, so the same input gives the same plan. The
// wheel turns by whole loops plus the rest needed to stop at 60 times the slice minus the landing
// offset. From angle 0 to slice 2 with offset 10 and 3 loops: base 240, stop 250, amount 1080 +
// 250 = 1330, target -1330, which is 110 within a turn, or 120 - 10.
FortuneWheelPanel::SpinPlan FortuneWheelPanel::PlanSpin(float currentAngle, int targetSliceIndex, bool isRewardedSpin,
                                                        float landingOffset, int loops, float nonContactBack) {
    SpinPlan plan;
    plan.Delay = isRewardedSpin ? REWARDED_SPIN_ANIMATION_DELAY : 0.0f;
    const float base = FloorMod(FULL_ROTATION - SLICE_ANGLE * static_cast<float>(targetSliceIndex), FULL_ROTATION);
    const float stop = base + landingOffset;
    plan.Loops = loops;
    // Time grows with the loops up to a cap; beyond it, more loops mean a faster wheel.
    plan.Duration = std::min(SPIN_MIN_DURATION_PER_LOOP * static_cast<float>(loops), SPIN_MAX_DURATION);
    // The outer FloorMod keeps the extra part from being negative, so the wheel does not turn less
    // than the whole loops.
    const float amount = static_cast<float>(loops) * FULL_ROTATION +
                         FloorMod(FloorMod(currentAngle, FULL_ROTATION) - FloorMod(-stop, FULL_ROTATION), FULL_ROTATION);
    plan.TargetAngle = currentAngle - amount;
    // The position within one slice decides how the wheel settles; for the target of 110 above it
    // is 50.
    const float d = FloorMod(FloorMod(plan.TargetAngle, FULL_ROTATION), SLICE_ANGLE);
    plan.RestsOnPeg = d >= POINTER_LEAVE_ANGLE && d <= POINTER_APPROACH_ANGLE;
    if (plan.RestsOnPeg) {
        // Rolls the wheel back, against the spin, until it stands the clearance angle beyond the
        // approach edge. The pointer then hangs free and the chosen slice stays under it.
        const float back = POINTER_APPROACH_ANGLE + SETTLE_CLEARANCE_ANGLE - d;
        plan.SettleAngle = plan.TargetAngle + back;
        // The further back, the longer it takes: stopping at the leave edge adds the full 1
        // second, stopping at the approach edge only the clearance's share of it.
        plan.SettleDuration =
            SETTLE_MIN_DURATION + std::min(back / (POINTER_APPROACH_ANGLE + SETTLE_CLEARANCE_ANGLE - POINTER_LEAVE_ANGLE), 1.0f);
        plan.SettlePause = CONTACT_SETTLE_PAUSE;
    } else {
        // No peg is touched here, so a small swing back by the given angle ends the spin, and no
        // pause is set.
        plan.SettleAngle = plan.TargetAngle + nonContactBack;
        plan.SettleDuration = NON_CONTACT_SETTLE_DURATION;
    }
    return plan;
}

// ---- template ----------------------------------------------------------------------------------

void FortuneWheelPanel::RegisterTemplate() {
    TemplateRegistry::RegisterView(UIResourcesManager::PANELS_FOLDER, VIEW_NAME, &BuildTemplate);
}

engine::GameObject& FortuneWheelPanel::BuildTemplate(engine::GameObject* parent) {
    // The sprites have to exist before the first image below uses them.
    UIBuilder::EnsureSprites();
    engine::GameObject& root = engine::GameObject::CreateWith<engine::ui::RectTransform>(VIEW_NAME, parent);
    dynamic_cast<engine::ui::RectTransform&>(root.GetTransform()).Stretch();
    auto& panel = root.AddComponent<FortuneWheelPanel>();
    // One group on the root lets the show and hide animations fade the whole panel through a
    // single alpha.
    panel._canvasGroup.Reset(&root.AddComponent<engine::ui::CanvasGroup>());

    // The top bar: coins on the left, close on the right.
    engine::ui::RectTransform& top = UIBuilder::CreateRect("TopBar", root, {0.5f, 1.0f}, {0.0f, -120.0f}, {1100.0f, 140.0f});
    CoinHolderView& coins = CoinHolderView::Create(top.GetGameObject());
    if (auto* coinRect = coins.GetRectTransform()) {
        coinRect->SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
        coinRect->SetAnchoredPosition({200.0f, 0.0f});
    }
    panel._coinHolderView.Reset(&coins);
    panel._closeButton.Reset(&PopupCardLook::AddCloseButton(top.GetGameObject(), "CloseButton", {1.0f, 0.5f}, {-70.0f, 0.0f}));

    engine::ui::RectTransform& content = UIBuilder::CreateRect("Content", root, {0.5f, 0.5f}, {0.0f, 0.0f}, {1170.0f, 1800.0f});
    engine::GameObject& area = content.GetGameObject();
    panel._content.Reset(&area);
    engine::ui::RectTransform& header =
        UIBuilder::CreateRect("HeaderText", area, {0.5f, 0.5f}, {0.0f, 800.0f}, {1000.0f, 130.0f});
    panel._headerText.Reset(&WidgetBuilder::AddLabel(header.GetGameObject(), 96.0f, TITLE_COLOR));

    // The wheel: rim with its lamps, the turning face with slices and pegs, the centre.
    engine::ui::RectTransform& wheel = Disc("Wheel", area, {0.0f, WHEEL_Y}, WHEEL_SIZE, RIM_COLOR);
    engine::GameObject& wheelObject = wheel.GetGameObject();
    // Lamps hang under the wheel, not under the slice holder, so they stand still while the slices
    // turn.
    engine::ui::RectTransform& lamps = UIBuilder::CreateStretched("LampParent", wheelObject);
    panel._lampParent.Reset(&lamps.GetGameObject());
    for (int k = 0; k < LAMP_COUNT; ++k) {
        // Lamp 0 at the top, then round the rim.
        const engine::Vector2 at = OnCircle(90.0f - 360.0f * static_cast<float>(k) / LAMP_COUNT, LAMP_RADIUS);
        engine::ui::RectTransform& lampBase = Disc("Lamp" + std::to_string(k), lamps.GetGameObject(), at, 40.0f, LAMP_BASE_COLOR);
        // Each lamp is a dark base with a lit disc on top; only the lit disc's alpha is animated,
        // so an unlit lamp still shows its base.
        engine::ui::RectTransform& lit = Disc("Lit", lampBase.GetGameObject(), {0.0f, 0.0f}, 40.0f, LAMP_LIT_COLOR);
        panel._lamps[static_cast<size_t>(k)].Reset(lit.GetGameObject().GetComponent<engine::ui::Image>());
    }
    // The face is outside the turning holder as well; on a plain disc the missing rotation cannot
    // be seen.
    Disc("Face", wheelObject, {0.0f, 0.0f}, FACE_SIZE, FACE_COLOR);
    engine::ui::RectTransform& holder =
        UIBuilder::CreateRect("SliceHolder", wheelObject, {0.5f, 0.5f}, {0.0f, 0.0f}, {FACE_SIZE, FACE_SIZE});
    panel._sliceHolder.Reset(&holder.GetGameObject());
    for (int i = 0; i < SLICE_COUNT; ++i) {
        const float angle = SliceLocalAngle(i);
        Disc("SliceBackground" + std::to_string(i), holder.GetGameObject(), OnCircle(angle, SLICE_RADIUS), 270.0f,
             SLICE_COLORS[i % 2]);
        // Separator and peg share the border half a slice counter-clockwise of the centre. For
        // slice 0 that is 124.5, which stands straight up at wheel angle -34.5, or 25.5 within a
        // slice: the middle of the contact band.
        const float pegAngle = angle + SLICE_ANGLE / 2.0f;
        engine::ui::RectTransform& separator = UIBuilder::CreateRect("Separator" + std::to_string(i), holder.GetGameObject(),
                                                                     {0.5f, 0.5f}, OnCircle(pegAngle, 250.0f), {300.0f, 8.0f});
        UIBuilder::AddImage(separator.GetGameObject(), UIBuilder::PILL_SPRITE, SEPARATOR_COLOR);
        separator.SetLocalRotationZ(pegAngle);
        Disc("Peg" + std::to_string(i), holder.GetGameObject(), OnCircle(pegAngle, PEG_RADIUS), 30.0f, PEG_COLOR);
    }
    // A second loop puts the slice views after all backgrounds, separators and pegs in the
    // holder's child order.
    for (int i = 0; i < SLICE_COUNT; ++i) {
        panel._sliceViews[static_cast<size_t>(i)].Reset(
            &FortuneWheelSliceView::Create(holder.GetGameObject(), i, SliceLocalAngle(i), SLICE_RADIUS));
    }
    engine::ui::RectTransform& center = Disc("WheelCenter", wheelObject, {0.0f, 0.0f}, 200.0f, CENTER_COLOR);
    UIBuilder::AddImage(
        UIBuilder::CreateRect("Coin", center.GetGameObject(), {0.5f, 0.5f}, {0.0f, 0.0f}, {110.0f, 110.0f}).GetGameObject(),
        UIBuilder::COIN_SPRITE, Color::White());
    panel._wheelCenter.Reset(&center.GetGameObject());
    engine::ui::RectTransform& centerDone = Disc("WheelCenterDone", wheelObject, {0.0f, 0.0f}, 200.0f, CENTER_DONE_COLOR);
    panel._wheelCenterDone.Reset(&centerDone.GetGameObject());
    engine::ui::RectTransform& check =
        UIBuilder::CreateRect("Checkmark", wheelObject, {0.5f, 0.5f}, {0.0f, 0.0f}, {160.0f, 160.0f});
    WidgetBuilder::AddLabel(check.GetGameObject(), 110.0f, Color::White(), "\u2713");
    panel._wheelCenterCheckmark.Reset(&check.GetGameObject());
    // The finished centre and its checkmark start hidden; RefreshWheelDoneState or
    // PlayDoneAnimation switches them on.
    centerDone.GetGameObject().SetActive(false);
    check.GetGameObject().SetActive(false);

    // The pointer hangs over the top of the rim and swings about its top.
    engine::ui::RectTransform& pointer =
        UIBuilder::CreateRect("Pointer", area, {0.5f, 0.5f}, {0.0f, WHEEL_Y + WHEEL_SIZE / 2.0f + 30.0f}, {110.0f, 170.0f});
    pointer.SetPivot({0.5f, 1.0f});
    // With the pivot on the top edge this sets the hinge's place, 140 + 500 + 60 = 700, and
    // replaces the position given at creation. The rim's top is at 640, so the blade hangs down
    // over it.
    pointer.SetAnchoredPosition({0.0f, WHEEL_Y + WHEEL_SIZE / 2.0f + 60.0f});
    // A pin: a dark-edged red blade pointing down into the wheel under a round head with a hub.
    engine::ui::RectTransform& edge =
        UIBuilder::CreateRect("TipEdge", pointer.GetGameObject(), {0.5f, 0.5f}, {0.0f, -26.0f}, {150.0f, 150.0f});
    UIBuilder::AddImage(edge.GetGameObject(), UIBuilder::POINTER_DOWN_SPRITE, POINTER_EDGE_COLOR);
    engine::ui::RectTransform& tip =
        UIBuilder::CreateRect("Tip", pointer.GetGameObject(), {0.5f, 0.5f}, {0.0f, -20.0f}, {124.0f, 124.0f});
    UIBuilder::AddImage(tip.GetGameObject(), UIBuilder::POINTER_DOWN_SPRITE, POINTER_COLOR);
    Disc("CapEdge", pointer.GetGameObject(), {0.0f, 45.0f}, 100.0f, POINTER_EDGE_COLOR);
    Disc("Cap", pointer.GetGameObject(), {0.0f, 45.0f}, 84.0f, POINTER_COLOR);
    Disc("Hub", pointer.GetGameObject(), {0.0f, 45.0f}, 34.0f, POINTER_HUB_COLOR);
    panel._pointer.Reset(&pointer.GetGameObject());

    // A mark per daily spin, and the pointer over the next one.
    for (int k = 0; k < STEP_COUNT; ++k) {
        // Centres the row on x = 0 with marks 110 apart; the division is in floats, so an even
        // count also comes out centred.
        const float x = (static_cast<float>(k) - (STEP_COUNT - 1) / 2.0f) * 110.0f;
        engine::ui::RectTransform& step = Disc("Step" + std::to_string(k), area, {x, -480.0f}, 64.0f, STEP_ACTIVE_COLOR);
        panel._steps[static_cast<size_t>(k)].Reset(step.GetGameObject().GetComponent<engine::ui::Image>());
    }
    engine::ui::RectTransform& stepPointer =
        UIBuilder::CreateRect("StepPointer", area, {0.5f, 0.5f}, {0.0f, -418.0f}, {48.0f, 48.0f});
    UIBuilder::AddImage(stepPointer.GetGameObject(), UIBuilder::POINTER_DOWN_SPRITE, TEXT_COLOR);
    panel._stepPointer.Reset(&stepPointer.GetGameObject());

    // Spin, loading and countdown share the place under the steps.
    panel._spinButton.Reset(&VorelPressEffectButton::Create("SpinButton", area, {0.5f, 0.5f}, {0.0f, -660.0f}, {600.0f, 170.0f},
                                                            UIBuilder::PRIMARY_BUTTON_COLOR, "", 64.0f));
    // Placed exactly where the spin button is; RefreshSpinButton hides the button while this view
    // is shown.
    panel._loadingView.Reset(&LoadingRewardedView::Create(area, {0.0f, -660.0f}));
    engine::ui::RectTransform& timer =
        UIBuilder::CreateRect("TimerButton", area, {0.5f, 0.5f}, {0.0f, -660.0f}, {600.0f, 150.0f});
    UIBuilder::AddImage(timer.GetGameObject(), UIBuilder::PILL_SPRITE, TIMER_PLATE_COLOR);
    VorelText& timerLabel = WidgetBuilder::AddLabel(timer.GetGameObject(), 64.0f, TEXT_COLOR);
    auto& timerText = timerLabel.GetGameObject().AddComponent<VorelTimerText>();
    timerText.SetLabel(&timerLabel);
    panel._timerText.Reset(&timerText);
    panel._timerObject.Reset(&timer.GetGameObject());
    timer.GetGameObject().SetActive(false);

    // Starts fast and ends slowly: nine tenths of the turn are done after 0.55 of the time, and
    // the rest takes the remaining 0.45.
    panel._spinCurve = engine::AnimationCurve({{0.0f, 0.0f, 0.0f, 2.6f}, {0.55f, 0.9f, 0.55f, 0.55f}, {1.0f, 1.0f, 0.0f, 0.0f}});
    panel._pointerDeflectionCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    panel._pointerResetCurve = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    panel._settleCurve = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    return root;
}

// ---- lifecycle ---------------------------------------------------------------------------------

void FortuneWheelPanel::Initialize(BasePanelController& panelController) {
    BasePanel::Initialize(panelController);
    _panelController = dynamic_cast<FortuneWheelPanelController*>(&panelController);
    // The rest poses are read here, before any animation has moved the objects; reading them later
    // could record a pose from the middle of a spin.
    if (engine::GameObject* pointer = _pointer.Get()) _initialPointerAngle = pointer->GetTransform().LocalRotationZ();
    if (engine::GameObject* holder = _sliceHolder.Get()) _initialWheelAngle = holder->GetTransform().LocalRotationZ();
    if (engine::GameObject* done = _wheelCenterDone.Get()) _initialCenterDoneScale = done->GetTransform().LocalScale();
    if (engine::GameObject* check = _wheelCenterCheckmark.Get()) _initialCheckmarkScale = check->GetTransform().LocalScale();
    for (size_t k = 0; k < _steps.size(); ++k) {
        if (engine::ui::Image* step = _steps[k].Get()) {
            // The marks' x positions are kept so that RefreshStepState can put the step pointer
            // over one by index.
            if (auto* rect = engine::ui::RectTransform::Of(step->GetGameObject())) _stepX[k] = rect->AnchoredPosition().x;
        }
    }
    for (auto& slice : _sliceViews) {
        if (FortuneWheelSliceView* view = slice.Get()) view->Initialize();
    }
    if (LoadingRewardedView* loading = _loadingView.Get()) loading->Initialize();
    if (VorelPressEffectButton* close = _closeButton.Get()) {
        close->Initialize(&InputLock::MainMenuInputLock(), SoundType::UIClickNoSlide);
        close->AddListener([this] { OnCloseButtonClicked(); });
    }
    if (VorelPressEffectButton* spin = _spinButton.Get()) {
        spin->Initialize(&InputLock::MainMenuInputLock(), SoundType::UIClickNoSlide);
        spin->AddListener([this] { OnSpinButtonClicked(); });
    }
    if (CoinHolderView* coins = _coinHolderView.Get()) {
        // Without a data scope the coin holder is set up with level 1.
        const DataScope* data = _panelController != nullptr ? _panelController->GetDataScope() : nullptr;
        coins->Initialize(
            &InputLock::MainMenuInputLock(), [] {}, data != nullptr ? data->GetCurrentLevel() : 1);
        coins->TogglePlusButton(false);
    }
}

// Animations and input locks are cleared before the controller pointer is dropped, so no lock
// outlives the panel's use.
void FortuneWheelPanel::Reset() {
    RestoreInitialState();
    _spinInputLock.Release();
    _hideInputLock.Release();
    if (VorelPressEffectButton* close = _closeButton.Get()) close->ResetButton();
    if (VorelPressEffectButton* spin = _spinButton.Get()) spin->ResetButton();
    if (CoinHolderView* coins = _coinHolderView.Get()) coins->Reset();
    _panelController = nullptr;
    BasePanel::Reset();
}

void FortuneWheelPanel::OnShown(const PanelOpenData& panelOpenData) {
    _isHideAnimationDone = false;
    // Transparent and shrunk is the start pose for StartShowAnimation, which tweens from the
    // present values to full size and opacity.
    if (engine::ui::CanvasGroup* group = _canvasGroup.Get()) group->SetAlpha(0.0f);
    if (engine::GameObject* content = _content.Get())
        content->GetTransform().SetLocalScale({CONTENT_HIDDEN_SCALE, CONTENT_HIDDEN_SCALE, 1.0f});
    // Hiding had forbidden the lamps and switched off their parent; both have to be undone before
    // a lamp pattern can show.
    _canLampsPlay = true;
    SetActive(_lampParent.Get(), true);
    RefreshDailyState();
    if (CoinHolderView* coins = _coinHolderView.Get()) {
        coins->SetCoinAmount(_panelController != nullptr ? _panelController->GetCoinAmount() : 0);
        coins->TogglePlusButton(false);
    }
    SetIdleLampPattern();
    if (_panelController != nullptr) _panelController->ShowPanelOverlay();
    if (VorelText* header = _headerText.Get()) header->SetText(LocalizationSystem::Localize("id_golden_wheel"));
    BasePanel::OnShown(panelOpenData);
}

// Fade and scale start together; the idle lamps start only once both are done. Without the canvas
// group or the content nothing is animated and the idle blink does not start from here.
void FortuneWheelPanel::StartShowAnimation() {
    engine::ui::CanvasGroup* group = _canvasGroup.Get();
    engine::GameObject* content = _content.Get();
    if (group == nullptr || content == nullptr) return;
    _showHideSequence.Kill();
    _showHideSequence = engine::Tweens::CreateSequence();
    _showHideSequence.SetLink(GetGameObject());
    _showHideSequence.Insert(0.0f, engine::Tweens::Fade(*group, 1.0f, FADE_DURATION).SetEase(engine::Ease::Linear));
    _showHideSequence.Insert(
        0.0f, engine::Tweens::Scale(content->GetTransform(), engine::Vector3{1.0f, 1.0f, 1.0f}, CONTENT_SCALE_DURATION)
                  .SetEase(engine::Ease::OutBack));
    _showHideSequence.AppendCallback([this] {
        // A resumed landing may already flash the result; the idle blink follows it then.
        if (!_resultLampSequence.IsActive()) StartIdleLamps();
    });
}

// Stops whatever is running before the panel fades. A spin cut off here does not call its
// onComplete, because the flag is cleared before the kill. The wheel keeps its angle during the
// fade; OnHide puts it back.
engine::Routine FortuneWheelPanel::StartHideAnimation() {
    _canSpinComplete = false;
    _canIdleRestartAfterResult = false;
    // Blocks StartIdleLamps as well, which the show sequence may still try to call.
    _canLampsPlay = false;
    _spinSequence.Kill(true);
    _spinSequence = {};
    KillLampSequences();
    for (auto& slice : _sliceViews) {
        if (FortuneWheelSliceView* view = slice.Get()) view->Kill();
    }
    if (LoadingRewardedView* loading = _loadingView.Get()) loading->Hide();
    _spinInputLock.Release();
    ResetPointer();
    engine::ui::CanvasGroup* group = _canvasGroup.Get();
    engine::GameObject* content = _content.Get();
    if (group != nullptr && content != nullptr) {
        _showHideSequence.Kill();
        _showHideSequence = engine::Tweens::CreateSequence();
        _showHideSequence.SetLink(GetGameObject());
        _showHideSequence.Insert(0.0f, engine::Tweens::Fade(*group, 0.0f, FADE_DURATION).SetEase(engine::Ease::Linear));
        _showHideSequence.Insert(
            0.0f, engine::Tweens::Scale(content->GetTransform(),
                                        engine::Vector3{CONTENT_HIDDEN_SCALE, CONTENT_HIDDEN_SCALE, 1.0f}, CONTENT_SCALE_DURATION)
                      .SetEase(engine::Ease::InBack));
        co_await _showHideSequence.AwaitCompletion();
    }
    // Set even when there was nothing to animate, so the hide still counts as done.
    _isHideAnimationDone = true;
}

void FortuneWheelPanel::OnHide() {
    // The countdown is stopped while the controller is still known.
    if (_panelController != nullptr) {
        if (VorelTimerText* timer = _timerText.Get()) _panelController->StopFortuneWheelTimer(*timer);
    }
    _spinInputLock.Release();
    _hideInputLock.Release();
    RestoreInitialState();
    if (_panelController != nullptr) _panelController->HidePanelOverlay();
    BasePanel::OnHide();
}

// Returns everything animated to its rest pose and is used by both OnHide and Reset. The flags go
// first, then the sequences, then the poses; in another order a callback or a tween could change
// what was just restored.
void FortuneWheelPanel::RestoreInitialState() {
    _canSpinComplete = false;
    _canIdleRestartAfterResult = false;
    _canCenterAnimationComplete = false;
    _spinSequence.Kill(true);
    _spinSequence = {};
    KillLampSequences();
    _wheelCenterDoneSequence.Kill(true);
    _wheelCenterDoneSequence = {};
    // The spin sequence is already empty here, so UpdatePointer returns early and no click sounds
    // on the jump.
    SetWheelAngle(_initialWheelAngle);
    ResetPointer();
    if (LoadingRewardedView* loading = _loadingView.Get()) loading->Reset();
    for (auto& slice : _sliceViews) {
        if (FortuneWheelSliceView* view = slice.Get()) view->Reset();
    }
    SetActive(_wheelCenter.Get(), true);
    if (engine::GameObject* done = _wheelCenterDone.Get()) {
        done->GetTransform().SetLocalScale(_initialCenterDoneScale);
        done->SetActive(false);
    }
    if (engine::GameObject* check = _wheelCenterCheckmark.Get()) {
        check->GetTransform().SetLocalScale(_initialCheckmarkScale);
        check->SetActive(false);
    }
    for (auto& step : _steps) {
        if (engine::ui::Image* image = step.Get()) image->SetColor(STEP_ACTIVE_COLOR);
    }
    SetActive(_stepPointer.Get(), true);
    SetActive(_timerObject.Get(), false);
    if (VorelPressEffectButton* spin = _spinButton.Get()) spin->GetGameObject().SetActive(true);
    SetLampsDark();
    SetActive(_lampParent.Get(), false);
    // Lets the next showing report its rewarded spin opportunity again.
    _wasRewardedSpinButtonVisible = false;
}

// ---- buttons and state -------------------------------------------------------------------------

void FortuneWheelPanel::OnCloseButtonClicked() {
    if (_panelController == nullptr) return;
    // Keeps further taps out until the hide has finished; OnHide or Reset releases it.
    _hideInputLock.Take(InputLock::MainMenuInputLock(), HIDE_INPUT_LOCK_KEY);
    _panelController->OnCloseButtonClicked();
}

// The lock is taken before TrySpin, so a second tap during the request or the spin is dropped by
// the check above all else. The first callback only refreshes the display; the second ends the
// flow and gives the lock back.
void FortuneWheelPanel::OnSpinButtonClicked() {
    if (_panelController == nullptr || _spinInputLock.IsHeld()) return;
    _spinInputLock.Take(InputLock::MainMenuInputLock(), SPIN_INPUT_LOCK_KEY);
    _panelController->TrySpin(
        [this] {
            RefreshSpinButton();
            RefreshStepState();
        },
        [this] {
            _spinInputLock.Release();
            // The panel may have been closed in the meantime, so the display is refreshed only
            // while it is open; the lock is released either way.
            if (_panelController != nullptr && _panelController->IsOpen()) {
                RefreshSpinButton();
                RefreshStepState();
            }
        });
}

void FortuneWheelPanel::RefreshDailyState() {
    RefreshSpinButton();
    RefreshStepState();
    RefreshSliceAmounts();
    RefreshWheelDoneState();
}

// Chooses what stands under the step marks: the spin button, the loading view or the countdown.
// The button needs a remaining spin and no loading in progress.
void FortuneWheelPanel::RefreshSpinButton() {
    if (_panelController == nullptr) return;
    const bool hasSpin = _panelController->HasRemainingSpin();
    const int remaining = _panelController->GetRemainingSpinCount();
    const bool isFree = _panelController->HasFreeSpin();
    const bool isLoading = _panelController->ShouldShowRewardedLoading();
    const bool isVisible = !isLoading && hasSpin;
    VorelPressEffectButton* spin = _spinButton.Get();
    if (spin != nullptr) spin->GetGameObject().SetActive(isVisible);
    const bool isRewardedVisible = isVisible && !isFree;
    // Sent only when the button turns from not shown to shown as a rewarded spin, so repeated
    // refreshes count once.
    if (isRewardedVisible && !_wasRewardedSpinButtonVisible) TavrixAnalytics::SendEvent("rewarded_ad_opportunity");
    _wasRewardedSpinButtonVisible = isRewardedVisible;
    if (LoadingRewardedView* loading = _loadingView.Get()) {
        if (isLoading) {
            loading->Show();
        } else {
            loading->Hide();
        }
    }
    VorelTimerText* timer = _timerText.Get();
    // With no spin left only the countdown is needed, so the button's label is left alone.
    if (remaining == 0) {
        SetActive(_timerObject.Get(), true);
        if (timer != nullptr) _panelController->StartFortuneWheelTimer(*timer);
        return;
    }
    SetActive(_timerObject.Get(), false);
    if (timer != nullptr) _panelController->StopFortuneWheelTimer(*timer);
    if (spin != nullptr) {
        const std::string label =
            isFree ? LocalizationSystem::Localize("id_free") : "<sprite=5> " + LocalizationSystem::Localize("id_spin");
        spin->SetButtonText(label);
        spin->SetInteractable(true);
    }
}

// Used spins grey out the marks from the left: after 2 spins marks 0 and 1 are grey and the
// pointer stands over mark 2.
void FortuneWheelPanel::RefreshStepState() {
    if (_panelController == nullptr) return;
    const int used = _panelController->GetCompletedSpinCount();
    for (size_t k = 0; k < _steps.size(); ++k) {
        if (engine::ui::Image* step = _steps[k].Get())
            step->SetColor(static_cast<int>(k) < used ? STEP_INACTIVE_COLOR : STEP_ACTIVE_COLOR);
    }
    engine::GameObject* pointer = _stepPointer.Get();
    if (pointer == nullptr) return;
    // The first test also keeps the index into _stepX in range when all the steps are used.
    const bool shown = used < STEP_COUNT && _panelController->GetRemainingSpinCount() > 0;
    pointer->SetActive(shown);
    if (shown) {
        if (auto* rect = engine::ui::RectTransform::Of(*pointer)) rect->SetAnchoredPositionX(_stepX[static_cast<size_t>(used)]);
    }
}

void FortuneWheelPanel::RefreshSliceAmounts() {
    if (_panelController == nullptr) return;
    const auto& slices = _panelController->SliceData();
    // A list of another length cannot be matched to the slices, so the amounts shown stay as they
    // are.
    if (static_cast<int>(slices.size()) != SLICE_COUNT) return;
    for (int i = 0; i < SLICE_COUNT; ++i) {
        if (FortuneWheelSliceView* view = _sliceViews[static_cast<size_t>(i)].Get())
            view->SetRewardAmount(slices[static_cast<size_t>(i)].RewardAmount);
    }
}

bool FortuneWheelPanel::IsDone() const { return _panelController != nullptr && _panelController->GetRemainingSpinCount() <= 0; }

// Sets the finished or unfinished look at once, without animation; PlayDoneAnimation is the
// animated way to the same result.
void FortuneWheelPanel::RefreshWheelDoneState() {
    const bool done = IsDone();
    for (auto& slice : _sliceViews) {
        if (FortuneWheelSliceView* view = slice.Get()) view->SetDoneState(done);
    }
    SetActive(_wheelCenter.Get(), !done);
    SetActive(_wheelCenterDone.Get(), done);
    SetActive(_wheelCenterCheckmark.Get(), done);
}

// Grows the finished disc and then the checkmark from nothing while the normal centre stays
// visible, so there is no hole in the middle at the start. The normal centre goes off when the
// sequence ends.
void FortuneWheelPanel::PlayDoneAnimation() {
    for (auto& slice : _sliceViews) {
        if (FortuneWheelSliceView* view = slice.Get()) view->PlayDoneStateAnimation();
    }
    engine::GameObject* center = _wheelCenter.Get();
    engine::GameObject* done = _wheelCenterDone.Get();
    engine::GameObject* check = _wheelCenterCheckmark.Get();
    if (center == nullptr || done == nullptr || check == nullptr) return;
    center->SetActive(true);
    done->SetActive(true);
    check->SetActive(true);
    // Multiplying the recorded scale by zero gives the start; the tween then returns to that
    // recorded scale, whatever it was.
    done->GetTransform().SetLocalScale(_initialCenterDoneScale * 0.0f);
    check->GetTransform().SetLocalScale(_initialCheckmarkScale * 0.0f);
    _canCenterAnimationComplete = true;
    _wheelCenterDoneSequence.Kill();
    _wheelCenterDoneSequence = engine::Tweens::CreateSequence();
    _wheelCenterDoneSequence.SetLink(GetGameObject());
    _wheelCenterDoneSequence.Insert(
        0.0f, engine::Tweens::Scale(done->GetTransform(), _initialCenterDoneScale, WHEEL_CENTER_DONE_SCALE_DURATION)
                  .SetEase(engine::Ease::OutBack));
    _wheelCenterDoneSequence.Insert(
        WHEEL_CENTER_CHECKMARK_SCALE_DELAY,
        engine::Tweens::Scale(check->GetTransform(), _initialCheckmarkScale, WHEEL_CENTER_CHECKMARK_SCALE_DURATION)
            .SetEase(engine::Ease::OutBack));
    engine::WeakRef<engine::GameObject> centerRef(center);
    _wheelCenterDoneSequence.AppendCallback([this, centerRef] {
        // RestoreInitialState clears the flag, so a sequence ended there does not hide the centre
        // it is about to show.
        if (!_canCenterAnimationComplete) return;
        if (engine::GameObject* object = centerRef.Get()) object->SetActive(false);
    });
}

// ---- the spin ----------------------------------------------------------------------------------

void FortuneWheelPanel::SetWheelAngle(float angle) {
    engine::GameObject* holder = _sliceHolder.Get();
    if (holder == nullptr) return;
    holder->GetTransform().SetLocalRotationZ(angle);
    // Called on each change of angle, which keeps the pointer and the click in step with the
    // wheel.
    UpdatePointer();
}

float FortuneWheelPanel::WheelAngle() const {
    const engine::GameObject* holder = _sliceHolder.Get();
    return holder != nullptr ? holder->GetTransform().LocalRotationZ() : 0.0f;
}

float FortuneWheelPanel::PointerAngle() const {
    const engine::GameObject* pointer = _pointer.Get();
    return pointer != nullptr ? pointer->GetTransform().LocalRotationZ() : 0.0f;
}

// Moves the pointer according to the peg under it. Within the contact band its angle follows the
// wheel directly; on leaving the band it swings back to rest by a short tween.
void FortuneWheelPanel::UpdatePointer() {
    engine::GameObject* pointer = _pointer.Get();
    // Wheel changes outside a spin, such as a restore or a resumed landing, neither move the
    // pointer nor click.
    if (pointer == nullptr || !_spinSequence.IsActive()) return;
    const float a = FloorMod(WheelAngle(), SLICE_ANGLE);
    const bool inContact = a >= POINTER_LEAVE_ANGLE && a <= POINTER_APPROACH_ANGLE;
    if (inContact) {
        // Counts and sounds once per peg, on entering the band, not on each frame spent inside it.
        if (!_isPointerInContact) {
            _isPointerInContact = true;
            ++_clickCount;
            PlaySound(static_cast<int>(SoundType::WheelClick));
        }
        // A new peg can arrive before the swing back has ended; without the kill both would set
        // the pointer's angle.
        _pointerResetSequence.Kill();
        _isPointerResetting = false;
        // 0 at the approach edge, where the peg first touches, and 1 at the leave edge, just
        // before it slips off. When the wheel rolls back while settling, the push shrinks the same
        // way.
        const float push = std::clamp(
            _pointerDeflectionCurve.Evaluate((POINTER_APPROACH_ANGLE - a) / (POINTER_APPROACH_ANGLE - POINTER_LEAVE_ANGLE)), 0.0f,
            1.0f);
        // The wheel turns clockwise, so a peg pushes the pointer's tip to the right.
        pointer->GetTransform().SetLocalRotationZ(_initialPointerAngle - POINTER_MAX_ROTATION * push);
        return;
    }
    if (!_isPointerInContact) return;
    _isPointerInContact = false;
    _isPointerResetting = true;
    // Wraps the difference into -180 to 180, so the pointer takes the short way: 350 becomes 530
    // modulo 360 = 170, minus 180 = -10.
    float from = FloorMod(pointer->GetTransform().LocalRotationZ() - _initialPointerAngle + 180.0f, FULL_ROTATION) - 180.0f;
    engine::WeakRef<engine::GameObject> pointerRef(pointer);
    const float initial = _initialPointerAngle;
    _pointerResetSequence.Kill();
    _pointerResetSequence = engine::Tweens::CreateSequence();
    _pointerResetSequence.SetLink(GetGameObject());
    _pointerResetSequence.Append(engine::Tweens::Virtual(from, 0.0f, POINTER_RESET_DURATION, [pointerRef, initial](float value) {
                                     if (engine::GameObject* object = pointerRef.Get())
                                         object->GetTransform().SetLocalRotationZ(initial + value);
                                 }).SetEase(_pointerResetCurve));
    _pointerResetSequence.AppendCallback([this] { _isPointerResetting = false; });
}

void FortuneWheelPanel::ResetPointer() {
    _pointerResetSequence.Kill();
    _pointerResetSequence = {};
    _isPointerResetting = false;
    if (engine::GameObject* pointer = _pointer.Get()) pointer->GetTransform().SetLocalRotationZ(_initialPointerAngle);
    // Taken from the present angle, so a wheel already resting on a peg does not click when the
    // next spin begins.
    _isPointerInContact = IsPointerOnPeg(WheelAngle());
}

// Plays one spin: optional delay, the long turn, the settling, an optional pause, then the result
// lamps and onComplete. A spin still running is ended first without its onComplete.
void FortuneWheelPanel::StartSpinAnimation(int targetSliceIndex, bool isRewardedSpin, std::function<void()> onComplete) {
    _canSpinComplete = false;
    _spinSequence.Kill(true);
    _spinSequence = {};
    // Many spins in a day must not run the angle far from zero.
    SetWheelAngle(FloorMod(WheelAngle(), FULL_ROTATION));
    ResetPointer();
    const float offset = engine::Random::Range(LANDING_OFFSET_MIN, LANDING_OFFSET_MAX);
    // The upper bound is exclusive, so the largest loop count is one below it.
    const int loops = engine::Random::Range(SPIN_MIN_LOOP_COUNT, SPIN_MAX_LOOP_COUNT_EXCLUSIVE);
    const float back = engine::Random::Range(NON_CONTACT_SETTLE_MIN_ANGLE, NON_CONTACT_SETTLE_MAX_ANGLE);
    const SpinPlan plan = PlanSpin(WheelAngle(), targetSliceIndex, isRewardedSpin, offset, loops, back);
    _lastSpinPlan = plan;
    // The lamps get the wheel's delay, so on a rewarded spin both start together.
    StartSpinLamps(plan.Delay);
    _canSpinComplete = true;
    // Both tweens read and write through these two, so pegs also push the pointer during the
    // settling.
    auto getter = [this] { return WheelAngle(); };
    auto setter = [this](float angle) { SetWheelAngle(angle); };
    _spinSequence = engine::Tweens::CreateSequence();
    _spinSequence.SetLink(GetGameObject());
    _spinSequence.Insert(plan.Delay, engine::Tweens::To(getter, setter, plan.TargetAngle, plan.Duration).SetEase(_spinCurve));
    engine::Tween settle = engine::Tweens::To(getter, setter, plan.SettleAngle, plan.SettleDuration);
    if (plan.RestsOnPeg) {
        settle.SetEase(_settleCurve);
    } else {
        settle.SetEase(engine::Ease::InOutSine);
    }
    _spinSequence.Append(settle);
    if (plan.SettlePause > 0.0f) _spinSequence.AppendInterval(plan.SettlePause);
    // The flag is cleared before onComplete runs, so one spin reports its end once, even if the
    // callback starts something new.
    _spinSequence.AppendCallback([this, onComplete = std::move(onComplete)] {
        if (!_canSpinComplete) return;
        _canSpinComplete = false;
        ResetPointer();
        StartResultLamps();
        if (onComplete) onComplete();
    });
}

// Shows a landing without spinning: the wheel jumps to the slice, the result lamps flash, and pay
// runs the reward flow. The input lock is held until pay calls the function it was given.
void FortuneWheelPanel::ResumeLanding(int sliceIndex, std::function<void(std::function<void()> onFlowComplete)> pay) {
    _spinSequence.Kill();
    _spinSequence = {};
    // The same rule as a planned stop, 60 times the slice minus an offset, with a fixed offset
    // instead of a random one.
    SetWheelAngle(SLICE_ANGLE * static_cast<float>(sliceIndex) - RESUME_LANDING_OFFSET);
    ResetPointer();
    _spinInputLock.Take(InputLock::MainMenuInputLock(), SPIN_INPUT_LOCK_KEY);
    StartResultLamps();
    if (!pay) return;
    pay([this] {
        _spinInputLock.Release();
        if (_panelController != nullptr && _panelController->IsOpen()) {
            RefreshSpinButton();
            RefreshStepState();
        }
    });
}

// Runs the slice's own collect animation and hands it two steps: the coin flight and the end of
// the flow. If the view or the controller is missing, onComplete is called at once, so the caller
// is not left waiting.
void FortuneWheelPanel::PlayRewardCollectAnimation(int sliceIndex, int updatedRewardAmount, std::function<void()> onComplete) {
    FortuneWheelSliceView* view = GetSliceView(sliceIndex);
    if (view == nullptr || _panelController == nullptr) {
        if (onComplete) onComplete();
        return;
    }
    RefreshStepState();
    FortuneWheelPanelController* controller = _panelController;
    // Weak, because the coins can land after the holder is gone; the amount is then not written.
    engine::WeakRef<CoinHolderView> coinsRef = _coinHolderView;
    engine::ui::RectTransform* icon = view->RewardIconRectTransform();
    auto flight = [controller, coinsRef, icon] {
        controller->PlayCoinCollectAnimation(icon, nullptr, [controller, coinsRef] {
            if (CoinHolderView* coins = coinsRef.Get()) coins->SetCoinAmount(controller->GetCoinAmount());
        });
    };
    auto done = [this, onComplete = std::move(onComplete)] {
        // Only the last spin of the day changes the centre and brings up the countdown.
        if (IsDone()) {
            RefreshSpinButton();
            PlayDoneAnimation();
        }
        if (onComplete) onComplete();
    };
    view->PlayRewardCollectAnimation(updatedRewardAmount, std::move(flight), std::move(done),
                                     [this](int sound) { PlaySound(sound); });
}

engine::Transform* FortuneWheelPanel::GetCoinImageTransform() const {
    const CoinHolderView* coins = _coinHolderView.Get();
    return coins != nullptr ? coins->GetCoinImageTransform() : nullptr;
}

void FortuneWheelPanel::StartCoinHolderHitEffect() {
    if (CoinHolderView* coins = _coinHolderView.Get()) coins->StartHitEffect();
}

// ---- lamps -------------------------------------------------------------------------------------

void FortuneWheelPanel::SetLampsDark() {
    for (auto& lamp : _lamps) {
        if (engine::ui::Image* image = lamp.Get()) image->SetAlpha(0.0f);
    }
}

// Odd lamps lit and even ones dark: the picture shown before the idle blink starts, and the one it
// starts from.
void FortuneWheelPanel::SetIdleLampPattern() {
    for (size_t k = 0; k < _lamps.size(); ++k) {
        if (engine::ui::Image* image = _lamps[k].Get()) image->SetAlpha(k % 2 == 1 ? 1.0f : 0.0f);
    }
}

// All three patterns fade the same images, so the spin and result patterns stop every other one
// before they start.
void FortuneWheelPanel::KillLampSequences() {
    _idleLampSequence.Kill();
    _idleLampSequence = {};
    _spinLampSequence.Kill();
    _spinLampSequence = {};
    _resultLampSequence.Kill();
    _resultLampSequence = {};
}

void FortuneWheelPanel::StartIdleLamps() {
    if (!_canLampsPlay) return;
    _idleLampSequence.Kill();
    SetIdleLampPattern();
    _idleLampSequence = engine::Tweens::CreateSequence();
    _idleLampSequence.SetLink(GetGameObject());
    for (size_t k = 0; k < _lamps.size(); ++k) {
        engine::ui::Image* image = _lamps[k].Get();
        if (image == nullptr) continue;
        // Even and odd lamps use different times within one loop, which makes the two groups blink
        // separately.
        const bool even = k % 2 == 0;
        const float in = even ? IDLE_LAMP_EVEN_FADE_IN_TIME : IDLE_LAMP_ODD_FADE_IN_TIME;
        const float out = even ? IDLE_LAMP_EVEN_FADE_OUT_TIME : IDLE_LAMP_ODD_FADE_OUT_TIME;
        _idleLampSequence.Insert(in, engine::Tweens::Fade(*image, 1.0f, IDLE_LAMP_FADE_DURATION).SetEase(engine::Ease::Linear));
        _idleLampSequence.Insert(out, engine::Tweens::Fade(*image, 0.0f, IDLE_LAMP_FADE_DURATION).SetEase(engine::Ease::Linear));
    }
    // Repeats without end; KillLampSequences or another StartIdleLamps stops it.
    _idleLampSequence.SetLoops(-1);
}

void FortuneWheelPanel::StartSpinLamps(float delay) {
    KillLampSequences();
    if (!_canLampsPlay) return;
    SetLampsDark();
    const int n = static_cast<int>(_lamps.size());
    _spinLampSequence = engine::Tweens::CreateSequence();
    _spinLampSequence.SetLink(GetGameObject());
    for (int k = 0; k < n; ++k) {
        engine::ui::Image* image = _lamps[static_cast<size_t>(k)].Get();
        if (image == nullptr) continue;
        // The light runs from the last lamp to lamp 0, and the dark follows n steps later. With
        // four lamps, lamp 3 would light at step 0 and lamp 0 at step 3, then lamp 3 would go out
        // at step 4 and lamp 0 at step 7.
        const float in = static_cast<float>(n - 1 - k) * SPIN_LAMP_STEP_INTERVAL;
        const float out = static_cast<float>(2 * n - 1 - k) * SPIN_LAMP_STEP_INTERVAL;
        _spinLampSequence.Insert(in, engine::Tweens::Fade(*image, 1.0f, SPIN_LAMP_FADE_DURATION).SetEase(engine::Ease::Linear));
        _spinLampSequence.Insert(out, engine::Tweens::Fade(*image, 0.0f, SPIN_LAMP_FADE_DURATION).SetEase(engine::Ease::Linear));
    }
    _spinLampSequence.SetLoops(-1);
    _spinLampSequence.SetDelay(delay);
}

void FortuneWheelPanel::StartResultLamps() {
    KillLampSequences();
    if (!_canLampsPlay) return;
    SetLampsDark();
    // Set after the old sequences are killed; hiding the panel clears it, so a late completion
    // cannot restart the idle lamps.
    _canIdleRestartAfterResult = true;
    _resultLampSequence = engine::Tweens::CreateSequence();
    _resultLampSequence.SetLink(GetGameObject());
    for (auto& lamp : _lamps) {
        engine::ui::Image* image = lamp.Get();
        if (image == nullptr) continue;
        _resultLampSequence.Insert(RESULT_LAMP_FADE_IN_TIME,
                                   engine::Tweens::Fade(*image, 1.0f, RESULT_LAMP_FADE_DURATION).SetEase(engine::Ease::Linear));
        _resultLampSequence.Insert(RESULT_LAMP_FADE_OUT_TIME,
                                   engine::Tweens::Fade(*image, 0.0f, RESULT_LAMP_FADE_DURATION).SetEase(engine::Ease::Linear));
    }
    // A finite count, unlike the other two patterns, because its completion hands over to the idle
    // blink.
    _resultLampSequence.SetLoops(RESULT_LAMP_LOOP_COUNT);
    _resultLampSequence.OnComplete([this] {
        if (!_canIdleRestartAfterResult || _panelController == nullptr || !_panelController->IsOpen()) return;
        _canIdleRestartAfterResult = false;
        StartIdleLamps();
    });
}

float FortuneWheelPanel::LampAlpha(int index) const {
    // at() throws for an index out of range, while a lost image reads as dark.
    const engine::ui::Image* image = _lamps.at(static_cast<size_t>(index)).Get();
    return image != nullptr ? image->GetColor().a : 0.0f;
}

// ---- queries -----------------------------------------------------------------------------------

void FortuneWheelPanel::PlaySound(int soundType) const {
    // Takes the sound as a plain number, the form in which the slice view's callback passes it.
    SoundManager* sound = _panelController != nullptr ? _panelController->GetSoundManager() : nullptr;
    if (sound != nullptr) sound->PlaySound(static_cast<SoundType>(soundType));
}

VorelButton* FortuneWheelPanel::GetCloseButton() const { return _closeButton.Get(); }

FortuneWheelSliceView* FortuneWheelPanel::GetSliceView(int index) const {
    // Out of range gives null, which PlayRewardCollectAnimation treats as nothing to animate.
    if (index < 0 || index >= SLICE_COUNT) return nullptr;
    return _sliceViews[static_cast<size_t>(index)].Get();
}

bool FortuneWheelPanel::IsCollecting() const {
    for (const auto& slice : _sliceViews) {
        if (const FortuneWheelSliceView* view = slice.Get(); view != nullptr && view->IsCollecting()) return true;
    }
    return false;
}

bool FortuneWheelPanel::IsDoneShown() const {
    // The checkmark stands for the whole finished state, since both ways into it switch it on.
    const engine::GameObject* check = _wheelCenterCheckmark.Get();
    return check != nullptr && check->ActiveSelf();
}

bool FortuneWheelPanel::IsStepActive(int index) const {
    const engine::ui::Image* image = _steps.at(static_cast<size_t>(index)).Get();
    // Compares the colour itself, so it tells what is on screen, not what the controller's count
    // says.
    return image != nullptr && image->GetColor() == STEP_ACTIVE_COLOR;
}

// The back key uses the close button, so it follows the same path and takes the same lock.
engine::ui::Button* FortuneWheelPanel::GetBackKeyButton() const { return _closeButton.Get(); }
