#include "tools/clone_brush.h"

#include <gtest/gtest.h>

#include "commands/log_replay.h"
#include "commands/session_commands.h"
#include "log/log_text.h"
#include "support/logged_document.h"
#include "support/sketch.h"
#include "support/test_support.h"
#include "tools/drawing_tools.h"

namespace {

using Rows = std::vector<std::string>;

// Letters for places: the source picture holds a different letter in each
// row, so what was copied from where shows in the sketch.
const Legend& Letters() {
    static const Legend legend = {
        {'.', MakePixel(0, 0, 0)},       {'a', MakePixel(10, 0, 0)},  {'b', MakePixel(20, 0, 0)},
        {'c', MakePixel(30, 0, 0)},      {'d', MakePixel(40, 0, 0)},  {'e', MakePixel(50, 0, 0)},
        {'f', MakePixel(60, 0, 0)},      {'g', MakePixel(70, 0, 0)},  {'#', MakePixel(255, 255, 255)},
    };
    return legend;
}

struct Cloner {
    ScriptedHost host;
    Session doc{host};
    DrawingTools tools{doc};
    std::string logPath = TempFolder() + "/VornLog.txt";

    Cloner(const Rows& picture, bool wrap) {
        doc.TakeNewPicture(FromSketch(picture, Letters()));
        doc.WrapTools = wrap;
        tools.SelectTool(DrawingTool::Clone);
        std::string error;
        EXPECT_TRUE(doc.Log.StartNew(logPath, &error)) << error;
    }
    void Stroke(std::initializer_list<ClonePoint> points) {
        auto it = points.begin();
        tools.MouseDown(MouseButton::Left, it->x, it->y);
        ClonePoint last = *it;
        for (++it; it != points.end(); ++it) {
            tools.MouseMove(it->x, it->y);
            last = *it;
        }
        tools.MouseUp(MouseButton::Left, last.x, last.y);
    }
    Rows Picture() const { return Sketch(doc.WorkImage, Letters()); }
    std::string LogText() {
        doc.Log.Close();
        return ReadFile(logPath);
    }
};

const Rows kRows = {
    "aaaaaa",
    "bbbbbb",
    "cccccc",
    "dddddd",
    "eeeeee",
};

}  // namespace

TEST(CloneBrush, ADiscOfThePenSizeTakesThePixelsAtTheOffset) {
    struct Case {
        const char* what;
        int x, y, radius, dx, dy;
        bool wrap;
        Rows expected;
    };
    const Case cases[] = {
        {"radius 0: one pixel", 4, 1, 0, -3, 2, false,
         {"aaaaaa", "bbbbdb", "cccccc", "dddddd", "eeeeee"}},
        {"radius 1: a plus, from two rows down", 2, 1, 1, 0, 2, false,
         {"aacaaa", "bdddbb", "cceccc", "dddddd", "eeeeee"}},
        {"off the picture without wrap: skipped, and so are sources off it", 0, 4, 1, 0, -4, false,
         {"aaaaaa", "bbbbbb", "cccccc", "dddddd", "aaeeee"}},
        {"with wrap: across the edges, from across the edges", 0, 4, 1, 0, 2, true,
         {"caaaaa", "bbbbbb", "cccccc", "addddd", "bbeeeb"}},
    };
    for (const Case& c : cases) {
        const TFastDIB source = FromSketch(kRows, Letters());
        TFastDIB target = source;
        CloneDisc(source, target, c.x, c.y, c.radius, c.dx, c.dy, c.wrap);
        EXPECT_EQ(Sketch(target, Letters()), c.expected) << c.what;
    }
}

TEST(CloneBrush, AStrokePaintsDiscsAlongItsStepsAndThePathTextGoesBothWays) {
    const TFastDIB source = FromSketch(kRows, Letters());
    TFastDIB target = source;
    // From (0, 0) to (3, 0) with radius 0, copying from four rows down.
    CloneSegment(source, target, {0, 0}, {3, 0}, 0, 0, 4, false);
    EXPECT_EQ(Sketch(target, Letters()), (Rows{"eeeeaa", "bbbbbb", "cccccc", "dddddd", "eeeeee"}));
    std::vector<ClonePoint> path;
    ASSERT_TRUE(ParseClonePath("1,2 -3,4 5,-6", path));
    EXPECT_EQ(path, (std::vector<ClonePoint>{{1, 2}, {-3, 4}, {5, -6}}));
    EXPECT_EQ(ClonePathText(path), "1,2 -3,4 5,-6");
    for (const char* bad : {"", "1,2 3", "1;2", "a,b", "1,2  3,4"}) EXPECT_FALSE(ParseClonePath(bad, path)) << bad;
}

TEST(CloneTool, CtrlClickSetsTheSourceAndEachStrokeIsOneUndoStepWithItsLine) {
    Cloner c(kRows, false);
    // No source yet: a press paints nothing and takes no snapshot.
    c.Stroke({{1, 1}, {2, 1}});
    EXPECT_EQ(c.Picture(), kRows);
    EXPECT_EQ(c.doc.Undo.UndoCount(), 0);
    c.tools.SetCloneSource(1, 3);
    // A pen size that is not a whole number is refused before the snapshot.
    c.tools.PenSize = "x";
    c.Stroke({{1, 0}, {4, 0}});
    EXPECT_EQ(c.Picture(), kRows);
    EXPECT_EQ(c.doc.Undo.UndoCount(), 0);
    ASSERT_EQ(c.host.errors.size(), 1u);
    c.tools.PenSize = "0";
    c.Stroke({{1, 0}, {4, 0}});
    EXPECT_EQ(c.Picture(), (Rows{"adddda", "bbbbbb", "cccccc", "dddddd", "eeeeee"}));
    EXPECT_EQ(c.doc.Undo.UndoCount(), 1);
    // A second stroke starts at the source again.
    c.Stroke({{0, 4}, {0, 2}});
    EXPECT_EQ(c.Picture(), (Rows{"adddda", "bbbbbb", "bccccc", "cddddd", "deeeee"}));
    EXPECT_EQ(c.doc.Undo.UndoCount(), 2);
    ASSERT_TRUE(c.doc.Undo.StepBack(c.doc.WorkImage));
    EXPECT_EQ(c.Picture(), (Rows{"adddda", "bbbbbb", "cccccc", "dddddd", "eeeeee"}));
    EXPECT_EQ(c.LogText(),
              "Clone Brush from X 1 Y 3, Pen Size 0, Wrap Tools Off, Path 1,0 4,0\r\n"
              "Clone Brush from X 1 Y 3, Pen Size 0, Wrap Tools Off, Path 0,4 0,2\r\n");
}

TEST(CloneTool, WithWrapToolsTheSourceAndTheStrokeWrapAndTheReplayDrawsTheSame) {
    for (const bool wrap : {false, true}) {
        Cloner c(kRows, wrap);
        c.tools.SetCloneSource(wrap ? 7 : 1, wrap ? -1 : 4);  // with wrap: (1, 4)
        c.tools.PenSize = "1";
        c.Stroke({{5, 0}, {6, 0}, {6, 1}});
        const Rows painted = c.Picture();
        if (wrap) {
            // From the bottom row, carried across the right edge to the left.
            EXPECT_EQ(painted, (Rows{"eeaaee", "aabbba", "bccccc", "dddddd", "deeeed"})) << "wrap";
        } else {
            // What falls off the picture, or would come from off it, is skipped.
            EXPECT_EQ(painted, (Rows{"aaaaee", "bbbbbb", "cccccc", "dddddd", "eeeeee"})) << "no wrap";
        }
        const std::string log = c.LogText();

        const ReplayedLog again(FromSketch(kRows, Letters()), log);
        ASSERT_TRUE(again.result.ok) << again.result.error << " " << log;
        EXPECT_EQ(Sketch(again.doc.WorkImage, Letters()), painted) << log;
        EXPECT_FALSE(again.doc.WrapTools) << "the replay puts the setting back";
    }
}
