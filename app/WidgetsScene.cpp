/*
 * Puts the shared widgets on one canvas and sets each to a state worth looking at: pressed,
 * filling, looping or scrolled. Build loads the animation curves and makes the canvas, then hands
 * it to one builder for each group of widgets. Those builders share small helpers for captions,
 * labels, rows and buttons. Movement after Build comes from tweens and callbacks; the ones that
 * start a widget again hold weak references, so they stop quietly once the widget is gone. What
 * widgets keep by pointer or reference beyond a builder's return, such as the list's source, is
 * static.
 */
#include "WidgetsScene.h"

#include <memory>
#include <optional>
#include <string>

#include "ApplicationScope/UI/CoinHolderView.h"
#include "ApplicationScope/UI/ProgressBar.h"
#include "ApplicationScope/UI/Quellan/ICell.h"
#include "ApplicationScope/UI/Quellan/IQuellanDataSource.h"
#include "ApplicationScope/UI/Quellan/Quellan.h"
#include "ApplicationScope/UI/Ribbon/RibbonColor.h"
#include "ApplicationScope/UI/Ribbon/RibbonView.h"
#include "ApplicationScope/UI/ToastText.h"
#include "ApplicationScope/UI/VorelLetterRevealAnimator.h"
#include "ApplicationScope/UI/VorelMoveEffectButton.h"
#include "ApplicationScope/UI/VorelPressEffectButton.h"
#include "ApplicationScope/UI/VorelShrinkButton.h"
#include "ApplicationScope/UI/VorelText.h"
#include "ApplicationScope/UI/VorelWarpText.h"
#include "Core/UISystem/Components/UIBuilder.h"
#include "Core/UISystem/Data/AnimationCurves.h"
#include "ResourcesScope/Utility/DataAssets.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RenderSystem.h"
#include "engine/ui/Text.h"

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::ui::Color;
using engine::ui::Image;
using engine::ui::RectTransform;
using engine::ui::Text;

// Falls back to white when the string is not a valid colour.
Color Hex(const char* hex) { return Color::FromHex(hex).value_or(Color::White()); }

// One event object for all three held buttons. It is static so that a button may keep referring to
// it after BuildButtons has returned, since the press is never ended.
engine::ui::PointerEventData& HeldPointer() {
    static engine::ui::PointerEventData data;
    return data;
}

// Takes no raycasts, so a caption lying over a widget does not catch the pointer meant for it.
// Wrapping is off, so a long caption runs past `size` instead of breaking.
Text& AddCaption(GameObject& parent, const std::string& content, Vector2 position, Vector2 size, float fontSize,
                 Color color = Color::White()) {
    RectTransform& rect = UIBuilder::CreateRect("Caption", parent, {0.5f, 0.5f}, position, size);
    auto& text = rect.GetGameObject().AddComponent<Text>();
    text.SetText(content);
    text.SetFontSize(fontSize);
    text.SetColor(color);
    text.SetAlignment(engine::ui::TextAlignment::Center);
    text.SetWordWrapping(false);
    text.SetRaycastTarget(false);
    return text;
}

// A label of one centred text filling `object`.
VorelText& AddLabel(GameObject& object, float fontSize, Color color, const std::string& content) {
    auto& text = UIBuilder::CreateStretched("Text", object).GetGameObject().AddComponent<Text>();
    text.SetFontSize(fontSize);
    // The size may shrink to half of `fontSize` to make the content fit, but never grows beyond
    // it: 48 can go down to 24.
    text.SetAutoSize(true);
    text.SetFontSizeMin(fontSize * 0.5f);
    text.SetFontSizeMax(fontSize);
    text.SetAlignment(engine::ui::TextAlignment::Center);
    text.SetColor(color);
    text.SetRaycastTarget(false);
    // The VorelText sits on `object` itself and drives the stretched Text below it. The text has
    // to be added before SetText, so that the content has somewhere to go.
    auto& label = object.AddComponent<VorelText>();
    label.AddText(text);
    label.SetText(content);
    return label;
}

// One row of the list: a plate with its number.
class RowCell final : public engine::Component, public ICell {
public:
    // Set by MakeRow and owned by the scene, not by the cell; null until then, which SetCell
    // checks for.
    Text* label = nullptr;
};

class RowSource final : public IQuellanDataSource {
public:
    int GetItemCount() override { return 10000; }
    void SetCell(ICell& cell, int index) override {
        // The list knows its cells just as ICell. The reference cast throws if a cell is of
        // another type, so the prototype and the factory must both make RowCell rows.
        auto& row = dynamic_cast<RowCell&>(cell);
        // The index counts from zero and the text from one: index 4321 reads "Row 4322 of 10,000".
        // The total is written out in the text, so it has to be changed together with
        // GetItemCount.
        if (row.label != nullptr) row.label->SetText("Row " + std::to_string(index + 1) + " of 10,000");
    }
};

// Makes both the prototype and the further cells the list asks for, which keeps them identical.
// The label starts empty and gets its text in SetCell.
RectTransform& MakeRow(GameObject& parent) {
    RectTransform& rect = UIBuilder::CreateRect("Cell", parent, {0.5f, 1.0f}, {0.0f, 0.0f}, {600.0f, 110.0f});
    GameObject& row = rect.GetGameObject();
    RectTransform& plate = UIBuilder::CreateRect("Plate", row, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    // Once the anchors span the whole row, the offsets define the plate, not the zero size above:
    // 600 x 110 less 16 at each side and 8 at top and bottom gives 568 x 94.
    plate.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    plate.SetOffsetMin({16.0f, 8.0f});
    plate.SetOffsetMax({-16.0f, -8.0f});
    UIBuilder::AddImage(plate.GetGameObject(), UIBuilder::BUTTON_SPRITE, Hex("2E4A7A"));
    auto& cell = row.AddComponent<RowCell>();
    cell.label = &AddCaption(plate.GetGameObject(), "", {0.0f, 0.0f}, {520.0f, 80.0f}, 44.0f);
    return rect;
}

// A button with a background plate and a face above it, centred at `position`.
template <class T>
T& MakeEffectButton(GameObject& parent, const std::string& name, Vector2 position, Color face, Image*& faceImage,
                    Image*& backgroundImage) {
    // The root carries the button component, while background and face are children, so an effect
    // can change them apart from the root. The two images go back through the reference parameters
    // for the buttons that need them.
    RectTransform& rect = UIBuilder::CreateRect(name, parent, {0.5f, 0.5f}, position, {300.0f, 150.0f});
    // Alpha 0 keeps this image unseen while it still covers the full 300 x 150 of the button.
    UIBuilder::AddImage(rect.GetGameObject(), UIBuilder::WHITE_SPRITE, Color(0, 0, 0, 0), true);
    RectTransform& background =
        UIBuilder::CreateRect("Background", rect.GetGameObject(), {0.5f, 0.5f}, {0.0f, -12.0f}, {300.0f, 140.0f});
    // The face colour at 60 percent with its alpha kept. The plate lies 16 units lower than the
    // face (-12 against 4) and is equally high, so a darker edge shows below it.
    backgroundImage =
        &UIBuilder::AddImage(background.GetGameObject(), UIBuilder::BUTTON_SPRITE, face * Color(0.6f, 0.6f, 0.6f, 1.0f));
    RectTransform& faceRect = UIBuilder::CreateRect("Face", rect.GetGameObject(), {0.5f, 0.5f}, {0.0f, 4.0f}, {300.0f, 140.0f});
    faceImage = &UIBuilder::AddImage(faceRect.GetGameObject(), UIBuilder::BUTTON_SPRITE, face);
    T& button = rect.GetGameObject().AddComponent<T>();
    // A child of the face and not of the root, so the caption follows whatever the effect does to
    // the face.
    VorelText& caption = AddLabel(faceRect.GetGameObject(), 48.0f, Color::White(), name);
    button.SetButtonTextComponent(&caption);
    return button;
}

void BuildButtons(GameObject& canvas) {
    AddCaption(canvas, "Held down: press, move, shrink", {0.0f, -210.0f}, {1000.0f, 60.0f}, 40.0f, Hex("C9D6F0"));
    // Reused for all the buttons: each MakeEffectButton call overwrites both pointers, so
    // SetImages has to come before the next button is made.
    Image* face = nullptr;
    Image* background = nullptr;
    auto& press = MakeEffectButton<VorelPressEffectButton>(canvas, "Press", {-370.0f, -330.0f}, Hex("42B55A"), face, background);
    press.SetImages(face, background);
    press.SetPressScaleDuration(0.12f);
    press.SetPressScaleEnd({0.92f, 0.92f, 1.0f});
    press.SetPressedColorMultiplier({0.75f, 0.75f, 0.75f, 1.0f});
    press.SetCustomYChangeAmount(14.0f);
    press.Initialize(nullptr, SoundType::UIClickNoSlide);

    auto& move = MakeEffectButton<VorelMoveEffectButton>(canvas, "Move", {0.0f, -330.0f}, Hex("3A6FD8"), face, background);
    move.SetImages(face, background);
    move.SetMoveDuration(0.12f);
    move.SetYChangeAmount(14.0f);
    move.SetPressScaleEnd({0.94f, 0.94f, 1.0f});
    move.Initialize(nullptr, SoundType::UIClickNoSlide);

    auto& shrink = MakeEffectButton<VorelShrinkButton>(canvas, "Shrink", {370.0f, -330.0f}, Hex("E08A2E"), face, background);
    shrink.SetPressScaleEnd(0.86f);
    shrink.SetPressDuration(0.12f);
    shrink.Initialize(nullptr, SoundType::UIClickNoSlide);

    // Pressed and never released, so a screenshot shows each effect at its deepest.
    for (VorelButton* button :
         {static_cast<VorelButton*>(&press), static_cast<VorelButton*>(&move), static_cast<VorelButton*>(&shrink)}) {
        // Calls the handler directly, as the event system would for a real press; no matching
        // pointer-up follows.
        button->OnPointerDown(HeldPointer());
    }
}

void BuildProgressAndRibbon(GameObject& canvas) {
    // The level-end bar with its coin reward, filling from 3 to 7 of 10.
    RectTransform& barArea = UIBuilder::CreateRect("ProgressBarArea", canvas, {0.5f, 0.5f}, {-40.0f, 860.0f}, {760.0f, 90.0f});
    ProgressBar& bar = ProgressBar::Create(barArea.GetGameObject(), {760.0f, 70.0f}, UIBuilder::COIN_SPRITE);
    bar.Initialize(3, 10, 25);
    bar.AnimateProgress(7, 1.2f, engine::Ease::OutCubic, {});

    RectTransform& ribbonArea = UIBuilder::CreateRect("RibbonArea", canvas, {0.5f, 0.5f}, {0.0f, 680.0f}, {820.0f, 130.0f});
    RibbonView& ribbon = RibbonView::Create(ribbonArea.GetGameObject(), 820.0f, 130.0f);
    ribbon.SetColor(RibbonColor::Purple);
    ribbon.Show();
}

// Each round starts the next one from its end callback, after a pause of 0.3 s. The call goes
// through the tween system, so rounds do not nest on the stack. Both lambdas hold a weak
// reference: if the animator has been destroyed by then, Get returns null and the loop ends.
void PlayRevealForever(VorelLetterRevealAnimator& reveal) {
    engine::WeakRef<VorelLetterRevealAnimator> ref(&reveal);
    reveal.PlayRevealAndHide("BRILLIANT", 0.6f, [ref] {
        engine::Tweens::DelayedCall(0.3f, [ref] {
            if (VorelLetterRevealAnimator* again = ref.Get()) PlayRevealForever(*again);
        });
    });
}

// The same self-restarting loop as PlayRevealForever, with a weak reference and a pause of 0.2 s.
void PlayToastForever(ToastText& toast) {
    engine::WeakRef<ToastText> ref(&toast);
    toast.PlayAnimation("Reach level 15 to spin", [ref] {
        engine::Tweens::DelayedCall(0.2f, [ref] {
            if (ToastText* again = ref.Get()) PlayToastForever(*again);
        });
    });
}

void BuildTexts(GameObject& canvas) {
    RectTransform& rect = UIBuilder::CreateRect("WarpedTitle", canvas, {0.5f, 0.5f}, {0.0f, 470.0f}, {900.0f, 160.0f});
    auto& shadow = UIBuilder::CreateStretched("Shadow", rect.GetGameObject()).GetGameObject().AddComponent<Text>();
    auto& main = UIBuilder::CreateStretched("Main", rect.GetGameObject()).GetGameObject().AddComponent<Text>();
    // Moves the stretched copy 4 units right and 6 down, which makes it a drop shadow.
    shadow.GetRectTransform().SetAnchoredPosition({4.0f, -6.0f});
    for (Text* text : {&shadow, &main}) {
        text->SetFontSize(110.0f);
        text->SetFontWeight(700);
        text->SetAlignment(engine::ui::TextAlignment::Center);
        text->SetWordWrapping(false);
        text->SetRaycastTarget(false);
    }
    auto& label = rect.GetGameObject().AddComponent<VorelText>();
    // The order gives the indices used below: main is 0 and takes the gradient, shadow is 1 and
    // takes the translucent black. The child objects were made in the opposite order, so the two
    // must not be mixed up.
    label.AddText(main);
    label.AddText(shadow);
    auto& warp = rect.GetGameObject().AddComponent<VorelWarpText>();
    warp.AddText(main);
    warp.AddText(shadow);
    // Each key holds time, value, incoming and outgoing slope. Together they trace the arch 4t(1 -
    // t): 0 at both ends, 0.75 at a quarter and 1 in the middle, where the scale of 70 below gives
    // the strongest bend.
    warp.SetWarpCurve(engine::AnimationCurve{{0.0f, 0.0f, 0.0f, 4.0f}, {0.5f, 1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, -4.0f, 0.0f}});
    warp.SetWarpScale(70.0f);
    // Linked before SetText, so the label already knows its warp when the title is set. Both texts
    // were added to the warp as well, so the shadow bends with the title.
    label.SetWarpText(&warp);
    label.SetText("WELL DONE!");
    label.SetColor(1, Color(0.0f, 0.0f, 0.0f, 0.45f));
    label.SetGradientColor(0, Hex("FFE680"), Hex("FF9A2E"));

    // A word that shows whole, then leaves letter by letter, over and over.
    RectTransform& revealRect = UIBuilder::CreateRect("Reveal", canvas, {0.5f, 0.5f}, {0.0f, 300.0f}, {700.0f, 100.0f});
    // Starts empty because the animator supplies the word with each round.
    VorelText& revealLabel = AddLabel(revealRect.GetGameObject(), 72.0f, Hex("FFFFFF"), "");
    auto& reveal = revealRect.GetGameObject().AddComponent<VorelLetterRevealAnimator>();
    reveal.SetText(&revealLabel);
    PlayRevealForever(reveal);

    // A toast that rises and fades, again and again.
    RectTransform& toastRect = UIBuilder::CreateRect("ToastArea", canvas, {0.5f, 0.5f}, {0.0f, 80.0f}, {900.0f, 160.0f});
    ToastText& toast = ToastText::CreateInstance(toastRect.GetGameObject());
    PlayToastForever(toast);
}

void BuildList(GameObject& canvas) {
    AddCaption(canvas, "Recycling list, 10,000 rows", {0.0f, -470.0f}, {1000.0f, 60.0f}, 40.0f, Hex("C9D6F0"));
    RectTransform& view = UIBuilder::CreateRect("List", canvas, {0.5f, 0.5f}, {0.0f, -860.0f}, {640.0f, 660.0f});
    UIBuilder::AddImage(view.GetGameObject(), UIBuilder::PANEL_SPRITE, Color(0.0f, 0.0f, 0.0f, 0.3f), true);
    // Cuts off the rows that reach past the list's edges while it scrolls. At 110 units a row, the
    // 660 high view shows about six at a time.
    view.GetGameObject().AddComponent<engine::ui::Mask>();
    RectTransform& content = UIBuilder::CreateRect("Content", view.GetGameObject(), {0.5f, 1.0f}, {0.0f, 0.0f}, {640.0f, 660.0f});
    RectTransform& prototype = MakeRow(view.GetGameObject());
    auto& list = view.GetGameObject().AddComponent<Quellan>();
    list.SetContent(&content);
    list.SetViewport(&view);
    // The factory has to build the same row as the prototype, with a RowCell in it, since SetCell
    // relies on that type.
    list.SetPrototypeCell(&prototype, [](GameObject& parent) -> RectTransform& { return MakeRow(parent); });
    list.SetDirection(Quellan::DirectionType::Vertical);
    list.SetSpacing(0.0f);
    list.SetStartPadding(10.0f);
    // Static because the list gets a pointer to it and goes on asking for rows after this function
    // has returned.
    static RowSource source;
    list.Initialize(&source);
    // Somewhere in the middle, as a player would have scrolled.
    engine::Tweens::DelayedCall(0.3f, [ref = engine::WeakRef<Quellan>(&list)] {
        // Runs 0.3 s after the build, so the list has had frames to settle in; the weak reference
        // covers a list destroyed before that.
        if (Quellan* l = ref.Get()) l->ScrollTo(4321, 0.8f, engine::Ease::OutCubic);
    });
}

}  // namespace

void WidgetsScene::Build() {
    engine::Scene::LoadEmpty("Widgets");
    engine::ui::RenderSystem::Install();
    engine::ui::RenderSystem::SetClearColor(Hex("16213A"));
    UIBuilder::EnsureSprites();
    // Loaded before any widget is made, so that animations started during the build can already
    // use the curves. If the data is absent or does not parse, this step is skipped and the scene
    // is still built.
    if (std::optional<nlohmann::json> json = DataAssets::LoadJson("Core/Data/AnimationCurves")) {
        if (std::optional<AnimationCurves> curves = AnimationCurves::FromJson(*json))
            AnimationCurves::Initialize(std::move(*curves));
    }

    auto& object = GameObject::CreateWith<RectTransform>("Widgets Canvas", nullptr);
    auto& canvas = object.AddComponent<engine::ui::Canvas>();
    canvas.SetSortingLayerName("Default");
    // Added for its default settings alone; nothing here changes them.
    auto& scaler = object.AddComponent<engine::ui::CanvasScaler>();
    (void)scaler;
    canvas.UpdateRootRect();

    CoinHolderView& coins = CoinHolderView::Create(object);
    // The widget is placed through its RectTransform, so the cast needs Create to have made one as
    // its root.
    static_cast<RectTransform&>(coins.GetTransform()).SetAnchoredPosition({330.0f, 1080.0f});
    // Shown for its looks alone: the callback does nothing.
    coins.Initialize(
        nullptr, [] {}, 1);
    coins.SetCoinAmount(1250);
    AddCaption(object, "Widgets", {-330.0f, 1080.0f}, {400.0f, 90.0f}, 72.0f);

    BuildProgressAndRibbon(object);
    BuildTexts(object);
    BuildButtons(object);
    BuildList(object);
}
