/*
 * Builds the postcard album screen and links its parts to the controller. BuildTemplate lays out
 * the widgets and stores weak references to them; Initialize connects the back button and the coin
 * holder's plus button, and OnShown takes the menu lock and fills in the coin amount. Header,
 * counter and cards arrive through the setters and ShowEntries, while a card tap is passed on by
 * OnPostcardClicked. Initialize has to run before the buttons can do anything, and Reset undoes it
 * for the next use.
 */
#include "MainMenuScope/UI/SagaJourneyCollectionFullScreenPopup/SagaJourneyCollectionFullScreenPopup.h"

#include "ApplicationScope/Data/ItemType.h"
#include "ApplicationScope/UI/CoinHolderView.h"
#include "ApplicationScope/UI/VorelButton.h"
#include "ApplicationScope/UI/VorelText.h"
#include "ApplicationScope/UI/WidgetBuilder.h"
#include "Core/ScopeSystem/Utility/InputLock.h"
#include "Core/UISystem/Components/UIBuilder.h"
#include "Core/UISystem/Data/SoundType.h"
#include "DataScope/DataScope.h"
#include "MainMenuScope/UI/SagaJourneyCollectionFullScreenPopup/SagaJourneyCollectionFullScreenPopupController.h"
#include "MainMenuScope/UI/SagaJourneyCollectionFullScreenPopup/SagaJourneyPostcardScrollView.h"
#include "ResourcesScope/UIResourcesManager.h"
#include "ResourcesScope/Utility/TemplateRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {
using engine::ui::Color;
using engine::ui::RectTransform;
constexpr Color BACKGROUND_COLOR = Color::FromBytes(28, 58, 110);
constexpr Color TOP_BAR_COLOR = Color::FromBytes(20, 42, 84);
constexpr Color BACK_BUTTON_COLOR = Color::FromBytes(64, 112, 200);
constexpr Color COUNTER_PLATE_COLOR = Color::FromBytes(250, 244, 232);
constexpr Color COUNTER_TEXT_COLOR = Color::FromBytes(40, 52, 86);
constexpr float TOP_BAR_HEIGHT = 180.0f;
// Measured down from the screen's top edge: -180 - 80 = -260. The plate is 100 high, so it ends at
// -310.
constexpr float COUNTER_Y = -TOP_BAR_HEIGHT - 80.0f;
// -180 - 160 = -340, which leaves 30 units between the counter plate and the grid. A change to the
// plate's height or position has to keep this gap.
constexpr float GRID_TOP = -TOP_BAR_HEIGHT - 160.0f;
constexpr float GRID_WIDTH = 1080.0f;
// The title takes the bar between the back button and the coin holder, so that on a narrow phone
// a long title shrinks rather than running under the coin.
constexpr float BACK_BUTTON_X = 110.0f;
constexpr float BACK_BUTTON_SIZE = 116.0f;
constexpr float COIN_HOLDER_X = -205.0f;  // its centre from the bar's right edge
constexpr float HEADER_MARGIN = 16.0f;
// 110 + 58 + 16 = 184 units from the bar's left edge: the button's centre, half its size and the
// margin.
constexpr float HEADER_LEFT = BACK_BUTTON_X + BACK_BUTTON_SIZE / 2.0f + HEADER_MARGIN;
// COIN_HOLDER_X is negative, so the minus sign turns it into a distance from the right edge, 205,
// before half the holder's width and the margin are added.
constexpr float HEADER_RIGHT = -COIN_HOLDER_X + CoinHolderView::WIDTH / 2.0f + HEADER_MARGIN;
// Returned by reference from the text getters, so it has to outlive every call.
const std::string EMPTY;
}  // namespace

void SagaJourneyCollectionFullScreenPopup::RegisterTemplate() {
    TemplateRegistry::RegisterView(UIResourcesManager::FULL_SCREEN_POPUPS_FOLDER, VIEW_NAME, &BuildTemplate);
}

engine::GameObject& SagaJourneyCollectionFullScreenPopup::BuildTemplate(engine::GameObject* parent) {
    UIBuilder::EnsureSprites();
    engine::GameObject& root = engine::GameObject::CreateWith<RectTransform>(VIEW_NAME, parent);
    dynamic_cast<RectTransform&>(root.GetTransform()).Stretch();
    auto& popup = root.AddComponent<SagaJourneyCollectionFullScreenPopup>();

    // The backdrop takes every touch the album's own parts do not.
    RectTransform& background = UIBuilder::CreateStretched("Background", root);
    UIBuilder::AddImage(background.GetGameObject(), UIBuilder::WHITE_SPRITE, BACKGROUND_COLOR, true);

    RectTransform& top =
        UIBuilder::CreateRect("TopBar", root, {0.5f, 1.0f}, {0.0f, -TOP_BAR_HEIGHT / 2.0f}, {0.0f, TOP_BAR_HEIGHT});
    // The anchors now reach from the left edge to the right, so a width delta of 0 below makes the
    // bar as wide as the screen. The size is set again because it is now relative to these
    // anchors.
    top.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    top.SetSizeDelta({0.0f, TOP_BAR_HEIGHT});
    UIBuilder::AddImage(top.GetGameObject(), UIBuilder::WHITE_SPRITE, TOP_BAR_COLOR);
    VorelButton& back = WidgetBuilder::CreateButton("BackButton", top.GetGameObject(), {0.0f, 0.5f}, {BACK_BUTTON_X, 0.0f},
                                                    {BACK_BUTTON_SIZE, BACK_BUTTON_SIZE}, BACK_BUTTON_COLOR, "\u2190", 72.0f);
    popup._backButton.Reset(&back);
    RectTransform& header = UIBuilder::CreateRect("HeaderText", top.GetGameObject(), {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 120.0f});
    header.SetAnchors({0.0f, 0.5f}, {1.0f, 0.5f});
    // A negative delta makes the title narrower than the bar by the space reserved on both sides,
    // so it follows the bar's width on every screen.
    header.SetSizeDelta({-(HEADER_LEFT + HEADER_RIGHT), 120.0f});
    // The two reserved spaces differ, so the title's centre moves by half their difference. With
    // 184 on the left and a larger space on the right, the result is negative and the title shifts
    // left.
    header.SetAnchoredPosition({(HEADER_LEFT - HEADER_RIGHT) / 2.0f, 0.0f});
    popup._headerText.Reset(&WidgetBuilder::AddLabel(header.GetGameObject(), 72.0f));
    CoinHolderView& coins = CoinHolderView::Create(top.GetGameObject());
    if (RectTransform* coinRect = coins.GetRectTransform()) {
        // Anchored to the right edge, so the holder keeps its distance from that edge whatever the
        // bar's width; HEADER_RIGHT relies on this.
        coinRect->SetAnchors({1.0f, 0.5f}, {1.0f, 0.5f});
        coinRect->SetAnchoredPosition({COIN_HOLDER_X, 0.0f});
    }
    popup._coinHolderView.Reset(&coins);

    RectTransform& counter = UIBuilder::CreateRect("CollectionCounter", root, {0.5f, 1.0f}, {0.0f, COUNTER_Y}, {300.0f, 100.0f});
    UIBuilder::AddImage(counter.GetGameObject(), UIBuilder::PILL_SPRITE, COUNTER_PLATE_COLOR);
    popup._collectionCounterText.Reset(&WidgetBuilder::AddLabel(counter.GetGameObject(), 56.0f, COUNTER_TEXT_COLOR));

    // The grid runs from under the counter to the bottom edge, whatever the phone's height.
    SagaJourneyPostcardScrollView& grid = SagaJourneyPostcardScrollView::Create(root, {0.0f, GRID_TOP}, {GRID_WIDTH, 1800.0f});
    if (RectTransform* gridRect = RectTransform::Of(grid.GetGameObject())) {
        // The anchors span the full height but only the horizontal centre, so the height follows
        // the screen while the width stays fixed. The 1800 passed to Create is replaced by the
        // offsets below.
        gridRect->SetAnchors({0.5f, 0.0f}, {0.5f, 1.0f});
        gridRect->SetPivot({0.5f, 1.0f});
        // Sets the left and bottom edges: 540 units left of the centre and level with the screen's
        // bottom. On a screen 1920 high the grid is 1920 - 340 = 1580 high.
        gridRect->SetOffsetMin({-GRID_WIDTH / 2.0f, 0.0f});
        gridRect->SetOffsetMax({GRID_WIDTH / 2.0f, GRID_TOP});
    }
    popup._postcardScrollView.Reset(&grid);
    return root;
}

// ---- lifecycle ----

void SagaJourneyCollectionFullScreenPopup::Initialize(BaseFullScreenPopupController& controller) {
    // Guarded so that calling Initialize again does not create the base members a second time.
    if (_rectTransform == nullptr) BaseFullScreenPopup::CreateMembers();
    _popupController = dynamic_cast<SagaJourneyCollectionFullScreenPopupController*>(&controller);
    // The click handlers capture this copy instead of the popup; it is null when the controller is
    // of another type, which is why each handler checks it.
    SagaJourneyCollectionFullScreenPopupController* popupController = _popupController;
    if (VorelButton* back = _backButton.Get()) {
        back->ResetButton();
        // OnShown holds the main menu lock for as long as the album is open, so the album's own
        // buttons are tied to a different lock. Tied to the menu lock, they would fall under the
        // one the album itself holds.
        back->Initialize(&InputLock::GameplayUIInputLock(), SoundType::UIClickNoSlide);
        back->AddClickListener([popupController] {
            if (popupController != nullptr) popupController->OnBackButtonClicked();
        });
    }
    if (CoinHolderView* coins = _coinHolderView.Get()) {
        // Read from the parameter, not from the cast pointer, so the level is available even if
        // the cast failed.
        const DataScope* data = controller.GetDataScope();
        coins->Initialize(
            &InputLock::GameplayUIInputLock(),
            [popupController] {
                if (popupController != nullptr) popupController->OnCoinHolderPlusButtonClicked();
            },
            data != nullptr ? data->GetCurrentLevel() : DataScope::DEFAULT_CURRENT_LEVEL);
    }
}

void SagaJourneyCollectionFullScreenPopup::Reset() {
    if (_showHideSequence.IsActive()) _showHideSequence.Kill(false);
    _showHideSequence = {};
    if (VorelButton* back = _backButton.Get()) back->ResetButton();
    if (CoinHolderView* coins = _coinHolderView.Get()) coins->Reset();
    if (SagaJourneyPostcardScrollView* grid = _postcardScrollView.Get()) grid->ResetView();
    // Also released here, so a view that is reset without OnHide does not keep the menu locked.
    _inputLockHold.Release();
}

void SagaJourneyCollectionFullScreenPopup::OnShown(const PopupOpenData* openData) {
    BaseFullScreenPopup::OnShown(openData);
    _inputLockHold.Take(InputLock::MainMenuInputLock(), INPUT_LOCK_KEY);
    const DataScope* data = _popupController != nullptr ? _popupController->GetDataScope() : nullptr;
    // The amount is read once per showing; a change while the album is open appears only after
    // another call to SetCoinAmount.
    SetCoinAmount(data != nullptr ? data->GetInventoryItemAmount(static_cast<int>(ItemType::Coin)) : 0);
}

void SagaJourneyCollectionFullScreenPopup::OnHide() {
    _inputLockHold.Release();
    BaseFullScreenPopup::OnHide();
}

// ---- commands ----

void SagaJourneyCollectionFullScreenPopup::SetHeaderText(const std::string& text) {
    if (VorelText* header = _headerText.Get()) header->SetText(text);
}

void SagaJourneyCollectionFullScreenPopup::SetCounterText(const std::string& text) {
    if (VorelText* counter = _collectionCounterText.Get()) counter->SetText(text);
}

void SagaJourneyCollectionFullScreenPopup::SetCoinAmount(int coinAmount) {
    if (CoinHolderView* coins = _coinHolderView.Get()) coins->SetCoinAmount(coinAmount);
}

void SagaJourneyCollectionFullScreenPopup::ShowEntries(const std::vector<SagaJourneyPostcardEntry>* postcardEntries,
                                                       int scrollToIndex) {
    // Only the pointer to the entries is handed on, and no copy is made here. The popup passes
    // itself along with it.
    if (SagaJourneyPostcardScrollView* grid = _postcardScrollView.Get()) grid->ShowEntries(this, postcardEntries, scrollToIndex);
}

void SagaJourneyCollectionFullScreenPopup::OnPostcardClicked(int postcardId, engine::Vector3 worldCenter, float worldRotation,
                                                             float worldScale, std::function<void()> onDetailClosed) {
    // The callback is moved, so the controller becomes its holder. Without a controller the tap
    // has no effect and onDetailClosed is not called.
    if (_popupController != nullptr)
        _popupController->OnPostcardClicked(postcardId, worldCenter, worldRotation, worldScale, std::move(onDetailClosed));
}

// ---- queries ----

const std::string& SagaJourneyCollectionFullScreenPopup::GetHeaderText() const {
    const VorelText* header = _headerText.Get();
    return header != nullptr ? header->GetText() : EMPTY;
}

const std::string& SagaJourneyCollectionFullScreenPopup::GetCounterText() const {
    const VorelText* counter = _collectionCounterText.Get();
    // A missing label and a label with empty text look the same to the caller.
    return counter != nullptr ? counter->GetText() : EMPTY;
}
