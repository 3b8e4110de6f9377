/*
 * Checks that skipping unchanged layout never changes what is laid out, and that it really skips.
 * MakePanel builds one panel with nested groups, fitters and text, and returns pointers into it so
 * that tests can alter single parts. The first test runs every change twice, with caches on and
 * off, and compares text dumps of the whole tree from Describe. The second reads the pass counters
 * of two CountingElements, one in the list and one in the grid, to see which layouts ran. The
 * cache switch, the screen size and the sprite registry are global, so each run sets them afresh.
 */
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

using engine::GameObject;
using engine::Vector2;
using engine::ui::RectTransform;

namespace {

// Counts the layout passes that read it.
class CountingElement : public engine::ui::LayoutElement {
public:
    // Counts calls instead of computing anything, and only the horizontal input step, so a layout
    // that reads the element once adds one pass. The tests compare counts with earlier counts and
    // do not rely on an exact number per frame.
    void CalculateLayoutInputHorizontal() override { ++passes; }
    int passes = 0;
};

// A settings-like panel: a fitted list of rows (icon, wrapping label, a holder with its own
// row of badges inside), a footer, a grid beside it whose columns follow the panel's width, and
// a row of tags that size themselves, which the row places by their last size (so a change
// settles over two frames).
struct Panel {
    // Plain pointers into the scene, which own nothing. Once a change destroys a row, its entries
    // in rows, labels and icons must not be used again.
    engine::ui::Canvas* canvas = nullptr;
    RectTransform* panel = nullptr;
    RectTransform* list = nullptr;
    engine::ui::VerticalLayoutGroup* listGroup = nullptr;
    engine::ui::ContentSizeFitter* listFitter = nullptr;
    std::vector<GameObject*> rows;
    std::vector<engine::ui::Text*> labels;
    std::vector<engine::ui::Image*> icons;
    // The badge group of the first row only; AddRow leaves it alone once it is set.
    engine::ui::HorizontalLayoutGroup* badges = nullptr;
    // The footer sits in the list and the cell is the grid's first child, so their counters tell
    // the passes of the two layouts apart.
    CountingElement* footer = nullptr;
    CountingElement* cell = nullptr;
    RectTransform* grid = nullptr;
    engine::ui::GridLayoutGroup* gridGroup = nullptr;
    std::vector<engine::ui::Text*> tags;
};

class LayoutRebuilderTest : public UiFixture {
protected:
    // Fills the parent except for the inset on every side. The upper offset is negated because
    // offsets are measured from the anchors at the parent's edges: an inset of {2, 2} leaves a
    // rect 4 smaller than its parent on each axis.
    static RectTransform& Stretched(const std::string& name, GameObject* parent, Vector2 inset) {
        RectTransform& rect = MakeRect(name, parent);
        rect.Stretch();
        rect.SetOffsetMin(inset);
        rect.SetOffsetMax(-inset);
        return rect;
    }

    // Adds one row to the end of the list and records its parts in the panel. It serves both the
    // first build and the change that adds a child later, so it must work on a panel that is
    // already settled.
    static GameObject& AddRow(Panel& p, int i) {
        RectTransform& row = MakeRect("row " + std::to_string(i), &p.list->GetGameObject());
        auto& group = row.GetGameObject().AddComponent<engine::ui::HorizontalLayoutGroup>();
        group.SetSpacing(4);
        group.SetChildForceExpandWidth(false);
        group.SetChildForceExpandHeight(false);
        auto& icon = MakeRect("icon", &row.GetGameObject()).GetGameObject().AddComponent<engine::ui::Image>();
        icon.SetSprite("icon");
        auto& label = MakeRect("label", &row.GetGameObject()).GetGameObject().AddComponent<engine::ui::Text>();
        label.SetFontSize(20);
        label.SetText("word " + std::to_string(i));
        // The label is the part of the row given flexible width, so it takes up spare room, and
        // its wrapping depends on the width of the list.
        label.GetGameObject().AddComponent<engine::ui::LayoutElement>().SetFlexibleWidth(1);
        // A holder the row sizes, with a row of its own stretched inside: rebuilt from the list.
        RectTransform& holder = MakeRect("holder", &row.GetGameObject());
        holder.GetGameObject().AddComponent<engine::ui::LayoutElement>().SetPreferredWidth(90);
        RectTransform& inner = Stretched("badges", &holder.GetGameObject(), {2, 2});
        auto& badges = inner.GetGameObject().AddComponent<engine::ui::HorizontalLayoutGroup>();
        for (int b = 0; b < 2; ++b) MakeRect("badge", &inner.GetGameObject());
        p.rows.push_back(&row.GetGameObject());
        p.labels.push_back(&label);
        p.icons.push_back(&icon);
        if (p.badges == nullptr) p.badges = &badges;
        return row.GetGameObject();
    }

    static Panel MakePanel() {
        // The sprites are registered before any row is built because AddRow names "icon". The
        // "wide" sprite is only there for the change that swaps a sprite.
        engine::ui::SpriteRegistry::Register("icon", {40, 40}, {});
        engine::ui::SpriteRegistry::Register("wide", {90, 50}, {});
        Panel p;
        p.canvas = &MakeOverlayCanvas("canvas");
        GameObject& root = p.canvas->GetGameObject();
        p.panel = &Stretched("panel", &root, {100, 300});

        p.list = &MakeRect("list", &p.panel->GetGameObject());
        // Anchored along the panel's top edge with the pivot at the top, so the list takes 60% of
        // the panel's width and grows downwards as the fitter sets its height. On a canvas 1170
        // wide the panel is 970 and the list 582.
        p.list->SetAnchors({0, 1}, {0.6f, 1});
        p.list->SetPivot({0.5f, 1});
        p.list->SetSizeDelta({0, 0});
        p.listGroup = &p.list->GetGameObject().AddComponent<engine::ui::VerticalLayoutGroup>();
        p.listGroup->SetSpacing(8);
        p.listGroup->SetPadding({10, 10, 12, 12});
        p.listGroup->SetChildForceExpandHeight(false);
        p.listFitter = &p.list->GetGameObject().AddComponent<engine::ui::ContentSizeFitter>();
        p.listFitter->SetVerticalFit(engine::ui::ContentSizeFitter::FitMode::PreferredSize);
        for (int i = 0; i < 4; ++i) AddRow(p, i);
        RectTransform& footer = MakeRect("footer", &p.list->GetGameObject());
        p.footer = &footer.GetGameObject().AddComponent<CountingElement>();
        p.footer->SetPreferredHeight(30);

        RectTransform& side = MakeRect("side", &p.panel->GetGameObject());
        // Takes the remaining 40% of the width at full height, so resizing the panel resizes the
        // grid as well, while a change inside the list does not.
        side.SetAnchors({0.6f, 0}, {1, 1});
        side.SetSizeDelta({0, 0});
        p.grid = &Stretched("grid", &side.GetGameObject(), {5, 5});
        p.gridGroup = &p.grid->GetGameObject().AddComponent<engine::ui::GridLayoutGroup>();
        p.gridGroup->SetCellSize({60, 60});
        p.gridGroup->SetSpacing({6, 6});
        for (int i = 0; i < 7; ++i) MakeRect("cell " + std::to_string(i), &p.grid->GetGameObject(), {1, 1});
        p.cell = &p.grid->GetGameObject().GetChild(0).AddComponent<CountingElement>();

        RectTransform& tags = MakeRect("tags", &p.panel->GetGameObject(), {600, 40});
        tags.SetAnchors({0, 0}, {0, 0});
        tags.SetPivot({0, 0});
        auto& tagsGroup = tags.GetGameObject().AddComponent<engine::ui::HorizontalLayoutGroup>();
        tagsGroup.SetSpacing(10);
        // The row leaves widths alone and each tag's own fitter sets them, so the row has to read
        // a width that another component writes.
        tagsGroup.SetChildControlWidth(false);
        tagsGroup.SetChildForceExpandWidth(false);
        for (const char* word : {"new", "daily", "saga"}) {
            auto& tag = MakeRect(word, &tags.GetGameObject(), {10, 10}).GetGameObject().AddComponent<engine::ui::Text>();
            tag.SetFontSize(16);
            tag.SetText(word);
            tag.GetGameObject().AddComponent<engine::ui::ContentSizeFitter>().SetHorizontalFit(
                engine::ui::ContentSizeFitter::FitMode::PreferredSize);
            p.tags.push_back(&tag);
        }
        return p;
    }

    // Gives the exact bit pattern, so two layouts compare equal only if every float is identical.
    // Printing the value with std::to_string would round to six decimals and hide small
    // differences.
    static std::string Bits(float f) {
        uint32_t u = 0;
        std::memcpy(&u, &f, sizeof u);
        return std::to_string(u);
    }

    // Every rectangle under the canvas, shown or not, with every number layout writes.
    static std::string Describe(const GameObject& object) {
        std::string out = object.Name();
        if (const RectTransform* rect = RectTransform::Of(object)) {
            for (Vector2 v : {rect->AnchorMin(), rect->AnchorMax(), rect->Pivot(), rect->SizeDelta(), rect->AnchoredPosition(),
                              rect->LocalPosition().XY()}) {
                out += " " + Bits(v.x) + "," + Bits(v.y);
            }
        }
        out += "\n";
        // Children follow in sibling order, so a reordered, added or removed child changes the
        // text even where no number does.
        for (int i = 0; i < object.ChildCount(); ++i) out += Describe(object.GetChild(i));
        return out;
    }
};

// Each change is made between frames to a settled panel; the layout after each of the next
// frames must equal what rebuilding every layout every frame gives (the scene's caches off).
TEST_F(LayoutRebuilderTest, AfterEachChangeTheLayoutEqualsAFullRebuildEveryFrame) {
    struct Change {
        const char* name;
        std::function<void(Panel&)> make;
        // When true, the settled layout must not turn up in any of the three frames after the
        // change, which guards against a change that has no effect. It is false where the layout
        // is expected to return to what it was.
        bool movesSomething = true;
    };
    // clang-format off
    const std::vector<Change> changes = {
        {"text grows onto a second line", [](Panel& p) { p.labels[1]->SetText("a much longer word that has to wrap onto a second line"); }},
        {"font size", [](Panel& p) { p.labels[0]->SetFontSize(30); }},
        {"child hidden", [](Panel& p) { p.rows[2]->SetActive(false); }},
        {"child changed while hidden, then shown", [this](Panel& p) {
             // A frame runs while the row is hidden, and another after the text changes, so that
             // layout passes over the hidden row. Without them, hiding, editing and showing would
             // fall into a single frame.
             p.rows[2]->SetActive(false), Frames(1);
             p.labels[2]->SetText("changed while nobody looked at it, long enough to wrap");
             Frames(1), p.rows[2]->SetActive(true);
         }},
        {"sibling reordered", [](Panel& p) { p.rows[0]->SetAsLastSibling(); }},
        {"padding", [](Panel& p) { p.listGroup->SetPadding({30, 0, 40, 5}); }},
        {"spacing", [](Panel& p) { p.listGroup->SetSpacing(20); }},
        {"parent resized", [](Panel& p) { p.panel->SetOffsetMax({-10, -10}); }},
        {"screen resized", [](Panel&) { engine::Screen::SetSize(800, 1400); }},
        {"element preferred size", [](Panel& p) { p.footer->SetPreferredHeight(90); }},
        {"element ignored", [](Panel& p) { p.footer->SetIgnoreLayout(true); }},
        {"sprite changed", [](Panel& p) { p.icons[3]->SetSprite("wide"); }},
        {"sprite re-registered larger", [](Panel&) { engine::ui::SpriteRegistry::Register("icon", {70, 70}, {}); }},
        {"child added", [this](Panel& p) { AddRow(p, 9); }},
        {"child destroyed", [](Panel& p) { GameObject::DestroyImmediate(*p.rows[1]); }},
        {"child reparented into the grid", [](Panel& p) { p.rows[3]->SetParent(&p.grid->GetGameObject(), false); }},
        {"child scaled", [](Panel& p) {
             p.listGroup->SetChildScaleHeight(true);
             // The scale matters to the list only because the line before makes the group count
             // it.
             p.rows[0]->GetTransform().SetLocalScale({1, 2, 1});
         }},
        {"child moved by hand is put back", [](Panel& p) {
             static_cast<RectTransform&>(p.rows[1]->GetTransform()).SetAnchoredPosition({50, 50});
         }, false},
        {"element added", [](Panel& p) { p.rows[0]->AddComponent<engine::ui::LayoutElement>().SetMinHeight(100); }},
        {"group disabled, rows changed, enabled again", [this](Panel& p) {
             // Frames run with the group off, so the text changes while nothing lays out the list,
             // and enabling the group has to pick that up.
             p.listGroup->SetEnabled(false), Frames(1);
             p.labels[0]->SetText("longer while the list was not laid out, long enough to wrap");
             Frames(1), p.listGroup->SetEnabled(true);
         }},
        {"changed under a disabled canvas, then enabled", [this](Panel& p) {
             p.canvas->SetEnabled(false), Frames(1);
             // The footer changes while its canvas is off, so the change must not be lost by the
             // time the canvas is enabled again.
             p.footer->SetPreferredHeight(140);
             Frames(1), p.canvas->SetEnabled(true);
         }},
        {"fit mode", [](Panel& p) { p.listFitter->SetVerticalFit(engine::ui::ContentSizeFitter::FitMode::MinSize); }},
        {"nested row's spacing", [](Panel& p) { p.badges->SetSpacing(9); }},
        {"grid cell size", [](Panel& p) { p.gridGroup->SetCellSize({40, 70}); }},
        {"a tag sized after its row placed it", [](Panel& p) { p.tags[0]->SetText("brand new"); }},
    };
    // clang-format on
    // Settles a fresh panel, makes the change and describes the panel after each of three frames.
    auto run = [this](const Change& change, bool cached) {
        // Starts from a clean state, since changes alter globals: one resizes the screen to 800 by
        // 1400 and another registers "icon" again at 70 by 70. Without the reset these would leak
        // into the next run.
        engine::Scene::Clear();
        engine::Screen::SetSize(1170, 2532);
        engine::ui::SpriteRegistry::Clear();
        GameObject::SetCachesEnabled(cached);
        Panel p = MakePanel();
        // Three frames let the tags settle, which takes two, before the reference is taken.
        Frames(3);
        const std::string settled = Describe(p.canvas->GetGameObject());
        change.make(p);
        std::string out;
        for (int i = 0; i < 3; ++i) {
            Frames(1);
            out += "frame " + std::to_string(i) + "\n" + Describe(p.canvas->GetGameObject());
        }
        // Restored here so that later code runs with caches on, whichever way this run went.
        GameObject::SetCachesEnabled(true);
        return std::pair(settled, out);
    };
    for (const Change& change : changes) {
        const auto [settled, marked] = run(change, true);
        const auto [plainSettled, plain] = run(change, false);
        // The starting points are compared first, so a difference already present before the
        // change is reported as such.
        EXPECT_EQ(settled, plainSettled) << change.name;
        EXPECT_EQ(marked, plain) << change.name;
        if (change.movesSomething) {
            EXPECT_EQ(marked.find(settled), std::string::npos) << change.name << " changed nothing";
        }
    }
}

TEST_F(LayoutRebuilderTest, ASettledFrameLaysNothingOutAndAChangeOnlyItsOwnLayout) {
    Panel p = MakePanel();
    Frames(3);
    const int list = p.footer->passes, grid = p.cell->passes;
    // Makes sure the counters work at all; otherwise the equal counts below would also hold if
    // both stayed at zero.
    ASSERT_GT(list, 0);
    ASSERT_GT(grid, 0);
    const std::string before = Describe(p.canvas->GetGameObject());
    Frames(5);
    EXPECT_EQ(p.footer->passes, list);
    EXPECT_EQ(p.cell->passes, grid);
    EXPECT_EQ(Describe(p.canvas->GetGameObject()), before);

    // The list is laid out again until it settles; the grid beside it is not.
    p.labels[0]->SetText("a much longer word that has to wrap onto a second line");
    Frames(3);
    // The new count is the baseline for the rest of the test: the list may need several passes to
    // settle, but none after that.
    const int changed = p.footer->passes;
    EXPECT_GT(changed, list);
    EXPECT_EQ(p.cell->passes, grid);
    Frames(5);
    EXPECT_EQ(p.footer->passes, changed);

    // Nothing lays out the panel's scale or a label's colour.
    p.panel->GetTransform().SetLocalScale({0.5f, 0.5f, 1});
    p.labels[0]->SetColor(engine::ui::Color::Black());
    Frames(2);
    EXPECT_EQ(p.footer->passes, changed);
    EXPECT_EQ(p.cell->passes, grid);
}

}  // namespace
