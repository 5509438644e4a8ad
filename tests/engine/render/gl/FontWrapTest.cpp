#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/gl/Font.h"

namespace hunt {
namespace {

std::shared_ptr<Font> dejaVu() {
    std::string error;
    auto font = Font::load(Font::findDejaVu(), &error);
    EXPECT_TRUE(font) << error;
    return font;
}

float lineHeight(Font& f, int px) {
    const GlyphAtlas& a = f.atlas(px);
    return a.ascent - a.descent + a.lineGap;
}

size_t letters(const std::string& s) {
    return static_cast<size_t>(std::count_if(s.begin(), s.end(), [](char c) { return c != ' '; }));
}

const std::string kBriefing =
    "Hunt down1Bear that are showing on your map  With In 150Secondswith A HEART SHOT by using "
    "Infrared Button.";

// A wrapped text keeps inside its box on as many lines as it needs, every letter kept; unwrapped
// it runs on past the box on one line.
TEST(FontWrap, LongLineBreaksBetweenWordsInsideTheBox) {
    auto font = dejaVu();
    ASSERT_TRUE(font);
    const std::vector<TextRun> runs{{kBriefing, 30}};
    for (float width : {300.f, 600.f, 1000.f}) {
        std::vector<GlyphQuad> quads;
        const float height = font->layout(runs, quads, {50, 10}, 1, TextAlign::Left, width, true);
        EXPECT_EQ(quads.size(), letters(kBriefing)) << width;
        for (const GlyphQuad& q : quads) EXPECT_LE(q.x1, 50 + width + 0.5f) << width;
        const float lines = height / lineHeight(*font, 30);
        EXPECT_GE(lines, 2) << width;
        EXPECT_LE(quads.back().y1, 10 + height);
    }
    std::vector<GlyphQuad> plain;
    const float height = font->layout(runs, plain, {50, 10}, 1, TextAlign::Left, 600, false);
    EXPECT_FLOAT_EQ(height, lineHeight(*font, 30));
    EXPECT_GT(
        std::max_element(plain.begin(), plain.end(), [](auto& a, auto& b) { return a.x1 < b.x1; })
            ->x1,
        650);
}

// Centred wrapped lines are each centred in the box; a word wider than the box runs on by itself;
// a line break in the text still breaks there; the scale enlarges the box with the glyphs.
TEST(FontWrap, CentringOverlongWordsBreaksAndScale) {
    auto font = dejaVu();
    ASSERT_TRUE(font);
    std::vector<GlyphQuad> quads;
    font->layout({{"aaaa bbbb cccc dddd", 20}}, quads, {0, 0}, 1, TextAlign::Center, 120, true);
    ASSERT_EQ(quads.size(), 16u);
    for (size_t line = 0; line < 2; ++line) {
        const float left = quads[line * 8].x0, right = quads[line * 8 + 7].x1;
        EXPECT_NEAR(left, 120 - right, 3) << line;
    }
    EXPECT_GT(quads[8].y0, quads[7].y0);

    quads.clear();
    const float tall =
        font->layout({{"Rhinocerosrhinoceros", 20}}, quads, {0, 0}, 1, TextAlign::Left, 40, true);
    EXPECT_FLOAT_EQ(tall, lineHeight(*font, 20));
    EXPECT_GT(quads.back().x1, 40);

    quads.clear();
    const float two = font->layout({{"a\nb", 20}}, quads, {0, 0}, 1, TextAlign::Left, 500, true);
    EXPECT_FLOAT_EQ(two, 2 * lineHeight(*font, 20));

    quads.clear();
    const float scaled =
        font->layout({{kBriefing, 15}}, quads, {0, 0}, 2, TextAlign::Left, 300, true);
    for (const GlyphQuad& q : quads) EXPECT_LE(q.x1, 600.5f);
    EXPECT_GE(scaled / lineHeight(*font, 30), 2);
}

}  // namespace
}  // namespace hunt
