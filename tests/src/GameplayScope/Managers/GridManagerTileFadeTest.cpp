// The board's tiles fade in a share a frame: a board no larger than a share fades all at once,
// a larger one begins the next share each frame and ends with every tile fully shown, and a fade
// out or a return part-way leaves no share to begin later nor a tile half faded.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ApplicationScope/UI/VorelText.h"
#include "GameplayScope/Board/Elements/WordLetterVisualController.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "tests/support/BoardFixtures.h"
#include "tests/support/GridTestScope.h"

namespace {

// A square of letters with a word along each of a few rows.
LevelData SquareLevel(int side) {
    std::vector<std::u16string> rows;
    for (int y = 0; y < side; ++y) {
        std::u16string row;
        for (int x = 0; x < side; ++x) row += static_cast<char16_t>(u'A' + (x * 7 + y * 3) % 26);
        rows.push_back(row);
    }
    std::vector<std::u16string> words;
    for (int y = 0; y < side; y += 3) words.push_back(rows[static_cast<size_t>(y)].substr(0, 4));
    return MakeLevel(rows, words);
}

constexpr float FADE_IN = WordLetterVisualController::FADE_IN_DURATION;

class GridManagerTileFadeTest : public gridtest::GridFixture {
protected:
    std::vector<WordLetterVisualController*> Views(int side) {
        std::vector<WordLetterVisualController*> views;
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                WordLetterVisualController* view = Grid().GetTileView({x, y});
                EXPECT_NE(view, nullptr) << x << "," << y;
                if (view != nullptr) views.push_back(view);
            }
        }
        return views;
    }
    // The parts every tile fades: its plate, its letter and its count.
    static std::vector<float> Alphas(const WordLetterVisualController& view) {
        const auto& parts = view.GetParts();
        return {parts.BaseSpriteRenderer->GetColor().a, parts.LetterText->GetMainText()->GetColor().a,
                parts.UsageCountText->GetMainText()->GetColor().a};
    }
    static size_t CountWhere(const std::vector<WordLetterVisualController*>& views, const std::function<bool(float)>& test) {
        return static_cast<size_t>(std::count_if(views.begin(), views.end(), [&](const WordLetterVisualController* view) {
            const std::vector<float> alphas = Alphas(*view);
            return std::all_of(alphas.begin(), alphas.end(), test);
        }));
    }
    static size_t Begun(const std::vector<WordLetterVisualController*>& views) {
        return CountWhere(views, [](float a) { return a > 0.0f; });
    }
    static size_t Shown(const std::vector<WordLetterVisualController*>& views) {
        return CountWhere(views, [](float a) { return a == 1.0f; });
    }
    static size_t Clear(const std::vector<WordLetterVisualController*>& views) {
        return CountWhere(views, [](float a) { return a == 0.0f; });
    }
};

TEST_F(GridManagerTileFadeTest, TilesBeginFadingInAShareAFrameAndEndFullyShown) {
    constexpr size_t SHARE = GridManager::TILES_FADED_IN_PER_FRAME;
    // The largest shipped board (7x7) fades at once, as ever; the others take a frame a share.
    const int sides[] = {7, 10, 11, 20};
    ASSERT_GE(SHARE, 49u) << "a shipped board must fade at once";
    for (const int side : sides) {
        SCOPED_TRACE(side);
        const LevelData level = SquareLevel(side);
        _scope->Build(level);
        const std::vector<WordLetterVisualController*> views = Views(side);
        Grid().PlayFadeAnimation(false);
        Frames(1);  // the frame the fade is set up in
        EXPECT_EQ(Clear(views), views.size()) << "the frame that builds the board draws no tile";
        size_t frames = 0;
        while (Begun(views) < views.size() && frames < 20) {
            Frames(1);
            ++frames;
            EXPECT_EQ(Begun(views), std::min(views.size(), frames * SHARE)) << "frame " << frames;
        }
        EXPECT_EQ(frames, (views.size() + SHARE - 1) / SHARE);
        if (side == 7) {
            EXPECT_EQ(frames, 1u);
        }
        RunFor(FADE_IN + 0.1f);
        EXPECT_EQ(Shown(views), views.size()) << "a tile is left part faded";
        Grid().ReturnBoardObjects();
    }
}

TEST_F(GridManagerTileFadeTest, AFadeOutOrAReturnPartWayThroughLeavesNoShareToBeginNorATileHalfFaded) {
    constexpr int SIDE = 20;
    const LevelData level = SquareLevel(SIDE);
    const struct {
        const char* name;
        std::function<void()> then;  // two shares into the fade in
    } cases[] = {
        {"faded out",
         [&] {
             const std::vector<WordLetterVisualController*> views = Views(SIDE);
             Grid().PlayFadeAnimation(true);
             RunFor(1.0f);
             EXPECT_EQ(Clear(views), views.size()) << "a share began after the fade out";
         }},
        {"returned, the board built again without a fade",
         [&] {
             Grid().BeginReturnBoardObjects();
             while (Grid().StepReturnBoardObjects()) Frames(1);
             Grid().ReturnBoardObjects();
             _scope->Build(level);
             const std::vector<WordLetterVisualController*> views = Views(SIDE);
             for (int frame = 1; frame <= 30; ++frame) {
                 Frames(1);
                 ASSERT_EQ(Shown(views), views.size()) << "the last board's fade reaches this one, frame " << frame;
             }
         }},
        {"returned, the board built again and faded in",
         [&] {
             Grid().BeginReturnBoardObjects();
             Frames(1);
             Grid().ReturnBoardObjects();
             _scope->Build(level);
             const std::vector<WordLetterVisualController*> views = Views(SIDE);
             Grid().PlayFadeAnimation(false);
             Frames(2);
             EXPECT_EQ(Begun(views), GridManager::TILES_FADED_IN_PER_FRAME) << "the last board's shares go on";
             RunFor(FADE_IN + 0.2f);
             EXPECT_EQ(Shown(views), views.size());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        _scope->Build(level);
        Grid().PlayFadeAnimation(false);
        Frames(3);
        c.then();
        Grid().ReturnBoardObjects();
    }
}

}  // namespace
