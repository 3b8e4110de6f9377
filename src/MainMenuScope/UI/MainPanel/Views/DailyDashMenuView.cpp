/*
 * Builds and drives the daily dash tile of the main panel. Create assembles the button, the reward
 * pictures, the caption and the burst, and leaves the tile inactive; Initialize then binds the
 * click to the controller, and Show makes the tile appear. SetRewardVisuals picks the picture,
 * while UpdateProgress writes the count either at once or through a short squeeze sequence.
 * StopHit is the common way out of that sequence: UpdateProgress, Hide and, through Hide, Reset
 * pass through it, so a new state starts from _defaultScale.
 */
#include "MainMenuScope/UI/MainPanel/Views/DailyDashMenuView.h"

#include <fmt/format.h>

#include "ApplicationScope/UI/VorelButton.h"
#include "ApplicationScope/UI/VorelText.h"
#include "ApplicationScope/UI/WidgetBuilder.h"
#include "Core/ScopeSystem/Utility/InputLock.h"
#include "Core/UISystem/Components/UIBuilder.h"
#include "MainMenuScope/UI/MainPanel/MainPanelController.h"
#include "MainMenuScope/UI/MainPanel/Views/MenuViewBuilder.h"
#include "ResourcesScope/Data/InventoryItemList.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/RectTransform.h"

namespace {
using engine::ui::Color;
// Gives GetProgressText something to refer to when the label is gone; a local string would die
// with the call.
const std::string EMPTY;

// Stretches the picture over its parent, so icons added to the same parent lie on top of each
// other and SetRewardVisuals has to pick one.
engine::GameObject& AddIcon(engine::GameObject& parent, const char* name, const char* sprite, Color color) {
    engine::ui::RectTransform& rect = UIBuilder::CreateStretched(name, parent);
    UIBuilder::AddImage(rect.GetGameObject(), sprite, color);
    return rect.GetGameObject();
}
}  // namespace

DailyDashMenuView& DailyDashMenuView::Create(engine::GameObject& parent, engine::Vector2 position) {
    UIBuilder::EnsureSprites();
    engine::ui::RectTransform& rect =
        UIBuilder::CreateRect("DailyDashMenuView", parent, {0.5f, 0.5f}, position, {200.0f, 220.0f});
    engine::GameObject& root = rect.GetGameObject();
    auto& view = root.AddComponent<DailyDashMenuView>();
    VorelButton& button =
        WidgetBuilder::CreateButton("Button", root, {0.5f, 0.5f}, {0.0f, 0.0f}, {200.0f, 220.0f}, MenuViewBuilder::TILE_COLOR);
    view._button = &button;
    engine::ui::RectTransform& icon =
        UIBuilder::CreateRect("Icon", button.GetGameObject(), {0.5f, 0.5f}, {0.0f, 24.0f}, {110.0f, 110.0f});
    view._icon = &icon.GetGameObject();
    view._coinIcon = &AddIcon(icon.GetGameObject(), "CoinIcon", UIBuilder::COIN_SPRITE, Color::White());
    // The items' own pictures, as the dash popup's artwork and the shop show them.
    const InventoryItemList items;
    view._fireworkIcon = &AddIcon(icon.GetGameObject(), "FireworkIcon", items.Firework.c_str(), Color::White());
    view._hintIcon = &AddIcon(icon.GetGameObject(), "HintIcon", items.Hint.c_str(), Color::White());
    view._progressText = &MenuViewBuilder::AddCaption(button.GetGameObject(), "Progress", {0.0f, -72.0f}, {180.0f, 56.0f}, 44.0f);
    view._hitEffect = &MenuViewBuilder::AddBurst(icon.GetGameObject(), 10);
    // Has the same centre as the icon, 24 above the middle, but hangs on the root and not on the
    // button.
    view._collectSpawn =
        &UIBuilder::CreateRect("CollectSpawn", root, {0.5f, 0.5f}, {0.0f, 24.0f}, {10.0f, 10.0f}).GetGameObject();
    // Cuts the three stacked pictures down to one, so the tile has a valid look before a reward is
    // set.
    view.SetRewardVisuals(ItemType::Coin);
    root.SetActive(false);
    return view;
}

// Reads the picture back from the objects instead of from _rewardIcon: the first icon that is
// active and has an Image gives its sprite name. With no such icon the result is an empty string.
std::string DailyDashMenuView::GetRewardIconSprite() const {
    for (const engine::GameObject* icon : {_coinIcon.Get(), _fireworkIcon.Get(), _hintIcon.Get()}) {
        if (icon == nullptr || !icon->ActiveSelf()) continue;
        if (const auto* image = icon->GetComponent<engine::ui::Image>()) return image->GetSprite().Name();
    }
    return {};
}

// A new reward picture needs more than a case here: also an enum value, a child icon in Create, a
// line in SetRewardVisuals and an entry in GetRewardIconSprite. Until then its type falls to the
// coin.
DailyDashMenuView::RewardIcon DailyDashMenuView::IconFor(ItemType rewardType) {
    switch (rewardType) {
        case ItemType::Hint: return RewardIcon::Hint;
        case ItemType::Firework: return RewardIcon::Firework;
        default: return RewardIcon::Coin;
    }
}

void DailyDashMenuView::Initialize(MainPanelController& mainPanelController) {
    _controller = &mainPanelController;
    // StopHit and the squeeze return to this scale, so it has to be read while the tile is at rest
    // and not in the middle of a hit.
    _defaultScale = GetTransform().LocalScale();
    if (VorelButton* button = _button.Get()) {
        button->ResetButton();
        button->Initialize(&InputLock::MainMenuInputLock(), SoundType::UIClickNoSlide);
        // The listener copies the plain pointer, so the controller has to outlive this binding.
        MainPanelController* controller = _controller;
        button->AddClickListener([controller] { controller->ShowDailyDashRewardPopup(); });
    }
}

void DailyDashMenuView::Reset() {
    Hide();
    if (VorelButton* button = _button.Get()) button->ResetButton();
}

void DailyDashMenuView::Show() { GetGameObject().SetActive(true); }

// Ends the hit and enables the button before deactivating, so the next Show begins at full scale
// and clickable, whatever state the tile was left in.
void DailyDashMenuView::Hide() {
    StopHit();
    SetButtonInteractable(true);
    GetGameObject().SetActive(false);
}

void DailyDashMenuView::StopHit() {
    if (_hitSequence.IsActive()) _hitSequence.Kill(false);
    _hitSequence = {};
    if (engine::ui::ParticleSystem* effect = _hitEffect.Get()) effect->Stop(true, true);
    // A sequence killed halfway leaves the scale where it was, for example at 0.95 of the default,
    // so it is put back by hand.
    GetTransform().SetLocalScale(_defaultScale);
}

void DailyDashMenuView::SetRewardVisuals(ItemType rewardType) {
    _rewardIcon = IconFor(rewardType);
    if (engine::GameObject* icon = _coinIcon.Get()) icon->SetActive(_rewardIcon == RewardIcon::Coin);
    if (engine::GameObject* icon = _fireworkIcon.Get()) icon->SetActive(_rewardIcon == RewardIcon::Firework);
    if (engine::GameObject* icon = _hintIcon.Get()) icon->SetActive(_rewardIcon == RewardIcon::Hint);
}

// The indices in the format fix the order: current 2 and total 5 give "2/5". fmt::runtime moves
// the check of the format string to run time.
void DailyDashMenuView::SetProgressText(int current, int total) {
    if (VorelText* text = _progressText.Get()) text->SetText(fmt::format(fmt::runtime(PROGRESS_TEXT_FORMAT), current, total));
}

// Both paths stop a running hit first, so two sequences never scale the tile together. In the
// animated path the label keeps its old count until the callback runs, and GetProgressText returns
// that old count meanwhile.
void DailyDashMenuView::UpdateProgress(int current, int total, bool isInstant) {
    if (isInstant) {
        StopHit();
        SetProgressText(current, total);
        return;
    }
    StopHit();
    engine::Transform& transform = GetTransform();
    // Relative to the resting scale: a tile at 1.0 shrinks to 0.9, one at 0.8 to 0.72.
    const engine::Vector3 down = _defaultScale * HIT_SCALE_DOWN_VALUE;
    _hitSequence = engine::Tweens::CreateSequence();
    _hitSequence.SetLink(GetGameObject());
    _hitSequence.InsertCallback(VIEW_HIT_START_TIME, [this, current, total] {
        SetProgressText(current, total);
        if (engine::ui::ParticleSystem* effect = _hitEffect.Get()) effect->Play(true);
    });
    _hitSequence.Insert(VIEW_HIT_START_TIME,
                        engine::Tweens::Scale(transform, down, HIT_SCALE_DOWN_DURATION).SetEase(engine::Ease::OutQuad));
    _hitSequence.Insert(HIT_SCALE_UP_START_TIME,
                        engine::Tweens::Scale(transform, _defaultScale, HIT_SCALE_UP_DURATION).SetEase(engine::Ease::InOutQuad));
}

void DailyDashMenuView::SetButtonInteractable(bool isInteractable) {
    if (VorelButton* button = _button.Get()) button->SetInteractable(isInteractable);
}

bool DailyDashMenuView::IsVisible() const { return GetGameObject().ActiveSelf(); }

const std::string& DailyDashMenuView::GetProgressText() const {
    return _progressText.IsAlive() ? _progressText.Get()->GetText() : EMPTY;
}

// The parent of the three pictures, so the target stays the same whichever reward is shown; null
// once it is gone.
engine::Transform* DailyDashMenuView::GetHitTargetTransform() const {
    return _icon.IsAlive() ? &_icon.Get()->GetTransform() : nullptr;
}

// Falls back to the tile's own position when the spawn object is gone, so callers get a usable
// point either way.
engine::Vector3 DailyDashMenuView::GetCollectSpawnWorldPosition() const {
    return _collectSpawn.IsAlive() ? _collectSpawn.Get()->GetTransform().Position() : GetTransform().Position();
}

VorelButton* DailyDashMenuView::GetButton() const { return _button.Get(); }
