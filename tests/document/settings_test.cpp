#include "document/settings.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "effects/convolution.h"
#include "commands/effect_table.h"
#include "document/effect_store.h"
#include "support/test_support.h"

namespace {

// Binary mode keeps the line ends as given, so the tests control the exact bytes.
void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// The separator must be the one the text was written with, or fractional values cannot be read
// back.
IniFile FromText(const std::string& text, char decimal = '.') {
    IniFile ini(decimal);
    ini.Parse(text);
    return ini;
}

// Fields outside the array are compared through the NamedValues table, so a field that is not
// listed there would go unnoticed. Floats must match exactly.
bool SameStore(const EffectStore& a, const EffectStore& b) {
    if (a.EffectVals != b.EffectVals) return false;
    for (const NamedValue& v : NamedValues())
        if (a.Get(v) != b.Get(v)) return false;
    return true;
}

// Every window's writer, as the program runs them at shut-down.
void SaveAll(IniFile& ini, const EffectStore& store, const MainWindowSettings& main,
             const ToolBoxSettings& tools, const FilterTexts& filter, const JpegDialogSettings& jpeg) {
    // In a new file this order sets the order of the sections. SaveJpegSettings runs last, but its
    // JPGComp joins the MainForm section that already exists.
    SaveMainSettings(ini, store, main);
    SaveToolBoxSettings(ini, tools);
    SaveFilterSettings(ini, filter);
    SaveJpegSettings(ini, jpeg);
}

FilterTexts DefaultFilter() {
    FilterTexts t;
    for (std::size_t i = 0; i < t.size(); ++i) t[i] = FilterModel::kDefaults[i];
    return t;
}

// The smallest text that passes the presence test. It ends inside [EffectVals], so key lines
// appended to it belong to that section until another header follows.
const std::string kPresent = "[EffectVals]\nEffectVals6=250\n";

}  // namespace

TEST(Settings, FirstRunKeepsStartValuesAndShutDownCreatesEverySection) {
    const std::string path = TempFolder() + "/VornTile.ini";
    const IniFile ini = LoadSettingsFile(path);
    EffectStore store;
    MainWindowSettings main;
    ToolBoxSettings tools;
    FilterTexts filter = DefaultFilter();
    JpegDialogSettings jpeg;
    EXPECT_FALSE(LoadMainSettings(ini, store, main, "/opt/t"));
    EXPECT_FALSE(LoadToolBoxSettings(ini, tools));
    EXPECT_FALSE(LoadFilterSettings(ini, filter));
    EXPECT_FALSE(LoadJpegSettings(ini, jpeg));
    EXPECT_TRUE(SameStore(store, EffectStore{}));
    EXPECT_FALSE(main.PromptForSaveAtTermination);  // the window's designed state
    EXPECT_EQ(main.Left, 196);
    EXPECT_EQ(main.Height, 445);

    main.DefaultDirectory = "/opt/t/";
    std::string error;
    ASSERT_TRUE(UpdateSettingsFile(path, [&](IniFile& f) { SaveAll(f, store, main, tools, filter, jpeg); },
                                   &error))
        << error;
    const std::string text = ReadFile(path);
    const IniFile back = LoadSettingsFile(path);
    EXPECT_EQ(back.Sections(), (std::vector<std::string>{"EffectVals", "MainForm", "ToolBox", "Filter"}));
    // Every effect's value in number order, then every named value in the
    // effects' table's order, SineWave U/D's first.
    std::vector<std::string> keys;
    for (int n = 0; n < EffectCount(); ++n) keys.push_back("EffectVals" + std::to_string(n));
    for (const NamedValue& v : NamedValues()) keys.emplace_back(v.key);
    EXPECT_EQ(back.Keys("EffectVals"), keys);
    EXPECT_EQ(back.Keys("EffectVals")[EffectCount()], "UDPeakVal");
    EXPECT_EQ(back.Keys("MainForm"),
              (std::vector<std::string>{"SaveDlg", "SaveWithLog", "PenStyle", "Default Directory", "Top",
                                        "Left", "Width", "Height", "Status", "UndoLevels", "JPGComp"}));
    for (const char* line :
         {"EffectVals6=250\n", "EffectVals65=270\n", "UDPeakVal=3\n", "FishVal=0.75\n", "TurbVal=120\n",
          "UDWatSelf=-128\n", "HytBm=1\n", "TrUseVal=0\n", "WvPhsVal=8\n", "WhPchVal=0.5\n",
          "SaveDlg=0\n", "Default Directory=/opt/t/\n", "Top=1\nLeft=196\nWidth=541\nHeight=445\nStatus=1\n",
          "UndoLevels=15\nJPGComp=90\n", "[ToolBox]\nTop=1\nLeft=3\nPen Color=0\nBrush Color=16777215\nPen Size=2\n",
          "[Filter]\ne1=2\ne2=1\ne3=1\ne4=1\ne5=-3\ne6=-1\ne7=1\ne8=-1\ne9=-1\neDiv=1\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
}

TEST(Settings, EveryValueSurvivesARoundTrip) {
    EffectStore store;
    for (int n = 0; n < EffectCount(); ++n) store.EffectVals[static_cast<std::size_t>(n)] = 1000 + n * 7;
    store.EffectVals[3] = -5;
    store.Set("UDPeakVal", 2.7f);
    store.Set("UDWavVal", 1e-7f);
    store.Set("ScaleVal", 123456.789f);
    store.Set("TurbVal", -7);
    store.Set("HytBm", false);
    store.Set("TrColVal", RGBColour(1, 2, 3));
    store.Set("TrUseVal", true);
    store.Set("WvPhsVal", 9.0);
    store.Set("WvRflVal", true);
    store.Set("WhRadVal", 0.1f);
    MainWindowSettings main;
    main.Top = -20;
    main.Left = 1900;
    main.Width = 800;
    main.Height = 600;
    main.PenStyle = 11;
    main.DefaultDirectory = "/home/user/My Tiles/";
    main.PromptForSaveAtTermination = true;
    main.SaveImageWithLogFileName = true;
    main.UndoLevels = 40;
    ToolBoxSettings tools{700, 12, RGBColour(255, 0, 0), RGBColour(0, 0, 255), "3"};
    FilterTexts filter = {"0", "-1", "0", "-1", "5", "-1", "0", "-1", "0", "1"};
    JpegDialogSettings jpeg{"75"};

    IniFile ini;
    SaveAll(ini, store, main, tools, filter, jpeg);
    const IniFile back = FromText(ini.Text());

    EffectStore store2;
    MainWindowSettings main2;
    ToolBoxSettings tools2;
    FilterTexts filter2 = DefaultFilter();
    JpegDialogSettings jpeg2;
    ASSERT_TRUE(LoadMainSettings(back, store2, main2, "/x"));
    ASSERT_TRUE(LoadToolBoxSettings(back, tools2));
    ASSERT_TRUE(LoadFilterSettings(back, filter2));
    ASSERT_TRUE(LoadJpegSettings(back, jpeg2));
    EXPECT_TRUE(SameStore(store, store2));
    EXPECT_EQ(store2.Get("UDPeakVal"), 2.7f);
    EXPECT_EQ(main2.Top, -20);
    EXPECT_EQ(main2.Left, 1900);
    EXPECT_EQ(main2.Width, 800);
    EXPECT_EQ(main2.Height, 600);
    EXPECT_EQ(main2.Status, WindowStatus::Normal);
    EXPECT_EQ(main2.PenStyle, 11);
    EXPECT_EQ(main2.DefaultDirectory, "/home/user/My Tiles/");
    EXPECT_TRUE(main2.PromptForSaveAtTermination);
    EXPECT_TRUE(main2.SaveImageWithLogFileName);
    EXPECT_EQ(main2.UndoLevels, 40);
    EXPECT_EQ(tools2.Top, 700);
    EXPECT_EQ(tools2.Left, 12);
    EXPECT_EQ(tools2.PenColor, RGBColour(255, 0, 0));
    EXPECT_EQ(tools2.BrushColor, RGBColour(0, 0, 255));
    EXPECT_EQ(tools2.PenSize, "3");
    EXPECT_EQ(filter2, filter);
    EXPECT_EQ(jpeg2.Quality, "75");
}

TEST(Settings, FloatsUseFifteenDigitsAndTheLocaleSeparator) {
    EffectStore store;
    store.Set("UDPeakVal", 2.7f);
    store.Set("FishVal", 0.3f);
    IniFile dot;
    WriteEffectValues(dot, store);
    EXPECT_EQ(dot.ReadString("EffectVals", "UDPeakVal", ""), "2.70000004768372");
    EXPECT_EQ(dot.ReadString("EffectVals", "FishVal", ""), "0.300000011920929");

    IniFile comma(',');
    WriteEffectValues(comma, store);
    EXPECT_EQ(comma.ReadString("EffectVals", "UDPeakVal", ""), "2,70000004768372");
    EffectStore back;
    ReadEffectValues(FromText(comma.Text(), ','), back);
    EXPECT_EQ(back.Get("UDPeakVal"), 2.7f);
    EXPECT_EQ(back.Get("FishVal"), 0.3f);
}

TEST(Settings, WavePhaseIsWrittenRoundedHalfToEven) {
    struct Case { double phase; const char* text; };
    const Case cases[] = {{2.5, "2"}, {3.5, "4"}, {-2.5, "-2"}, {7.49, "7"}, {1e12, "2147483647"}};
    for (const auto& c : cases) {
        EffectStore store;
        store.Set("WvPhsVal", c.phase);
        IniFile ini;
        WriteEffectValues(ini, store);
        EXPECT_EQ(ini.ReadString("EffectVals", "WvPhsVal", ""), c.text) << c.phase;
    }
    // Read as an integer: a fraction in the file is not one.
    EffectStore store;
    ReadEffectValues(FromText(kPresent + "WvPhsVal=3\n"), store);
    EXPECT_EQ(store.Get("WvPhsVal"), 3.0);
    ReadEffectValues(FromText(kPresent + "WvPhsVal=3.5\n"), store);
    EXPECT_EQ(store.Get("WvPhsVal"), 8.0);
}

TEST(Settings, PresenceTestGuardsEveryReader) {
    struct Case { const char* what; std::string text; };
    // These values all differ from the start values, so a reader that slipped past the guard would
    // be caught. The text opens with effect keys, so each case has to end in the [EffectVals]
    // section before it is added.
    const std::string rest =
        "EffectVals18=5\nUDPeakVal=9\n[MainForm]\nTop=300\nJPGComp=10\n[ToolBox]\nPen Size=9\n[Filter]\ne1=7\n";
    const Case cases[] = {
        {"EffectVals6 = 0", "[EffectVals]\nEffectVals6=0\n" + rest},
        {"EffectVals6 not an integer", "[EffectVals]\nEffectVals6=250.0\n" + rest},
        {"EffectVals6 missing", "[EffectVals]\n" + rest},
        {"EffectVals6 in another section", "[Other]\nEffectVals6=250\n[EffectVals]\n" + rest},
        {"empty file", ""},
    };
    for (const auto& c : cases) {
        const IniFile ini = FromText(c.text);
        EffectStore store;
        MainWindowSettings main;
        ToolBoxSettings tools;
        FilterTexts filter = DefaultFilter();
        JpegDialogSettings jpeg;
        EXPECT_FALSE(SettingsPresent(ini)) << c.what;
        EXPECT_FALSE(LoadMainSettings(ini, store, main, "/x")) << c.what;
        EXPECT_FALSE(LoadToolBoxSettings(ini, tools)) << c.what;
        EXPECT_FALSE(LoadFilterSettings(ini, filter)) << c.what;
        EXPECT_FALSE(LoadJpegSettings(ini, jpeg)) << c.what;
        EXPECT_TRUE(SameStore(store, EffectStore{})) << c.what;
        EXPECT_EQ(main.Top, 1) << c.what;
        EXPECT_EQ(tools.PenSize, "2") << c.what;
        EXPECT_EQ(filter[0], "2") << c.what;
        EXPECT_EQ(jpeg.Quality, "90") << c.what;
    }
    // Section and key names match in either case, and a negative number counts as present because
    // only zero is refused.
    EXPECT_TRUE(SettingsPresent(FromText("[effectvals]\neffectvals6=-1\n")));
}

TEST(Settings, MissingKeysOfAPresentFileGiveTheReadersDefaults) {
    EffectStore store;
    store.EffectVals[18] = 42;
    MainWindowSettings main;
    main.UndoLevels = 22;
    main.Status = WindowStatus::Normal;
    ASSERT_TRUE(LoadMainSettings(FromText(kPresent), store, main, "/opt/tessellor"));
    // Effect values keep what they held; some named values fall back to 0.
    EXPECT_EQ(store.EffectVals[18], 42);
    EXPECT_EQ(store.EffectVals[6], 250);
    EXPECT_EQ(store.Get("UDPeakVal"), 0.0f);
    EXPECT_EQ(store.Get("UDWavVal"), 0.0f);
    EXPECT_EQ(store.Get("LRPeakVal"), 0.0f);
    EXPECT_EQ(store.Get("LRWavVal"), 0.0f);
    EXPECT_EQ(store.Get("ScaleVal"), 0.0f);
    EXPECT_EQ(store.Get("TurbVal"), 0);
    EXPECT_EQ(store.Get("FishVal"), 0.75f);
    EXPECT_EQ(store.Get("SBlurReps"), 32);
    EXPECT_EQ(store.Get("UDWatSelf"), -128);
    EXPECT_TRUE(store.Get("HytBm"));
    EXPECT_EQ(store.Get("WvPhsVal"), 8.0);
    EXPECT_EQ(store.Get("WhRadVal"), 1.0f);
    // The window's read defaults differ a little from its designed place.
    EXPECT_EQ(main.Top, 1);
    EXPECT_EQ(main.Left, 195);
    EXPECT_EQ(main.Width, 541);
    EXPECT_EQ(main.Height, 446);
    EXPECT_EQ(main.PenStyle, 0);
    EXPECT_EQ(main.DefaultDirectory, "/opt/tessellor/");
    EXPECT_TRUE(main.PromptForSaveAtTermination);
    EXPECT_FALSE(main.SaveImageWithLogFileName);
    EXPECT_EQ(main.Status, WindowStatus::Normal);
    EXPECT_EQ(main.UndoLevels, 22);

    ToolBoxSettings tools{50, 60, 5, 6, "8"};
    ASSERT_TRUE(LoadToolBoxSettings(FromText(kPresent), tools));
    EXPECT_EQ(tools.Top, 1);
    EXPECT_EQ(tools.Left, 3);
    EXPECT_EQ(tools.PenColor, 0u);
    EXPECT_EQ(tools.BrushColor, 16777215u);
    EXPECT_EQ(tools.PenSize, "2");

    FilterTexts filter;
    filter.fill("x");
    ASSERT_TRUE(LoadFilterSettings(FromText(kPresent + "[Filter]\ne5=9\n"), filter));
    EXPECT_EQ(filter, (std::array<std::string, 10>{"2", "1", "1", "1", "9", "-1", "1", "-1", "-1", "1"}));

    JpegDialogSettings jpeg{"12"};
    ASSERT_TRUE(LoadJpegSettings(FromText(kPresent), jpeg));
    EXPECT_EQ(jpeg.Quality, "90");
}

TEST(Settings, UnusableValuesGiveTheDefaults) {
    EffectStore store;
    store.EffectVals[18] = 42;
    MainWindowSettings main;
    main.UndoLevels = 15;
    const IniFile ini = FromText(kPresent +
                                 "EffectVals18=abc\nEffectVals19=77\nUDPeakVal=lots\nFishVal=1e999\n"
                                 "ScaleVal=1e300\nNovaX=3.5\nHytBm=yes\n"
                                 "[MainForm]\nTop=high\nWidth=\nPenStyle=x\nSaveDlg=one\nUndoLevels=many\n");
    ASSERT_TRUE(LoadMainSettings(ini, store, main, "/x"));
    EXPECT_EQ(store.EffectVals[18], 42);
    EXPECT_EQ(store.EffectVals[19], 77);
    EXPECT_EQ(store.Get("UDPeakVal"), 0.0f);
    EXPECT_EQ(store.Get("FishVal"), 0.75f);
    EXPECT_EQ(store.Get("ScaleVal"), 0.0f);  // beyond single precision
    EXPECT_EQ(store.Get("NovaX"), 24);
    EXPECT_TRUE(store.Get("HytBm"));
    EXPECT_EQ(main.Top, 1);
    EXPECT_EQ(main.Width, 541);
    EXPECT_EQ(main.PenStyle, 0);
    EXPECT_TRUE(main.PromptForSaveAtTermination);
    EXPECT_EQ(main.UndoLevels, 15);
}

TEST(Settings, BooleansAreTheLowByteOfTheInteger) {
    struct Case { const char* text; bool expected; };
    const Case cases[] = {{"0", false}, {"1", true}, {"2", true}, {"256", false}, {"257", true}, {"-1", true}};
    for (const auto& c : cases) {
        EffectStore store;
        ReadEffectValues(FromText(kPresent + "HytBm=" + c.text + "\nTrUseVal=" + c.text + "\n"), store);
        EXPECT_EQ(store.Get("HytBm"), c.expected) << c.text;
        EXPECT_EQ(store.Get("TrUseVal"), c.expected) << c.text;
    }
}

TEST(Settings, MainFormOptions) {
    struct Case { const char* what; std::string keys; bool prompt; bool withLog; WindowStatus status; std::int32_t pen; };
    // SaveDlg needs exactly 1, while SaveWithLog also accepts 5. Rows without SaveDlg expect the
    // prompt to be on, its default for a missing key. A status other than 2 or 3 becomes Normal,
    // and a pen style without a menu item is still loaded as it stands.
    const Case cases[] = {
        {"SaveDlg 1", "SaveDlg=1\n", true, false, WindowStatus::Normal, 0},
        {"SaveDlg 2 is not 1", "SaveDlg=2\n", false, false, WindowStatus::Normal, 0},
        {"SaveDlg 0", "SaveDlg=0\n", false, false, WindowStatus::Normal, 0},
        {"SaveWithLog 5", "SaveWithLog=5\n", true, true, WindowStatus::Normal, 0},
        {"minimized", "Status=2\n", true, false, WindowStatus::Minimized, 0},
        {"maximized", "Status=3\n", true, false, WindowStatus::Maximized, 0},
        {"state none", "Status=0\n", true, false, WindowStatus::Normal, 0},
        {"state 9", "Status=9\n", true, false, WindowStatus::Normal, 0},
        {"XOR pen", "PenStyle=11\n", true, false, WindowStatus::Normal, 11},
        {"no pen item", "PenStyle=12\n", true, false, WindowStatus::Normal, 12},
    };
    for (const auto& c : cases) {
        EffectStore store;
        MainWindowSettings main;
        ASSERT_TRUE(LoadMainSettings(FromText(kPresent + "[MainForm]\n" + c.keys), store, main, "/x")) << c.what;
        EXPECT_EQ(main.PromptForSaveAtTermination, c.prompt) << c.what;
        EXPECT_EQ(main.SaveImageWithLogFileName, c.withLog) << c.what;
        EXPECT_EQ(main.Status, c.status) << c.what;
        EXPECT_EQ(main.PenStyle, c.pen) << c.what;
    }
}

TEST(Settings, PenStyleWrittenIsTheCheckedItemOrZero) {
    struct Case { std::int32_t pen; std::int32_t written; };
    // The items run from 0 to 11. Values on either side of that range are written as 0, even
    // though loading accepts 12.
    const Case cases[] = {{0, 0}, {1, 1}, {11, 11}, {12, 0}, {-1, 0}};
    for (const auto& c : cases) {
        MainWindowSettings main;
        main.PenStyle = c.pen;
        IniFile ini;
        SaveMainSettings(ini, EffectStore{}, main);
        // The fallback -99 tells a key that was never written from a written 0.
        EXPECT_EQ(ini.ReadInteger("MainForm", "PenStyle", -99), c.written) << c.pen;
    }
}

TEST(Settings, UndoLevelsOutsideTheUsableRangeKeepTheCurrentDepth) {
    struct Case { const char* text; std::int32_t expected; };
    // Both ends, 1 and 10000, are accepted. A value outside is not clamped to the nearer end:
    // 10001 leaves 15, not 10000.
    const Case cases[] = {{"30", 30}, {"1", 1}, {"10000", 10000}, {"0", 15}, {"-4", 15},
                          {"10001", 15}, {"2000000000", 15}};
    for (const auto& c : cases) {
        EffectStore store;
        MainWindowSettings main;
        main.UndoLevels = 15;
        LoadMainSettings(FromText(kPresent + "[MainForm]\nUndoLevels=" + c.text + "\n"), store, main, "/x");
        EXPECT_EQ(main.UndoLevels, c.expected) << c.text;
    }
}

TEST(Settings, ClosingMaximizedKeepsTheLastNormalGeometry) {
    const std::string path = TempFolder() + "/VornTile.ini";
    EffectStore store;
    MainWindowSettings main;
    main.Top = 10;
    main.Left = 20;
    main.Width = 700;
    main.Height = 500;
    // The first save, in the Normal state, puts the geometry 10, 20, 700, 500 into the file.
    ASSERT_TRUE(UpdateSettingsFile(path, [&](IniFile& f) { SaveMainSettings(f, store, main); }));

    main.Status = WindowStatus::Maximized;
    main.Top = 0;
    main.Left = 0;
    main.Width = 1920;
    main.Height = 1080;
    // While maximized, only the state is written. The screen-sized numbers are left out, and the
    // earlier geometry stays because the update begins with the existing file.
    ASSERT_TRUE(UpdateSettingsFile(path, [&](IniFile& f) { SaveMainSettings(f, store, main); }));
    const IniFile ini = LoadSettingsFile(path);
    EXPECT_EQ(ini.ReadInteger("MainForm", "Status", 0), 3);

    MainWindowSettings next;
    ASSERT_TRUE(LoadMainSettings(ini, store, next, "/x"));
    // The next start gets the maximized state together with the size to return to, so leaving that
    // state does not give a window as large as the screen.
    EXPECT_EQ(next.Top, 10);
    EXPECT_EQ(next.Left, 20);
    EXPECT_EQ(next.Width, 700);
    EXPECT_EQ(next.Height, 500);
    EXPECT_EQ(next.Status, WindowStatus::Maximized);

    // Minimized and other states write only the state.
    IniFile bare;
    next.Status = WindowStatus::Other;
    SaveMainSettings(bare, store, next);
    EXPECT_EQ(bare.ReadInteger("MainForm", "Status", -1), 0);
    EXPECT_FALSE(bare.HasKey("MainForm", "Top"));
}

TEST(Settings, PenSizeTextIsKeptAsTyped) {
    ToolBoxSettings tools;
    tools.PenSize = "fat pen";
    IniFile ini;
    SaveToolBoxSettings(ini, tools);
    // The exact text also shows that the pen size is written as a plain string, without being
    // checked as a number.
    EXPECT_EQ(ini.Text(), "[ToolBox]\nTop=1\nLeft=3\nPen Color=0\nBrush Color=16777215\nPen Size=fat pen\n");
    ToolBoxSettings back;
    // The tool box writer does not add EffectVals6, so kPresent goes in front to let the loader
    // accept the text.
    ASSERT_TRUE(LoadToolBoxSettings(FromText(kPresent + ini.Text()), back));
    EXPECT_EQ(back.PenSize, "fat pen");
}

// The live preview's box: no key until it has been switched on, then kept
// either way, and read back.
TEST(Settings, ThePreviewBoxIsWrittenOnceSwitchedOn) {
    IniFile ini;
    ToolBoxSettings tools;
    SaveToolBoxSettings(ini, tools);
    EXPECT_FALSE(ini.HasKey("ToolBox", "Preview"));
    tools.Preview = true;
    SaveToolBoxSettings(ini, tools);
    EXPECT_EQ(ini.Value("ToolBox", "Preview"), "1");
    ToolBoxSettings read;
    ASSERT_TRUE(LoadToolBoxSettings(FromText(kPresent + ini.Text()), read));
    EXPECT_TRUE(read.Preview);
    tools.Preview = false;
    SaveToolBoxSettings(ini, tools);
    EXPECT_EQ(ini.Value("ToolBox", "Preview"), "0");
    ASSERT_TRUE(LoadToolBoxSettings(FromText(kPresent + ini.Text()), read));
    EXPECT_FALSE(read.Preview);
}

TEST(Settings, ShutDownKeepsUnknownSectionsAndKeysAndReplacesAnIgnoredFile) {
    const std::string path = TempFolder() + "/VornTile.ini";
    // EffectVals6=0 makes the loaders ignore the whole file, so the values 5 and 300 never reach
    // the program. Saving then replaces them with the start values 100 and 1, while keys the
    // program does not know stay.
    WriteText(path,
              "[Mine]\nhello=world\n\n[EffectVals]\nEffectVals6=0\nEffectVals18=5\nExtra=keep\n\n"
              "[MainForm]\nTop=300\nMy Own Key=kept\n");
    EffectStore store;
    MainWindowSettings main;
    ASSERT_FALSE(LoadMainSettings(LoadSettingsFile(path), store, main, "/x"));
    ASSERT_TRUE(UpdateSettingsFile(path, [&](IniFile& f) { SaveMainSettings(f, store, main); }));
    const IniFile back = LoadSettingsFile(path);
    EXPECT_EQ(back.ReadString("Mine", "hello", ""), "world");
    EXPECT_EQ(back.ReadString("EffectVals", "Extra", ""), "keep");
    EXPECT_EQ(back.ReadString("MainForm", "My Own Key", ""), "kept");
    EXPECT_EQ(back.ReadInteger("EffectVals", "EffectVals6", 0), 250);
    EXPECT_EQ(back.ReadInteger("EffectVals", "EffectVals18", 0), 100);
    EXPECT_EQ(back.ReadInteger("MainForm", "Top", 0), 1);
    // Known sections keep their old places, and no tool box section appears because only the main
    // window's writer ran.
    EXPECT_EQ(back.Sections(), (std::vector<std::string>{"Mine", "EffectVals", "MainForm"}));
    // The known key is rewritten where it stood.
    const std::string text = ReadFile(path);
    // Keys that already exist are changed in place, not removed and added again at the end, so
    // Extra still follows them.
    EXPECT_LT(text.find("EffectVals6=250"), text.find("EffectVals18=100"));
    EXPECT_LT(text.find("EffectVals18=100"), text.find("Extra=keep"));
}

TEST(Settings, AnUnreadableFileIsLeftAlone) {
    const std::string folder = TempFolder();
    const std::string path = folder + "/VornTile.ini";
    // Reading a folder as a file fails for root too, which a file without read permission would
    // not guarantee.
    std::filesystem::create_directory(path);  // a folder in the file's place
    std::string error;
    bool called = false;
    EXPECT_FALSE(UpdateSettingsFile(path, [&](IniFile&) { called = true; }, &error));
    // The update stops before the callback, so there is no edited content that could replace what
    // is on disk.
    EXPECT_FALSE(called);
    EXPECT_NE(error.find("cannot be read"), std::string::npos) << error;
    EXPECT_TRUE(std::filesystem::is_directory(path));
}

TEST(Settings, MalformedFilesGiveTheDefaults) {
    const std::string folder = TempFolder();
    struct Case { const char* what; std::string text; };
    std::string junk;
    // A fixed pattern keeps the test repeatable. As 131 is odd, each run of 256 bytes holds every
    // byte value once, including zero bytes and line ends.
    for (int i = 0; i < 4096; ++i) junk += static_cast<char>((i * 131 + 7) & 0xFF);
    // In the second case the key stands before any header and so belongs to no section. In the
    // last, a million digits overflow an integer, which counts as not an integer.
    const Case cases[] = {
        {"binary", junk},
        {"no brackets", "EffectVals\nEffectVals6=250\n"},
        {"broken header", "[EffectVals\nEffectVals6=250\n"},
        {"no equals signs", "[EffectVals]\nEffectVals6 250\n"},
        {"huge value", "[EffectVals]\nEffectVals6=" + std::string(1'000'000, '9') + "\n"},
    };
    for (const auto& c : cases) {
        const std::string path = folder + "/VornTile.ini";
        // This replaces the good file that the previous case saved at the same path.
        WriteText(path, c.text);
        EffectStore store;
        MainWindowSettings main;
        EXPECT_FALSE(LoadMainSettings(LoadSettingsFile(path), store, main, "/x")) << c.what;
        EXPECT_TRUE(SameStore(store, EffectStore{})) << c.what;
        // Shut-down still writes a good file.
        ASSERT_TRUE(UpdateSettingsFile(path, [&](IniFile& f) { SaveMainSettings(f, store, main); })) << c.what;
        // The save has to add a usable EffectVals6 even when the old text is kept around it, or
        // the next start would ignore the file again.
        EXPECT_TRUE(SettingsPresent(LoadSettingsFile(path))) << c.what;
    }
}

TEST(Settings, CommandLineSettingsFileReportsProblems) {
    const std::string folder = TempFolder();
    struct Case { const char* what; std::string text; const char* message; };
    // The window falls back to its start values without a word, but a file named on the command
    // line must give a reason. Zero and text share one message, so the cases look for different
    // pieces of it.
    const Case cases[] = {
        {"no section", "[MainForm]\nTop=1\n", "has no section [EffectVals]"},
        {"zero presence key", "[EffectVals]\nEffectVals6=0\nEffectVals18=5\n", "\"EffectVals6\" in [EffectVals]"},
        {"text presence key", "[EffectVals]\nEffectVals6=on\n", "missing, 0 or not an integer"},
    };
    for (const auto& c : cases) {
        const std::string path = folder + "/s.ini";
        WriteText(path, c.text);
        EffectStore store;
        const auto r = LoadEffectSettingsFile(path, store);
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_NE(r.error.find(c.message), std::string::npos) << c.what << ": " << r.error;
        // The path is part of the message, so the user can tell which file was refused.
        EXPECT_NE(r.error.find(path), std::string::npos) << c.what;
        // A refused file must not leave some of its values behind, such as the 5 for EffectVals18.
        EXPECT_TRUE(SameStore(store, EffectStore{})) << c.what;
    }
    EffectStore store;
    // A missing file is an error here, whereas LoadSettingsFile treats it as a first run and
    // reports no problem.
    const auto missing = LoadEffectSettingsFile(folder + "/none.ini", store);
    EXPECT_FALSE(missing.ok);
    EXPECT_NE(missing.error.find("does not exist"), std::string::npos) << missing.error;
}

TEST(Settings, CommandLineSettingsFileTakesTheEffectValues) {
    const std::string path = TempFolder() + "/s.ini";
    WriteText(path,
              "[MainForm]\nTop=9\n[EffectVals]\nEffectVals6=300\nEffectVals18=abc\neffectvals21=9\n"
              "UDPeakVal=4.5\nFishVal=big\nHytBm=0\n");
    EffectStore store;
    const auto r = LoadEffectSettingsFile(path, store);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(store.EffectVals[6], 300);
    EXPECT_EQ(store.EffectVals[18], 100);
    EXPECT_EQ(store.EffectVals[21], 9);
    EXPECT_EQ(store.Get("UDPeakVal"), 4.5f);
    EXPECT_EQ(store.Get("UDWavVal"), 0.0f);  // as the window reads a file without the key
    EXPECT_EQ(store.Get("FishVal"), 0.75f);
    EXPECT_FALSE(store.Get("HytBm"));
    ASSERT_EQ(r.warnings.size(), 2u);
    EXPECT_EQ(r.warnings[0], "EffectVals18: 'abc' is not a valid integer value; 100 is used instead");
    EXPECT_EQ(r.warnings[1], "FishVal: 'big' is not a valid floating point value; 0.75 is used instead");
}
