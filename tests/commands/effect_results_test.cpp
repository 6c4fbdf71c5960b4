// The golden results: every numbered effect run as its menu command on two
// fixed pictures, with the default store, a fixed seed and clock, a filled
// buffer and answers for every dialog, must give the pinned pictures (a
// digest of their bytes) and the pinned log line.  A routine or a number moved
// to another row, a log template changed by one character, or pixel code
// that gives other bytes shows here.  When an effect's result changes on
// purpose, the failure prints the row as it stands now, ready to paste.

#include <cstdint>
#include <cstdio>
#include <map>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "commands/catalogue.h"
#include "commands/dispatch.h"
#include "commands/effect_table.h"
#include "effects/convolution.h"
#include "effects/texture_model.h"
#include "io/sizer_model.h"
#include "support/logged_document.h"
#include "support/test_support.h"

namespace {

// FNV-1a, 64 bits, over the width, the height and the pixel bytes row by row
// (not the row padding).
std::uint64_t PictureDigest(const TFastDIB& d) {
    std::uint64_t h = 14695981039346656037ull;
    auto add = [&h](unsigned char byte) {
        h ^= byte;
        h *= 1099511628211ull;
    };
    for (const int side : {d.Width(), d.Height()})
        for (int shift = 0; shift < 32; shift += 8) add(static_cast<unsigned char>(static_cast<unsigned>(side) >> shift));
    for (int y = 0; y < d.Height(); ++y) {
        const auto* row = reinterpret_cast<const unsigned char*>(d.Row(y));
        for (int i = 0; i < 3 * d.Width(); ++i) add(row[i]);
    }
    return h;
}

// Answers every dialog an effect can bring up: the custom filter (a fixed
// kernel), the size dialog (20 x 15), Tint's colour, Map Texture's dialog
// (the current texture), Circular's size warning (OK).
class AnsweringHost : public ScriptedHost {
public:
    bool RunFilterDialog(FilterModel& model) override {
        model.texts = {"1", "-2", "3", "0", "5", "0", "-1", "2", "1", "7"};
        return true;
    }
    bool RunSizeDialog(SizerModel& model) override {
        model.SetCustomResult({20, 15});
        return true;
    }
    std::optional<TColor> ChooseColour(TColor) override { return RGBColour(200, 100, 50); }
    bool RunTextureDialog(TextureModel&) override { return true; }
    bool ConfirmOkCancel(std::string_view) override { return true; }
    bool Confirm(std::string_view) override { return true; }
};

struct Result {
    std::uint64_t digest;
    std::string log;  // the lines the command wrote, without the last CR LF
    EffectOutcome outcome;
    std::string said;  // the errors and notes the host was shown
};

// The fixed pictures: a small one, and a larger one of an odd side, so that
// the row loops split into many blocks and the vector loops meet their tails.
constexpr int kSmallSide = 64, kLargeSide = 259;

// Effect n as its menu command on the fixed picture of the given side.
Result RunGolden(int n, int side) {
    AnsweringHost host;
    Session doc{host};
    PanelModel panel{doc};
    doc.TakeNewPicture(BusyPicture(side, side));
    doc.BufferImage = Gradient(side, side, 90, 40, 7);
    doc.BufferFilled = true;
    doc.PenColor = RGBColour(1, 2, 3);
    doc.BrushColor = RGBColour(250, 128, 9);
    doc.Random.SetClock([] { return 43210u; });
    doc.Random.SetSeed(777);
    std::string error;
    const std::string logPath = TempFolder() + "/VornLog.txt";
    EXPECT_TRUE(doc.Log.StartNew(logPath, &error)) << error;
    const EffectOutcome outcome = RunMenuCommand(doc, panel, n);
    doc.Log.Close();
    std::string log = ReadFile(logPath);
    if (log.size() >= 2 && log.compare(log.size() - 2, 2, "\r\n") == 0) log.resize(log.size() - 2);
    std::string said;
    for (const auto* texts : {&host.errors, &host.informs})
        for (const std::string& t : *texts) said += " \"" + t + "\"";
    return {PictureDigest(doc.WorkImage), log, outcome, said};
}

struct Golden {
    int number;
    const char* name;
    std::uint64_t digest;       // the picture from the small one
    std::uint64_t largeDigest;  // the picture from the large one
    const char* log;            // the line logged for the small one
};

// clang-format off
const Golden kGolden[] = {
    {0, "Soften More", 0x80756486be28e659, 0xec2eab2410602de1, "Soften More"},
    {1, "Soften Less", 0x36ebf683d08a3c51, 0xd707e77ea8420c13, "Soften Less"},
    {2, "Edge Enhance More", 0x3de0d8126e3714ed, 0x3b1c433695be0d20, "Edge Enhance More"},
    {3, "Edge Enhance Less", 0x7b698f3737764a20, 0xac7ada3ea7b41dfa, "Edge Enhance Less"},
    {4, "Edge Emboss More", 0x65500be350cacec4, 0x6c6a071ec50b6699, "Edge Emboss More"},
    {5, "Edge Emboss Less", 0xdebe6d33bff618bc, 0x8851bed2b2d6634b, "Edge Emboss Less"},
    {6, "Classic Emboss", 0xca859eb8923cb3f3, 0x10fdfcdec9c37fe2, "Classic Emboss, Lightness 250"},
    {7, "Hi Pass", 0x3de0d8126e3714ed, 0x3b1c433695be0d20, "HiPass"},
    {8, "Sharpen", 0x8abd19537fb0d902, 0x225ac7d290462f13, "Sharpen"},
    {9, "Laplace", 0x3d18093035c86f02, 0x635f07c1cf74b575, "Laplace"},
    {10, "Blur", 0x75231e62660cd965, 0xd47064ba5b7364b4, "Blur"},
    {11, "Find Edges", 0xb01a92932d19e736, 0x93532a81c152cde2, "Find Edges"},
    {12, "Gaussian Soft", 0x4bab66d38b33be53, 0x88606b87135658b0, "Gaussian Soft"},
    {13, "Gaussian Blur", 0xba248d3e6cfafb64, 0x4b7fe00f14849bee, "Gaussian Blur, Blurriness 2"},
    {14, "Design Your Own", 0x89914c0c992c2d94, 0x24feff8bde272915, "Design Your Own Filter, Settings: 1 -2 3 0 5 0 -1 2 1 , Divisor 7"},
    {15, "SineWave U/D", 0x2224a0858476c7c5, 0x676a691f2d23f1ae, "SineWave Up/Down, Peaks 3, Height 50, Wrap = True"},
    {16, "SineWave L/R", 0x0d13a93ecb6e65c5, 0xe3f111f94fe6ddaa, "SineWave Left/Right, Peaks 2, Height 64, Wrap = True"},
    {17, "SineWave Both", 0xe1a819783da476d5, 0xd6497aacb375d8f4, "SineWave Both, U/D Peaks 3, U/D Height 50, L/R Peaks 2, L/R Height 64"},
    {18, "Twist", 0xb84cabc92e0ef7f3, 0x723cb1486586ab3c, "Twist, Looseness 100"},
    {19, "Fisheye", 0x3594d6241942a235, 0x3f54c2b7d6b3c130, "FishEye, Magnification 0.75"},
    {20, "Circular", 0xbc1025ed7e336e6d, 0x95367df2938de2c1, "Circular"},
    {21, "Astroid", 0x7d6302d004aa9e0b, 0xcd5e275199015a7e, "Astroid, Thickness 5"},
    {22, "Concentric Rects", 0x2c5b5f861e2d311a, 0x0e099c19ae0a0647, "Concentric Rects, Size Difference 25"},
    {23, "Mosaic", 0x6ced63e0aefd4795, 0x70f26eab4e2be858, "Mosaic, Size of Cell 3"},
    {24, "Circle Mosaic", 0xc1165d02569a6379, 0x99796426b7cd7535, "Circle Mosaic, Size of Circle 6"},
    {25, "Color Noise", 0x1592da93c080d8cd, 0x07ec2788c0ba8272, "Color Noise, Noisiness 50"},
    {26, "Spray", 0xac00db3378008145, 0x6c21052c2b927974, "Spray, Scatterosity 15"},
    {27, "VornSwizzle", 0xc379b5887c598845, 0xebd4d03545292a06, "VornSwizzle, SwizzleWidth 64"},
    {28, "Map Texture", 0x9f57935685be9b6e, 0xe9e53427ed00731c, "Map Texture, Brightness 18, Use Buffer"},
    {29, "Marble", 0xab4a71d2d955f2eb, 0x852f5a83c23b6158, "Marble, Graininess 700, Scale 2, Turbulence 120"},
    {30, "Color Rotate", 0x391a10136bc47345, 0x87f1a788d16a806a, "Color Rotate, Bits 8"},
    {31, "Negative", 0xf08fb3034ec3da45, 0x086ae1adf611cc73, "Negative"},
    {32, "Brighten", 0x79a6999bb3640eff, 0x372590b72831c433, "Brighten"},
    {33, "Lighten", 0x997d4b9cf089eec6, 0x4e9865bd7a626483, "Lighten"},
    {34, "Tint", 0xf9ea59c7596ce3b7, 0x7f19271e108a6186, "Tint, Color R: 200 G: 100 B: 50"},
    {35, "Gray Scale", 0x0bf97badf82ea1c0, 0x2f032cc1dda69a44, "GrayScale"},
    {36, "Erase to Black", 0x1ad63e8547ffa645, 0x8f8ea2aab0fd979f, "Erase to Black"},
    {37, "Exchange Color", 0x967bb0cf7ff48a4b, 0xd9630f082d7c6a69, "Exchange Color, Pen R: 1 G: 2 B: 3, Brush R: 250 G: 128 B: 9"},
    {38, "ReSize Fast", 0x98ab8ec6fcae3cae, 0x1e612f2c013611d6, "Resize Fast, Width 20, Height 15"},
    {39, "ReSize Smooth", 0xf6ccfc2d6c0bdca2, 0x5e2abf5bb0da8c0e, "Resize Smooth, Width 20, Height 15"},
    {40, "Rotate 90 Clockwise", 0x4abb3e98b3d8cd45, 0x01d135e7f44eecfc, "Rotate 90"},
    {41, "Mirror L/R", 0xc3bcaecc9d4fbcc5, 0x36b5af8a352597ac, "Mirror L/R"},
    {42, "Mirror U/D", 0xa51bb621639a1cc5, 0x2b82bb8d7238a064, "Mirror U/D"},
    {43, "Rotate Angle", 0x1be4757fd7cf3cc1, 0xf80d58bafe0df88f, "Rotate Angle, Angle 45"},
    {44, "Rotate Seamless", 0xcd7e33e98cb504e8, 0x14b84a05596d55e6, "Rotate Seamless"},
    {45, "Scroll", 0xc107f3b3a7c3b8c5, 0x780484d3c7567084, ""},
    {46, "Cycloid Mosaic", 0xc3fddbb8b3d1bf48, 0xec812230668e3f65, "Cycloid Mosaic, Size of Cell 3"},
    {47, "Gradient Bars", 0x6e4bdf51b679f5c5, 0x664244b715ca11a5, "Gradient Bars, Number of Bars 3"},
    {48, "Gradient", 0x072c10bd07217445, 0x5450d1e6a96b15a1, "Draw Gradient, Width 64, Height 64, Gradient vertical centre, From Color R: 0 G: 0 B: 128, To Color R: 0 G: 255 B: 255, Angle 0"},
    {49, "Merge Gradient", 0x3cdca008b222fd25, 0x0f0337db69b07a1f, "Merge Gradient, % of Gradient 50"},
    {50, "Merge Buffer", 0x860b2267c4134a05, 0x09582eb94b66709c, "Merge Buffer, % of Buffer 50"},
    {51, "Buttonize", 0x6f120168e403598f, 0x44a426b4085a547e, "Buttonize, Edge Size 20, Pen R: 1 G: 2 B: 3, Brush R: 250 G: 128 B: 9"},
    {52, "Plasma Cloud", 0x8712c7edf92fdccf, 0xc92da72c39ffac53, "Plasma Cloud, Graininess 700"},
    {53, "StretchBlur with Buffer", 0x8dfacf526b2a74fd, 0x3eaed2ce67aabe28, "StretchBlur with Buffer, Left/Right 1, Up/Down 1, Repetitions 32"},
    {54, "StretchBlur with Self", 0xb13346d6ca2831cb, 0xcb1e73e5d3aec7bc, "StretchBlur with Self, Left/Right -1, Up/Down 1, Repetitions 32"},
    {55, "Water with Buffer", 0xa1eb73330ba7b934, 0x1fbde296b6909a59, "Water with Buffer, Left/Right 64, Up/Down 100"},
    {56, "Water with Self", 0xc3788634b0488a87, 0x4a6634df3d7bbc14, "Water with Self, Left/Right 128, Up/Down -128"},
    {57, "SuperNova", 0xbfd83ef5bf8c5df9, 0xf04c23b92175e635, "SuperNova, Colors: R: 1 G: 2 B: 3, Radius 32, Spokes 64, Hue 32, X Pos: 24, Y Pos: 36"},
    {58, "HeightMap", 0x6d86d61dd718f2c8, 0x7a81f34b793fc4da, "HeightMap, Azimuth 32, Elevation 20, Depth 16, BumpMap True"},
    {59, "Split Blur", 0x12a8edc5e40f0d58, 0x5115caf0ef724e45, "Split Blur, Amount 4"},
    {60, "Split Gauss", 0xa60b6345d561ce8c, 0x2bbec134965300a5, "Split Gauss, Amount 3"},
    {61, "Trace", 0xd5de3247c247c018, 0xd9b8d1317ffa432f, "Trace, Intensity 1, Color: R: 0 G: 0 B: 0"},
    {62, "RippleTooth", 0x59b237b6b916d545, 0xfc027c0ca1f68df6, "RippleTooth, Amount 16"},
    {63, "Seamless Edge", 0x736d86e1a1ebe8fa, 0xbb78d66f3b4180cc, "Seamless Edge, Amount 16"},
    {64, "Waves", 0x2f08badb1b8f8d47, 0x930fdf4e4cad3208, "Waves, Amplitude 24, Wave Length 10, Phase 8, Reflective False"},
    {65, "Whirl/Pinch", 0x598f5f31bb85d631, 0xac6286bd901b16e4, "Whirl/Pinch, Angle 270, Pinch 0.50, Radius 1.00"},
};
// clang-format on

std::string Hex(std::uint64_t v) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%016llx", static_cast<unsigned long long>(v));
    return text;
}

std::string RowText(int n, const std::string& name, const Result& r, const Result& large) {
    return "    {" + std::to_string(n) + ", \"" + name + "\", " + Hex(r.digest) + ", " + Hex(large.digest) + ", \"" +
           r.log + "\"},";
}

TEST(EffectResults, EveryEffectGivesItsGoldenPictureAndLogLine) {
    std::map<int, const Golden*> golden;
    for (const Golden& g : kGolden) golden[g.number] = &g;
    std::string now;  // the rows as they stand, for a deliberate change
    for (const EffectRow& row : EffectTable()) {
        const int n = row.number;
        const std::string name(row.name);
        const Result r = RunGolden(n, kSmallSide);
        const Result large = RunGolden(n, kLargeSide);
        now += RowText(n, name, r, large) + "\n";
        EXPECT_TRUE(r.outcome == EffectOutcome::Done) << name << " did not run:" << r.said;
        EXPECT_TRUE(large.outcome == EffectOutcome::Done) << name << " did not run on the large picture:" << large.said;
        const auto it = golden.find(n);
        if (it == golden.end()) {
            ADD_FAILURE() << "effect " << n << " (" << name << ") has no golden row";
            continue;
        }
        const Golden& g = *it->second;
        EXPECT_EQ(name, g.name) << "effect " << n;
        EXPECT_EQ(r.digest, g.digest) << "effect " << n << " (" << name << ") gives another picture";
        EXPECT_EQ(large.digest, g.largeDigest)
            << "effect " << n << " (" << name << ") gives another picture from the large one";
        EXPECT_EQ(r.log, g.log) << "effect " << n << " (" << name << ") logs another line";
    }
    EXPECT_EQ(golden.size(), EffectTable().size()) << "a golden row names no effect";
    if (HasFailure()) std::fprintf(stderr, "The effects' results as they stand:\n%s", now.c_str());
}

// The fixed pictures tell the effects apart: every effect but Scroll changes
// them, and no two effects leave the same picture unless they run the same
// fixed kernel, so a routine moved to another row shows.
TEST(EffectResults, TheGoldenPicturesTellTheEffectsApart) {
    for (const bool large : {false, true}) {
        const int side = large ? kLargeSide : kSmallSide;
        const std::uint64_t unchanged = PictureDigest(BusyPicture(side, side));
        std::map<std::uint64_t, int> seen;
        for (const Golden& g : kGolden) {
            const std::uint64_t digest = large ? g.largeDigest : g.digest;
            const EffectRow* row = EffectRowOf(g.number);
            ASSERT_NE(row, nullptr) << g.number;
            if (row->Has(kPanelOnly)) {
                EXPECT_EQ(digest, unchanged) << g.name;
                continue;
            }
            EXPECT_NE(digest, unchanged) << g.name << " leaves the picture of side " << side << " as it was";
            const auto [it, fresh] = seen.emplace(digest, g.number);
            if (fresh) continue;
            const auto kernel = FixedKernel(g.number), other = FixedKernel(it->second);
            const bool sameKernel =
                kernel && other && kernel->weights == other->weights && kernel->divisor == other->divisor;
            EXPECT_TRUE(sameKernel) << "effects " << it->second << " and " << g.number << " leave the same picture";
        }
    }
}

}  // namespace
