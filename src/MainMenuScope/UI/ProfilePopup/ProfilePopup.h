/*
 * Declares a popup that displays a player's name, avatar and frame for editing, while its
 * controller keeps the pending choices and saves them. Data comes in through OnShown, ShowVisuals
 * and the setters; clicks go out through the controller pointer set in Initialize. The widgets are
 * held weakly, so the getters that return pointers may return null.
 */
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "ApplicationScope/UI/PlayerAvatarView.h"
#include "ApplicationScope/UI/VorelPressEffectButton.h"
#include "Core/UISystem/Popup/BasePopup.h"
#include "MainMenuScope/UI/ProfilePopup/ProfileSelectionCells.h"
#include "engine/core/Event.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/InputField.h"
#include "engine/ui/SpriteRegistry.h"

class ProfilePopupController;
class VorelText;

// The name field, the preview of the avatar in its frame, and two tabs of pictures to choose
// from: avatars, and frames (the leaderboard frame above the classic ones). Save stores.
class ProfilePopup final : public BasePopup {
public:
    // Used for both the registered template and its root object, which keeps the two names equal.
    static constexpr const char* VIEW_NAME = "ProfilePopup";
    // Also the limit on how many avatars can be offered, as ShowVisuals drops sprites beyond the
    // last cell.
    static constexpr int AVATAR_CELL_COUNT = 12;
    // Counts the classic frames only; the leaderboard frame has a cell of its own.
    static constexpr int FRAME_CELL_COUNT = 6;
    static constexpr int NAME_CHARACTER_LIMIT = 10;

    static void RegisterTemplate();
    static engine::GameObject& BuildTemplate(engine::GameObject* parent);

    void Initialize(BasePopupController& popupController) override;
    void Reset() override;
    void OnShown(const PopupOpenData* openData) override;
    void OnHide() override;
    void StartShowAnimation() override { StartGenericShowAnimation(); }

    // Needed again on every showing, because OnHide resets the cells.
    void ShowVisuals(const std::vector<engine::ui::Sprite>& avatarSprites, const std::vector<engine::ui::Sprite>& frameSprites,
                     const engine::ui::Sprite& leaderboardFrameSprite, const engine::ui::Sprite& selectedFrameSprite,
                     int selectedAvatarId, int selectedFrameId, bool isLeaderboardFrameUnlocked, int leaderboardWinCount);
    void ShowAvatarTab();
    void ShowFrameTab();
    // The two setters move the mark and update the preview, but store nothing; the caller has to
    // remember the id.
    void SetSelectedAvatar(int avatarId, const engine::ui::Sprite& avatarSprite);
    void SetSelectedFrame(int frameId, const engine::ui::Sprite& frameSprite, int leaderboardWinCount);
    void SetName(const std::string& playerName);  // without raising the change handler
    std::string GetName() const;

    // ---- queries ----
    engine::ui::InputField* GetNameInput() const { return _nameInput.Get(); }
    PlayerAvatarView* GetPreview() const { return _preview.Get(); }
    VorelButton* GetHideButton() const { return _hideButton.Get(); }
    VorelPressEffectButton* GetSaveButton() const { return _saveButton.Get(); }
    VorelButton* GetAvatarTabButton() const { return _avatarTab.Get(); }
    VorelButton* GetFrameTabButton() const { return _frameTab.Get(); }
    ProfileAvatarView* GetAvatarCell(int index) const;
    ProfileFrameView* GetFrameCell(int index) const;
    ProfileFrameView* GetLeaderboardFrameCell() const { return _leaderboardFrameView.Get(); }
    bool IsAvatarTabShown() const;
    bool IsLeaderboardFrameLockShown() const;

private:
    void OnNameInputChanged(const std::string& value);
    void RestoreVisualState();
    void ResetCells();
    // A null tab is allowed and ignored.
    void ApplyTabVisual(VorelButton* tab, bool selected);

    // Not owned. Null before Initialize, after Reset, and when the controller given is of another
    // type.
    ProfilePopupController* _popupController = nullptr;
    engine::WeakRef<VorelText> _headerText;
    engine::WeakRef<VorelText> _leaderboardFrameHeading;
    engine::WeakRef<VorelText> _classicFrameHeading;
    engine::WeakRef<VorelButton> _hideButton;
    engine::WeakRef<VorelPressEffectButton> _saveButton;
    engine::WeakRef<VorelButton> _avatarTab;
    engine::WeakRef<VorelButton> _frameTab;
    engine::WeakRef<engine::ui::InputField> _nameInput;
    engine::WeakRef<PlayerAvatarView> _preview;
    engine::WeakRef<engine::GameObject> _avatarsPanel;
    engine::WeakRef<engine::GameObject> _framesPanel;
    // A cell's position here is the avatar id it reports when clicked, so the order must not
    // change.
    std::vector<engine::WeakRef<ProfileAvatarView>> _avatarViews;
    std::vector<engine::WeakRef<ProfileFrameView>> _frameViews;
    // Kept out of _frameViews, where the position serves as the id.
    engine::WeakRef<ProfileFrameView> _leaderboardFrameView;
    engine::WeakRef<VorelText> _leaderboardFrameWinCountText;
    engine::WeakRef<engine::GameObject> _leaderboardFrameLock;
    // Connected in OnShown, cut in OnHide and Reset.
    engine::Event<const std::string&>::Connection _nameChanged;
    std::function<void()> _onHideAction;  // the open data's, run once hidden
};
