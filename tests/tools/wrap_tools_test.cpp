#include "tools/wrap.h"

#include <gtest/gtest.h>

#include "commands/session_commands.h"
#include "support/logged_document.h"
#include "support/sketch.h"
#include "support/test_support.h"
#include "tools/drawing_tools.h"
#include "tools/selection.h"
#include "tools/text_tool.h"

namespace {

using Rows = std::vector<std::string>;
using Points = std::vector<std::pair<int, int>>;

constexpr TColor kWhite = RGBColour(255, 255, 255);
constexpr TColor kRed = RGBColour(255, 0, 0);

struct Painter {
    ScriptedHost host;
    Session doc{host};
    DrawingTools tools{doc};
    std::string logPath = TempFolder() + "/VornLog.txt";

    Painter(int w, int h, bool wrap) {
        doc.TakeNewPicture(Flat(w, h, MakePixel(0, 0, 0)));
        doc.WrapTools = wrap;
        tools.SetPenColour(kWhite);
        tools.SetBrushColour(kRed);
        std::string error;
        EXPECT_TRUE(doc.Log.StartNew(logPath, &error)) << error;
    }
    void Drag(const Points& points, int dx = 0, int dy = 0) {
        tools.MouseDown(MouseButton::Left, points.front().first + dx, points.front().second + dy);
        for (std::size_t i = 1; i < points.size(); ++i) tools.MouseMove(points[i].first + dx, points[i].second + dy);
        tools.MouseUp(MouseButton::Left, points.back().first + dx, points.back().second + dy);
    }
    std::string Log() const { return ReadFile(logPath); }
};

// What a shape drawn on a 5 x 5 tile must leave: the same drag, unwrapped,
// in the middle of a 15 x 15 picture, folded back onto the tile (a pixel is
// painted where any of its nine repeats is).
TFastDIB Folded(DrawingTool tool, const std::string& penSize, bool filled, const Points& points) {
    Painter big(15, 15, false);
    big.tools.SelectTool(tool);
    big.tools.PenSize = penSize;
    big.tools.Filled = filled;
    big.Drag(points, 5, 5);
    TFastDIB tile = Flat(5, 5, MakePixel(0, 0, 0));
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 15; ++x) {
            const TPixel24 p = big.doc.WorkImage.PixelAt(y, x);
            if (!(p == MakePixel(0, 0, 0))) tile.PutPixel(y % 5, x % 5, p);
        }
    return tile;
}

}  // namespace

TEST(WrapShifts, CoverEveryShiftAtWhichABoxMeetsThePicture) {
    using S = std::vector<std::pair<int, int>>;
    EXPECT_EQ(WrapShifts(5, 5, 1, 1, 3, 3), (S{{0, 0}}));
    EXPECT_EQ(WrapShifts(5, 5, 3, 1, 6, 2), (S{{-5, 0}, {0, 0}}));
    EXPECT_EQ(WrapShifts(5, 5, -2, 1, 1, 2), (S{{0, 0}, {5, 0}}));
    EXPECT_EQ(WrapShifts(5, 5, 4, 4, 5, 5), (S{{0, 0}, {-5, 0}, {0, -5}, {-5, -5}}.size() == 4
                                                  ? S{{-5, -5}, {0, -5}, {-5, 0}, {0, 0}}
                                                  : S{}));
    EXPECT_EQ(WrapShifts(5, 5, 7, 7, 8, 8), (S{{-5, -5}}));  // wholly beyond: one shift back
    EXPECT_EQ(WrapShifts(5, 5, 0, 0, 11, 0).size(), 3u);       // wider than the picture
    EXPECT_EQ(WrapShifts(2, 2, 0, 0, 1000, 0).size(), 64u);    // capped
    EXPECT_EQ(WrapIndex(-1, 5), 4);
    EXPECT_EQ(WrapIndex(-5, 5), 0);
    EXPECT_EQ(WrapIndex(12, 5), 2);
}

// Each drawing tool across each edge and corner paints what the folded
// unwrapped drag paints; without Wrap Tools the same drag stops at the edge.
TEST(WrapTools, ShapesComeBackAtTheOppositeEdge) {
    struct Case {
        const char* what;
        DrawingTool tool;
        const char* pen;
        bool filled;
        Points points;
    };
    const Case cases[] = {
        {"line, right edge", DrawingTool::Line, "1", false, {{3, 2}, {7, 2}}},
        {"line, left edge", DrawingTool::Line, "1", false, {{1, 2}, {-3, 2}}},
        {"line, bottom edge", DrawingTool::Line, "1", false, {{2, 3}, {2, 7}}},
        {"line, top edge", DrawingTool::Line, "1", false, {{2, 1}, {2, -3}}},
        {"line, bottom-right corner", DrawingTool::Line, "1", false, {{3, 3}, {7, 7}}},
        {"line, top-left corner", DrawingTool::Line, "1", false, {{1, 1}, {-3, -2}}},
        {"wide line, top-right corner", DrawingTool::Line, "3", false, {{3, 1}, {6, -1}}},
        {"free-hand, right then bottom", DrawingTool::FreeHand, "1", false, {{3, 1}, {6, 1}, {6, 6}}},
        {"free-hand, bottom-left corner", DrawingTool::FreeHand, "1", false, {{1, 3}, {-2, 6}, {-2, 7}}},
        {"rectangle, right edge", DrawingTool::Rectangle, "1", false, {{3, 1}, {4, 2}, {7, 4}}},
        {"rectangle, top edge, filled", DrawingTool::Rectangle, "1", true, {{1, 2}, {4, -2}}},
        {"rectangle, top-left corner, filled", DrawingTool::Rectangle, "1", true, {{2, 2}, {-2, -2}}},
        {"ellipse, bottom edge", DrawingTool::Ellipse, "1", false, {{1, 3}, {4, 8}}},
        {"ellipse, left edge, filled", DrawingTool::Ellipse, "1", true, {{2, 0}, {-3, 5}}},
        {"ellipse, bottom-right corner", DrawingTool::Ellipse, "2", false, {{2, 2}, {7, 7}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Painter tile(5, 5, true);
        tile.tools.SelectTool(c.tool);
        tile.tools.PenSize = c.pen;
        tile.tools.Filled = c.filled;
        tile.Drag(c.points);
        const Rows expected = Sketch(Folded(c.tool, c.pen, c.filled, c.points));
        EXPECT_EQ(Sketch(tile.doc.WorkImage), expected);
        EXPECT_EQ(Sketch(tile.doc.Display), expected);

        Painter clipped(5, 5, false);
        clipped.tools.SelectTool(c.tool);
        clipped.tools.PenSize = c.pen;
        clipped.tools.Filled = c.filled;
        clipped.Drag(c.points);
        EXPECT_NE(Sketch(clipped.doc.WorkImage), expected) << "the case must cross an edge";
    }
}

// A press beyond the edges (the tiled view's side copies) is the picture
// pixel it repeats; the log names picture pixels, the end keeping its
// distance from the press.
TEST(WrapTools, APressBeyondTheEdgeIsLoggedAtThePicturePixel) {
    Painter tile(5, 5, true);
    tile.tools.SelectTool(DrawingTool::Line);
    tile.tools.PenSize = "1";
    tile.Drag({{-3, 7}, {1, 7}});
    EXPECT_EQ(Sketch(tile.doc.WorkImage), (Rows{".....", ".....", "#.###", ".....", "....."}));
    EXPECT_EQ(tile.Log(), "Line from X 2 Y 2 To X 6 Y 2, Pen Size 1, Pen Color R: 255 G: 255 B: 255, Pen Normal\r\n");
    EXPECT_EQ(tile.host.status[2], "X: 1");
    EXPECT_EQ(tile.host.status[3], "Y: 2");
}

TEST(WrapTools, TheEyedropperReadsThePixelRepeatedBeyondTheEdge) {
    Painter tile(5, 5, true);
    TFastDIB picture = Gradient(5, 5);
    tile.doc.TakeNewPicture(TFastDIB(picture));
    tile.tools.SelectTool(DrawingTool::EyeDropper);
    tile.tools.MouseDown(MouseButton::Left, -1, 7);
    tile.tools.MouseUp(MouseButton::Left, -1, 7);
    EXPECT_EQ(tile.tools.PenColour(), ColourOf(At(picture, 4, 2)));
    EXPECT_EQ(tile.Log(), "Eyedropper at location X 4 Y 2\r\n");
}

TEST(WrapTools, TheFloodFillRunsAcrossTheEdges) {
    const Rows walls = {"#.#..", "###.#", "..#..", "###.#", "#.#.."};
    // Without wrapping the top-left cell's area is itself; with it, the '.'
    // cells of columns 3 and 4 and the corners join across the edges.
    struct Case { bool wrap; int x, y; Rows expected; };
    const Case cases[] = {
        {false, 1, 0, {"#R#..", "###.#", "..#..", "###.#", "#.#.."}},
        {true, 1, 0, {"#R#..", "###.#", "..#..", "###.#", "#R#.."}},
        {true, 3, 2, {"#.#RR", "###R#", "RR#RR", "###R#", "#.#RR"}},
        {true, -2, 7, {"#.#RR", "###R#", "RR#RR", "###R#", "#.#RR"}},  // beyond the corner: (3, 2)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.wrap << " " << c.x << "," << c.y);
        Painter tile(5, 5, c.wrap);
        tile.doc.TakeNewPicture(FromSketch(walls));
        tile.tools.SelectTool(DrawingTool::Fill);
        tile.tools.MouseDown(MouseButton::Left, c.x, c.y);
        tile.tools.MouseUp(MouseButton::Left, c.x, c.y);
        EXPECT_EQ(Sketch(tile.doc.WorkImage), c.expected);
    }
    Painter logged(5, 5, true);
    logged.tools.SelectTool(DrawingTool::Fill);
    logged.tools.MouseDown(MouseButton::Left, 6, -1);
    EXPECT_EQ(logged.Log(), "FloodFill at location X 1 Y 4, Brush Color R: 255 G: 0 B: 0\r\n");
}

// Without Wrap Tools a press beside the picture (the tiled view's side
// copies) fills nothing and logs nothing.
TEST(WrapTools, WithoutThemAFillBesideThePictureDoesNothing) {
    for (const auto& [x, y] : Points{{-2, 1}, {5, 0}, {1, 5}, {0, -1}}) {
        SCOPED_TRACE(testing::Message() << x << "," << y);
        Painter tile(5, 5, false);
        tile.tools.SelectTool(DrawingTool::Fill);
        tile.tools.MouseDown(MouseButton::Left, x, y);
        tile.tools.MouseUp(MouseButton::Left, x, y);
        EXPECT_EQ(Sketch(tile.doc.WorkImage), Rows(5, "....."));
        EXPECT_EQ(tile.Log(), "");
    }
}

TEST(WrapTools, TheFloatingPasteStampsAcrossTheCorner) {
    struct Case { int left, top; };
    for (const Case c : {Case{4, 4}, Case{-1, -1}, Case{9, 14}}) {
        SCOPED_TRACE(testing::Message() << c.left << "," << c.top);
        Painter tile(5, 5, true);
        tile.host.clipboard = Flat(3, 2, MakePixel(255, 0, 0));
        ASSERT_TRUE(tile.doc.Floating.Start(tile.doc));
        // Stamped as the window's overlay stamps it: the row, with the place.
        ASSERT_TRUE(RunRowNamed(tile.doc, "AsSelection1", {std::to_string(c.left), std::to_string(c.top)}));
        // The 3 x 2 paste, its edge dotted in xor (so some pixels are not
        // red), lands on columns 4, 0, 1 and rows 4, 0.
        const Rows got = Sketch(tile.doc.WorkImage);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 5; ++x) {
                const bool inside = (x == 4 || x == 0 || x == 1) && (y == 4 || y == 0);
                if (!inside) EXPECT_EQ(got[y][x], '.') << x << "," << y;
                else EXPECT_NE(got[y][x], '.') << x << "," << y;
            }
        EXPECT_EQ(tile.Log(), "Paste As Selection at Left 4, Top 4\r\n");
    }
}

TEST(WrapTools, TheTextStampWrapsAsTheFoldedStamp) {
    auto stamp = [](int w, int h, bool wrap, int left, int top) {
        auto p = std::make_unique<Painter>(w, h, wrap);
        TextTool text{p->doc};
        text.Dialog.FormCreate({{"DejaVu Sans", 4}});
        p->host.textDialogAnswers.push_back([](TextDialogModel& m) {
            m.FontNameChange("DejaVu Sans");
            m.SizeChange("8");
            m.MemoChange("Wrap");
            m.ColourChange(RGBColour(255, 255, 255));
            return true;
        });
        p->tools.SelectTool(DrawingTool::Text);
        p->tools.onTextPress = [&](int x, int y) { text.Start(p->tools, x, y); };
        p->tools.MouseDown(MouseButton::Left, left, top);
        EXPECT_TRUE(text.Pending());
        text.Stamp(p->tools);
        return p;
    };
    // On a 44 x 16 tile from (30, 8) the word leaves the right and bottom
    // edges; unwrapped on a picture three tiles wide and high, from the
    // middle tile, then folded, it must give the same pixels.
    auto tile = stamp(44, 16, true, 30, 8);
    auto big = stamp(132, 48, false, 74, 24);
    ASSERT_LT(big->tools.PressX(), 132);
    TFastDIB folded = Flat(44, 16, MakePixel(0, 0, 0));
    int right = 0, below = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 132; ++x)
            if (big->doc.WorkImage.PixelAt(y, x) == MakePixel(255, 255, 255)) {
                folded.PutPixel(y % 16, x % 44, MakePixel(255, 255, 255));
                right += x >= 88;  // beyond the middle tile
                below += y >= 32;
            }
    ASSERT_GT(right, 0) << "the word must cross the right edge";
    ASSERT_GT(below, 0) << "the word must cross the bottom edge";
    EXPECT_EQ(Sketch(tile->doc.WorkImage), Sketch(folded));
    EXPECT_NE(tile->Log().find("Location X 30 Y 8"), std::string::npos) << tile->Log();
}
