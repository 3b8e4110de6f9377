/*
 * Builds the leaderboard tile and runs its animations on two separate levels: the animator scales
 * only the icon, while the hit sequence scales the whole tile, so the two can overlap without
 * overwriting each other. Initialize records the rest scales and positions that later resets
 * return to, so it belongs after Create and before any animation. New ranks end in SetRankVisual,
 * either at once or from a callback inside the hit sequence. Hide stops the season timer and both
 * sequences and puts the moving parts back at rest, so the next Show starts from a known pose.
 */
#include "MainMenuScope/UI/MainPanel/Views/LeaderboardMenuView.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "ApplicationScope/UI/VorelButton.h"
#include "ApplicationScope/UI/VorelText.h"
#include "ApplicationScope/UI/WidgetBuilder.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "Core/ScopeSystem/Utility/InputLock.h"
#include "Core/UISystem/Components/UIBuilder.h"
#include "MainMenuScope/UI/MainPanel/MainPanelController.h"
#include "MainMenuScope/UI/MainPanel/Views/MenuTimerText.h"
#include "MainMenuScope/UI/MainPanel/Views/MenuViewBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/RectTransform.h"

namespace {
using engine::ui::Color;
// Indexed by rank - 1, so rank 1 takes the first colour and rank 3 the last.
constexpr std::array<Color, LeaderboardMenuView::MEDAL_COUNT> MEDAL_COLORS = {
    Color::FromBytes(255, 200, 40), Color::FromBytes(200, 210, 225), Color::FromBytes(215, 140, 80)};
constexpr Color MEDAL_TEXT_COLOR = Color::FromBytes(40, 32, 24);  // dark on gold, silver and bronze alike
constexpr Color RANK_TILE_COLOR = Color::FromBytes(64, 112, 200);
constexpr Color OFFLINE_COLOR = Color::FromBytes(120, 128, 150);
constexpr Color STARTED_LABEL_COLOR = Color::FromBytes(36, 120, 52);  // white reads on it (5.5:1)
constexpr float IDLE_LENGTH = 2.4f;                                   // one slow breath of the icon
constexpr float IDLE_SCALE_AMPLITUDE = 0.04f;
constexpr float RANK_UPDATE_LENGTH = 0.45f;  // the icon swells once with the new rank
constexpr float RANK_UPDATE_SCALE_AMPLITUDE = 0.18f;
// The text getters return references, so their fallback has to be a string that outlives the call.
const std::string EMPTY;

void SetUniformScale(engine::GameObject* object, float scale) {
    if (object != nullptr) object->GetTransform().SetLocalScale({scale, scale, 1.0f});
}
}  // namespace

LeaderboardMenuView& LeaderboardMenuView::Create(engine::GameObject& parent, engine::Vector2 position) {
    UIBuilder::EnsureSprites();
    engine::ui::RectTransform& rect =
        UIBuilder::CreateRect("LeaderboardMenuView", parent, {0.5f, 0.5f}, position, {200.0f, 220.0f});
    engine::GameObject& root = rect.GetGameObject();
    auto& view = root.AddComponent<LeaderboardMenuView>();
    VorelButton& button =
        WidgetBuilder::CreateButton("Button", root, {0.5f, 0.5f}, {0.0f, 0.0f}, {200.0f, 220.0f}, MenuViewBuilder::TILE_COLOR);
    view._button = &button;
    // The medal, the number tile, the empty place and the burst all hang under the icon and scale
    // with it. The countdown hangs under the button and the "started" label under the root, so the
    // icon's breathing leaves both alone.
    engine::ui::RectTransform& icon =
        UIBuilder::CreateRect("Icon", button.GetGameObject(), {0.5f, 0.5f}, {0.0f, 24.0f}, {120.0f, 120.0f});
    view._icon = &icon.GetGameObject();
    engine::ui::RectTransform& medal = UIBuilder::CreateStretched("Medal", icon.GetGameObject());
    view._medalImage = &UIBuilder::AddImage(medal.GetGameObject(), UIBuilder::CIRCLE_SPRITE, MEDAL_COLORS[0]);
    // The medal carries its place: a plain gold disc reads as a coin.
    view._medalText = &WidgetBuilder::AddLabel(medal.GetGameObject(), 64.0f, MEDAL_TEXT_COLOR);
    engine::ui::RectTransform& regular = UIBuilder::CreateStretched("Regular", icon.GetGameObject());
    view._rankTileImage = &UIBuilder::AddImage(regular.GetGameObject(), UIBuilder::PANEL_SPRITE, RANK_TILE_COLOR);
    view._rankText = &WidgetBuilder::AddLabel(regular.GetGameObject(), 56.0f);
    view._regularGroup = &regular.GetGameObject();
    engine::ui::RectTransform& empty = UIBuilder::CreateStretched("EmptyRank", icon.GetGameObject());
    UIBuilder::AddImage(empty.GetGameObject(), UIBuilder::CIRCLE_SPRITE, Color::White().WithAlpha(0.25f));
    WidgetBuilder::AddLabel(empty.GetGameObject(), 56.0f, Color::White(), "-");
    view._emptyRank = &empty.GetGameObject();
    view._timerLabel = &MenuViewBuilder::AddCaption(button.GetGameObject(), "Timer", {0.0f, -72.0f}, {190.0f, 56.0f}, 40.0f);
    // The countdown component writes to the same label as SetTimerText, so whichever writes last
    // is what the player sees.
    auto& timer = view._timerLabel.Get()->GetGameObject().AddComponent<MenuTimerText>();
    timer.SetLabel(view._timerLabel.Get());
    view._timerText = &timer;
    view._hitEffect = &MenuViewBuilder::AddBurst(icon.GetGameObject(), 10);
    // Win tokens rise from the tile's lower half towards the icon.
    view._collectSpawnArea = &UIBuilder::CreateRect("CollectSpawn", root, {0.5f, 0.5f}, {0.0f, -50.0f}, {160.0f, 90.0f});

    // The "started" label unrolls over the tile's foot, on the countdown line, a little wider
    // than the tile so that the longest translations fit on one line.
    engine::ui::RectTransform& label = UIBuilder::CreateRect("StartedLabel", root, {0.5f, 0.0f}, {0.0f, 40.0f}, {240.0f, 76.0f});
    engine::ui::RectTransform& panel = UIBuilder::CreateStretched("Panel", label.GetGameObject());
    UIBuilder::AddImage(panel.GetGameObject(), UIBuilder::PILL_SPRITE, STARTED_LABEL_COLOR);
    engine::ui::RectTransform& labelText =
        UIBuilder::CreateRect("Text", label.GetGameObject(), {0.5f, 0.5f}, {0.0f, 0.0f}, {224.0f, 64.0f});
    view._startedText = &WidgetBuilder::AddLabel(labelText.GetGameObject(), 44.0f);
    view._startedText.Get()->SetFontAutoSize(30.0f, 44.0f);
    view._startedLabel = &label.GetGameObject();
    view._startedLabelPanel = &panel;
    view._startedLabelTextRect = &labelText;
    label.GetGameObject().SetActive(false);

    auto& animator = root.AddComponent<engine::ui::Animator>();
    animator.AddState(IDLE_STATE, IDLE_LENGTH, true, ANIMATOR_LAYER);
    animator.AddState(RANK_UPDATE_STATE, RANK_UPDATE_LENGTH, false, ANIMATOR_LAYER);
    animator.SetDefaultState(IDLE_STATE, ANIMATOR_LAYER);
    // The samplers hold a weak reference to the icon rather than a pointer, and SetUniformScale
    // ignores null, so a sample taken after the icon is gone does nothing.
    engine::WeakRef<engine::GameObject> iconRef(&icon.GetGameObject());
    // A full sine wave: scale 1 at t = 0, 1.04 at 0.25, 0.96 at 0.75 and 1 again at t = 1, so the
    // loop repeats without a jump.
    animator.SetStateSampler(IDLE_STATE, [iconRef](float t) {
        SetUniformScale(iconRef.Get(), 1.0f + IDLE_SCALE_AMPLITUDE * std::sin(2.0f * std::numbers::pi_v<float> * t));
    });
    // Half a sine wave: 1 at t = 0, 1.18 at 0.5 and back to 1 at t = 1. It ends on the size idle
    // starts from, so the handover is not visible.
    animator.SetStateSampler(RANK_UPDATE_STATE, [iconRef](float t) {
        SetUniformScale(iconRef.Get(), 1.0f + RANK_UPDATE_SCALE_AMPLITUDE * std::sin(std::numbers::pi_v<float> * t));
    });
    view._animator = &animator;
    view._animatorStateEndConnection =
        animator.OnStateEnd.Subscribe([&view](const std::string& state) { view.OnAnimatorStateEnd(state); });
    // A new tile starts on the empty look, so exactly one of the three rank groups is active
    // before a real rank arrives.
    view.SetRankVisual(0);
    root.SetActive(false);
    return view;
}

void LeaderboardMenuView::Initialize(MainPanelController& mainPanelController) {
    _controller = &mainPanelController;
    // Call this while the tile is at rest. If it ran in the middle of a hit, a scale such as 0.9
    // would be recorded as the default and later resets would return to it.
    _defaultScale = GetTransform().LocalScale();
    if (engine::GameObject* label = _startedLabel.Get()) _startedLabelDefaultScale = label->GetTransform().LocalScale();
    if (engine::ui::RectTransform* panel = _startedLabelPanel.Get()) _startedLabelPanelDefaultScale = panel->LocalScale();
    if (engine::ui::RectTransform* text = _startedLabelTextRect.Get()) {
        _startedTextDefaultScale = text->LocalScale();
        _startedTextRestAnchoredPosition = text->AnchoredPosition();
    }
    BindButton(true);
}

// Binds the button from scratch, because the input lock is handed over only in the button's own
// Initialize; that is how SetTutorialClickMode can change it later. The listener copies the
// controller pointer, so a new controller takes effect through this rebinding.
void LeaderboardMenuView::BindButton(bool withInputLock) {
    VorelButton* button = _button.Get();
    if (button == nullptr) return;
    button->ResetButton();
    button->Initialize(withInputLock ? &InputLock::MainMenuInputLock() : nullptr, SoundType::UIClickNoSlide);
    MainPanelController* controller = _controller;
    button->AddClickListener([controller] {
        if (controller != nullptr) controller->OnLeaderboardButtonClicked();
    });
}

void LeaderboardMenuView::Reset() {
    Hide();
    if (VorelButton* button = _button.Get()) button->ResetButton();
}

// Starts the countdown and refreshes the localized label, but does not choose a rank look: the
// last one set stays until SetRankVisual, UpdateRank or ShowOffline changes it.
void LeaderboardMenuView::Show() {
    GetGameObject().SetActive(true);
    if (_controller != nullptr) _controller->StartLeaderboardSeasonTimer(*_timerText.Get());
    if (VorelText* started = _startedText.Get()) started->SetText(LocalizationSystem::Localize("id_started"));
}

void LeaderboardMenuView::Hide() {
    if (_controller != nullptr) _controller->StopLeaderboardSeasonTimer(*_timerText.Get());
    // Cleared before ResetHitState, which reads the flag: if it were still set, the icon would be
    // paused again and stand still at the next Show.
    _isIdleHeld = false;  // a flight cut short by the hide never resumes it
    ResetHitState();
    // The sequence is stopped before the look is restored, since a running tween could overwrite
    // the restored pose. Restoring and deactivating the label here does the work of the sequence's
    // own final callback.
    KillStartedLabelSequence();
    RestoreStartedLabelLook();
    if (engine::GameObject* label = _startedLabel.Get()) label->SetActive(false);
    if (engine::ui::Image* tile = _rankTileImage.Get()) tile->SetColor(RANK_TILE_COLOR);
    // A button disabled before the hide does not stay disabled for the next Show.
    SetButtonInteractable(true);
    GetGameObject().SetActive(false);
}

void LeaderboardMenuView::SetTimerText(const std::string& text) {
    if (VorelText* label = _timerLabel.Get()) label->SetText(text);
}

// Keeps exactly one of the medal, number and empty groups active. Rank 2 shows the medal in
// MEDAL_COLORS[1] with the text "2" and sets _medalRank to 2; rank 17 shows the number tile with
// "17" and sets _medalRank to 0; zero and negative ranks show the empty place.
void LeaderboardMenuView::SetRankVisual(int rank) {
    // These two steps undo ShowOffline, which recolours the number tile and hides its label.
    if (engine::ui::Image* tile = _rankTileImage.Get()) tile->SetColor(RANK_TILE_COLOR);
    if (VorelText* text = _rankText.Get()) text->GetGameObject().SetActive(true);
    const bool isMedal = rank >= 1 && rank <= MEDAL_COUNT;
    const bool isNumber = rank > MEDAL_COUNT;
    if (engine::ui::Image* medal = _medalImage.Get()) {
        medal->GetGameObject().SetActive(isMedal);
        if (isMedal) medal->SetColor(MEDAL_COLORS[static_cast<size_t>(rank - 1)]);
    }
    if (VorelText* text = _medalText.Get()) text->SetText(isMedal ? std::to_string(rank) : EMPTY);
    if (engine::GameObject* regular = _regularGroup.Get()) regular->SetActive(isNumber);
    if (VorelText* text = _rankText.Get(); text != nullptr && isNumber) text->SetText(std::to_string(rank));
    if (engine::GameObject* empty = _emptyRank.Get()) empty->SetActive(rank < 1);
    _rankLook = isMedal ? RankLook::Medal : (isNumber ? RankLook::Number : RankLook::Empty);
    _medalRank = isMedal ? rank : 0;
}

// Borrows the number tile for the offline look by hiding its label and changing its colour. The
// next SetRankVisual reverses both.
void LeaderboardMenuView::ShowOffline() {
    if (engine::ui::Image* medal = _medalImage.Get()) medal->GetGameObject().SetActive(false);
    if (engine::GameObject* empty = _emptyRank.Get()) empty->SetActive(false);
    if (engine::GameObject* regular = _regularGroup.Get()) regular->SetActive(true);
    if (VorelText* text = _rankText.Get()) text->GetGameObject().SetActive(false);
    if (engine::ui::Image* tile = _rankTileImage.Get()) tile->SetColor(OFFLINE_COLOR);
    // The countdown is stopped before the offline text is written, or its next update could
    // replace that text. Within this class only Show starts it again.
    if (_controller != nullptr) _controller->StopLeaderboardSeasonTimer(*_timerText.Get());
    SetTimerText(LocalizationSystem::Localize("id_offline"));
    _rankLook = RankLook::Offline;
    _medalRank = 0;
}

// The instant path first stops a running hit, so a pending callback with an older rank cannot
// overwrite the new one. The animated path changes the look from inside the sequence, so
// GetRankLook and GetMedalRank may still report the old rank right after the call.
void LeaderboardMenuView::UpdateRank(int rank, bool isInstant) {
    if (isInstant) {
        ResetHitState();
        SetRankVisual(rank);
        return;
    }
    PlayHitAnimation(rank, true);
}

// The rank 0 is only a filler: with updateRank false, the callback never reads it.
void LeaderboardMenuView::PlayItemHit() { PlayHitAnimation(0, false); }

void LeaderboardMenuView::ResetHitState() {
    if (_hitSequence.IsActive()) _hitSequence.Kill(false);
    _hitSequence = {};
    GetTransform().SetLocalScale(_defaultScale);
    // A held idle is held again rather than played, so an instant rank update during a token
    // flight does not set the icon breathing.
    if (_isIdleHeld) {
        HoldIdleAnimation();
    } else {
        PlayAnimatorState(IDLE_STATE);
    }
    if (engine::ui::ParticleSystem* effect = _hitEffect.Get()) effect->Stop(true, true);
}

// ---- animator ----

void LeaderboardMenuView::PlayAnimatorState(const char* state) {
    engine::ui::Animator* animator = _animator.Get();
    if (animator == nullptr) return;
    // HoldIdleAnimation leaves the speed at 0, and a state played at that speed would not advance,
    // so the normal speed is set first.
    animator->SetSpeed(ANIMATOR_DEFAULT_SPEED);
    animator->Play(state, ANIMATOR_LAYER, 0.0f);
}

void LeaderboardMenuView::OnAnimatorStateEnd(const std::string& state) {
    // A rank update breathes on in the idle state; a held idle is not woken by it.
    if (state == RANK_UPDATE_STATE && !_isIdleHeld) PlayAnimatorState(IDLE_STATE);
}

void LeaderboardMenuView::HoldIdleAnimation() {
    engine::ui::Animator* animator = _animator.Get();
    if (animator == nullptr) return;
    // The first frame of idle is scale 1, so the icon waits at its rest size. Holding twice is
    // harmless, as it only returns to the same frame.
    animator->PlayInFixedTime(IDLE_STATE, ANIMATOR_LAYER, 0.0f);
    animator->SetSpeed(ANIMATOR_PAUSED_SPEED);
    _isIdleHeld = true;
}

void LeaderboardMenuView::ResumeIdleAnimation() {
    // Without a hold this does nothing, so a stray call neither restarts the current breath nor
    // cuts off a rank update.
    if (!_isIdleHeld) return;
    _isIdleHeld = false;
    PlayAnimatorState(IDLE_STATE);
}

// ---- the "started" label ----

void LeaderboardMenuView::KillStartedLabelSequence() {
    if (_startedLabelSequence.IsActive()) _startedLabelSequence.Kill(false);
    _startedLabelSequence = {};
}

void LeaderboardMenuView::RestoreStartedLabelLook() {
    if (engine::GameObject* label = _startedLabel.Get()) label->GetTransform().SetLocalScale(_startedLabelDefaultScale);
    if (engine::ui::RectTransform* panel = _startedLabelPanel.Get()) panel->SetLocalScale(_startedLabelPanelDefaultScale);
    if (engine::ui::RectTransform* text = _startedLabelTextRect.Get()) {
        text->SetLocalScale(_startedTextDefaultScale);
        text->SetAnchoredPosition(_startedTextRestAnchoredPosition);
    }
    // 1 means fully unrolled, not visible: the value is also 1 after Hide. IsStartedLabelShown
    // tells whether the label is on screen.
    _startedLabelProgress = 1.0f;
}

// Sets the unrolled share of the label, from 0 (no width) to 1 (full width). Only x is scaled, so
// the height stays constant. Below 1 the text position relies on the rest centre and rest x that
// PlayStartedLabelSequence measures beforehand.
void LeaderboardMenuView::SetStartedLabelProgress(float progress) {
    _startedLabelProgress = progress;
    if (engine::ui::RectTransform* panel = _startedLabelPanel.Get()) {
        const engine::Vector3 scale = _startedLabelPanelDefaultScale;
        panel->SetLocalScale({scale.x * progress, scale.y, scale.z});
    }
    engine::ui::RectTransform* text = _startedLabelTextRect.Get();
    if (text == nullptr) return;
    // At full width the recorded values are written back as they were, so no rounding from the
    // formula below remains in the rest pose.
    if (progress >= 1.0f) {
        text->SetLocalScale(_startedTextDefaultScale);
        text->SetAnchoredPosition(_startedTextRestAnchoredPosition);
        return;
    }
    // The text shrinks with the panel about the label's origin: its centre slides to centre × p.
    const engine::Vector3 scale = _startedTextDefaultScale;
    text->SetLocalScale({scale.x * progress, scale.y, scale.z});
    const engine::Vector3 local = text->LocalPosition();
    // With rest x and rest centre both at 10 and progress 0.25, the new x is 10 - 10 * 0.75 = 2.5,
    // a quarter of the original distance.
    text->SetLocalPosition({_startedTextRestLocalX - _startedTextRestCentreX * (1.0f - progress), local.y, local.z});
}

void LeaderboardMenuView::PlayStartedLabelSequence() {
    engine::GameObject* label = _startedLabel.Get();
    engine::ui::RectTransform* text = _startedLabelTextRect.Get();
    if (label == nullptr || text == nullptr) return;
    KillStartedLabelSequence();
    label->SetActive(true);
    // A restart can catch the label half rolled, so it is put back to full size before the corners
    // are measured; otherwise the shrunken text would give a wrong rest position.
    RestoreStartedLabelLook();
    // The text's rest centre in the label's space: the middle of its leftmost and rightmost corner.
    float left = 0.0f;
    float right = 0.0f;
    const std::array<engine::Vector3, WORLD_CORNER_COUNT> corners = text->GetWorldCorners();
    for (size_t i = 0; i < corners.size(); ++i) {
        // Converting to the label's space keeps the tile's own position and scale out of the
        // result, even during a hit. The first corner seeds both bounds, so text lying wholly on
        // one side of the origin is not stretched to include 0.
        const float x = label->GetTransform().InverseTransformPoint(corners[i]).x;
        left = i == 0 ? x : std::min(left, x);
        right = i == 0 ? x : std::max(right, x);
    }
    _startedTextRestCentreX = (left + right) * 0.5f;
    _startedTextRestLocalX = text->LocalPosition().x;
    // Collapsed right away, so the label does not appear at full width before the first tween
    // update.
    SetStartedLabelProgress(0.0f);
    auto apply = [this](float progress) { SetStartedLabelProgress(progress); };
    // Unrolls for 0.15 s, holds for 1 s and rolls back for 0.15 s, 1.3 s in total.
    _startedLabelSequence = engine::Tweens::CreateSequence();
    _startedLabelSequence.SetLink(*label);
    _startedLabelSequence.Append(
        engine::Tweens::Virtual(0.0f, 1.0f, STARTED_LABEL_INTRO_DURATION, apply).SetEase(engine::Ease::OutQuad));
    _startedLabelSequence.AppendInterval(STARTED_LABEL_HOLD_DURATION);
    _startedLabelSequence.Append(
        engine::Tweens::Virtual(1.0f, 0.0f, STARTED_LABEL_INTRO_DURATION, apply).SetEase(engine::Ease::InQuad));
    _startedLabelSequence.AppendCallback([this] {
        // The label is deactivated before its look is restored, so the return to full width is not
        // seen.
        if (engine::GameObject* shown = _startedLabel.Get()) shown->SetActive(false);
        RestoreStartedLabelLook();
    });
}

// Runs one hit on the tile: it shrinks to 0.9 of its rest scale by 0.15 s, stays there until 0.2 s
// and is back at full size by 0.4 s. The rank change or the burst fires at the start.
void LeaderboardMenuView::PlayHitAnimation(int rank, bool updateRank) {
    if (_hitSequence.IsActive()) _hitSequence.Kill(false);
    engine::Transform& transform = GetTransform();
    // Every hit starts from the rest scale, so quick successive hits do not begin from an already
    // shrunken tile.
    transform.SetLocalScale(_defaultScale);
    _hitSequence = engine::Tweens::CreateSequence();
    _hitSequence.SetLink(GetGameObject());
    _hitSequence.InsertCallback(VIEW_HIT_START_TIME, [this, rank, updateRank] {
        if (updateRank) {
            SetRankVisual(rank);
            // This plays at normal speed even while idle is held, and the hold flag stays set.
            // OnAnimatorStateEnd then leaves the icon at the end of the swell, which is scale 1,
            // until ResumeIdleAnimation.
            PlayAnimatorState(RANK_UPDATE_STATE);
        } else if (engine::ui::ParticleSystem* effect = _hitEffect.Get()) {
            effect->Stop(true, false);
            effect->Play(true);
        }
    });
    _hitSequence.Insert(VIEW_HIT_START_TIME,
                        engine::Tweens::Scale(transform, _defaultScale * HIT_SCALE_DOWN_VALUE, HIT_SCALE_DOWN_DURATION)
                            .SetEase(engine::Ease::OutQuad));
    _hitSequence.Insert(HIT_SCALE_UP_START_TIME,
                        engine::Tweens::Scale(transform, _defaultScale, HIT_SCALE_UP_DURATION).SetEase(engine::Ease::InOutQuad));
}

void LeaderboardMenuView::SetButtonInteractable(bool isInteractable) {
    if (VorelButton* button = _button.Get()) button->SetInteractable(isInteractable);
}

// The flag is inverted: tutorial mode binds the button without the main menu input lock, and
// leaving it binds the lock again.
void LeaderboardMenuView::SetTutorialClickMode(bool enabled) { BindButton(!enabled); }

bool LeaderboardMenuView::IsVisible() const { return GetGameObject().ActiveSelf(); }

// SetRankVisual writes this label only for ranks above 3, so behind a medal or an empty place it
// still holds the last number. Check GetRankLook before relying on it.
const std::string& LeaderboardMenuView::GetRankText() const { return _rankText.IsAlive() ? _rankText.Get()->GetText() : EMPTY; }

const std::string& LeaderboardMenuView::GetMedalText() const {
    const engine::ui::Image* medal = _medalImage.Get();
    // ShowOffline hides the medal without clearing its text, so the active check is what keeps an
    // old place from being returned.
    if (medal == nullptr || !medal->GetGameObject().ActiveSelf() || !_medalText.IsAlive()) return EMPTY;
    return _medalText.Get()->GetText();
}

const std::string& LeaderboardMenuView::GetTimerTextValue() const {
    return _timerLabel.IsAlive() ? _timerLabel.Get()->GetText() : EMPTY;
}

engine::Transform* LeaderboardMenuView::GetHitTargetTransform() const {
    return _icon.IsAlive() ? &_icon.Get()->GetTransform() : nullptr;
}

engine::ui::RectTransform* LeaderboardMenuView::GetRectTransform() const {
    return dynamic_cast<engine::ui::RectTransform*>(&GetTransform());
}

engine::Vector3 LeaderboardMenuView::GetScoreGainWorldPosition() const {
    engine::ui::RectTransform* rect = GetRectTransform();
    // Without a RectTransform there are no corners to read, so the tile's own position is used
    // instead.
    if (rect == nullptr) return GetTransform().Position();
    const std::array<engine::Vector3, WORLD_CORNER_COUNT> corners = rect->GetWorldCorners();
    // Right corners at (100, 110) and (100, -110), for example, average to (100, 0).
    return (corners[TOP_RIGHT_CORNER_INDEX] + corners[BOTTOM_RIGHT_CORNER_INDEX]) * 0.5f;
}

engine::ui::RectTransform* LeaderboardMenuView::GetCollectSpawnArea() const { return _collectSpawnArea.Get(); }

bool LeaderboardMenuView::IsStartedLabelShown() const { return _startedLabel.IsAlive() && _startedLabel.Get()->ActiveSelf(); }

const std::string& LeaderboardMenuView::GetStartedText() const {
    return _startedText.IsAlive() ? _startedText.Get()->GetText() : EMPTY;
}

engine::ui::Animator* LeaderboardMenuView::GetAnimator() const { return _animator.Get(); }

// Returns a reference, so the view must come from Create and its timer must still exist; GetButton
// can return null instead.
MenuTimerText& LeaderboardMenuView::GetTimerText() const { return *_timerText.Get(); }
VorelButton* LeaderboardMenuView::GetButton() const { return _button.Get(); }
