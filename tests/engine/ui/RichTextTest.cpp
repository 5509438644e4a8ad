/*
 * Checks how marked-up text is split into runs of one size, colour and style, and when a Text
 * component does that work again. The parser is tested directly against a table of inputs; the
 * component is tested through runsVersion(), which goes up each time the runs are rebuilt.
 */
#include <gtest/gtest.h>

#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"

namespace hunt {

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RichTextRun and outside the unnamed one. Without it a failure would not show the runs in
// readable form.
void PrintTo(const RichTextRun& r, std::ostream* os) {
    *os << "{\"" << r.text << "\" " << r.size << " (" << r.color.r << "," << r.color.g << ","
        << r.color.b << "," << r.color.a << ")" << (r.bold ? " b" : "") << (r.italic ? " i" : "")
        << "}";
}

namespace {

constexpr Color kBase{0.2f, 0.4f, 0.6f, 1};
const Color kRed{1, 0, 0, 1};

// The defaults match the size and colour passed to parse below, so a case spells out only what its
// tags change.
RichTextRun run(const char* text, float size = 20, Color c = kBase, bool b = false) {
    return {text, size, c, b, false};
}

TEST(RichText, TagsBecomeRuns) {
    struct Case {
        const char* in;
        std::vector<RichTextRun> out;
    } cases[] = {
        {"plain", {run("plain")}},
        {"", {}},
        {"a<size=40>big</size>b", {run("a"), run("big", 40), run("b")}},
        {"<color=#ff0000>red</color>", {run("red", 20, kRed)}},
        {"<color=#ff000080>half</color>", {run("half", 20, {1, 0, 0, 128 / 255.f})}},
        {"<color=red>x</color><color=\"RED\">y</color>", {run("xy", 20, kRed)}},
        {"<size=30><color=red>both</color> size</size>", {run("both", 30, kRed), run(" size", 30)}},
        {"<b>bold</b> not", {run("bold", 20, kBase, true), run(" not")}},
        // Unclosed tags last to the end; empty stretches make no runs.
        {"x<size=10>rest", {run("x"), run("rest", 10)}},
        {"<size=10></size>", {}},
        // Anything malformed or unknown stays literal.
        {"a < b > c", {run("a < b > c")}},
        {"<size=big>x</size>", {run("<size=big>x</size>")}},
        {"<color=nosuch>x", {run("<color=nosuch>x")}},
        {"x</size>", {run("x</size>")}},
        {"<u>x</u>", {run("<u>x</u>")}},
        {"1 <", {run("1 <")}},
    };
    // Shared by all cases, so parse must replace the old contents; the empty input would otherwise
    // keep the runs of the case before it.
    std::vector<RichTextRun> runs;
    for (const Case& c : cases) {
        RichText::parse(c.in, 20, kBase, runs);
        EXPECT_EQ(runs, c.out) << c.in;
    }
}

TEST(RichText, TextReparsesOnlyWhenItChanges) {
    Text t;
    t.fontSize = 18;
    t.setText("<size=30>Score</size> 10");
    const auto& first = t.runs();
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].size, 30);
    EXPECT_EQ(first[1].size, 18);
    // Taken after the first runs() call, so the initial parse isn't counted.
    const uint32_t v = t.runsVersion();
    t.runs();
    t.setText("<size=30>Score</size> 10");  // same text
    t.runs();
    EXPECT_EQ(t.runsVersion(), v);

    t.setText("<size=30>Score</size> 20");
    EXPECT_EQ(t.runs()[1].text, " 20");
    EXPECT_EQ(t.runsVersion(), v + 1);
    t.color = kRed;
    // The colour is a plain field with no setter, so runs() itself has to notice that it changed.
    EXPECT_EQ(t.runs()[1].color, kRed);
    t.richText = false;
    ASSERT_EQ(t.runs().size(), 1u);
    EXPECT_EQ(t.runs()[0].text, "<size=30>Score</size> 20");
    // One rebuild each for the new text, the colour and the richText switch; the repeated runs()
    // calls between them add nothing.
    EXPECT_EQ(t.runsVersion(), v + 3);
}

}  // namespace
}  // namespace hunt
