#include "ApplicationScope/UI/CoinHolderView.h"

#include <utility>

#include "ApplicationScope/UI/VorelButton.h"
#include "ApplicationScope/UI/VorelText.h"
#include "ApplicationScope/UI/WidgetBuilder.h"
#include "Core/UISystem/Components/UIBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {
constexpr engine::ui::Color PLATE_COLOR = engine::ui::Color::FromBytes(20, 34, 66, 200);
constexpr engine::ui::Color PLUS_COLOR = engine::ui::Color::FromBytes(86, 186, 92);
constexpr engine::ui::Color BADGE_COLOR = engine::ui::Color::FromBytes(230, 60, 60);
}  // namespace

CoinHolderView& CoinHolderView::Create(engine::GameObject& parent) {
    engine::ui::RectTransform& rect = UIBuilder::CreateRect("CoinHolder", parent, {0.5f, 0.5f}, {0.0f, 0.0f}, {330.0f, 96.0f});
    engine::GameObject& root = rect.GetGameObject();
    UIBuilder::AddImage(root, UIBuilder::PILL_SPRITE, PLATE_COLOR);
    auto& view = root.AddComponent<CoinHolderView>();

    engine::ui::RectTransform& coin = UIBuilder::CreateRect("CoinImage", root, {0.0f, 0.5f}, {48.0f, 0.0f}, {96.0f, 96.0f});
    UIBuilder::AddImage(coin.GetGameObject(), UIBuilder::COIN_SPRITE, engine::ui::Color::White());
    view._coinImage = &coin.GetGameObject();

    engine::ui::RectTransform& amount = UIBuilder::CreateRect("Amount", root, {0.5f, 0.5f}, {0.0f, 0.0f}, {150.0f, 80.0f});
    view._amountText = &WidgetBuilder::AddLabel(amount.GetGameObject(), 54.0f, engine::ui::Color::White(), "0");

    VorelButton& plus = WidgetBuilder::CreateButton("PlusButton", root, {1.0f, 0.5f}, {-44.0f, 0.0f}, {76.0f, 76.0f}, PLUS_COLOR, "+", 60.0f);
    view._plusButton = &plus;

    engine::ui::RectTransform& badge = UIBuilder::CreateRect("Notification", root, {1.0f, 1.0f}, {-12.0f, -8.0f}, {34.0f, 34.0f});
    UIBuilder::AddImage(badge.GetGameObject(), UIBuilder::CIRCLE_SPRITE, BADGE_COLOR);
    view._notification = &badge.GetGameObject();
    badge.GetGameObject().SetActive(false);
    return view;
}

void CoinHolderView::Initialize(VorelLock* inputLock, std::function<void()> onPlusClicked, int level) {
    (void)level;
    if (VorelButton* plus = _plusButton.Get()) {
        plus->ResetButton();
        plus->Initialize(inputLock, SoundType::UIClickNoSlide);
        if (onPlusClicked) plus->AddListener(std::move(onPlusClicked));
    }
    _homeParent = GetGameObject().Parent();
    _homeSiblingIndex = GetGameObject().GetSiblingIndex();
}

void CoinHolderView::Reset() {
    if (_hitSequence.IsActive()) _hitSequence.Kill(true);
    RestoreParent();
    if (VorelButton* plus = _plusButton.Get()) plus->ResetButton();
    SetNotificationActive(false);
    SetPlusButtonVisible(true);
    _displayedCoinAmount = 0;
    RefreshText();
}

void CoinHolderView::SetCoinAmount(int amount) {
    _displayedCoinAmount = amount;
    RefreshText();
}

void CoinHolderView::AddDisplayedCoinAmount(int amount) {
    _displayedCoinAmount += amount;
    RefreshText();
}

void CoinHolderView::SetNotificationActive(bool isActive) {
    if (engine::GameObject* badge = _notification.Get()) badge->SetActive(isActive);
}

bool CoinHolderView::IsNotificationActive() const {
    const engine::GameObject* badge = _notification.Get();
    return badge != nullptr && badge->ActiveSelf();
}

void CoinHolderView::SetPlusButtonVisible(bool isVisible) {
    if (VorelButton* plus = _plusButton.Get()) plus->GetGameObject().SetActive(isVisible);
}

void CoinHolderView::StartHitEffect() {
    engine::GameObject* coin = _coinImage.Get();
    if (coin == nullptr) return;
    if (_hitSequence.IsActive()) _hitSequence.Kill(true);
    coin->GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
    _hitSequence = engine::Tweens::CreateSequence();
    _hitSequence.Append(engine::Tweens::Scale(coin->GetTransform(), 1.2f, 0.08f).SetEase(engine::Ease::OutSine));
    _hitSequence.Append(engine::Tweens::Scale(coin->GetTransform(), 1.0f, 0.12f).SetEase(engine::Ease::InOutSine));
}

engine::Transform* CoinHolderView::GetCoinImageTransform() const {
    engine::GameObject* coin = _coinImage.Get();
    return coin != nullptr ? &coin->GetTransform() : nullptr;
}

engine::ui::RectTransform* CoinHolderView::GetRectTransform() const {
    return engine::ui::RectTransform::Of(GetGameObject());
}

void CoinHolderView::DetachTo(engine::GameObject& parent) {
    if (GetGameObject().Parent() == &parent) return;
    _homeParent = GetGameObject().Parent();
    _homeSiblingIndex = GetGameObject().GetSiblingIndex();
    if (engine::ui::RectTransform* rect = GetRectTransform()) _homeAnchoredPosition = rect->AnchoredPosition();
    GetGameObject().SetParent(&parent, true);
}

void CoinHolderView::RestoreParent() {
    engine::GameObject* home = _homeParent.Get();
    if (home == nullptr || GetGameObject().Parent() == home) return;
    // Back to the exact resting pose: the lifted holder may sit on a canvas of another scale.
    GetGameObject().SetParent(home, false);
    GetGameObject().SetSiblingIndex(_homeSiblingIndex);
    GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
    if (engine::ui::RectTransform* rect = GetRectTransform()) rect->SetAnchoredPosition(_homeAnchoredPosition);
}

void CoinHolderView::RefreshText() {
    if (VorelText* text = _amountText.Get()) text->SetText(std::to_string(_displayedCoinAmount));
}

VorelButton* CoinHolderView::GetPlusButton() const { return _plusButton.Get(); }
