#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "commands/session_commands.h"
#include "io/image_files.h"
#include "io/wallpaper.h"
#include "support/test_support.h"

namespace {

// Every character a shell or a value parser would act on.
const std::string kNastyPath = "/tmp/my wall; rm -rf ~ 'it' \"so\" $(x) `y` \\z/VornTile.bmp";

// The expected encoding of kNastyPath: spaces, double quotes, backticks and the backslash become
// percent escapes, while the semicolon, tilde, apostrophe, dollar and parentheses stay raw. Those
// raw characters are why the URI still needs quoting for the parser that receives it.
const std::string kGnomeUri =
    "file:///tmp/my%20wall;%20rm%20-rf%20~%20'it'%20%22so%22%20$(x)%20%60y%60%20%5Cz/VornTile.bmp";

// The document writes into its own folder; the environment names the desktop.
struct Fixture {
    // Must stay declared before doc: members are built in declaration order, and doc is
    // constructed with a reference to host.
    ScriptedHost host;
    Session doc{host};
    std::string folder;
    Fixture() {
        // Nothing here creates this subfolder, so a successful write also shows that saving makes
        // the missing folder itself.
        folder = TempFolder() + "/wall paper; 'q'";
        doc.Files.WallpaperFolder = folder;
        // Width and height differ, so a swap of the two would be caught when the file is read
        // back.
        doc.TakeNewPicture(Gradient(17, 13));
    }
    std::string Path() const { return folder + "/VornTile.bmp"; }
};

// Builds an environment from its three values. The defaults are empty strings, so a case names
// just the values it is about.
DesktopEnvironment Env(const char* current, const char* session = "", const char* kde = "") {
    return {current, session, kde};
}

}  // namespace

TEST(Wallpaper, DetectsTheDesktop) {
    struct Case { DesktopEnvironment env; Desktop desktop; };
    // The first value may be a colon-separated list and is matched whatever the case of its
    // letters, as "XFCE" and "xfce" show. The cases with an empty first value show the session
    // name and then the KDE flag deciding instead. "::" holds nothing but empty entries and must
    // end as Unknown.
    const Case cases[] = {
        {Env("GNOME"), Desktop::Gnome},
        {Env("ubuntu:GNOME"), Desktop::Gnome},
        {Env("Unity"), Desktop::Gnome},
        {Env("Budgie:GNOME"), Desktop::Gnome},
        {Env("X-Cinnamon"), Desktop::Cinnamon},
        {Env("MATE"), Desktop::Mate},
        {Env("KDE"), Desktop::KdePlasma},
        {Env("XFCE"), Desktop::Xfce},
        {Env("xfce"), Desktop::Xfce},
        {Env("", "plasma"), Desktop::KdePlasma},
        {Env("", "xubuntu"), Desktop::Xfce},
        {Env("", "cinnamon"), Desktop::Cinnamon},
        {Env("", "mate"), Desktop::Mate},
        {Env("", "gnome-xorg"), Desktop::Gnome},
        {Env("", "", "true"), Desktop::KdePlasma},
        {Env("sway"), Desktop::Unknown},
        {Env(""), Desktop::Unknown},
        {Env("::"), Desktop::Unknown},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DetectDesktop(c.env), c.desktop)
            << c.env.currentDesktop << "|" << c.env.desktopSession << "|" << c.env.kdeFullSession;
}

TEST(Wallpaper, QuotesValuesForTheirParsers) {
    EXPECT_EQ(GVariantStringLiteral("plain"), "'plain'");
    // Both the apostrophe and the backslash get a backslash in front; escaping the apostrophe
    // alone would let a backslash in the path cancel the escape.
    EXPECT_EQ(GVariantStringLiteral("it's a\\b"), "'it\\'s a\\\\b'");
    EXPECT_EQ(GVariantStringLiteral(std::string("a\nb\x7f", 4)), "'a\\u000ab\\u007f'");
    EXPECT_EQ(GVariantStringLiteral("\"; x"), "'\"; x'");
    EXPECT_EQ(JsStringLiteral("/a_b-c.d"), "\"/a_b-c.d\"");
    EXPECT_EQ(JsStringLiteral("a\"b'c;d\\e f"), "\"a\\u0022b\\u0027c\\u003bd\\u005ce\\u0020f\"");
    // The UTF-8 is decoded before it is escaped. The emoji is U+1F600, beyond 16 bits, so it needs
    // a surrogate pair: 0x1F600 - 0x10000 = 0xF600, whose upper ten bits give d83d and lower ten
    // bits de00.
    EXPECT_EQ(JsStringLiteral("\xc3\xa9\xf0\x9f\x98\x80"), "\"\\u00e9\\ud83d\\ude00\"");  // é and an emoji
    EXPECT_EQ(FileUri("/tmp/a b;c"), "file:///tmp/a%20b;c");
    EXPECT_EQ(FileUri(kNastyPath), kGnomeUri);
}

TEST(Wallpaper, CommandsPerDesktopKeepThePathOneArgument) {
    // Percent-encoding leaves apostrophes alone, so the GVariant step has to escape the two around
    // "it"; the next check spells that out in full.
    const std::string quotedUri = GVariantStringLiteral(kGnomeUri);
    EXPECT_EQ(quotedUri,
              "'file:///tmp/my%20wall;%20rm%20-rf%20~%20\\'it\\'%20%22so%22%20$(x)%20%60y%60%20%5Cz/VornTile.bmp'");

    const auto gnome = WallpaperCommands(Desktop::Gnome, kNastyPath);
    ASSERT_EQ(gnome.size(), 1u);
    // Both runs belong to one alternative. The trailing true marks the dark variant as optional,
    // so its failure does not fail the alternative.
    EXPECT_EQ(gnome[0], (WallpaperAlternative{
                            {"gsettings", {"set", "org.gnome.desktop.background", "picture-uri", quotedUri}},
                            {"gsettings", {"set", "org.gnome.desktop.background", "picture-uri-dark", quotedUri}, true},
                        }));

    EXPECT_EQ(WallpaperCommands(Desktop::Cinnamon, kNastyPath),
              (std::vector<WallpaperAlternative>{
                  {{"gsettings", {"set", "org.cinnamon.desktop.background", "picture-uri", quotedUri}}}}));
    // MATE's key takes a plain file name, so the raw path is quoted here and not the URI.
    EXPECT_EQ(WallpaperCommands(Desktop::Mate, kNastyPath),
              (std::vector<WallpaperAlternative>{{{"gsettings",
                                                   {"set", "org.mate.background", "picture-filename",
                                                    GVariantStringLiteral(kNastyPath)}}}}));

    // Four alternatives, in the order they are tried: the dedicated tool first, then three ways of
    // sending a script to the Plasma shell.
    const auto kde = WallpaperCommands(Desktop::KdePlasma, kNastyPath);
    ASSERT_EQ(kde.size(), 4u);
    // The path goes in unquoted because it is an argument of its own, with no parser in between.
    EXPECT_EQ(kde[0], (WallpaperAlternative{{"plasma-apply-wallpaperimage", {kNastyPath}}}));
    // Starts at 1 because entry 0 is the dedicated tool, which carries no script.
    for (std::size_t i = 1; i < kde.size(); ++i) {
        ASSERT_EQ(kde[i].size(), 1u);
        const ProgramRun& run = kde[i][0];
        ASSERT_EQ(run.args.size(), 4u);
        EXPECT_EQ(run.args[0], "org.kde.plasmashell");
        EXPECT_EQ(run.args[2], "org.kde.PlasmaShell.evaluateScript");
        // The path reaches the script only as one escaped string literal.
        const std::string& script = run.args[3];
        EXPECT_NE(script.find("writeConfig(\"Image\", " + JsStringLiteral(kGnomeUri) + ");"), std::string::npos);
        // kNastyPath contains apostrophes, so finding none proves that they were escaped and that
        // the script uses none of its own.
        EXPECT_EQ(script.find('\''), std::string::npos);
        // No raw semicolon inside the literal: the first one after it ends the statement.
        EXPECT_EQ(script.find(';', script.find("writeConfig")), script.find(");\n}") + 1);
    }
    EXPECT_EQ(kde[1][0].program, "qdbus6");
    EXPECT_EQ(kde[2][0].program, "qdbus");

    // The -n and -t options let xfconf-query create the property with a type, which this fixed
    // default path may need because it was not taken from a listing.
    EXPECT_EQ(WallpaperCommands(Desktop::Xfce, kNastyPath),
              (std::vector<WallpaperAlternative>{
                  {{"xfconf-query",
                    {"-c", "xfce4-desktop", "-p", "/backdrop/screen0/monitor0/workspace0/last-image", "-n", "-t",
                     "string", "-s", kNastyPath}}}}));
    EXPECT_TRUE(WallpaperCommands(Desktop::Unknown, kNastyPath).empty());
}

TEST(Wallpaper, XfceSetsEveryListedImage) {
    // Only two of the six lines should be used. The others are a different property, a line
    // starting with a dash that could pass for an option, a last-image without monitor and
    // workspace, and a path outside the backdrop tree. One wanted line ends in CR LF, so the CR
    // must be dropped from the property name.
    const std::string listing =
        "/backdrop/screen0/monitorVirtual-1/workspace0/color-style\n"
        "/backdrop/screen0/monitorVirtual-1/workspace0/last-image\n"
        "/backdrop/screen0/monitorVirtual-1/workspace1/last-image\r\n"
        "-s/evil/last-image\n"
        "/backdrop/last-image\n"
        "/desktop-icons/style";
    EXPECT_EQ(XfceListCommand(), (ProgramRun{"xfconf-query", {"-c", "xfce4-desktop", "-l"}}));
    // The properties came from the listing and so already exist, which is why -n and -t are absent
    // here.
    EXPECT_EQ(XfceSetCommands(listing, kNastyPath),
              (WallpaperAlternative{
                  {"xfconf-query",
                   {"-c", "xfce4-desktop", "-p", "/backdrop/screen0/monitorVirtual-1/workspace0/last-image", "-s",
                    kNastyPath}},
                  {"xfconf-query",
                   {"-c", "xfce4-desktop", "-p", "/backdrop/screen0/monitorVirtual-1/workspace1/last-image", "-s",
                    kNastyPath}},
              }));
    EXPECT_TRUE(XfceSetCommands("", kNastyPath).empty());
}

TEST(Wallpaper, WritesTheBmpAndAsksGnome) {
    Fixture f;
    // Answers are used up in order, one per program run, each holding success and the program's
    // output. GNOME needs two, for the light and the dark key.
    f.host.programAnswers = {{true, ""}, {true, ""}};
    EXPECT_TRUE(SetAsWallpaper(f.doc, Env("ubuntu:GNOME")));
    const std::string bytes = ReadFile(f.Path());
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    TFastDIB written;
    std::string error;
    ASSERT_TRUE(LoadImageFile(f.Path(), written, &error)) << error;
    ASSERT_EQ(written.Width(), 17);
    ASSERT_EQ(written.Height(), 13);
    // The size is asserted first because memcmp reads as many bytes from the loaded picture as the
    // displayed one has.
    EXPECT_EQ(0, std::memcmp(written.Bits(), f.doc.Display.Bits(), f.doc.Display.ImageBytes()));

    ASSERT_EQ(f.host.programRuns.size(), 2u);
    EXPECT_EQ(f.host.programRuns[0].program, "gsettings");
    // The last argument must be the URI of the file just written, quoted for gsettings.
    EXPECT_EQ(f.host.programRuns[0].args.back(), GVariantStringLiteral(FileUri(f.Path())));
    EXPECT_TRUE(f.host.informs.empty());
    EXPECT_TRUE(f.host.errors.empty());
}

TEST(Wallpaper, TwiceReplacesTheSameFileWithoutUndoOrLog) {
    Fixture f;
    const std::string log = TempFolder() + "/VornLog.txt";
    // A freshly started log is empty, so any line written during the test would show at the end.
    ASSERT_TRUE(f.doc.Log.StartNew(log, nullptr));
    const int undo = f.doc.Undo.UndoCount();
    // MATE has a single command, so these two answers serve the two calls below.
    f.host.programAnswers = {{true, ""}, {true, ""}};
    EXPECT_TRUE(SetAsWallpaper(f.doc, Env("MATE")));
    const std::string first = ReadFile(f.Path());

    // A smaller picture of one colour follows the 17 by 13 gradient, so leftovers of the first
    // file would spoil the size or the corner pixel checked below.
    f.doc.TakeNewPicture(Flat(5, 5, MakePixel(1, 2, 3)));
    EXPECT_TRUE(SetAsWallpaper(f.doc, Env("MATE")));
    const std::string second = ReadFile(f.Path());
    EXPECT_NE(first, second);
    TFastDIB written;
    ASSERT_TRUE(LoadImageFile(f.Path(), written, nullptr));
    EXPECT_EQ(written.Width(), 5);
    EXPECT_EQ(written.PixelAt(4, 4), MakePixel(1, 2, 3));
    // One directory entry means that the second save replaced the first and left no temporary file
    // beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(f.folder), std::filesystem::directory_iterator()),
              1);
    EXPECT_EQ(f.doc.Undo.UndoCount(), undo);
    f.doc.Log.Close();
    EXPECT_EQ(ReadFile(log), "");
}

TEST(Wallpaper, TheOptionalDarkKeyMayFail) {
    Fixture f;
    // The second answer belongs to the optional dark key; its failure must neither change the
    // result nor produce a message.
    f.host.programAnswers = {{true, ""}, {false, ""}};
    EXPECT_TRUE(SetAsWallpaper(f.doc, Env("GNOME")));
    EXPECT_TRUE(f.host.informs.empty());
}

TEST(Wallpaper, KdeFallsBackToTheShellScript) {
    Fixture f;
    // The first tool fails and the next alternative succeeds, so exactly two programs run and the
    // remaining two are not tried.
    f.host.programAnswers = {{false, ""}, {true, ""}};
    EXPECT_TRUE(SetAsWallpaper(f.doc, Env("KDE")));
    ASSERT_EQ(f.host.programRuns.size(), 2u);
    EXPECT_EQ(f.host.programRuns[0].program, "plasma-apply-wallpaperimage");
    EXPECT_EQ(f.host.programRuns[0].args, std::vector<std::string>{f.Path()});
    EXPECT_EQ(f.host.programRuns[1].program, "qdbus6");
}

TEST(Wallpaper, XfceUsesTheListingThenTheDefault) {
    Fixture f;
    // The first answer's text is the property listing, which decides the path used by the second
    // run.
    f.host.programAnswers = {{true, "/backdrop/screen0/monitor1/workspace0/last-image\n"}, {true, ""}};
    EXPECT_TRUE(SetAsWallpaper(f.doc, Env("XFCE")));
    ASSERT_EQ(f.host.programRuns.size(), 2u);
    EXPECT_EQ(f.host.programRuns[0].args, (std::vector<std::string>{"-c", "xfce4-desktop", "-l"}));
    // Index 3 is the property path, after "-c", the channel name and "-p".
    EXPECT_EQ(f.host.programRuns[1].args[3], "/backdrop/screen0/monitor1/workspace0/last-image");

    // The listing fails: the first monitor's first workspace.
    Fixture g;
    g.host.programAnswers = {{false, ""}, {true, ""}};
    EXPECT_TRUE(SetAsWallpaper(g.doc, Env("XFCE")));
    ASSERT_EQ(g.host.programRuns.size(), 2u);
    EXPECT_EQ(g.host.programRuns[1].args[3], "/backdrop/screen0/monitor0/workspace0/last-image");
}

TEST(Wallpaper, UnknownOrRefusingDesktopTellsWhereTheFileIs) {
    Fixture f;
    // No command exists for this desktop, so no program runs, yet the file is still written and
    // the message gives its path.
    EXPECT_FALSE(SetAsWallpaper(f.doc, Env("sway")));
    EXPECT_TRUE(f.host.programRuns.empty());
    ASSERT_EQ(f.host.informs.size(), 1u);
    EXPECT_NE(f.host.informs[0].find(f.Path()), std::string::npos);
    EXPECT_FALSE(ReadFile(f.Path()).empty());

    Fixture g;  // every way fails
    // With no answers prepared, each run counts as failed, so all four KDE alternatives are tried
    // before the message appears.
    EXPECT_FALSE(SetAsWallpaper(g.doc, Env("KDE")));
    EXPECT_EQ(g.host.programRuns.size(), 4u);
    ASSERT_EQ(g.host.informs.size(), 1u);
    EXPECT_NE(g.host.informs[0].find(g.Path()), std::string::npos);
}

TEST(Wallpaper, AFailedWriteEndsBeforeTheDesktopIsAsked) {
    Fixture f;
    // The file's name is taken by a folder.
    std::filesystem::create_directories(f.Path());
    // The folder in the file's place makes the write fail. One error and no program run show that
    // the desktop is not pointed at a picture that was not saved.
    EXPECT_FALSE(SetAsWallpaper(f.doc, Env("GNOME")));
    EXPECT_EQ(f.host.errors.size(), 1u);
    EXPECT_TRUE(f.host.programRuns.empty());

    // The folder's name is taken by a file.
    Fixture g;
    g.doc.Files.WallpaperFolder = TempFolder() + "/plain file";
    // The unnamed stream is closed at the end of the statement, so the plain file is complete
    // before the save runs into it.
    std::ofstream(g.doc.Files.WallpaperFolder) << "x";
    EXPECT_FALSE(SetAsWallpaper(g.doc, Env("GNOME")));
    EXPECT_EQ(g.host.errors.size(), 1u);
    EXPECT_TRUE(g.host.programRuns.empty());
}

TEST(Wallpaper, DefaultFolderIsTheHomeOverrideOrTheDataFolder) {
    const char* old = std::getenv("TESSELLOR_HOME");
    // The value is copied because the pointer from getenv may stop being valid once setenv or
    // unsetenv changes the variable.
    const std::string saved = old ? old : "";
    setenv("TESSELLOR_HOME", "/some/home", 1);
    EXPECT_EQ(DefaultWallpaperFolder(), "/some/home");
    unsetenv("TESSELLOR_HOME");
    const std::string data = DefaultWallpaperFolder();
    // "/tessellor99" is 12 characters long. Asking for more than 12 demands a parent folder in
    // front, and also keeps the substr start within the string.
    EXPECT_TRUE(data.size() > 12 && data.substr(data.size() - 12) == "/tessellor99") << data;
    // Restores the variable for later tests; if it was not set before, the unsetenv above has
    // already left it that way.
    if (old) setenv("TESSELLOR_HOME", saved.c_str(), 1);
    EXPECT_EQ(WallpaperPath("/a b"), "/a b/VornTile.bmp");
}

TEST(Wallpaper, TiledSetsEachDesktopsTiledStyle) {
    const std::string uri = GVariantStringLiteral(FileUri(kNastyPath));
    using Runs = std::vector<WallpaperAlternative>;
    // GNOME, Cinnamon and MATE: the picture, then picture-options 'wallpaper'.
    EXPECT_EQ(WallpaperCommands(Desktop::Gnome, kNastyPath, WallpaperStyle::Tiled),
              (Runs{{{"gsettings", {"set", "org.gnome.desktop.background", "picture-uri", uri}},
                     {"gsettings", {"set", "org.gnome.desktop.background", "picture-uri-dark", uri}, true},
                     {"gsettings", {"set", "org.gnome.desktop.background", "picture-options", "'wallpaper'"}}}}));
    EXPECT_EQ(WallpaperCommands(Desktop::Cinnamon, kNastyPath, WallpaperStyle::Tiled),
              (Runs{{{"gsettings", {"set", "org.cinnamon.desktop.background", "picture-uri", uri}},
                     {"gsettings", {"set", "org.cinnamon.desktop.background", "picture-options", "'wallpaper'"}}}}));
    EXPECT_EQ(WallpaperCommands(Desktop::Mate, kNastyPath, WallpaperStyle::Tiled),
              (Runs{{{"gsettings", {"set", "org.mate.background", "picture-filename", GVariantStringLiteral(kNastyPath)}},
                     {"gsettings", {"set", "org.mate.background", "picture-options", "'wallpaper'"}}}}));
    // XFCE: image-style 2 beside each image it lists, or the first one's.
    EXPECT_EQ(XfceSetCommands("/backdrop/screen0/monitor1/workspace0/last-image\n", kNastyPath, WallpaperStyle::Tiled),
              (WallpaperAlternative{
                  {"xfconf-query", {"-c", "xfce4-desktop", "-p", "/backdrop/screen0/monitor1/workspace0/last-image", "-s", kNastyPath}},
                  {"xfconf-query", {"-c", "xfce4-desktop", "-p", "/backdrop/screen0/monitor1/workspace0/image-style", "-n", "-t", "int", "-s", "2"}}}));
    const Runs xfce = WallpaperCommands(Desktop::Xfce, kNastyPath, WallpaperStyle::Tiled);
    ASSERT_EQ(xfce.size(), 1u);
    ASSERT_EQ(xfce[0].size(), 2u);
    EXPECT_EQ(xfce[0][1].args, (std::vector<std::string>{"-c", "xfce4-desktop", "-p", "/backdrop/screen0/monitor0/workspace0/image-style", "-n", "-t", "int", "-s", "2"}));
    // KDE Plasma: only the script, which sets the fill mode to Tile (3).
    const Runs kde = WallpaperCommands(Desktop::KdePlasma, kNastyPath, WallpaperStyle::Tiled);
    ASSERT_EQ(kde.size(), 3u);
    for (const WallpaperAlternative& way : kde) {
        ASSERT_EQ(way.size(), 1u);
        EXPECT_NE(way[0].args.back().find("d.writeConfig(\"FillMode\", 3);"), std::string::npos);
    }
    // Set as Wallpaper keeps the style: no such run and no fill mode.
    for (Desktop d : {Desktop::Gnome, Desktop::Cinnamon, Desktop::Mate, Desktop::Xfce, Desktop::KdePlasma})
        for (const WallpaperAlternative& way : WallpaperCommands(d, kNastyPath))
            for (const ProgramRun& run : way)
                for (const std::string& a : run.args) {
                    EXPECT_EQ(a.find("picture-options"), std::string::npos);
                    EXPECT_EQ(a.find("image-style"), std::string::npos);
                    EXPECT_EQ(a.find("FillMode"), std::string::npos);
                }
}

TEST(Wallpaper, TiledThroughTheMenuRowOrAMessageWhereItCannot) {
    Fixture f;
    f.host.programAnswers = {{true, ""}, {true, ""}, {true, ""}};
    EXPECT_TRUE(SetAsWallpaper(f.doc, Env("GNOME"), WallpaperStyle::Tiled));
    ASSERT_EQ(f.host.programRuns.size(), 3u);
    EXPECT_EQ(f.host.programRuns[2].args, (std::vector<std::string>{"set", "org.gnome.desktop.background", "picture-options", "'wallpaper'"}));
    EXPECT_TRUE(f.host.informs.empty());

    // A desktop without a style to set: the file is saved and the message says so.
    Fixture g;
    EXPECT_FALSE(SetAsWallpaper(g.doc, Env("sway"), WallpaperStyle::Tiled));
    EXPECT_TRUE(g.host.programRuns.empty());
    EXPECT_EQ(g.host.informs, std::vector<std::string>{NoTiledStyleMessage(g.Path())});
    EXPECT_FALSE(ReadFile(g.Path()).empty());

    // The style refused: the picture may be shown, but the message says to tile it by hand.
    Fixture h;
    h.host.programAnswers = {{true, ""}, {false, ""}};
    EXPECT_FALSE(SetAsWallpaper(h.doc, Env("MATE"), WallpaperStyle::Tiled));
    ASSERT_EQ(h.host.informs.size(), 1u);
    EXPECT_NE(h.host.informs[0].find("with the tiled style."), std::string::npos) << h.host.informs[0];
}
