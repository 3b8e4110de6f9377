/*
 * Builds the language card and keeps the choice that is pending until Apply. Initialize connects
 * the buttons, and each OnShown works out the preview languages again and returns the card to its
 * preview state. Taps on preview buttons and list cells both arrive in ChangeSelectedLanguage,
 * which records the language and updates the marks of whichever view is active. Apply and close
 * pass on to the controller; nothing here stores the language setting.
 */
#include "MainMenuScope/UI/LanguagePanel/LanguagePanel.h"

#include "ApplicationScope/UI/VorelButton.h"
#include "ApplicationScope/UI/VorelPressEffectButton.h"
#include "ApplicationScope/UI/VorelText.h"
#include "ApplicationScope/UI/WidgetBuilder.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "Core/UISystem/Components/UIBuilder.h"
#include "Core/UISystem/Data/SoundType.h"
#include "MainMenuScope/UI/LanguagePanel/LanguageButtonView.h"
#include "MainMenuScope/UI/LanguagePanel/LanguagePanelController.h"
#include "MainMenuScope/UI/LanguagePanel/LanguagePanelOpenData.h"
#include "MainMenuScope/UI/LanguagePanel/LanguageScrollView.h"
#include "MainMenuScope/UI/SettingsPanel/SettingsPanelLook.h"
#include "ResourcesScope/UIResourcesManager.h"
#include "ResourcesScope/Utility/TemplateRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {
using engine::ui::Color;
namespace Look = SettingsPanelLook;
constexpr float CARD_WIDTH = 1000.0f;
constexpr float CARD_HEIGHT = 1480.0f;
// A margin of 56 on both sides leaves 1000 - 112 = 888 units for the buttons.
constexpr float INNER_WIDTH = CARD_WIDTH - 2.0f * 56.0f;
constexpr float PREVIEW_HEIGHT = 170.0f;
// Positions under the card's top anchor are negative going down, so the body starts 40 units below
// the header.
constexpr float BODY_TOP = -Look::HEADER_HEIGHT - 40.0f;
constexpr float LIST_HEIGHT = 1040.0f;
}  // namespace

void LanguagePanel::RegisterTemplate() {
    TemplateRegistry::RegisterView(UIResourcesManager::PANELS_FOLDER, VIEW_NAME, &BuildTemplate);
}

engine::GameObject& LanguagePanel::BuildTemplate(engine::GameObject* parent) {
    UIBuilder::EnsureSprites();
    engine::GameObject& root = engine::GameObject::CreateWith<engine::ui::RectTransform>(VIEW_NAME, parent);
    // The cast to a reference throws std::bad_cast instead of giving null, so it relies on
    // CreateWith having made a RectTransform just above.
    dynamic_cast<engine::ui::RectTransform&>(root.GetTransform()).Stretch();
    auto& panel = root.AddComponent<LanguagePanel>();

    const Look::Card built = Look::BuildCard(root, CARD_WIDTH, CARD_HEIGHT);
    engine::GameObject& card = *built.Body;
    panel._headerText.Reset(built.Title);
    panel._hideButton.Reset(built.CloseButton);

    // The two preview buttons and the way to every language.
    engine::ui::RectTransform& previews = UIBuilder::CreateRect("PreviewButtons", card, {0.5f, 1.0f}, {0.0f, BODY_TOP - 230.0f},
                                                                {INNER_WIDTH, 2 * PREVIEW_HEIGHT + 60.0f});
    // The parent is kept so that both previews can be hidden at once when the list takes their
    // place. Its height of 2 * 170 + 60 = 400 around a centre 230 below the body's top spans 30 to
    // 430 units down.
    panel._previewButtonsParentRect.Reset(&previews);
    engine::ui::RectTransform& first = LanguageButtonView::Create("FirstLanguageButton", previews.GetGameObject(), {0.5f, 1.0f},
                                                                  {0.0f, -PREVIEW_HEIGHT / 2.0f}, {INNER_WIDTH, PREVIEW_HEIGHT});
    // The first button covers 0 to 170 below the parent's top. This one is centred at 170 * 1.5 +
    // 60 = 315 and covers 230 to 400, which leaves a gap of 60 and ends exactly at the parent's
    // bottom.
    engine::ui::RectTransform& second =
        LanguageButtonView::Create("SecondLanguageButton", previews.GetGameObject(), {0.5f, 1.0f},
                                   {0.0f, -PREVIEW_HEIGHT * 1.5f - 60.0f}, {INNER_WIDTH, PREVIEW_HEIGHT});
    panel._firstLanguageButtonView.Reset(first.GetGameObject().GetComponent<LanguageButtonView>());
    panel._secondLanguageButtonView.Reset(second.GetGameObject().GetComponent<LanguageButtonView>());
    // Centred 560 below the body's top and 100 high, it starts at 510, which is 80 units under the
    // previews.
    VorelButton& other = WidgetBuilder::CreateButton("OtherLanguagesButton", card, {0.5f, 1.0f}, {0.0f, BODY_TOP - 560.0f},
                                                     {INNER_WIDTH, 100.0f}, Color(0.0f, 0.0f, 0.0f, 0.0f));
    VorelText& otherLabel = WidgetBuilder::AddLabel(other.GetGameObject(), 48.0f, Look::LINK_COLOR);
    other.SetButtonTextComponent(&otherLabel);
    panel._otherLanguagesButton.Reset(&other);

    // The list starts at the body's top and covers the same area as the previews and the link
    // below them, so only one of the two groups may be active at a time. The extra 24 units are
    // taken off again for the cells, which makes a cell 888 wide like a preview button.
    panel._languageScrollView.Reset(
        &LanguageScrollView::Create(card, {0.0f, BODY_TOP - LIST_HEIGHT / 2.0f}, {INNER_WIDTH + 24.0f, LIST_HEIGHT}));

    // Anchored to the card's bottom edge, unlike the rest of the body: it covers 50 to 190 units
    // above that edge. Its text is empty until OnShown sets it.
    panel._applyButton.Reset(&VorelPressEffectButton::Create("ApplyButton", card, {0.5f, 0.0f}, {0.0f, 120.0f}, {620.0f, 140.0f},
                                                             Look::GO_COLOR, "", 64.0f));
    return root;
}

void LanguagePanel::Initialize(BasePanelController& panelController) {
    BasePanel::Initialize(panelController);
    // Gives null for another kind of controller; Apply and close then do nothing.
    _panelController = dynamic_cast<LanguagePanelController*>(&panelController);
    if (VorelButton* hide = _hideButton.Get()) {
        hide->Initialize(nullptr, SoundType::UIClickNoSlide);
        hide->AddListener([this] { OnHideButtonClicked(); });
    }
    if (VorelButton* other = _otherLanguagesButton.Get()) {
        other->Initialize(nullptr, SoundType::UIClickNoSlide);
        other->AddListener([this] { OnOtherLanguagesButtonClicked(); });
    }
    if (VorelButton* apply = _applyButton.Get()) {
        apply->Initialize(nullptr, SoundType::UIClickNoSlide);
        apply->AddListener([this] { OnApplyButtonClicked(); });
    }
    // The preview buttons are set up at each showing: the country is asked only then, not at
    // start-up, where a player who chose a language needs no country lookup.
    for (LanguageButtonView* button : {_firstLanguageButtonView.Get(), _secondLanguageButtonView.Get()}) {
        // English here is a placeholder. SetupPreviewLanguageButtons replaces the language and the
        // mark before the card is used.
        if (button != nullptr) button->Initialize(*this, SystemLanguage::English, false);
    }
}

void LanguagePanel::Reset() {
    BasePanel::Reset();
    if (LanguageButtonView* first = _firstLanguageButtonView.Get()) first->Reset();
    if (LanguageButtonView* second = _secondLanguageButtonView.Get()) second->Reset();
}

void LanguagePanel::OnShown(const PanelOpenData& panelOpenData) {
    BasePanel::OnShown(panelOpenData);
    // Cleared before the previews are set up, so that taps go to the preview buttons again even if
    // the card was last left with the list open. This is the way back from the list to the
    // previews.
    _isScrollActive = false;
    // Plain open data gives null here and counts as a normal opening, with the close button
    // visible.
    const auto* data = dynamic_cast<const LanguagePanelOpenData*>(&panelOpenData);
    const bool firstLaunch = data != nullptr && data->IsFirstLaunchFlow;
    if (VorelPressEffectButton* hide = _hideButton.Get()) hide->GetGameObject().SetActive(!firstLaunch);
    // The texts are fetched at each showing and not once in Initialize, because the language may
    // have changed since the last time.
    if (VorelText* header = _headerText.Get()) header->SetText(LocalizationSystem::Localize("id_language"));
    if (VorelButton* apply = _applyButton.Get()) apply->SetButtonText(LocalizationSystem::Localize("id_apply"));
    if (VorelButton* other = _otherLanguagesButton.Get())
        other->SetButtonText(LocalizationSystem::Localize("id_other_languages"));
    SetupPreviewLanguageButtons();
    if (engine::ui::RectTransform* previews = _previewButtonsParentRect.Get()) previews->GetGameObject().SetActive(true);
    if (VorelButton* other = _otherLanguagesButton.Get()) other->GetGameObject().SetActive(true);
    if (LanguageScrollView* list = _languageScrollView.Get()) list->Hide();
}

// Picks one or two different languages, the marked one first. With device language A and country
// language B, a stored choice of A gives A then B, a choice of B gives B then A, and a choice of C
// gives C then A. Without a stored choice it is A then B. When A and B are the same and either
// nothing or A was chosen, only one button is shown.
void LanguagePanel::SetupPreviewLanguageButtons() {
    _deviceLanguage = LocalizationSystem::GetSystemLanguage();
    _countryLanguage = LocalizationSystem::GetLanguageFromCountry();
    if (LocalizationSystem::HasUserSelectedLanguage()) {
        const SystemLanguage chosen = LocalizationSystem::GetSelectedLanguage();
        _firstViewLanguage = chosen;
        // Covers the case where choice, device and country agree. _secondViewLanguage then keeps
        // its earlier value, so it must not be read while this flag is false.
        _showSecondView = false;
        if (chosen == _deviceLanguage && chosen != _countryLanguage) {
            _secondViewLanguage = _countryLanguage;
            _showSecondView = true;
        } else if (chosen != _deviceLanguage) {
            _secondViewLanguage = _deviceLanguage;
            _showSecondView = true;
        }
    } else {
        _firstViewLanguage = _deviceLanguage;
        _secondViewLanguage = _countryLanguage;
        _showSecondView = _deviceLanguage != _countryLanguage;
    }
    // The pending choice starts as the language marked first, so Apply without a tap uses what the
    // card shows.
    _pendingSelectedLanguage = _firstViewLanguage;
    if (LanguageButtonView* first = _firstLanguageButtonView.Get()) {
        first->GetGameObject().SetActive(true);
        first->Initialize(*this, _firstViewLanguage, true);
    }
    if (LanguageButtonView* second = _secondLanguageButtonView.Get()) {
        second->GetGameObject().SetActive(_showSecondView);
        if (_showSecondView) second->Initialize(*this, _secondViewLanguage, false);
    }
}

// Called by a row that has already marked itself, so all that remains is to clear the mark
// elsewhere.
void LanguagePanel::ChangeSelectedLanguage(SystemLanguage language) {
    _pendingSelectedLanguage = language;
    // While the list is open the marks live in its entries, and the hidden preview buttons are
    // left as they are.
    if (_isScrollActive) {
        if (LanguageScrollView* list = _languageScrollView.Get()) list->UpdateSelection(language);
        return;
    }
    // The two preview languages always differ when the second is shown, so a tap matches one
    // branch at most. With a single preview there is nothing to deselect.
    if (language == _firstViewLanguage && _showSecondView) {
        if (LanguageButtonView* second = _secondLanguageButtonView.Get()) second->Deselect();
    } else if (_showSecondView && language == _secondViewLanguage) {
        if (LanguageButtonView* first = _firstLanguageButtonView.Get()) first->Deselect();
    }
}

void LanguagePanel::OnHideButtonClicked() {
    if (_panelController != nullptr) _panelController->HidePanel();
}

void LanguagePanel::OnOtherLanguagesButtonClicked() {
    // From here on taps go to the list. The flag stays set until the card is shown again, as there
    // is no button that leads back to the previews.
    _isScrollActive = true;
    if (engine::ui::RectTransform* previews = _previewButtonsParentRect.Get()) previews->GetGameObject().SetActive(false);
    if (VorelButton* other = _otherLanguagesButton.Get()) other->GetGameObject().SetActive(false);
    if (LanguageScrollView* list = _languageScrollView.Get()) {
        list->Show();
        // The list is built from the pending choice and not from the stored one, so a preview
        // tapped before opening the list is still marked in it.
        list->Initialize(*this, LanguagePanelController::GetActiveLanguageList(_pendingSelectedLanguage));
    }
}

void LanguagePanel::OnApplyButtonClicked() {
    if (_panelController != nullptr) _panelController->ApplyLanguage(_pendingSelectedLanguage);
}

VorelButton* LanguagePanel::GetHideButton() const { return _hideButton.Get(); }
VorelButton* LanguagePanel::GetApplyButton() const { return _applyButton.Get(); }

// The back key stands for the close button, so both ways out of the card share
// OnHideButtonClicked.
engine::ui::Button* LanguagePanel::GetBackKeyButton() const { return _hideButton.Get(); }
