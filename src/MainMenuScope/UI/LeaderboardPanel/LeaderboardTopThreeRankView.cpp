/*
 * Builds and fills one step of the podium. Create turns the place into an index that picks the
 * colour and height of the step, then stacks score, name and avatar above it, each measured from
 * the step's top. Bind fills these widgets from an entry and chooses between the place's colour
 * and the player's. The place is fixed at creation; Bind doesn't look at the entry's rank, so the
 * caller has to pass the entry that belongs on this step.
 */
#include "MainMenuScope/UI/LeaderboardPanel/LeaderboardTopThreeRankView.h"

#include "ApplicationScope/UI/PlayerAvatarView.h"
#include "ApplicationScope/UI/VorelText.h"
#include "ApplicationScope/UI/WidgetBuilder.h"
#include "Core/UISystem/Components/UIBuilder.h"
#include "MainMenuScope/UI/LeaderboardPanel/LeaderboardEntryViewData.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {
using engine::ui::Color;
const std::string EMPTY;
// Indexed by place - 1, like STEP_HEIGHTS below; the two arrays have to keep the same order and
// length.
constexpr Color PLACE_COLORS[] = {Color::FromBytes(238, 184, 52), Color::FromBytes(190, 200, 214),
                                  Color::FromBytes(214, 140, 88)};
constexpr Color PLAYER_STEP_COLOR = Color::FromBytes(255, 150, 60);
constexpr Color LABEL_COLOR = Color::FromBytes(255, 247, 241);
constexpr float STEP_HEIGHTS[] = {190.0f, 140.0f, 100.0f};
}  // namespace

LeaderboardTopThreeRankView& LeaderboardTopThreeRankView::Create(engine::GameObject& parent, int place, engine::Vector2 position,
                                                                 engine::Vector2 size) {
    UIBuilder::EnsureSprites();
    // A place outside 1 to 3 gets the look of the first instead of reading past the arrays: place
    // 5 gives index 0, though the object is still named Place5.
    const int index = place >= 1 && place <= 3 ? place - 1 : 0;
    engine::ui::RectTransform& rect =
        UIBuilder::CreateRect("Place" + std::to_string(place), parent, {0.5f, 0.0f}, position, size);
    // With the pivot at the bottom, places of different heights given the same y stand on one
    // line.
    rect.SetPivot({0.5f, 0.0f});
    engine::GameObject& root = rect.GetGameObject();
    auto& view = root.AddComponent<LeaderboardTopThreeRankView>();
    view._fadeGroup = &root.AddComponent<engine::ui::CanvasGroup>();
    view._baseSprite = PLACE_COLORS[index];
    view._playerBaseSprite = PLAYER_STEP_COLOR;
    const float step = STEP_HEIGHTS[index];
    // Centred at half its height, so the step rises from the bottom edge: 190 high means a centre
    // at 95.
    engine::ui::RectTransform& base =
        UIBuilder::CreateRect("Base", root, {0.5f, 0.0f}, {0.0f, step / 2.0f}, {size.x - 20.0f, step});
    view._baseImage = &UIBuilder::AddImage(base.GetGameObject(), UIBuilder::PANEL_SPRITE, view._baseSprite);
    engine::ui::RectTransform& score = UIBuilder::CreateRect("Score", root, {0.5f, 0.0f}, {0.0f, step + 40.0f}, {size.x, 64.0f});
    view._scoreText = &WidgetBuilder::AddLabel(score.GetGameObject(), 46.0f, LABEL_COLOR);
    engine::ui::RectTransform& name = UIBuilder::CreateRect("Name", root, {0.5f, 0.0f}, {0.0f, step + 110.0f}, {size.x, 70.0f});
    view._nameText = &WidgetBuilder::AddLabel(name.GetGameObject(), 48.0f, LABEL_COLOR);
    if (VorelText* text = view._nameText.Get()) text->SetFontAutoSize(28.0f, 48.0f);
    const float avatar = index == 0 ? 220.0f : 180.0f;
    // For the first place the avatar's centre is at 190 + 160 + 110 = 460, for the second at 140 +
    // 160 + 90 = 390. Half the avatar's size is added so that its lower edge stays 160 above the
    // step whatever the size.
    view._avatarView = &PlayerAvatarView::Build("Avatar", root, {0.5f, 0.0f}, {0.0f, step + 160.0f + avatar / 2.0f}, avatar);
    if (PlayerAvatarView* picture = view._avatarView.Get()) picture->Initialize();
    return view;
}

void LeaderboardTopThreeRankView::Bind(const LeaderboardEntryViewData& entry) {
    if (VorelText* name = _nameText.Get()) name->SetText(entry.Name);
    if (VorelText* score = _scoreText.Get()) score->SetText(std::to_string(entry.Score));
    if (PlayerAvatarView* avatar = _avatarView.Get())
        avatar->SetVisuals(entry.AvatarSprite, entry.FrameSprite, entry.FrameId, entry.LeaderboardWinCount);
    _isPlayerBase = entry.IsPlayer;
    // Set on each Bind in both cases, so a step that carried the player gets its place colour back
    // for the next entry. Only the step changes colour; the labels keep theirs.
    if (engine::ui::Image* base = _baseImage.Get()) base->SetColor(entry.IsPlayer ? _playerBaseSprite : _baseSprite);
}

void LeaderboardTopThreeRankView::Show() { GetGameObject().SetActive(true); }
void LeaderboardTopThreeRankView::Hide() { GetGameObject().SetActive(false); }

engine::ui::RectTransform* LeaderboardTopThreeRankView::Rect() const {
    return const_cast<engine::ui::RectTransform*>(engine::ui::RectTransform::Of(GetGameObject()));
}

const std::string& LeaderboardTopThreeRankView::NameText() const {
    const VorelText* text = _nameText.Get();
    // The result is a reference, so the fallback has to be a string that outlives the call.
    return text != nullptr ? text->GetText() : EMPTY;
}

const std::string& LeaderboardTopThreeRankView::ScoreText() const {
    const VorelText* text = _scoreText.Get();
    return text != nullptr ? text->GetText() : EMPTY;
}
