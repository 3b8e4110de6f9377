#include "MainMenuScope/UI/LeaderboardRewardFullScreenPopup/LeaderboardRewardFullScreenPopup.h"

#include "ApplicationScope/Data/RewardData.h"
#include "ApplicationScope/Leaderboard/LeaderboardEntry.h"
#include "ApplicationScope/UI/PlayerAvatarView.h"
#include "ApplicationScope/UI/VorelPressEffectButton.h"
#include "ApplicationScope/UI/VorelText.h"
#include "ApplicationScope/UI/WidgetBuilder.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "Core/ScopeSystem/Utility/InputLock.h"
#include "Core/UISystem/Components/UIBuilder.h"
#include "MainMenuScope/UI/LeaderboardRewardFullScreenPopup/LeaderboardRewardFullScreenPopupController.h"
#include "ResourcesScope/ResourcesScope.h"
#include "ResourcesScope/UIResourcesManager.h"
#include "ResourcesScope/Utility/TemplateRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {
using engine::ui::Color;
constexpr Color BACKDROP_COLOR = Color(0.05f, 0.06f, 0.14f, 0.94f);
constexpr Color TEXT_COLOR = Color::FromBytes(255, 247, 241);
// Gold, silver and bronze: the podium steps and the box of each place.
constexpr Color PLACE_COLORS[] = {Color::FromBytes(238, 184, 52), Color::FromBytes(176, 188, 204),
                                  Color::FromBytes(202, 124, 72)};
constexpr Color FRAME_REWARD_COLOR = Color::FromBytes(238, 184, 52);
constexpr const char* PLACE_TEXT_KEYS[] = {"id_leaderboard_won_first_place", "id_leaderboard_won_second_place",
                                           "id_leaderboard_won_third_place"};
// Podium order on screen: second, first, third; the first place stands highest.
constexpr float PODIUM_X[] = {0.0f, -300.0f, 300.0f};
constexpr float PODIUM_HEIGHT[] = {300.0f, 220.0f, 160.0f};

const std::string& TextOf(const engine::WeakRef<VorelText>& ref) {
    static const std::string empty;
    const VorelText* text = ref.Get();
    return text != nullptr ? text->GetText() : empty;
}
}  // namespace

void LeaderboardRewardFullScreenPopup::RegisterTemplate() {
    TemplateRegistry::RegisterView(UIResourcesManager::FULL_SCREEN_POPUPS_FOLDER, VIEW_NAME, &BuildTemplate);
}

engine::GameObject& LeaderboardRewardFullScreenPopup::BuildTemplate(engine::GameObject* parent) {
    UIBuilder::EnsureSprites();
    engine::GameObject& root = engine::GameObject::CreateWith<engine::ui::RectTransform>(VIEW_NAME, parent);
    dynamic_cast<engine::ui::RectTransform&>(root.GetTransform()).Stretch();
    auto& popup = root.AddComponent<LeaderboardRewardFullScreenPopup>();
    // Takes every touch: only the button answers while the reward waits.
    UIBuilder::AddImage(UIBuilder::CreateStretched("Backdrop", root).GetGameObject(), UIBuilder::WHITE_SPRITE, BACKDROP_COLOR,
                        true);
    engine::ui::RectTransform& header = UIBuilder::CreateRect("Header", root, {0.5f, 1.0f}, {0.0f, -260.0f}, {900.0f, 130.0f});
    popup._headerText = &WidgetBuilder::AddLabel(header.GetGameObject(), 96.0f, TEXT_COLOR);
    engine::ui::RectTransform& place = UIBuilder::CreateRect("PlaceText", root, {0.5f, 1.0f}, {0.0f, -390.0f}, {960.0f, 110.0f});
    popup._placeText = &WidgetBuilder::AddLabel(place.GetGameObject(), 60.0f, TEXT_COLOR);

    engine::ui::RectTransform& podium = UIBuilder::CreateRect("Podium", root, {0.5f, 0.5f}, {0.0f, 420.0f}, {900.0f, 520.0f});
    for (int i = 0; i < PODIUM_PLACES; ++i) {
        const float height = PODIUM_HEIGHT[i];
        engine::ui::RectTransform& column = UIBuilder::CreateRect("Place" + std::to_string(i + 1), podium.GetGameObject(),
                                                                  {0.5f, 0.0f}, {PODIUM_X[i], 0.0f}, {280.0f, 520.0f});
        column.SetPivot({0.5f, 0.0f});
        popup._podiumPlaces[i] = &column.GetGameObject();
        engine::ui::RectTransform& step =
            UIBuilder::CreateRect("Step", column.GetGameObject(), {0.5f, 0.0f}, {0.0f, height / 2.0f}, {260.0f, height});
        UIBuilder::AddImage(step.GetGameObject(), UIBuilder::PANEL_SPRITE, PLACE_COLORS[i]);
        engine::ui::RectTransform& rank =
            UIBuilder::CreateRect("Rank", step.GetGameObject(), {0.5f, 1.0f}, {0.0f, -60.0f}, {200.0f, 100.0f});
        WidgetBuilder::AddLabel(rank.GetGameObject(), 80.0f, Color::White(), std::to_string(i + 1));
        engine::ui::RectTransform& name =
            UIBuilder::CreateRect("Name", column.GetGameObject(), {0.5f, 0.0f}, {0.0f, height + 120.0f}, {280.0f, 70.0f});
        popup._podiumNames[i] = &WidgetBuilder::AddLabel(name.GetGameObject(), 48.0f, TEXT_COLOR);
        engine::ui::RectTransform& score =
            UIBuilder::CreateRect("Score", column.GetGameObject(), {0.5f, 0.0f}, {0.0f, height + 55.0f}, {280.0f, 60.0f});
        popup._podiumScores[i] = &WidgetBuilder::AddLabel(score.GetGameObject(), 44.0f, TEXT_COLOR);
        popup._podiumAvatars[i] =
            &PlayerAvatarView::Build("Avatar", column.GetGameObject(), {0.5f, 0.0f}, {0.0f, height + 240.0f}, 160.0f);
    }

    engine::ui::RectTransform& box = UIBuilder::CreateRect("RewardBox", root, {0.5f, 0.5f}, {0.0f, -120.0f}, {340.0f, 260.0f});
    popup._box = &UIBuilder::AddImage(box.GetGameObject(), UIBuilder::PANEL_SPRITE, PLACE_COLORS[0]);
    engine::ui::RectTransform& lid =
        UIBuilder::CreateRect("Lid", box.GetGameObject(), {0.5f, 1.0f}, {0.0f, 10.0f}, {380.0f, 90.0f});
    popup._lid = &UIBuilder::AddImage(lid.GetGameObject(), UIBuilder::PANEL_SPRITE, PLACE_COLORS[0]);
    engine::ui::RectTransform& ribbon =
        UIBuilder::CreateRect("Ribbon", box.GetGameObject(), {0.5f, 0.5f}, {0.0f, 0.0f}, {60.0f, 260.0f});
    UIBuilder::AddImage(ribbon.GetGameObject(), UIBuilder::WHITE_SPRITE, Color::FromBytes(214, 64, 72));

    engine::ui::RectTransform& rewards = UIBuilder::CreateRect("Rewards", root, {0.5f, 0.5f}, {0.0f, -380.0f}, {960.0f, 180.0f});
    for (int i = 0; i < REWARD_SLOTS; ++i) {
        engine::ui::RectTransform& slot = UIBuilder::CreateRect("Reward" + std::to_string(i), rewards.GetGameObject(),
                                                                {0.5f, 0.5f}, {0.0f, 0.0f}, {220.0f, 180.0f});
        RewardSlot& rewardSlot = popup._rewardSlots[i];
        rewardSlot.root = &slot.GetGameObject();
        engine::ui::RectTransform& icon =
            UIBuilder::CreateRect("Icon", slot.GetGameObject(), {0.5f, 1.0f}, {0.0f, -55.0f}, {110.0f, 110.0f});
        rewardSlot.icon = &UIBuilder::AddImage(icon.GetGameObject(), UIBuilder::COIN_SPRITE, Color::White());
        engine::ui::RectTransform& amount =
            UIBuilder::CreateRect("Amount", slot.GetGameObject(), {0.5f, 0.0f}, {0.0f, 30.0f}, {220.0f, 60.0f});
        rewardSlot.amount = &WidgetBuilder::AddLabel(amount.GetGameObject(), 50.0f, TEXT_COLOR);
        slot.GetGameObject().SetActive(false);
    }
    popup._collectButton =
        &WidgetBuilder::CreatePressEffectButton("CollectButton", root, {0.5f, 0.0f}, {0.0f, 300.0f}, {520.0f, 150.0f},
                                                UIBuilder::PRIMARY_BUTTON_COLOR, " ");  // captioned on showing
    return root;
}

void LeaderboardRewardFullScreenPopup::Initialize(BaseFullScreenPopupController& controller) {
    _controller = dynamic_cast<LeaderboardRewardFullScreenPopupController*>(&controller);
    for (const auto& ref : _podiumAvatars) {
        if (PlayerAvatarView* avatar = ref.Get()) avatar->Initialize();
    }
}

void LeaderboardRewardFullScreenPopup::Reset() {
    if (VorelPressEffectButton* button = _collectButton.Get()) button->ResetButton();
    HideRewards();
    _inputLockHold.Release();
    _controller = nullptr;
}

void LeaderboardRewardFullScreenPopup::OnShown(const PopupOpenData* openData) {
    BaseFullScreenPopup::OnShown(openData);
    _inputLockHold.Take(InputLock::MainMenuInputLock(), INPUT_LOCK_KEY);
    if (VorelText* header = _headerText.Get()) header->SetText(LocalizationSystem::Localize("id_leaderboard"));
    if (VorelPressEffectButton* button = _collectButton.Get()) {
        button->ResetButton();
        // Bound to the gameplay-UI lock: the menu lock this screen holds leaves its own button free.
        button->Initialize(&InputLock::GameplayUIInputLock(), SoundType::UIClickNoSlide);
        LeaderboardRewardFullScreenPopupController* controller = _controller;
        button->AddClickListener([controller] {
            if (controller != nullptr) controller->OnCollectButtonClicked();
        });
        button->SetButtonText(LocalizationSystem::Localize("id_claim"));
    }
    HideRewards();
}

void LeaderboardRewardFullScreenPopup::OnHide() {
    _inputLockHold.Release();
    HideRewards();
    BaseFullScreenPopup::OnHide();
}

void LeaderboardRewardFullScreenPopup::ShowSeason(int rank, const std::vector<LeaderboardEntry>& podium,
                                                  const std::vector<PodiumPicture>& pictures, const RewardData& reward,
                                                  bool includesFrame) {
    const int placeIndex = rank >= 1 && rank <= PODIUM_PLACES ? rank - 1 : 0;
    if (VorelText* place = _placeText.Get()) place->SetText(LocalizationSystem::Localize(PLACE_TEXT_KEYS[placeIndex]));
    if (engine::ui::Image* box = _box.Get()) box->SetColor(PLACE_COLORS[placeIndex]);
    if (engine::ui::Image* lid = _lid.Get()) {
        lid->SetColor(PLACE_COLORS[placeIndex]);
        lid->GetGameObject().SetActive(true);
    }
    for (int i = 0; i < PODIUM_PLACES; ++i) {
        const LeaderboardEntry* entry = nullptr;
        const PodiumPicture* picture = nullptr;
        for (size_t k = 0; k < podium.size(); ++k) {
            if (podium[k].Rank != i + 1) continue;
            entry = &podium[k];
            picture = k < pictures.size() ? &pictures[k] : nullptr;
        }
        if (PlayerAvatarView* avatar = _podiumAvatars[i].Get()) {
            avatar->GetGameObject().SetActive(entry != nullptr);
            if (entry != nullptr && picture != nullptr)
                avatar->SetVisuals(picture->Avatar, picture->Frame, entry->FrameId, entry->LeaderboardWinCount);
        }
        if (VorelText* name = _podiumNames[i].Get()) name->SetText(entry != nullptr ? entry->Name : std::string{});
        if (VorelText* score = _podiumScores[i].Get())
            score->SetText(entry != nullptr ? std::to_string(entry->Score) : std::string{});
    }
    // The slots are filled now and shown when the box opens.
    const ResourcesScope* resources = _controller != nullptr ? _controller->GetResourcesScope() : nullptr;
    _shownRewardCount = 0;
    for (const RewardItemData& item : reward.RewardItemDataList()) {
        if (_shownRewardCount >= REWARD_SLOTS) break;
        RewardSlot& slot = _rewardSlots[_shownRewardCount++];
        if (engine::ui::Image* icon = slot.icon.Get()) {
            icon->SetSprite(resources != nullptr ? resources->GetItemSprite(item.ItemType) : UIBuilder::COIN_SPRITE);
            icon->SetColor(Color::White());
        }
        if (VorelText* amount = slot.amount.Get()) amount->SetText("x" + std::to_string(item.Value));
    }
    if (includesFrame && _shownRewardCount < REWARD_SLOTS) {
        RewardSlot& slot = _rewardSlots[_shownRewardCount++];
        if (engine::ui::Image* icon = slot.icon.Get()) {
            icon->SetSprite(_frameRewardSprite.IsValid() ? _frameRewardSprite : engine::ui::Sprite(UIBuilder::CIRCLE_SPRITE));
            icon->SetColor(_frameRewardSprite.IsValid() ? Color::White() : FRAME_REWARD_COLOR);
        }
        if (VorelText* amount = slot.amount.Get()) amount->SetText("x1");
    }
}

void LeaderboardRewardFullScreenPopup::ShowOpenedBox() {
    if (engine::ui::Image* lid = _lid.Get()) lid->GetGameObject().SetActive(false);
    constexpr float SLOT_STEP = 230.0f;
    const float first = -SLOT_STEP * static_cast<float>(_shownRewardCount - 1) / 2.0f;
    for (int i = 0; i < _shownRewardCount; ++i) {
        engine::GameObject* slot = _rewardSlots[i].root.Get();
        if (slot == nullptr) continue;
        if (auto* rect = dynamic_cast<engine::ui::RectTransform*>(&slot->GetTransform()))
            rect->SetAnchoredPosition({first + SLOT_STEP * static_cast<float>(i), 0.0f});
        slot->SetActive(true);
    }
    if (VorelPressEffectButton* button = _collectButton.Get()) button->SetButtonText(LocalizationSystem::Localize("id_collect"));
}

void LeaderboardRewardFullScreenPopup::HideRewards() {
    for (RewardSlot& slot : _rewardSlots) {
        if (engine::GameObject* root = slot.root.Get()) root->SetActive(false);
    }
}

const std::string& LeaderboardRewardFullScreenPopup::GetPlaceText() const { return TextOf(_placeText); }

const std::string& LeaderboardRewardFullScreenPopup::GetPodiumName(int place) const {
    static const std::string empty;
    return place >= 1 && place <= PODIUM_PLACES ? TextOf(_podiumNames[place - 1]) : empty;
}

std::vector<std::string> LeaderboardRewardFullScreenPopup::GetShownRewardTexts() const {
    std::vector<std::string> texts;
    for (int i = 0; i < _shownRewardCount; ++i) {
        const engine::GameObject* root = _rewardSlots[i].root.Get();
        if (root != nullptr && root->ActiveSelf()) texts.push_back(TextOf(_rewardSlots[i].amount));
    }
    return texts;
}
