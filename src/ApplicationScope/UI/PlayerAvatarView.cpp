/*
 * Assembles a round avatar, a frame over it and a win badge at the bottom, and swaps their
 * pictures at run time. Build creates the parts and keeps weak references to them, so each setter
 * and getter first checks that its part still exists. Initialize records the current pictures, and
 * Reset returns to that record, so Initialize has to run before visuals are set. The frame id
 * alone decides whether the badge shows.
 */
#include "ApplicationScope/UI/PlayerAvatarView.h"

#include <algorithm>
#include <string>

#include "ApplicationScope/UI/VorelText.h"
#include "ApplicationScope/UI/WidgetBuilder.h"
#include "Core/UISystem/Components/UIBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

PlayerAvatarView& PlayerAvatarView::Build(const std::string& name, engine::GameObject& parent, engine::Vector2 anchor,
                                          engine::Vector2 position, float size) {
    engine::ui::RectTransform& root = UIBuilder::CreateRect(name, parent, anchor, position, {size, size});
    auto& view = root.GetGameObject().AddComponent<PlayerAvatarView>();
    // The avatar sits inside the frame's ring.
    engine::ui::RectTransform& avatar =
        UIBuilder::CreateRect("Avatar", root.GetGameObject(), {0.5f, 0.5f}, {0.0f, 0.0f}, {size * 0.84f, size * 0.84f});
    view._avatarImage = &UIBuilder::AddImage(avatar.GetGameObject(), UIBuilder::CIRCLE_SPRITE, engine::ui::Color::White());
    engine::ui::RectTransform& frame = UIBuilder::CreateStretched("Frame", root.GetGameObject());
    view._frameImage = &UIBuilder::AddImage(frame.GetGameObject(), {}, engine::ui::Color::White());
    // Without a picture an image draws a plain white box: the frame shows once one is set.
    view._frameImage.Get()->SetEnabled(false);
    // The badge scales with the view: at size 200 it is 68 across, and its anchored position lies
    // 20.4 above the bottom edge, so it overlaps the frame's lower rim.
    const float badgeSize = size * 0.34f;
    engine::ui::RectTransform& badge =
        UIBuilder::CreateRect("WinBadge", root.GetGameObject(), {0.5f, 0.0f}, {0.0f, badgeSize * 0.3f}, {badgeSize, badgeSize});
    UIBuilder::AddImage(badge.GetGameObject(), UIBuilder::CIRCLE_SPRITE, UIBuilder::BADGE_COLOR);
    view._winCountText = &WidgetBuilder::AddLabel(badge.GetGameObject(), badgeSize * 0.6f);
    view._badge = &badge.GetGameObject();
    badge.GetGameObject().SetActive(false);
    return view;
}

// Takes the snapshot that Reset restores. Calling it after SetVisuals would make those pictures
// the new default. The frame is enabled only if it has a valid sprite, as in SetFrame.
void PlayerAvatarView::Initialize() {
    if (const engine::ui::Image* avatar = _avatarImage.Get()) _initialAvatarSprite = avatar->GetSprite();
    if (engine::ui::Image* frame = _frameImage.Get()) {
        _initialFrameSprite = frame->GetSprite();
        frame->SetEnabled(_initialFrameSprite.IsValid());
    }
}

// Goes through SetAvatar, so an invalid recorded avatar still ends as the plain circle. The badge
// is only hidden; its text keeps the last count.
void PlayerAvatarView::Reset() {
    SetAvatar(_initialAvatarSprite);
    if (engine::ui::Image* frame = _frameImage.Get()) {
        frame->SetSprite(_initialFrameSprite);
        frame->SetEnabled(_initialFrameSprite.IsValid());
    }
    if (engine::GameObject* badge = _badge.Get()) badge->SetActive(false);
}

void PlayerAvatarView::SetVisuals(const engine::ui::Sprite& avatar, const engine::ui::Sprite& frame, int frameId,
                                  int leaderboardWinCount) {
    SetAvatar(avatar);
    SetFrame(frame, frameId, leaderboardWinCount);
}

// An invalid sprite falls back to the circle, so the avatar is never blank, whereas an invalid
// frame is switched off instead.
void PlayerAvatarView::SetAvatar(const engine::ui::Sprite& avatar) {
    if (engine::ui::Image* image = _avatarImage.Get()) image->SetSprite(avatar.IsValid() ? avatar : UIBuilder::CIRCLE_SPRITE);
}

void PlayerAvatarView::SetFrame(const engine::ui::Sprite& frame, int frameId, int leaderboardWinCount) {
    if (engine::ui::Image* image = _frameImage.Get()) {
        image->SetSprite(frame);
        image->SetEnabled(frame.IsValid());
    }
    SetWinCount(frameId, leaderboardWinCount);
}

// On frame 100 a count of 7 reads "7" and a count of 0 is raised to "1". With another frame id the
// badge is hidden and the text left alone.
void PlayerAvatarView::SetWinCount(int frameId, int leaderboardWinCount) {
    const bool shown = frameId == LEADERBOARD_FRAME_ID;
    if (engine::GameObject* badge = _badge.Get()) badge->SetActive(shown);
    if (shown) {
        if (VorelText* text = _winCountText.Get())
            text->SetText(std::to_string(std::max(MIN_LEADERBOARD_WIN_COUNT, leaderboardWinCount)));
    }
}

const engine::ui::Sprite& PlayerAvatarView::GetAvatarSprite() const {
    // The getter returns a reference, so the result for a missing image must outlive the call; a
    // static empty sprite does.
    static const engine::ui::Sprite none;
    const engine::ui::Image* image = _avatarImage.Get();
    return image != nullptr ? image->GetSprite() : none;
}

const engine::ui::Sprite& PlayerAvatarView::GetFrameSprite() const {
    static const engine::ui::Sprite none;
    const engine::ui::Image* image = _frameImage.Get();
    return image != nullptr ? image->GetSprite() : none;
}

bool PlayerAvatarView::IsBadgeShown() const {
    const engine::GameObject* badge = _badge.Get();
    return badge != nullptr && badge->ActiveSelf();
}

// The text may be left from an earlier frame while the badge is hidden, so IsBadgeShown has to be
// asked as well to know what is visible.
const std::string& PlayerAvatarView::GetBadgeText() const {
    static const std::string empty;
    const VorelText* text = _winCountText.Get();
    return text != nullptr ? text->GetText() : empty;
}
