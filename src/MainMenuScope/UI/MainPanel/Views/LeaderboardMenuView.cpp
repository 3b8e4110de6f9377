#include "MainMenuScope/UI/MainPanel/Views/LeaderboardMenuView.h"

#include <array>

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
#include "engine/ui/Image.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/RectTransform.h"

namespace {
using engine::ui::Color;
constexpr std::array<Color, LeaderboardMenuView::MEDAL_COUNT> MEDAL_COLORS = {
    Color::FromBytes(255, 200, 40), Color::FromBytes(200, 210, 225), Color::FromBytes(215, 140, 80)};
constexpr Color RANK_TILE_COLOR = Color::FromBytes(64, 112, 200);
constexpr Color OFFLINE_COLOR = Color::FromBytes(120, 128, 150);
const std::string EMPTY;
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
    engine::ui::RectTransform& icon =
        UIBuilder::CreateRect("Icon", button.GetGameObject(), {0.5f, 0.5f}, {0.0f, 24.0f}, {120.0f, 120.0f});
    view._icon = &icon.GetGameObject();
    engine::ui::RectTransform& medal = UIBuilder::CreateStretched("Medal", icon.GetGameObject());
    view._medalImage = &UIBuilder::AddImage(medal.GetGameObject(), UIBuilder::CIRCLE_SPRITE, MEDAL_COLORS[0]);
    engine::ui::RectTransform& regular = UIBuilder::CreateStretched("Regular", icon.GetGameObject());
    view._rankTileImage = &UIBuilder::AddImage(regular.GetGameObject(), UIBuilder::PANEL_SPRITE, RANK_TILE_COLOR);
    view._rankText = &WidgetBuilder::AddLabel(regular.GetGameObject(), 56.0f);
    view._regularGroup = &regular.GetGameObject();
    engine::ui::RectTransform& empty = UIBuilder::CreateStretched("EmptyRank", icon.GetGameObject());
    UIBuilder::AddImage(empty.GetGameObject(), UIBuilder::CIRCLE_SPRITE, Color::White().WithAlpha(0.25f));
    WidgetBuilder::AddLabel(empty.GetGameObject(), 56.0f, Color::White(), "-");
    view._emptyRank = &empty.GetGameObject();
    view._timerLabel = &MenuViewBuilder::AddCaption(button.GetGameObject(), "Timer", {0.0f, -72.0f}, {190.0f, 56.0f}, 40.0f);
    auto& timer = view._timerLabel.Get()->GetGameObject().AddComponent<MenuTimerText>();
    timer.SetLabel(view._timerLabel.Get());
    view._timerText = &timer;
    view._hitEffect = &MenuViewBuilder::AddBurst(icon.GetGameObject(), 10);
    view.SetRankVisual(0);
    root.SetActive(false);
    return view;
}

void LeaderboardMenuView::Initialize(MainPanelController& mainPanelController) {
    _controller = &mainPanelController;
    _defaultScale = GetTransform().LocalScale();
    BindButton(true);
}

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

void LeaderboardMenuView::Show() {
    GetGameObject().SetActive(true);
    if (_controller != nullptr) _controller->StartLeaderboardSeasonTimer(*_timerText.Get());
}

void LeaderboardMenuView::Hide() {
    if (_controller != nullptr) _controller->StopLeaderboardSeasonTimer(*_timerText.Get());
    ResetHitState();
    if (engine::ui::Image* tile = _rankTileImage.Get()) tile->SetColor(RANK_TILE_COLOR);
    SetButtonInteractable(true);
    GetGameObject().SetActive(false);
}

void LeaderboardMenuView::SetTimerText(const std::string& text) {
    if (VorelText* label = _timerLabel.Get()) label->SetText(text);
}

void LeaderboardMenuView::SetRankVisual(int rank) {
    if (engine::ui::Image* tile = _rankTileImage.Get()) tile->SetColor(RANK_TILE_COLOR);
    if (VorelText* text = _rankText.Get()) text->GetGameObject().SetActive(true);
    const bool isMedal = rank >= 1 && rank <= MEDAL_COUNT;
    const bool isNumber = rank > MEDAL_COUNT;
    if (engine::ui::Image* medal = _medalImage.Get()) {
        medal->GetGameObject().SetActive(isMedal);
        if (isMedal) medal->SetColor(MEDAL_COLORS[static_cast<size_t>(rank - 1)]);
    }
    if (engine::GameObject* regular = _regularGroup.Get()) regular->SetActive(isNumber);
    if (VorelText* text = _rankText.Get(); text != nullptr && isNumber) text->SetText(std::to_string(rank));
    if (engine::GameObject* empty = _emptyRank.Get()) empty->SetActive(rank < 1);
    _rankLook = isMedal ? RankLook::Medal : (isNumber ? RankLook::Number : RankLook::Empty);
    _medalRank = isMedal ? rank : 0;
}

void LeaderboardMenuView::ShowOffline() {
    if (engine::ui::Image* medal = _medalImage.Get()) medal->GetGameObject().SetActive(false);
    if (engine::GameObject* empty = _emptyRank.Get()) empty->SetActive(false);
    if (engine::GameObject* regular = _regularGroup.Get()) regular->SetActive(true);
    if (VorelText* text = _rankText.Get()) text->GetGameObject().SetActive(false);
    if (engine::ui::Image* tile = _rankTileImage.Get()) tile->SetColor(OFFLINE_COLOR);
    if (_controller != nullptr) _controller->StopLeaderboardSeasonTimer(*_timerText.Get());
    SetTimerText(LocalizationSystem::Localize("id_offline"));
    _rankLook = RankLook::Offline;
    _medalRank = 0;
}

void LeaderboardMenuView::UpdateRank(int rank, bool isInstant) {
    if (isInstant) {
        ResetHitState();
        SetRankVisual(rank);
        return;
    }
    PlayHitAnimation(rank, true);
}

void LeaderboardMenuView::PlayItemHit() { PlayHitAnimation(0, false); }

void LeaderboardMenuView::ResetHitState() {
    if (_hitSequence.IsActive()) _hitSequence.Kill(false);
    _hitSequence = {};
    GetTransform().SetLocalScale(_defaultScale);
    if (engine::ui::ParticleSystem* effect = _hitEffect.Get()) effect->Stop(true, true);
}

void LeaderboardMenuView::PlayHitAnimation(int rank, bool updateRank) {
    ResetHitState();
    engine::Transform& transform = GetTransform();
    _hitSequence = engine::Tweens::CreateSequence();
    _hitSequence.SetLink(GetGameObject());
    _hitSequence.InsertCallback(0.0f, [this, rank, updateRank] {
        if (updateRank) {
            SetRankVisual(rank);
        } else if (engine::ui::ParticleSystem* effect = _hitEffect.Get()) {
            effect->Stop(true, false);
            effect->Play(true);
        }
    });
    _hitSequence.Insert(0.0f, engine::Tweens::Scale(transform, _defaultScale * HIT_SCALE_DOWN_VALUE, HIT_SCALE_DOWN_DURATION)
                                  .SetEase(engine::Ease::OutQuad));
    _hitSequence.Insert(HIT_SCALE_UP_START_TIME,
                        engine::Tweens::Scale(transform, _defaultScale, HIT_SCALE_UP_DURATION).SetEase(engine::Ease::InOutQuad));
}

void LeaderboardMenuView::SetButtonInteractable(bool isInteractable) {
    if (VorelButton* button = _button.Get()) button->SetInteractable(isInteractable);
}

void LeaderboardMenuView::SetTutorialClickMode(bool enabled) { BindButton(!enabled); }

bool LeaderboardMenuView::IsVisible() const { return GetGameObject().ActiveSelf(); }

const std::string& LeaderboardMenuView::GetRankText() const { return _rankText.IsAlive() ? _rankText.Get()->GetText() : EMPTY; }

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
    if (rect == nullptr) return GetTransform().Position();
    const std::array<engine::Vector3, 4> corners = rect->GetWorldCorners();
    return (corners[2] + corners[3]) * 0.5f;
}

MenuTimerText& LeaderboardMenuView::GetTimerText() const { return *_timerText.Get(); }
VorelButton* LeaderboardMenuView::GetButton() const { return _button.Get(); }
