/*
 * Builds the profile popup's widget tree and keeps it in step with the choices its controller
 * holds. BuildTemplate lays out the name field, the preview, the tabs and the picture cells,
 * Initialize wires the buttons, OnShown writes the captions and the name, and ShowVisuals fills
 * the cells. Clicks go out to the controller, which answers through SetSelectedAvatar,
 * SetSelectedFrame or one of the tab methods, so the popup stores no selection of its own. OnHide
 * and Reset both bring the widgets back to a neutral state.
 */
#include "MainMenuScope/UI/ProfilePopup/ProfilePopup.h"

#include <algorithm>

#include "ApplicationScope/Leaderboard/LeaderboardNameUtility.h"
#include "ApplicationScope/UI/PopupCardLook.h"
#include "ApplicationScope/UI/VorelPressEffectButton.h"
#include "ApplicationScope/UI/VorelText.h"
#include "ApplicationScope/UI/WidgetBuilder.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "Core/ScopeSystem/Utility/InputLock.h"
#include "Core/UISystem/Components/UIBuilder.h"
#include "MainMenuScope/UI/ProfilePopup/ProfilePopupController.h"
#include "MainMenuScope/UI/ProfilePopup/ProfilePopupOpenData.h"
#include "ResourcesScope/UIResourcesManager.h"
#include "ResourcesScope/Utility/TemplateRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {
using engine::ui::Color;
// Kept apart from the classic frames, whose ids are their cell indexes 0 to 5. It travels to the
// controller and back as a frame id, so it must stay outside that range.
constexpr int LEADERBOARD_FRAME_ID = 100;
constexpr float CELL_SIZE = 170.0f;
// Distance from one cell to the next, in both directions; with cells of 170 it leaves a gap of 20.
constexpr float CELL_STEP = 190.0f;
constexpr Color FIELD_COLOR = Color::FromBytes(255, 255, 255);
constexpr Color TAB_COLOR = Color::FromBytes(208, 145, 111);
constexpr Color SELECTED_TAB_MAIN_COLOR = Color::FromBytes(255, 247, 241, 255);
// The outline is a soft shadow behind the caption, not text to read: a little see-through so the
// face under it stays the caption's backing.
constexpr Color SELECTED_TAB_OUTLINE_COLOR = Color::FromBytes(126, 62, 41, 220);
constexpr Color UNSELECTED_TAB_MAIN_COLOR = Color::FromBytes(208, 145, 111, 255);
// Alpha 0 makes the outline copy vanish on the unselected tab, leaving just the main text.
constexpr Color UNSELECTED_TAB_OUTLINE_COLOR = Color::FromBytes(126, 62, 41, 0);
// Tab faces dark enough for their captions: cream on the selected, light brown on the other.
constexpr Color SELECTED_TAB_FACE = Color::FromBytes(150, 70, 40);
constexpr Color UNSELECTED_TAB_FACE = Color::FromBytes(52, 30, 22);
constexpr Color LOCK_COLOR = Color::FromBytes(60, 60, 70, 200);
// ApplyTabVisual colours the texts by these indexes, so they must match the order in CreateTab:
// the label's own text first, the added main text second.
constexpr int TAB_OUTLINE_TEXT_INDEX = 0;
constexpr int TAB_MAIN_TEXT_INDEX = 1;

// A tab's caption: an outline copy behind the main text.
VorelButton& CreateTab(const std::string& name, engine::GameObject& parent, float x) {
    VorelButton& tab = WidgetBuilder::CreateButton(name, parent, {0.5f, 1.0f}, {x, -700.0f}, {380.0f, 110.0f}, TAB_COLOR);
    engine::ui::RectTransform& caption = UIBuilder::CreateStretched("Caption", tab.GetGameObject());
    VorelText& text = WidgetBuilder::AddLabel(caption.GetGameObject(), 54.0f, SELECTED_TAB_OUTLINE_COLOR);
    // The main text sits 2 to the left of the outline copy and 3 above it, so the copy shows past
    // its edge as the shadow.
    engine::ui::RectTransform& main =
        UIBuilder::CreateRect("Main", caption.GetGameObject(), {0.5f, 0.5f}, {-2.0f, 3.0f}, {380.0f, 110.0f});
    auto& mainText = main.GetGameObject().AddComponent<engine::ui::Text>();
    mainText.SetFontSize(54.0f);
    // A long translation may shrink from 54 down to 22 to fit the tab.
    mainText.SetAutoSize(true);
    mainText.SetFontSizeMin(22.0f);
    mainText.SetFontSizeMax(54.0f);
    mainText.SetAlignment(engine::ui::TextAlignment::Center);
    mainText.SetRaycastTarget(false);
    // Both texts belong to one VorelText, so the tab has a single caption component while each
    // text can still get its own colour.
    text.AddText(mainText);
    tab.SetButtonTextComponent(&text);
    return tab;
}

// Makes one square cell placed from the parent's top centre. The component is added first, because
// BuildInto needs the finished cell to fill in; Cell must be a type that BuildInto accepts.
template <class Cell>
Cell& CreateCell(const std::string& name, engine::GameObject& parent, engine::Vector2 position) {
    engine::ui::RectTransform& rect = UIBuilder::CreateRect(name, parent, {0.5f, 1.0f}, position, {CELL_SIZE, CELL_SIZE});
    auto& cell = rect.GetGameObject().AddComponent<Cell>();
    ProfileSelectionCell::BuildInto(cell, rect.GetGameObject(), CELL_SIZE);
    return cell;
}

// The padlock's shackle: a ring, whose lower half the lock's body covers.
std::string LockShackleSprite() {
    constexpr const char* NAME = "profile_lock_shackle";
    // Registered on the first call only. Later calls find the name taken and just return it, so
    // the template can be built again.
    if (!engine::ui::SpriteRegistry::Has(NAME)) {
        engine::ui::SpriteRecipe ring;
        ring.shape = engine::ui::SpriteShape::Ring;
        ring.fill = Color::White();
        ring.outline = 14.0f;
        engine::ui::SpriteRegistry::Register(NAME, {128.0f, 128.0f}, ring);
    }
    return NAME;
}

// Lays cells out row by row, with each full row centred on x = 0 and the rows going down from top.
// With 4 columns, left is -190 * 3 / 2 = -285; index 5 is then row 1, column 1, at x = -95 and,
// for a top of -100, y = -290. The column count must not be zero.
engine::Vector2 GridPosition(int index, int columns, float top) {
    const int row = index / columns;
    const int column = index % columns;
    const float left = -CELL_STEP * static_cast<float>(columns - 1) / 2.0f;
    return {left + CELL_STEP * static_cast<float>(column), top - CELL_STEP * static_cast<float>(row)};
}
}  // namespace

void ProfilePopup::RegisterTemplate() {
    // The registry gets the builder function, not a finished object.
    TemplateRegistry::RegisterView(UIResourcesManager::POPUPS_FOLDER, VIEW_NAME, &BuildTemplate);
}

// Builds the whole tree under parent and returns its root. The popup keeps weak references to the
// widgets, so later methods check each one before use. The captions and the cells' pictures are
// left for OnShown and ShowVisuals.
engine::GameObject& ProfilePopup::BuildTemplate(engine::GameObject* parent) {
    engine::GameObject* root = nullptr;
    // Two objects come back: root through the last argument and the inner box as the result. The
    // popup component goes on the root, the content into the box.
    engine::ui::RectTransform& box = UIBuilder::CreatePopupRoot(VIEW_NAME, parent, {960.0f, 1700.0f}, root);
    engine::GameObject& base = box.GetGameObject();
    auto& popup = root->AddComponent<ProfilePopup>();
    popup.SetTransformBase(&box);
    engine::ui::RectTransform& header = UIBuilder::CreateRect("Header", base, {0.5f, 1.0f}, {0.0f, -80.0f}, {640.0f, 110.0f});
    popup._headerText = &WidgetBuilder::AddLabel(header.GetGameObject(), 76.0f, UIBuilder::POPUP_TEXT_COLOR);
    popup._hideButton =
        static_cast<VorelButton*>(&PopupCardLook::AddCloseButton(base, "HideButton", {1.0f, 1.0f}, {-70.0f, -70.0f}));
    popup._preview = &PlayerAvatarView::Build("Preview", base, {0.5f, 1.0f}, {0.0f, -300.0f}, 260.0f);

    // The name: one line, ten characters at most.
    engine::ui::RectTransform& field = UIBuilder::CreateRect("NameInput", base, {0.5f, 1.0f}, {0.0f, -530.0f}, {620.0f, 110.0f});
    UIBuilder::AddImage(field.GetGameObject(), UIBuilder::BUTTON_SPRITE, FIELD_COLOR, true);
    engine::ui::RectTransform& fieldText = UIBuilder::CreateStretched("Text", field.GetGameObject());
    auto& text = fieldText.GetGameObject().AddComponent<engine::ui::Text>();
    text.SetFontSize(60.0f);
    text.SetAlignment(engine::ui::TextAlignment::Center);
    text.SetColor(UIBuilder::POPUP_TEXT_COLOR);
    text.SetRaycastTarget(false);
    auto& input = field.GetGameObject().AddComponent<engine::ui::InputField>();
    input.SetTextComponent(&text);
    input.SetCharacterLimit(NAME_CHARACTER_LIMIT);
    popup._nameInput = &input;

    popup._avatarTab = &CreateTab("AvatarTab", base, -200.0f);
    popup._frameTab = &CreateTab("FrameTab", base, 200.0f);

    engine::ui::RectTransform& avatars =
        UIBuilder::CreateRect("AvatarsPanel", base, {0.5f, 1.0f}, {0.0f, -1140.0f}, {900.0f, 760.0f});
    popup._avatarsPanel = &avatars.GetGameObject();
    // Twelve cells in rows of four give three rows, at y = -100, -290 and -480. A larger count
    // adds rows, and the panel of 760 has to hold them.
    for (int i = 0; i < AVATAR_CELL_COUNT; ++i) {
        popup._avatarViews.emplace_back(
            &CreateCell<ProfileAvatarView>("Avatar" + std::to_string(i), avatars.GetGameObject(), GridPosition(i, 4, -100.0f)));
    }
    engine::ui::RectTransform& frames =
        UIBuilder::CreateRect("FramesPanel", base, {0.5f, 1.0f}, {0.0f, -1140.0f}, {900.0f, 760.0f});
    popup._framesPanel = &frames.GetGameObject();
    engine::ui::RectTransform& lbHeading =
        UIBuilder::CreateRect("LeaderboardFrameHeading", frames.GetGameObject(), {0.5f, 1.0f}, {0.0f, -45.0f}, {800.0f, 60.0f});
    popup._leaderboardFrameHeading = &WidgetBuilder::AddLabel(lbHeading.GetGameObject(), 44.0f, UIBuilder::POPUP_TEXT_COLOR);
    ProfileFrameView& lbCell = CreateCell<ProfileFrameView>("LeaderboardFrame", frames.GetGameObject(), {0.0f, -170.0f});
    popup._leaderboardFrameView = &lbCell;
    // A child of the cell with the cell's full size, so it covers the picture, and switching this
    // one object hides or shows the whole padlock.
    engine::ui::RectTransform& lock =
        UIBuilder::CreateRect("Lock", lbCell.GetGameObject(), {0.5f, 0.5f}, {0.0f, 0.0f}, {CELL_SIZE, CELL_SIZE});
    UIBuilder::AddImage(lock.GetGameObject(), UIBuilder::PANEL_SPRITE, LOCK_COLOR);
    // A padlock drawn from shapes: the font has no padlock sign.
    engine::ui::RectTransform& shackle =
        UIBuilder::CreateRect("Shackle", lock.GetGameObject(), {0.5f, 0.5f}, {0.0f, 18.0f}, {56.0f, 64.0f});
    UIBuilder::AddImage(shackle.GetGameObject(), LockShackleSprite(), Color::White());
    // Made after the shackle so that it is drawn over the ring; the other way round the full ring
    // would show.
    engine::ui::RectTransform& body =
        UIBuilder::CreateRect("Body", lock.GetGameObject(), {0.5f, 0.5f}, {0.0f, -22.0f}, {76.0f, 58.0f});
    UIBuilder::AddImage(body.GetGameObject(), UIBuilder::BUTTON_SPRITE, Color::White());
    popup._leaderboardFrameLock = &lock.GetGameObject();
    engine::ui::RectTransform& wins =
        UIBuilder::CreateRect("WinCount", lbCell.GetGameObject(), {0.5f, 0.0f}, {0.0f, -10.0f}, {120.0f, 50.0f});
    popup._leaderboardFrameWinCountText = &WidgetBuilder::AddLabel(wins.GetGameObject(), 40.0f, UIBuilder::POPUP_TEXT_COLOR);
    // Starts hidden with the padlock in view, which is the look of a frame without wins.
    wins.GetGameObject().SetActive(false);
    engine::ui::RectTransform& classicHeading =
        UIBuilder::CreateRect("ClassicFrameHeading", frames.GetGameObject(), {0.5f, 1.0f}, {0.0f, -295.0f}, {800.0f, 60.0f});
    popup._classicFrameHeading = &WidgetBuilder::AddLabel(classicHeading.GetGameObject(), 44.0f, UIBuilder::POPUP_TEXT_COLOR);
    // Six cells in rows of three: the columns stand at x = -190, 0 and 190, the rows at y = -425
    // and -615, below the heading at -295.
    for (int i = 0; i < FRAME_CELL_COUNT; ++i) {
        popup._frameViews.emplace_back(
            &CreateCell<ProfileFrameView>("Frame" + std::to_string(i), frames.GetGameObject(), GridPosition(i, 3, -425.0f)));
    }
    popup._saveButton =
        &WidgetBuilder::CreatePressEffectButton("SaveButton", base, {0.5f, 0.0f}, {0.0f, 110.0f}, {460.0f, 130.0f},
                                                UIBuilder::PRIMARY_BUTTON_COLOR, " ");  // captioned on showing
    return *root;
}

// Ties the widgets to the controller. The listeners capture a copy of the controller pointer, so
// clearing _popupController later doesn't reach them; Reset has to reset the buttons as well. With
// a controller of another type the cast gives null and the clicks do nothing.
void ProfilePopup::Initialize(BasePopupController& popupController) {
    BasePopup::Initialize(popupController);
    _popupController = dynamic_cast<ProfilePopupController*>(&popupController);
    if (PlayerAvatarView* preview = _preview.Get()) preview->Initialize();
    ProfilePopupController* controller = _popupController;
    VorelLock* lock = &InputLock::MainMenuInputLock();
    if (VorelButton* hide = _hideButton.Get()) {
        hide->Initialize(lock, SoundType::UIClickNoSlide);
        hide->AddClickListener([controller] {
            if (controller != nullptr) controller->Hide(nullptr, nullptr);
        });
    }
    if (VorelButton* tab = _avatarTab.Get()) {
        tab->Initialize(lock, SoundType::UIClickNoSlide);
        // The click takes the way through the controller, which calls this popup's ShowAvatarTab.
        tab->AddClickListener([controller] {
            if (controller != nullptr) controller->ShowAvatarTab();
        });
    }
    if (VorelButton* tab = _frameTab.Get()) {
        tab->Initialize(lock, SoundType::UIClickNoSlide);
        tab->AddClickListener([controller] {
            if (controller != nullptr) controller->ShowFrameTab();
        });
    }
    if (VorelPressEffectButton* save = _saveButton.Get()) {
        save->Initialize(lock, SoundType::UIClickNoSlide);
        save->AddClickListener([controller] {
            if (controller != nullptr) controller->Save();
        });
    }
}

void ProfilePopup::Reset() {
    // This empties the name field while the change handler may still be connected. It raises no
    // change, because SetName writes without notifying.
    RestoreVisualState();
    _nameChanged.Disconnect();
    // The casts give the list a single element type, which the loop needs because the save
    // button's pointer is of a derived class. A null pointer stays null through the cast and is
    // skipped below.
    for (VorelButton* button : {static_cast<VorelButton*>(_hideButton.Get()), _avatarTab.Get(), _frameTab.Get(),
                                static_cast<VorelButton*>(_saveButton.Get())}) {
        if (button != nullptr) button->ResetButton();
    }
    ResetCells();
    // Dropped without being run, unlike in OnHide.
    _onHideAction = nullptr;
    _popupController = nullptr;
    BasePopup::Reset();
}

// Prepares one showing. The captions are looked up here and not in the template, so a language
// changed between two showings is picked up.
void ProfilePopup::OnShown(const PopupOpenData* openData) {
    BasePopup::OnShown(openData);
    auto localize = [](const engine::WeakRef<VorelText>& text, const char* key) {
        if (VorelText* label = text.Get()) label->SetText(LocalizationSystem::Localize(key));
    };
    localize(_headerText, "id_profile");
    localize(_leaderboardFrameHeading, "id_localization_frame");
    localize(_classicFrameHeading, "id_classic");
    if (VorelButton* tab = _avatarTab.Get()) tab->SetButtonText(LocalizationSystem::Localize("id_avatar"));
    if (VorelButton* tab = _frameTab.Get()) tab->SetButtonText(LocalizationSystem::Localize("id_frame"));
    if (VorelPressEffectButton* save = _saveButton.Get()) save->SetButtonText(LocalizationSystem::Localize("id_save"));
    if (engine::ui::InputField* input = _nameInput.Get()) {
        // The lambda holds this, so the connection is kept for OnHide and Reset to cut.
        _nameChanged = input->OnValueChanged.Subscribe([this](const std::string& value) { OnNameInputChanged(value); });
    }
    // Null or another kind of open data is accepted: the name then starts empty and the close
    // button stays visible. The hide action is taken from the base type, so it works with either
    // kind.
    const auto* data = dynamic_cast<const ProfilePopupOpenData*>(openData);
    _onHideAction = openData != nullptr ? openData->OnHideAction : nullptr;
    // In the leaderboard intro the close button is gone, which leaves Save as the one button here
    // that hides the popup.
    if (VorelButton* hide = _hideButton.Get()) hide->GetGameObject().SetActive(data == nullptr || !data->IsLeaderboardIntro);
    SetName(data != nullptr ? data->SuggestedName : std::string{});
}

void ProfilePopup::OnHide() {
    _nameChanged.Disconnect();
    RestoreVisualState();
    ResetCells();
    if (_onHideAction) {
        // Moved out and cleared before the call, so the action runs once even if it leads back
        // into this popup. The explicit null is needed because a moved-from std::function may
        // still hold something.
        auto action = std::move(_onHideAction);
        _onHideAction = nullptr;
        action();
    }
    BasePopup::OnHide();
}

// Fills the cells and the preview for one showing. For avatars and classic frames the id is the
// index into the sprite list, so the order of the lists matters. It ends on the avatar tab,
// whichever tab was open before.
void ProfilePopup::ShowVisuals(const std::vector<engine::ui::Sprite>& avatarSprites,
                               const std::vector<engine::ui::Sprite>& frameSprites,
                               const engine::ui::Sprite& leaderboardFrameSprite, const engine::ui::Sprite& selectedFrameSprite,
                               int selectedAvatarId, int selectedFrameId, bool isLeaderboardFrameUnlocked,
                               int leaderboardWinCount) {
    ProfilePopupController* controller = _popupController;
    // The smaller count wins. With 9 sprites, cells 0 to 8 are filled and 9 to 11 hidden; with 15
    // sprites the last three get no cell.
    const int avatarCount = std::min(static_cast<int>(_avatarViews.size()), static_cast<int>(avatarSprites.size()));
    for (int i = 0; i < static_cast<int>(_avatarViews.size()); ++i) {
        ProfileAvatarView* cell = _avatarViews[static_cast<size_t>(i)].Get();
        if (cell == nullptr) continue;
        cell->GetGameObject().SetActive(i < avatarCount);
        if (i >= avatarCount) continue;
        // The index is captured by value, so each cell reports its own id. The mark moves only
        // once the controller calls SetSelectedAvatar.
        cell->Initialize(avatarSprites[static_cast<size_t>(i)], i, i == selectedAvatarId, [controller, i] {
            if (controller != nullptr) controller->SelectAvatar(i);
        });
    }
    if (ProfileFrameView* cell = _leaderboardFrameView.Get()) {
        cell->Initialize(leaderboardFrameSprite, LEADERBOARD_FRAME_ID, selectedFrameId == LEADERBOARD_FRAME_ID,
                         isLeaderboardFrameUnlocked, [controller] {
                             if (controller != nullptr) controller->SelectFrame(LEADERBOARD_FRAME_ID);
                         });
    }
    // The padlock and the win number take turns: at 0 wins the padlock shows, at 3 wins it goes
    // and "3" appears.
    if (engine::GameObject* lock = _leaderboardFrameLock.Get()) lock->SetActive(leaderboardWinCount <= 0);
    if (VorelText* wins = _leaderboardFrameWinCountText.Get()) {
        wins->GetGameObject().SetActive(leaderboardWinCount > 0);
        if (leaderboardWinCount > 0) wins->SetText(std::to_string(leaderboardWinCount));
    }
    const int frameCount = std::min(static_cast<int>(_frameViews.size()), static_cast<int>(frameSprites.size()));
    for (int i = 0; i < static_cast<int>(_frameViews.size()); ++i) {
        ProfileFrameView* cell = _frameViews[static_cast<size_t>(i)].Get();
        if (cell == nullptr) continue;
        cell->GetGameObject().SetActive(i < frameCount);
        if (i >= frameCount) continue;
        // The fixed true stands where the leaderboard cell passes its unlock flag, so classic
        // frames are open from the start.
        cell->Initialize(frameSprites[static_cast<size_t>(i)], i, i == selectedFrameId, true, [controller, i] {
            if (controller != nullptr) controller->SelectFrame(i);
        });
    }
    if (PlayerAvatarView* preview = _preview.Get()) {
        // An id outside the list, such as -1, gives the preview a default sprite instead of an
        // access past the vector.
        const engine::ui::Sprite avatar = selectedAvatarId >= 0 && selectedAvatarId < static_cast<int>(avatarSprites.size())
                                              ? avatarSprites[static_cast<size_t>(selectedAvatarId)]
                                              : engine::ui::Sprite();
        // The frame's sprite comes ready from the caller, since the selected id may be 100, which
        // is no index into frameSprites.
        preview->SetVisuals(avatar, selectedFrameSprite, selectedFrameId, leaderboardWinCount);
    }
    ShowAvatarTab();
}

// Switches both panels and both tab looks together, so the two can't disagree. Only the view
// changes; the choices pending in the controller stay.
void ProfilePopup::ShowAvatarTab() {
    if (engine::GameObject* panel = _avatarsPanel.Get()) panel->SetActive(true);
    if (engine::GameObject* panel = _framesPanel.Get()) panel->SetActive(false);
    ApplyTabVisual(_avatarTab.Get(), true);
    ApplyTabVisual(_frameTab.Get(), false);
}

void ProfilePopup::ShowFrameTab() {
    if (engine::GameObject* panel = _avatarsPanel.Get()) panel->SetActive(false);
    if (engine::GameObject* panel = _framesPanel.Get()) panel->SetActive(true);
    ApplyTabVisual(_avatarTab.Get(), false);
    ApplyTabVisual(_frameTab.Get(), true);
}

void ProfilePopup::ApplyTabVisual(VorelButton* tab, bool selected) {
    if (tab == nullptr) return;
    // Replaces the colour the tab was built with. A tab without an Image on its own object just
    // keeps its face.
    if (auto* face = tab->GetGameObject().GetComponent<engine::ui::Image>())
        face->SetColor(selected ? SELECTED_TAB_FACE : UNSELECTED_TAB_FACE);
    if (VorelText* text = tab->GetButtonText()) {
        text->SetColor(TAB_OUTLINE_TEXT_INDEX, selected ? SELECTED_TAB_OUTLINE_COLOR : UNSELECTED_TAB_OUTLINE_COLOR);
        text->SetColor(TAB_MAIN_TEXT_INDEX, selected ? SELECTED_TAB_MAIN_COLOR : UNSELECTED_TAB_MAIN_COLOR);
    }
}

// One pass sets the new mark and clears the old one, as every cell is compared by the id it
// carries. An id that no cell has leaves none marked, though the preview still takes the sprite.
void ProfilePopup::SetSelectedAvatar(int avatarId, const engine::ui::Sprite& avatarSprite) {
    for (const auto& ref : _avatarViews) {
        if (ProfileAvatarView* cell = ref.Get()) cell->SetSelected(cell->AvatarId == avatarId);
    }
    if (PlayerAvatarView* preview = _preview.Get()) preview->SetAvatar(avatarSprite);
}

void ProfilePopup::SetSelectedFrame(int frameId, const engine::ui::Sprite& frameSprite, int leaderboardWinCount) {
    // This cell is not in _frameViews, so it needs its own comparison: choosing classic frame 2
    // clears it, choosing 100 clears the classic ones.
    if (ProfileFrameView* cell = _leaderboardFrameView.Get()) cell->SetSelected(cell->FrameId == frameId);
    for (const auto& ref : _frameViews) {
        if (ProfileFrameView* cell = ref.Get()) cell->SetSelected(cell->FrameId == frameId);
    }
    if (PlayerAvatarView* preview = _preview.Get()) preview->SetFrame(frameSprite, frameId, leaderboardWinCount);
}

void ProfilePopup::SetName(const std::string& playerName) {
    if (engine::ui::InputField* input = _nameInput.Get()) input->SetTextWithoutNotify(playerName);
}

// The edited name lives only in the field until the controller reads it here on saving. A missing
// field gives an empty string.
std::string ProfilePopup::GetName() const {
    const engine::ui::InputField* input = _nameInput.Get();
    return input != nullptr ? input->GetText() : std::string{};
}

void ProfilePopup::OnNameInputChanged(const std::string& value) {
    // Disallowed characters vanish as they are typed; the caret stays at the end.
    const std::string sanitized = LeaderboardNameUtility::SanitizeName(value);
    if (sanitized == value) return;
    // Written without notifying, or this correction would call the same handler again.
    if (engine::ui::InputField* input = _nameInput.Get()) input->SetTextWithoutNotify(sanitized);
}

// Shared by OnHide and Reset, so the next showing finds no name, preview picture or hidden close
// button left from the last one.
void ProfilePopup::RestoreVisualState() {
    SetName({});
    if (VorelButton* hide = _hideButton.Get()) hide->GetGameObject().SetActive(true);
    if (PlayerAvatarView* preview = _preview.Get()) preview->Reset();
    ShowAvatarTab();
}

// Besides the cells, this restores the look the template starts with: win count hidden, padlock
// shown.
void ProfilePopup::ResetCells() {
    for (const auto& ref : _avatarViews) {
        if (ProfileAvatarView* cell = ref.Get()) cell->Reset();
    }
    for (const auto& ref : _frameViews) {
        if (ProfileFrameView* cell = ref.Get()) cell->Reset();
    }
    if (ProfileFrameView* cell = _leaderboardFrameView.Get()) cell->Reset();
    if (VorelText* wins = _leaderboardFrameWinCountText.Get()) wins->GetGameObject().SetActive(false);
    if (engine::GameObject* lock = _leaderboardFrameLock.Get()) lock->SetActive(true);
}

// Gives null for an index out of range and also for a cell that is gone, so callers must check the
// result.
ProfileAvatarView* ProfilePopup::GetAvatarCell(int index) const {
    return index >= 0 && index < static_cast<int>(_avatarViews.size()) ? _avatarViews[static_cast<size_t>(index)].Get() : nullptr;
}

ProfileFrameView* ProfilePopup::GetFrameCell(int index) const {
    return index >= 0 && index < static_cast<int>(_frameViews.size()) ? _frameViews[static_cast<size_t>(index)].Get() : nullptr;
}

// Reads the panel's own flag, which says nothing about whether the popup is on screen; it is also
// true after a hide, since that returns to this tab.
bool ProfilePopup::IsAvatarTabShown() const {
    const engine::GameObject* panel = _avatarsPanel.Get();
    return panel != nullptr && panel->ActiveSelf();
}

// Looks at the padlock object alone, so it can be true while the frames panel is hidden.
bool ProfilePopup::IsLeaderboardFrameLockShown() const {
    const engine::GameObject* lock = _leaderboardFrameLock.Get();
    return lock != nullptr && lock->ActiveSelf();
}
