#include "GameplayScope/Animations/TargetWordLetter.h"

#include <algorithm>
#include <cmath>

#include "engine/io/TextUtf.h"
#include "engine/routine/Routine.h"
#include "engine/loop/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"

namespace {
constexpr const char* BOARD_LAYER = "Board";
constexpr float PLATE_SIZE = 1.0f;
constexpr float FALL_DISTANCE = 12.0f;

engine::Routine Fall(engine::Transform& transform, float delay, float duration, std::function<void()> onComplete) {
    if (delay > 0.0f) co_await engine::WaitForSeconds(delay);
    const engine::Vector3 start = transform.LocalPosition();
    float elapsed = 0.0f;
    while (elapsed < duration) {
        co_await engine::NextFrame();
        elapsed += engine::Time::DeltaTime();
        const float t = std::min(1.0f, elapsed / duration);
        transform.SetLocalPosition({start.x, start.y - FALL_DISTANCE * t * t, start.z});
    }
    if (onComplete) onComplete();
}
}  // namespace

TargetWordLetter& TargetWordLetter::CreateInstance(engine::GameObject& parent) {
    engine::GameObject& object = engine::GameObject::Create("TargetWordLetter", &parent);
    auto& plate = object.AddComponent<engine::ui::SpriteRenderer>();
    plate.SetSprite(SLOT_SPRITE);
    plate.SetDrawMode(engine::ui::SpriteDrawMode::Sliced);
    plate.SetSize({PLATE_SIZE, PLATE_SIZE});
    plate.SetSortingLayerName(BOARD_LAYER);
    auto& view = object.AddComponent<TargetWordLetter>();
    view._plate = &plate;

    engine::GameObject& coinObject = engine::GameObject::Create("Coin", &object);
    coinObject.GetTransform().SetLocalPosition({0.32f, 0.32f, 0.0f});
    auto& coin = coinObject.AddComponent<engine::ui::SpriteRenderer>();
    coin.SetSprite(COIN_SPRITE);
    coin.SetDrawMode(engine::ui::SpriteDrawMode::Sliced);
    coin.SetSize({0.35f, 0.35f});
    coin.SetSortingLayerName(BOARD_LAYER);
    coin.SetSortingOrder(3);
    view._coin = &coin;

    engine::GameObject& textObject = engine::GameObject::Create("Letter", &object);
    auto& text = textObject.AddComponent<engine::ui::Text>();
    text.SetFontSize(LETTER_FONT_SIZE);
    text.SetAlignment(engine::ui::TextAlignment::Center);
    text.SetColor(engine::ui::Color::White());
    text.SetSortingLayerName(BOARD_LAYER);
    text.SetSortingOrder(2);
    view._text = &text;
    return view;
}

void TargetWordLetter::Initialize(char16_t letter, bool isRevealed, bool hasCoinCurrency, bool showCoinCurrency,
                                  GridManager* gridManager) {
    _letter = letter;
    _isRevealed = isRevealed;
    _isCollected = isRevealed;
    _isReservedForBooster = false;
    _isCollectibleReserved = false;
    _hasCoin = hasCoinCurrency;
    _gridManager = gridManager;
    if (auto* text = _text.Get()) text->SetText(engine::text::Utf16ToUtf8(std::u16string(1, letter)));
    if (auto* coin = _coin.Get()) coin->GetGameObject().SetActive(hasCoinCurrency && showCoinCurrency);
    RefreshVisuals();
}

void TargetWordLetter::Reset() {
    StopAllRoutines();
    _letter = u'\0';
    _gridManager = nullptr;
    _isRevealed = _isCollected = _isReservedForBooster = _isCollectibleReserved = _hasCoin = false;
    PlayFadeAnimation(false);
    RefreshVisuals();
}

void TargetWordLetter::Reveal(bool isInstant, int revealOrder) {
    (void)isInstant;
    (void)revealOrder;
    if (_isCollected) return;
    _isRevealed = true;
    _isCollected = true;
    _isReservedForBooster = false;
    RefreshVisuals();
}

void TargetWordLetter::RevealLetterOnly(bool isInstant) {
    (void)isInstant;
    if (_isRevealed) return;
    _isRevealed = true;
    _isReservedForBooster = false;
    RefreshVisuals();
}

void TargetWordLetter::ReserveForBooster() {
    if (!_isRevealed) _isReservedForBooster = true;
}

void TargetWordLetter::ReserveCollectible() {
    if (_hasCoin) _isCollectibleReserved = true;
}

void TargetWordLetter::HideCollectible() {
    _isCollectibleReserved = false;
    _hasCoin = false;
    if (auto* coin = _coin.Get()) coin->GetGameObject().SetActive(false);
}

bool TargetWordLetter::TryCollect(engine::Transform*& startTransform, float& sourceWorldWidth) {
    startTransform = &GetGameObject().GetTransform();
    sourceWorldWidth = 0.0f;
    if (!_hasCoin) return false;
    if (auto* coin = _coin.Get()) sourceWorldWidth = coin->Size().x * coin->GetGameObject().GetTransform().LossyScale().x;
    HideCollectible();
    return true;
}

void TargetWordLetter::PlayFadeAnimation(bool isFadeOut) {
    const float alpha = isFadeOut ? 0.0f : 1.0f;
    if (auto* plate = _plate.Get()) plate->SetAlpha(alpha);
    if (auto* coin = _coin.Get()) coin->SetAlpha(alpha);
    if (auto* text = _text.Get()) text->SetAlpha(alpha);
}

void TargetWordLetter::PlayFallAnimation(float delay, float duration, std::function<void()> onComplete) {
    if (!GetGameObject().ActiveInHierarchy()) {
        if (onComplete) onComplete();
        return;
    }
    StartRoutine(Fall(GetGameObject().GetTransform(), delay, duration, std::move(onComplete)));
}

engine::Vector3 TargetWordLetter::GetLetterWorldPosition() const { return GetGameObject().GetTransform().Position(); }

float TargetWordLetter::GetLetterWorldFontSize() const {
    return LETTER_FONT_SIZE * GetGameObject().GetTransform().LossyScale().y;
}

bool TargetWordLetter::ContainsWorldPoint(engine::Vector3 worldPoint) const {
    const engine::Transform& transform = GetGameObject().GetTransform();
    const engine::Vector3 centre = transform.Position();
    const engine::Vector3 scale = transform.LossyScale();
    const float halfX = PLATE_SIZE * 0.5f * std::abs(scale.x);
    const float halfY = PLATE_SIZE * 0.5f * std::abs(scale.y);
    return std::abs(worldPoint.x - centre.x) <= halfX && std::abs(worldPoint.y - centre.y) <= halfY;
}

void TargetWordLetter::RefreshVisuals() {
    if (auto* text = _text.Get()) text->SetEnabled(_isRevealed);
    if (auto* plate = _plate.Get()) {
        const float alpha = plate->GetColor().a;
        engine::ui::Color color = _isCollected   ? engine::ui::Color::FromBytes(110, 190, 110)
                                  : _isRevealed ? engine::ui::Color::FromBytes(150, 150, 170)
                                                : engine::ui::Color::FromBytes(200, 200, 215);
        color.a = alpha;
        plate->SetColor(color);
    }
}
