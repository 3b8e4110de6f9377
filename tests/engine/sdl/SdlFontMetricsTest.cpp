#ifdef LETTERBREAK_HAS_SDL
#include <gtest/gtest.h>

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

}  // namespace
#endif
