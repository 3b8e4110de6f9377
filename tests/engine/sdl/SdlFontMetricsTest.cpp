#ifdef LETTERBREAK_HAS_SDL
#include <cstring>
#include <memory>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/platform/sdl/SdlFontLibrary.h"
#include "engine/platform/sdl/SdlFontMetrics.h"

namespace {

TEST(SdlFontMetricsTest, MeasuresTheRealFontLinearly) {
    auto metrics = engine::platform::sdl::SdlFontMetrics::Create();
    ASSERT_NE(metrics, nullptr);
    EXPECT_NEAR(metrics->Advance(U'W', 40, 400), 2 * metrics->Advance(U'W', 20, 400), 1e-3);
    EXPECT_GT(metrics->Advance(U'W', 40, 400), metrics->Advance(U'i', 40, 400) * 2);
    EXPECT_GT(metrics->Advance(U'W', 40, 700), metrics->Advance(U'W', 40, 400));
    EXPECT_LT(metrics->Kerning(U'A', U'V', 40), 0.0f);
    EXPECT_NEAR(metrics->Ascent(100) + metrics->Descent(100), 116.4f, 2.0f);
    EXPECT_GE(metrics->LineHeight(100), metrics->Ascent(100) + metrics->Descent(100) - 0.5f);
    for (char32_t cp : {U'İ', U'ı', U'ş', U'ğ', U'Ж', U'ё', U'é'}) EXPECT_TRUE(metrics->HasGlyph(cp)) << static_cast<int>(cp);
    EXPECT_FALSE(metrics->HasGlyph(U'\u4E2D'));
    EXPECT_FALSE(metrics->HasGlyph(U'\n'));
}

// One face per style is set to each size asked, in any order: its glyphs, their metrics and the
// font's ascent must be those of the face opened at that size, as hinted on screen.
TEST(SdlFontLibraryTest, ASizeSetOnTheOpenFaceDrawsAsTheFaceOpenedAtIt) {
    using engine::platform::sdl::SdlFontLibrary;
    SdlFontLibrary library;
    ASSERT_TRUE(library.Ok());
    const int sizes[] = {31, 12, 97, 31, 58, 13, 200};
    for (const bool bold : {false, true}) {
        for (const int size : sizes) {
            TTF_Font* fresh = TTF_OpenFont(SdlFontLibrary::FontFile(bold, false).c_str(), size);
            ASSERT_NE(fresh, nullptr);
            TTF_SetFontHinting(fresh, TTF_HINTING_LIGHT);
            for (const char32_t cp : {U'g', U'W', U'İ', U'ş', U'Ж', U'7', U'é'}) {
                TTF_Font* kept = library.Get(size, bold, false);  // asked for each glyph, as the renderer does
                ASSERT_NE(kept, nullptr);
                EXPECT_EQ(TTF_FontAscent(kept), TTF_FontAscent(fresh)) << size;
                int a[5] = {}, b[5] = {};
                TTF_GlyphMetrics32(kept, cp, &a[0], &a[1], &a[2], &a[3], &a[4]);
                TTF_GlyphMetrics32(fresh, cp, &b[0], &b[1], &b[2], &b[3], &b[4]);
                EXPECT_EQ(std::memcmp(a, b, sizeof a), 0) << size << " " << static_cast<int>(cp);
                SDL_Surface* mine = TTF_RenderGlyph32_Blended(kept, cp, SDL_Color{255, 255, 255, 255});
                SDL_Surface* theirs = TTF_RenderGlyph32_Blended(fresh, cp, SDL_Color{255, 255, 255, 255});
                ASSERT_TRUE(mine != nullptr && theirs != nullptr);
                ASSERT_EQ(mine->w, theirs->w);
                ASSERT_EQ(mine->h, theirs->h);
                int differing = 0;
                for (int y = 0; y < mine->h; ++y) {
                    const auto* p = static_cast<const uint8_t*>(mine->pixels) + static_cast<ptrdiff_t>(y) * mine->pitch;
                    const auto* q = static_cast<const uint8_t*>(theirs->pixels) + static_cast<ptrdiff_t>(y) * theirs->pitch;
                    differing += std::memcmp(p, q, static_cast<size_t>(mine->w) * 4) != 0;
                }
                EXPECT_EQ(differing, 0) << "rows differ at size " << size << (bold ? " bold " : " ") << static_cast<int>(cp);
                SDL_FreeSurface(mine);
                SDL_FreeSurface(theirs);
            }
            TTF_CloseFont(fresh);
        }
    }
}

// Libraries that opened the same file read it once between them: a face must keep drawing
// after another library that read the file first has closed, and a file read again after every
// library closed it draws the same.
TEST(SdlFontLibraryTest, AFaceKeepsDrawingWhenAnotherLibraryReadingItsFileCloses) {
    using engine::platform::sdl::SdlFontLibrary;
    auto rows = [](SDL_Surface* s) {
        std::vector<uint8_t> bytes;
        for (int y = 0; s != nullptr && y < s->h; ++y) {
            const auto* p = static_cast<const uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch;
            bytes.insert(bytes.end(), p, p + static_cast<ptrdiff_t>(s->w) * 4);
        }
        SDL_FreeSurface(s);
        return bytes;
    };
    std::vector<uint8_t> before;
    {
        auto first = std::make_unique<SdlFontLibrary>();
        SdlFontLibrary second;
        ASSERT_TRUE(first->Ok() && second.Ok());
        TTF_Font* early = first->Get(40, true, false);
        TTF_Font* late = second.Get(40, true, false);
        ASSERT_TRUE(early != nullptr && late != nullptr);
        before = rows(TTF_RenderGlyph32_Blended(early, U'Ж', SDL_Color{255, 255, 255, 255}));
        first.reset();
        // Glyphs not drawn before read the file's bytes anew.
        EXPECT_EQ(rows(TTF_RenderGlyph32_Blended(late, U'Ж', SDL_Color{255, 255, 255, 255})), before);
        EXPECT_FALSE(rows(TTF_RenderGlyph32_Blended(second.Get(53, true, false), U'ğ', SDL_Color{255, 255, 255, 255})).empty());
    }
    SdlFontLibrary again;
    ASSERT_NE(again.Get(40, true, false), nullptr);
    EXPECT_EQ(rows(TTF_RenderGlyph32_Blended(again.Get(40, true, false), U'Ж', SDL_Color{255, 255, 255, 255})), before);
}

// Styles prepared ahead are opened once, one a call, and later asked for without opening again;
// their glyphs draw as those of a library that opened the style only when it first drew.
TEST(SdlFontLibraryTest, StylesPreparedAheadDrawAsStylesOpenedWhenFirstDrawn) {
    using engine::platform::sdl::SdlFontLibrary;
    auto pixels = [](TTF_Font* font, char32_t cp) {
        std::vector<uint8_t> bytes;
        SDL_Surface* s = TTF_RenderGlyph32_Blended(font, cp, SDL_Color{255, 255, 255, 255});
        for (int y = 0; s != nullptr && y < s->h; ++y) {
            const auto* p = static_cast<const uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch;
            bytes.insert(bytes.end(), p, p + static_cast<ptrdiff_t>(s->w) * 4);
        }
        SDL_FreeSurface(s);
        return bytes;
    };
    SdlFontLibrary ahead(TTF_HINTING_LIGHT);
    SdlFontLibrary late(TTF_HINTING_LIGHT);
    ASSERT_TRUE(ahead.Ok() && late.Ok());
    EXPECT_TRUE(ahead.PrepareAhead());  // the regular face's hinting
    EXPECT_TRUE(ahead.PrepareAhead());  // the bold face
    EXPECT_FALSE(ahead.PrepareAhead());
    TTF_Font* bold = ahead.Get(17, true, false);
    ASSERT_NE(bold, nullptr);
    EXPECT_EQ(ahead.Get(40, true, false), bold);  // the prepared face, set to another size
    for (const bool isBold : {false, true}) {
        for (const int size : {17, 40}) {
            for (const char32_t cp : {U'B', U'a', U'ş', U'Ж'}) {
                EXPECT_EQ(pixels(ahead.Get(size, isBold, false), cp), pixels(late.Get(size, isBold, false), cp))
                    << size << (isBold ? " bold " : " ") << static_cast<int>(cp);
            }
        }
    }
}

}  // namespace
#endif
