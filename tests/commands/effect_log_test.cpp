#include "commands/effect_log.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "commands/session_commands.h"
#include "commands/catalogue.h"
#include "io/image_files.h"
#include "support/test_support.h"

namespace {

class EffectLog : public ::testing::Test {
protected:
    // A fatal assertion in SetUp keeps the test body from running, so no test goes on without an
    // open log. The six colour components differ, which makes a swapped channel visible.
    void SetUp() override {
        path_ = TempFolder() + "/VornLog.txt";
        std::string error;
        ASSERT_TRUE(doc.Log.StartNew(path_, &error)) << error;
        doc.PenColor = RGBColour(1, 2, 3);
        doc.BrushColor = RGBColour(4, 5, 6);
    }

    // Writes effect n's line under its tree name and returns what reached the file.
    std::string Logged(int n) {
        doc.CurrentEffect = n;
        doc.EffectLogName = std::string(EffectTable()[static_cast<std::size_t>(n)].name);
        const std::size_t before = ReadFile(path_).size();
        WriteEffectLogLine(doc);
        return ReadFile(path_).substr(before);
    }

    ScriptedHost host;
    // Built from host, so host has to be declared above it: members are initialised in order of
    // declaration and destroyed in reverse.
    Session doc{host};
    std::string path_;
};

// Every effect's line with the default store, pen (1, 2, 3) and brush (4, 5, 6).
const std::map<int, std::string> kDefaultLines = {
    {6, "Classic Emboss, Lightness 250"},
    {13, "Gaussian Blur, Blurriness 2"},
    {15, "SineWave U/D, Peaks 3, Height 50, Wrap = True"},
    {16, "SineWave L/R, Peaks 2, Height 64, Wrap = True"},
    {17, "SineWave Both, U/D Peaks 3, U/D Height 50, L/R Peaks 2, L/R Height 64"},
    {18, "Twist, Looseness 100"},
    {19, "Fisheye, Magnification 0.75"},
    {21, "Astroid, Thickness 5"},
    {22, "Concentric Rects, Size Difference 25"},
    {23, "Mosaic, Size of Cell 3"},
    {24, "Circle Mosaic, Size of Circle 6"},
    {25, "Color Noise, Noisiness 50"},
    {26, "Spray, Scatterosity 15"},
    {27, "VornSwizzle, SwizzleWidth 64"},
    {28, "Map Texture, Brightness 18, Use Current Texture"},
    {29, "Marble, Graininess 700, Scale 2, Turbulence 120"},
    {30, "Color Rotate, Bits 8"},
    {34, "Tint, Color R: 0 G: 0 B: 0"},
    {37, "Exchange Color, Pen R: 1 G: 2 B: 3, Brush R: 4 G: 5 B: 6"},
    {43, "Rotate Angle, Angle 45"},
    {46, "Cycloid Mosaic, Size of Cell 3"},
    {47, "Gradient Bars, Number of Bars 3"},
    {48, "Gradient, Width 256, Height 256, Gradient vertical centre, From Color R: 0 G: 0 B: 128, "
         "To Color R: 0 G: 255 B: 255, Angle 0"},
    {49, "Merge Gradient, % of Gradient 50"},
    {50, "Merge Buffer, % of Buffer 50"},
    {51, "Buttonize, Edge Size 20, Pen R: 1 G: 2 B: 3, Brush R: 4 G: 5 B: 6"},
    {52, "Plasma Cloud, Graininess 700"},
    {53, "StretchBlur with Buffer, Left/Right 1, Up/Down 1, Repetitions 32"},
    {54, "StretchBlur with Self, Left/Right -1, Up/Down 1, Repetitions 32"},
    {55, "Water with Buffer, Left/Right 64, Up/Down 100"},
    {56, "Water with Self, Left/Right 128, Up/Down -128"},
    {57, "SuperNova, Colors: R: 1 G: 2 B: 3, Radius 32, Spokes 64, Hue 32, X Pos: 24, Y Pos: 36"},
    {58, "HeightMap, Azimuth 32, Elevation 20, Depth 16, BumpMap True"},
    {59, "Split Blur, Amount 4"},
    {60, "Split Gauss, Amount 3"},
    {61, "Trace, Intensity 1, Color: R: 0 G: 0 B: 0"},
    {62, "RippleTooth, Amount 16"},
    {63, "Seamless Edge, Amount 16"},
    {64, "Waves, Amplitude 24, Wave Length 10, Phase 8, Reflective False"},
    {65, "Whirl/Pinch, Angle 270, Pinch 0.50, Radius 1.00"},
};

// The lines above with their values; an effect whose template holds no more
// than its name logs the name alone; Scroll logs nothing.  (An effect not
// listed whose line has values is pinned by the golden results.)
TEST_F(EffectLog, EveryEffectsLineWithTheDefaultStore) {
    for (const auto& [n, line] : kDefaultLines) EXPECT_EQ(Logged(n), line + "\r\n") << n;
    for (const EffectRow& row : EffectTable()) {
        const std::string name(row.name);
        if (row.Has(kPanelOnly)) {
            EXPECT_EQ(Logged(row.number), "") << name;
        } else if (row.logSuffix && row.logSuffix->empty()) {
            EXPECT_FALSE(kDefaultLines.count(row.number)) << name;
            EXPECT_EQ(Logged(row.number), name + "\r\n") << name;
        }
    }
    EXPECT_EQ(Logged(kEffectScroll), "");
}

TEST_F(EffectLog, LinesFollowTheStore) {
    struct Case {
        int n;
        void (*set)(Session&);
        const char* line;
    };
    const Case cases[] = {
        {23, [](Session& d) { d.Params.EffectVals[23] = 7; }, "Mosaic, Size of Cell 7"},
        {13, [](Session& d) { d.Params.EffectVals[13] = 1; }, "Gaussian Blur, Blurriness 1"},
        {15,
         [](Session& d) {
             d.UsePeaks = false;
             d.WrapAround = false;
         },
         "SineWave U/D, WaveLength 32, Height 50, Wrap = False"},
        {16,
         [](Session& d) {
             d.UsePeaks = false;
             d.Params.Set("LRWavVal", 2.7f);
             d.Params.EffectVals[16] = -3;
         },
         "SineWave L/R, WaveLength 2.70000004768372, Height -3, Wrap = True"},
        {17, [](Session& d) { d.Params.Set("UDPeakVal", 0.1f); },
         "SineWave Both, U/D Peaks 0.100000001490116, U/D Height 50, L/R Peaks 2, L/R Height 64"},
        {19, [](Session& d) { d.Params.Set("FishVal", 1.0f); }, "Fisheye, Magnification 1.00"},
        {29,
         [](Session& d) {
             d.Params.Set("ScaleVal", 2.5f);
             d.Params.Set("TurbVal", -4);
         },
         "Marble, Graininess 700, Scale 2.5, Turbulence -4"},
        {58, [](Session& d) { d.Params.Set("HytBm", false); },
         "HeightMap, Azimuth 32, Elevation 20, Depth 16, BumpMap False"},
        {61, [](Session& d) { d.Params.Set("TrUseVal", true); }, "Trace, Intensity 1, Color: R: 1 G: 2 B: 3"},
        {64,
         [](Session& d) {
             d.Params.Set("WvPhsVal", 2.5);
             d.Params.Set("WvRflVal", true);
         },
         "Waves, Amplitude 24, Wave Length 10, Phase 2, Reflective True"},
        {64, [](Session& d) { d.Params.Set("WvPhsVal", 3.5); },
         "Waves, Amplitude 24, Wave Length 10, Phase 4, Reflective False"},
        {65,
         [](Session& d) {
             d.Params.Set("WhPchVal", 1);
             d.Params.Set("WhRadVal", 0);
         },
         "Whirl/Pinch, Angle 270, Pinch 1.00, Radius 0.00"},
        {65, [](Session& d) { d.Params.Set("WhPchVal", -0.125f); }, "Whirl/Pinch, Angle 270, Pinch -0.12, Radius 1.00"},
    };
    for (const Case& c : cases) {
        Session& d = doc;
        d.Params.SetDefaults();
        d.UsePeaks = d.WrapAround = true;
        c.set(d);
        EXPECT_EQ(Logged(c.n), std::string(c.line) + "\r\n") << c.line;
    }
}

TEST_F(EffectLog, TheMenuLogNameStandsFirst) {
    // EffectLogName opens the line. Effect 7 has nothing to add after it, effect 18 adds its
    // looseness.
    doc.CurrentEffect = 7;
    doc.EffectLogName = "HiPass";
    WriteEffectLogLine(doc);
    doc.CurrentEffect = 18;
    doc.EffectLogName = "Twist";
    WriteEffectLogLine(doc);
    EXPECT_EQ(ReadFile(path_), "HiPass\r\nTwist, Looseness 100\r\n");
}

TEST_F(EffectLog, TheSessionsTextureTintAndDesignerSupplyTheirState) {
    const std::string rock = TempFolder() + "/rock.bmp";
    // The texture has to come from a real file, since the line then names that path where the
    // default reads "Use Current Texture".
    ASSERT_TRUE(SaveImageFile(rock, Gradient(4, 3), nullptr));
    ASSERT_TRUE(doc.Texture.LoadFile(rock, nullptr));
    doc.TintColour = RGBColour(255, 0, 0);  // the colour last chosen in Tint's dialog
    ASSERT_TRUE(doc.Gradient.EditWide("64"));
    ASSERT_TRUE(doc.Gradient.EditHigh("32"));
    doc.Gradient.SelectStyle(7);  // radial 2
    doc.Gradient.SetBeginColor(RGBColour(10, 20, 30));
    doc.Gradient.SetEndColor(RGBColour(40, 50, 60));
    ASSERT_TRUE(doc.Gradient.EditAngle("90"));
    EXPECT_EQ(Logged(28), "Map Texture, Brightness 18, Use File " + rock + "\r\n");
    EXPECT_EQ(Logged(34), "Tint, Color R: 255 G: 0 B: 0\r\n");
    EXPECT_EQ(Logged(48),
              "Gradient, Width 64, Height 32, Gradient radial 2, From Color R: 10 G: 20 B: 30, "
              "To Color R: 40 G: 50 B: 60, Angle 90\r\n");
}

TEST_F(EffectLog, NothingWhenLoggingIsOffOrNoEffect) {
    doc.Log.Close();
    doc.CurrentEffect = 18;
    doc.EffectLogName = "Twist";
    WriteEffectLogLine(doc);
    EXPECT_EQ(ReadFile(path_), "");
    EXPECT_FALSE(EffectLogLine(doc, -1, "").has_value());
    EXPECT_FALSE(EffectLogLine(doc, EffectCount(), "x").has_value());
    EXPECT_FALSE(EffectLogLine(doc, kEffectScroll, "Scroll").has_value());
    EXPECT_EQ(EffectLogLine(doc, 18, "Twist"), "Twist, Looseness 100");
}

TEST(BoolText, TrueAndFalse) {
    EXPECT_EQ(BoolText(true), "True");
    EXPECT_EQ(BoolText(false), "False");
}

}  // namespace
