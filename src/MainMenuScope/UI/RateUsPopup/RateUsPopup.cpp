/*
 * Builds the star rating card and runs its two star animations. When shown, the lit stars pop in
 * one after another as a hint, fade out, and leave the unlit row waiting for a tap. A tap stores
 * the choice, stops the hint, lights the stars up to the tapped one and enables submit, which
 * hands the number to the controller. Showing, hiding and resetting all return to no choice, and
 * both sequences are stopped before the popup is hidden or reset.
 */
#include "MainMenuScope/UI/RateUsPopup/RateUsPopup.h"

#include "ApplicationScope/UI/PopupCardLook.h"
#include "ApplicationScope/UI/WidgetBuilder.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "Core/ScopeSystem/Utility/InputLock.h"
#include "Core/UISystem/Components/UIBuilder.h"
#include "Core/UISystem/Data/SoundType.h"
#include "MainMenuScope/UI/RateUsPopup/RateUsPopupController.h"
#include "ResourcesScope/UIResourcesManager.h"
#include "ResourcesScope/Utility/TemplateRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteRegistry.h"
#include "engine/ui/Text.h"

namespace {
using engine::ui::Color;
namespace Look = PopupCardLook;
constexpr const char* VIEW_NAME = "RateUsPopup";
constexpr float CARD_WIDTH = 980.0f;
constexpr float CARD_HEIGHT = 1080.0f;
constexpr float STAR_SIZE = 156.0f;
constexpr float STAR_GAP = 18.0f;
constexpr Color STAR_COLOR = Color::FromBytes(242, 178, 24);
constexpr Color EMPTY_STAR_COLOR = Color::FromBytes(196, 190, 178);
// Scale of a star that has not appeared since the last visual reset; stars put out later rest at
// DISABLED_STAR_SCALE instead.
constexpr float HIDDEN_SCALE = 0.5f;

// Registers the two star sprites on first use. The Has checks let every later template build skip
// the work; both sprites share one glyph and differ only in colour.
void EnsureStarSprites() {
    using engine::ui::SpriteRecipe;
    using engine::ui::SpriteRegistry;
    auto glyph = [](const char* text, Color fill) {
        SpriteRecipe recipe;
        recipe.shape = engine::ui::SpriteShape::Glyph;
        recipe.fill = fill;
        recipe.secondary = Color::Clear();
        recipe.glyph = text;
        return recipe;
    };
    if (!SpriteRegistry::Has(RateUsPopup::STAR_SPRITE))
        SpriteRegistry::Register(RateUsPopup::STAR_SPRITE, {160.0f, 160.0f}, glyph("\u2605", STAR_COLOR));
    if (!SpriteRegistry::Has(RateUsPopup::EMPTY_STAR_SPRITE))
        SpriteRegistry::Register(RateUsPopup::EMPTY_STAR_SPRITE, {160.0f, 160.0f}, glyph("\u2605", EMPTY_STAR_COLOR));
}

// Accepts null and does nothing then.
void SetScale(engine::ui::Image* image, float scale) {
    if (image != nullptr) image->GetTransform().SetLocalScale({scale, scale, 1.0f});
}
}  // namespace

void RateUsPopup::RegisterTemplate() {
    TemplateRegistry::RegisterView(UIResourcesManager::POPUPS_FOLDER, VIEW_NAME, &BuildTemplate);
}

engine::GameObject& RateUsPopup::BuildTemplate(engine::GameObject* parent) {
    EnsureStarSprites();
    const Look::PopupCard card = Look::BuildPopupCard(VIEW_NAME, parent, {CARD_WIDTH, CARD_HEIGHT});
    engine::GameObject& box = card.Box->GetGameObject();
    auto& popup = card.Root->AddComponent<RateUsPopup>();
    popup.SetTransformBase(card.Box);
    popup._headerText.Reset(card.Top.Title);
    popup._hideButton.Reset(card.Top.CloseButton);
    popup._descriptionText.Reset(
        &Look::AddBodyText(box, "Description", Look::HEADER_HEIGHT + 60.0f, {CARD_WIDTH - 120.0f, 260.0f}, 52.0f));

    // Five stars of 156 and four gaps of 18 make a row of 852. The first centre is at -426 + 78 =
    // -348, each next one is 174 further right, and the third lands on 0, so the row stays centred
    // if the size or gap changes.
    const float rowWidth = STAR_COUNT * STAR_SIZE + (STAR_COUNT - 1) * STAR_GAP;
    for (int i = 0; i < STAR_COUNT; ++i) {
        const float x = -rowWidth / 2.0f + STAR_SIZE / 2.0f + static_cast<float>(i) * (STAR_SIZE + STAR_GAP);
        engine::ui::RectTransform& slot =
            UIBuilder::CreateRect("Star" + std::to_string(i + 1), box, {0.5f, 1.0f}, {x, -620.0f}, {STAR_SIZE, STAR_SIZE});
        // The tap area and the unlit star under the lit one.
        UIBuilder::AddImage(slot.GetGameObject(), EMPTY_STAR_SPRITE, Color::White(), true);
        // The lit star is a child that fills the slot, so it covers the unlit one and can be
        // switched off without hiding it.
        engine::ui::RectTransform& lit = UIBuilder::CreateStretched("StarImage", slot.GetGameObject());
        popup._starImages[static_cast<size_t>(i)].Reset(&UIBuilder::AddImage(lit.GetGameObject(), STAR_SPRITE, Color::White()));
        // The button sits on the slot and not on the lit image, because that image is inactive
        // until its star is lit and could not take the first tap.
        popup._starButtons[static_cast<size_t>(i)].Reset(&slot.GetGameObject().AddComponent<VorelButton>());
    }

    VorelPressEffectButton& submit =
        Look::AddButton(box, "SubmitButton", 0.0f, 140.0f, {620.0f, 150.0f}, Look::GO_COLOR, Look::BUTTON_FONT_SIZE);
    const Look::ButtonLooks looks = Look::AddButtonLooks(submit);
    popup._buttonActivePanel.Reset(looks.Active);
    popup._buttonInactivePanel.Reset(looks.Inactive);
    popup._submitButton.Reset(&submit);
    popup._submitButtonText.Reset(submit.GetButtonText());
    return *card.Root;
}

void RateUsPopup::Initialize(BasePopupController& popupController) {
    BasePopup::Initialize(popupController);
    _popupController = dynamic_cast<RateUsPopupController*>(&popupController);
    // Unlike an early return, the null checks inside the listeners leave the stars working when
    // the controller is of another type; only closing and submitting do nothing.
    RateUsPopupController* controller = _popupController;
    VorelLock* lock = &InputLock::MainMenuInputLock();
    if (VorelButton* hide = _hideButton.Get()) {
        hide->Initialize(lock, SoundType::UIClickNoSlide);
        hide->AddListener([controller] {
            if (controller != nullptr) controller->OnHideButtonClicked();
        });
    }
    if (VorelPressEffectButton* submit = _submitButton.Get()) {
        submit->Initialize(lock, SoundType::UIClickNoSlide);
        submit->AddListener([this, controller] {
            // The choice is read at the moment of the tap, so the listener added here sees the
            // latest star. Zero means none chosen and sends nothing.
            if (controller != nullptr && _chosenStars > 0) controller->SubmitReview(_chosenStars);
        });
    }
    for (int i = 0; i < STAR_COUNT; ++i) {
        if (VorelButton* star = _starButtons[static_cast<size_t>(i)].Get()) {
            star->Initialize(lock, SoundType::UIClickNoSlide);
            star->AddListener([this, i] { OnStarClicked(i); });
        }
    }
    // The label's own colours must be read before SetSubmitButtonActive(false) greys them. Reset
    // turns the button active again, so a reused popup finds its normal colours here. A missing
    // second text leaves that colour at its default.
    if (VorelText* label = _submitButtonText.Get()) {
        if (engine::ui::Text* first = label->GetTextAt(0)) _submitButtonOutlineDefaultColor0 = first->GetColor();
        if (engine::ui::Text* second = label->GetTextAt(1)) _submitButtonOutlineDefaultColor1 = second->GetColor();
    }
}

void RateUsPopup::Reset() {
    // Both sequences end before the visual reset, otherwise a running tween could move or show
    // stars after they were hidden.
    if (_starEnableSequence.IsActive()) _starEnableSequence.Kill(true);
    if (_starShowSequence.IsActive()) _starShowSequence.Kill(true);
    ResetVisualState();
    // Puts back the normal label colours and panel for the next Initialize, which reads those
    // colours as its defaults.
    SetSubmitButtonActive(true);
    for (auto* button : {_hideButton.Get(), static_cast<VorelButton*>(_submitButton.Get())}) {
        if (button != nullptr) button->ResetButton();
    }
    for (auto& star : _starButtons) {
        if (VorelButton* button = star.Get()) button->ResetButton();
    }
    _popupController = nullptr;
    BasePopup::Reset();
}

void RateUsPopup::OnShown(const PopupOpenData* openData) {
    BasePopup::OnShown(openData);
    if (VorelText* header = _headerText.Get()) header->SetText(LocalizationSystem::Localize("id_rate_us"));
    if (VorelText* submit = _submitButtonText.Get()) submit->SetText(LocalizationSystem::Localize("id_submit"));
    if (VorelText* description = _descriptionText.Get())
        description->SetText(LocalizationSystem::Localize("id_rate_us_info_text"));
    ResetVisualState();
    // No star is chosen at this point, so submit stays off until OnStarClicked.
    SetSubmitButtonActive(false);
}

void RateUsPopup::OnHide() {
    if (_starEnableSequence.IsActive()) _starEnableSequence.Kill(true);
    if (_starShowSequence.IsActive()) _starShowSequence.Kill(true);
    ResetVisualState();
    SetSubmitButtonActive(true);
    BasePopup::OnHide();
}

// The star hint starts in the same call as the card's entrance; its initial delay holds the first
// star back.
void RateUsPopup::StartShowAnimation() {
    StartGenericShowAnimation();
    PlayStarShowAnimation();
}

// Plays the hint: star i starts at 0.175 + 0.15 * i seconds, grows to 1.25 in 0.2 s and returns to
// 1 in another 0.2 s. The third star (i = 2) therefore starts at 0.475 and rests at 0.875,
// overlapping its neighbours. An earlier hint is stopped first, so two never drive the same stars.
void RateUsPopup::PlayStarShowAnimation() {
    if (_starShowSequence.IsActive()) _starShowSequence.Kill(false);
    _starShowSequence = engine::Tweens::CreateSequence();
    for (int i = 0; i < STAR_COUNT; ++i) {
        engine::ui::Image* image = _starImages[static_cast<size_t>(i)].Get();
        if (image == nullptr) continue;
        const float start = STAR_SHOW_INITIAL_DELAY_DURATION + EACH_STAR_DELAY * static_cast<float>(i);
        // The star was left inactive and small by the visual reset, so it is shown at full size
        // before the growth begins. The captured pointer is raw, which is why the sequence must
        // not outlive the images.
        _starShowSequence.InsertCallback(start, [image] {
            image->GetGameObject().SetActive(true);
            SetScale(image, 1.0f);
        });
        _starShowSequence.Insert(start, engine::Tweens::Scale(image->GetTransform(), STAR_SCALE_UP_VALUE, STAR_SCALE_UP_DURATION)
                                            .SetEase(engine::Ease::OutSine));
        _starShowSequence.Insert(
            start + STAR_SCALE_UP_DURATION,
            engine::Tweens::Scale(image->GetTransform(), 1.0f, STAR_SCALE_DOWN_DURATION).SetEase(engine::Ease::InOutSine));
    }
    // The moment the last star is back at scale 1: 0.175 + 0.6 + 0.2 + 0.2 = 1.175 s. All stars
    // then fade together and are gone at 1.375 s.
    const float settled = STAR_SHOW_INITIAL_DELAY_DURATION + EACH_STAR_DELAY * static_cast<float>(STAR_COUNT - 1) +
                          STAR_SCALE_UP_DURATION + STAR_SCALE_DOWN_DURATION;
    for (auto& star : _starImages) {
        if (engine::ui::Image* image = star.Get())
            _starShowSequence.Insert(settled, engine::Tweens::Fade(*image, 0.0f, 0.2f).SetEase(engine::Ease::InOutSine));
    }
    _starShowSequence.OnComplete([this] {
        for (auto& star : _starImages) {
            engine::ui::Image* image = star.Get();
            if (image == nullptr) continue;
            // The fade ended at alpha 0. Without this a star lit later would be active but
            // invisible.
            Color color = image->GetColor();
            color.a = 1.0f;
            image->SetColor(color);
            image->GetGameObject().SetActive(false);
            SetScale(image, DISABLED_STAR_SCALE);
        }
    });
}

// Takes a zero-based index and stores a count, so index 2 means three stars; an index outside the
// row is ignored.
void RateUsPopup::OnStarClicked(int starIndex) {
    if (starIndex < 0 || starIndex >= STAR_COUNT) return;
    _chosenStars = starIndex + 1;
    // The hint stops where it is; the chosen stars take over from there.
    if (_starShowSequence.IsActive()) _starShowSequence.Kill(false);
    // A tap can land in the middle of the fade, when the stars are half transparent, and the
    // stopped hint no longer runs its own clean-up.
    for (auto& star : _starImages) {
        if (engine::ui::Image* image = star.Get()) {
            Color color = image->GetColor();
            color.a = 1.0f;
            image->SetColor(color);
        }
    }
    SetSubmitButtonActive(true);
    UpdateStarVisuals(_chosenStars);
}

// Lights the first starCount stars and puts out the rest. With 3, indices 0 to 2 grow to full size
// while 3 and 4 are hidden, so tapping a lower star also takes lit ones away.
void RateUsPopup::UpdateStarVisuals(int starCount) {
    // The previous growth ends first, so two sequences do not work on the same star's scale.
    if (_starEnableSequence.IsActive()) _starEnableSequence.Kill(true);
    _starEnableSequence = engine::Tweens::CreateSequence();
    for (int i = 0; i < STAR_COUNT; ++i) {
        engine::ui::Image* image = _starImages[static_cast<size_t>(i)].Get();
        if (image == nullptr) continue;
        if (i < starCount) {
            image->GetGameObject().SetActive(true);
            // A star already at scale 1 tweens to the same value and stays still; only newly lit
            // ones visibly grow, from the small scale they rested at.
            _starEnableSequence.Join(engine::Tweens::Scale(image->GetTransform(), 1.0f, 0.2f).SetEase(engine::Ease::OutQuad));
        } else {
            image->GetGameObject().SetActive(false);
            // Shrinks the hidden star so that it grows again when next lit.
            SetScale(image, DISABLED_STAR_SCALE);
        }
    }
}

// Keeps panels, clickability and label colours in step; changing one of them elsewhere would let
// the button look enabled while it ignores taps, or the reverse.
void RateUsPopup::SetSubmitButtonActive(bool isActive) {
    if (engine::GameObject* active = _buttonActivePanel.Get()) active->SetActive(isActive);
    if (engine::GameObject* inactive = _buttonInactivePanel.Get()) inactive->SetActive(!isActive);
    if (VorelPressEffectButton* submit = _submitButton.Get()) submit->SetInteractable(isActive);
    if (VorelText* label = _submitButtonText.Get()) {
        label->SetColor(0, isActive ? _submitButtonOutlineDefaultColor0 : INACTIVE_BUTTON_TEXT_COLOR);
        // The label may have a single text, so the second colour is set only when there is one.
        if (label->TextCount() > 1) label->SetColor(1, isActive ? _submitButtonOutlineDefaultColor1 : INACTIVE_BUTTON_TEXT_COLOR);
    }
}

// Forgets the choice and hides the lit stars. The submit button is not touched, so each caller
// sets it right afterwards.
void RateUsPopup::ResetVisualState() {
    _chosenStars = 0;
    for (auto& star : _starImages) {
        engine::ui::Image* image = star.Get();
        if (image == nullptr) continue;
        image->GetGameObject().SetActive(false);
        SetScale(image, HIDDEN_SCALE);
    }
}

// Counts active star images, including those the hint is showing, so it can be above zero while
// ChosenStars is still 0.
int RateUsPopup::LitStarCount() const {
    int lit = 0;
    for (const auto& star : _starImages) {
        const engine::ui::Image* image = star.Get();
        if (image != nullptr && image->GetGameObject().ActiveSelf()) ++lit;
    }
    return lit;
}

bool RateUsPopup::IsSubmitActive() const {
    const VorelPressEffectButton* submit = _submitButton.Get();
    return submit != nullptr && submit->Interactable();
}

// Returns null for an index outside the row as well as for a button that is gone.
VorelButton* RateUsPopup::GetStarButton(int index) const {
    return index >= 0 && index < STAR_COUNT ? _starButtons[static_cast<size_t>(index)].Get() : nullptr;
}
