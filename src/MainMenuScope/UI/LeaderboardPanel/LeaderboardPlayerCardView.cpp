/*
 * Builds one leaderboard card out of UI widgets and fills it from an entry. Create lays out the
 * child objects once from the given size and stores weak references to them, together with two
 * sets of colours. Bind can then be called again and again on the same card, which lets a list
 * reuse it for other entries. It writes the texts and the avatar, then passes through
 * SetPlayerStyle and SetOverlayState, so no colour or shadow of the previous entry is left over.
 * Each access checks its weak reference first, and a widget that is gone is skipped.
 */
#include "MainMenuScope/UI/LeaderboardPanel/LeaderboardPlayerCardView.h"

#include "ApplicationScope/UI/PlayerAvatarView.h"
#include "ApplicationScope/UI/VorelText.h"
#include "ApplicationScope/UI/WidgetBuilder.h"
#include "Core/UISystem/Components/UIBuilder.h"
#include "MainMenuScope/UI/LeaderboardPanel/LeaderboardEntryViewData.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {
using engine::ui::Color;
// Lives as long as the program, so TextOf can return a reference even when the label is gone; a
// local string would leave the caller with a dangling one.
const std::string EMPTY;

const std::string& TextOf(const engine::WeakRef<VorelText>& ref) {
    const VorelText* text = ref.Get();
    return text != nullptr ? text->GetText() : EMPTY;
}

// The text may shrink to half of fontSize to fit its box: the name label, built with 50, can go
// down to 25 for a long name.
VorelText& Label(engine::GameObject& parent, const std::string& name, engine::Vector2 anchor, engine::Vector2 position,
                 engine::Vector2 size, float fontSize, engine::ui::TextAlignment alignment) {
    engine::ui::RectTransform& rect = UIBuilder::CreateRect(name, parent, anchor, position, size);
    VorelText& label = WidgetBuilder::AddLabel(rect.GetGameObject(), fontSize, UIBuilder::POPUP_TEXT_COLOR);
    label.SetFontAutoSize(fontSize * 0.5f, fontSize);
    label.SetAlignment(alignment);
    return label;
}

// A soft shadow along one edge of a pinned card, where the list runs on under it.
engine::GameObject& Overlay(engine::GameObject& parent, const std::string& name, bool top, float width) {
    engine::ui::RectTransform& rect =
        UIBuilder::CreateRect(name, parent, {0.5f, top ? 1.0f : 0.0f}, {0.0f, top ? 8.0f : -8.0f}, {width - 24.0f, 12.0f});
    UIBuilder::AddImage(rect.GetGameObject(), UIBuilder::PILL_SPRITE, Color(0.0f, 0.0f, 0.0f, 0.35f));
    // The shadow has a group of its own, so its opacity can be changed apart from that of the
    // whole card, which has its group on the root.
    rect.GetGameObject().AddComponent<engine::ui::CanvasGroup>();
    rect.GetGameObject().SetActive(false);
    return rect.GetGameObject();
}
}  // namespace

// The card hangs from the top centre of its parent. Widths are worked out from the left edge, with
// the name taking what the other parts leave over, so a narrower size shortens the name first.
engine::ui::RectTransform& LeaderboardPlayerCardView::Create(const std::string& name, engine::GameObject& parent,
                                                             engine::Vector2 size) {
    UIBuilder::EnsureSprites();
    engine::ui::RectTransform& rect = UIBuilder::CreateRect(name, parent, {0.5f, 1.0f}, {0.0f, 0.0f}, size);
    engine::GameObject& root = rect.GetGameObject();
    auto& card = root.AddComponent<LeaderboardPlayerCardView>();
    // The colours are set here and not by the component itself, so a card has to come from Create
    // before SetPlayerStyle can switch between the two looks.
    card._baseSprite = Color::FromBytes(250, 244, 232);
    card._playerBaseSprite = Color::FromBytes(255, 196, 92);
    card._currencyBaseSprite = Color::FromBytes(228, 220, 204);
    card._playerCurrencyBaseSprite = Color::FromBytes(255, 226, 160);
    card._textColor = UIBuilder::POPUP_TEXT_COLOR;
    card._playerTextColor = Color::FromBytes(64, 30, 12);
    card._fadeGroup = &root.AddComponent<engine::ui::CanvasGroup>();
    card._baseImage = &UIBuilder::AddImage(root, UIBuilder::PANEL_SPRITE, card._baseSprite);

    card._rankText =
        &Label(root, "Rank", {0.0f, 0.5f}, {75.0f, 0.0f}, {120.0f, size.y - 30.0f}, 56.0f, engine::ui::TextAlignment::Center);
    // For a card of 1020 by 150 the avatar is 150 - 24 = 126 wide and its centre lies at 150 + 63
    // = 213.
    const float avatarSize = size.y - 24.0f;
    card._avatarView = &PlayerAvatarView::Build("Avatar", root, {0.0f, 0.5f}, {150.0f + avatarSize / 2.0f, 0.0f}, avatarSize);
    const float scoreWidth = 230.0f;
    const float nameLeft = 150.0f + avatarSize + 24.0f;
    // With the same card the name starts at 150 + 126 + 24 = 300 and is 1020 - 300 - 230 - 40 =
    // 450 wide. It ends at 750, and the score box begins at 770, 20 short of the right edge plus
    // its own 230.
    const float nameWidth = size.x - nameLeft - scoreWidth - 40.0f;
    card._nameText = &Label(root, "Name", {0.0f, 0.5f}, {nameLeft + nameWidth / 2.0f, 0.0f}, {nameWidth, size.y - 40.0f}, 50.0f,
                            engine::ui::TextAlignment::Left);
    engine::ui::RectTransform& score =
        UIBuilder::CreateRect("Score", root, {1.0f, 0.5f}, {-20.0f - scoreWidth / 2.0f, 0.0f}, {scoreWidth, size.y - 50.0f});
    card._scoreBackgroundImage = &UIBuilder::AddImage(score.GetGameObject(), UIBuilder::PILL_SPRITE, card._currencyBaseSprite);
    card._scoreText = &Label(score.GetGameObject(), "Text", {0.5f, 0.5f}, {0.0f, 0.0f}, {scoreWidth - 30.0f, size.y - 60.0f},
                             48.0f, engine::ui::TextAlignment::Center);

    engine::GameObject& top = Overlay(root, "TopOverlay", true, size.x);
    engine::GameObject& bottom = Overlay(root, "BottomOverlay", false, size.x);
    card._topOverlay = &top;
    card._bottomOverlay = &bottom;
    card._topOverlayFadeGroup = top.GetComponent<engine::ui::CanvasGroup>();
    card._bottomOverlayFadeGroup = bottom.GetComponent<engine::ui::CanvasGroup>();
    // Done before the card is handed out, so the avatar is initialized by the time Bind gives it
    // visuals.
    if (PlayerAvatarView* avatar = card._avatarView.Get()) avatar->Initialize();
    return rect;
}

void LeaderboardPlayerCardView::Bind(const LeaderboardEntryViewData& entry) {
    if (VorelText* rank = _rankText.Get()) rank->SetText(std::to_string(entry.Rank));
    if (VorelText* name = _nameText.Get()) name->SetText(entry.Name);
    if (VorelText* score = _scoreText.Get()) score->SetText(std::to_string(entry.Score));
    if (PlayerAvatarView* avatar = _avatarView.Get())
        avatar->SetVisuals(entry.AvatarSprite, entry.FrameSprite, entry.FrameId, entry.LeaderboardWinCount);
    SetPlayerStyle(entry.IsPlayer);
    // Binding drops both shadows. A pinned card gets its shadow back when its owner next calls
    // SetOverlayState, so that call has to come after Bind.
    SetOverlayState(false, false);
}

// Sets both looks in full, so a card that showed the player returns to the plain colours when it
// is reused for somebody else.
void LeaderboardPlayerCardView::SetPlayerStyle(bool isPlayer) {
    if (engine::ui::Image* base = _baseImage.Get()) base->SetColor(isPlayer ? _playerBaseSprite : _baseSprite);
    if (engine::ui::Image* score = _scoreBackgroundImage.Get())
        score->SetColor(isPlayer ? _playerCurrencyBaseSprite : _currencyBaseSprite);
    const Color color = isPlayer ? _playerTextColor : _textColor;
    // Goes over the addresses of the members, so the weak references themselves are not copied.
    for (const auto* ref : {&_rankText, &_nameText, &_scoreText}) {
        if (VorelText* text = ref->Get()) text->SetColor(0, color);
    }
}

void LeaderboardPlayerCardView::SetOverlayState(bool isTopActive, bool isBottomActive) {
    if (engine::GameObject* top = _topOverlay.Get()) top->SetActive(isTopActive);
    if (engine::GameObject* bottom = _bottomOverlay.Get()) bottom->SetActive(isBottomActive);
}

engine::ui::RectTransform* LeaderboardPlayerCardView::RectTransform() const {
    // The method is const and sees its object as const, while callers need a transform they can
    // move, hence the cast.
    return const_cast<engine::ui::RectTransform*>(engine::ui::RectTransform::Of(GetGameObject()));
}

bool LeaderboardPlayerCardView::IsTopOverlayActive() const {
    const engine::GameObject* top = _topOverlay.Get();
    return top != nullptr && top->ActiveSelf();
}

bool LeaderboardPlayerCardView::IsBottomOverlayActive() const {
    const engine::GameObject* bottom = _bottomOverlay.Get();
    return bottom != nullptr && bottom->ActiveSelf();
}

const std::string& LeaderboardPlayerCardView::RankText() const { return TextOf(_rankText); }
const std::string& LeaderboardPlayerCardView::NameText() const { return TextOf(_nameText); }
const std::string& LeaderboardPlayerCardView::ScoreText() const { return TextOf(_scoreText); }
