#include "fuzz_entries.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "cli/command_line.h"
#include "commands/effect_table.h"
#include "commands/log_replay.h"
#include "core/fast_dib.h"
#include "document/ini_file.h"
#include "document/settings.h"
#include "document/window_placement.h"
#include "document/effect_store.h"
#include "io/gif_codec.h"
#include "io/image_files.h"
#include "io/jpeg_codec.h"

namespace {

// The readers that open a file by name get the input as a file of their
// extension, one per process, rewritten for every input.
std::string InputFile(const char* extension) {
    // An unset and an empty TMPDIR both fall back to /tmp.
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir && *dir ? dir : "/tmp") + "/tessellor-fuzz-" + std::to_string(getpid()) + "." +
           extension;
}

int LoadAsFile(const std::uint8_t* data, std::size_t size, const char* extension) {
    static const std::string path = InputFile(extension);
    // Mode "wb" truncates, so a short input keeps no tail of a longer one before it.
    std::FILE* f = std::fopen(path.c_str(), "wb");
    // An input that can't be written is skipped and doesn't count as a failure.
    if (!f) return 0;
    // An empty input may come with a null pointer, so nothing is written and the reader meets a
    // zero-length file.
    if (size) std::fwrite(data, 1, size, f);
    // Closing flushes the buffered bytes, which must happen before the loader opens the same path.
    std::fclose(f);
    TFastDIB picture;
    std::string error;
    if (LoadImageFile(path, picture, &error)) {
        // A picture that was accepted obeys the limits.
        if (!CheckPictureSize(picture.Width(), picture.Height()).empty()) std::abort();
    } else if (error.empty()) {
        std::abort();  // a refusal always says why
    }
    return 0;
}

void CheckDecoded(bool ok, const TFastDIB& picture, const std::string& error) {
    if (ok && !CheckPictureSize(picture.Width(), picture.Height()).empty()) std::abort();
    if (!ok && error.empty()) std::abort();
}

}  // namespace

int FuzzBmp(const std::uint8_t* data, std::size_t size) { return LoadAsFile(data, size, "bmp"); }
int FuzzPng(const std::uint8_t* data, std::size_t size) { return LoadAsFile(data, size, "png"); }
int FuzzWebp(const std::uint8_t* data, std::size_t size) { return LoadAsFile(data, size, "webp"); }
int FuzzTiff(const std::uint8_t* data, std::size_t size) { return LoadAsFile(data, size, "tif"); }
int FuzzTga(const std::uint8_t* data, std::size_t size) { return LoadAsFile(data, size, "tga"); }

int FuzzJpeg(const std::uint8_t* data, std::size_t size) {
    TFastDIB picture;
    std::string error;
    // The picture and error parameters are references, so the check sees them as the decoder left
    // them, even though the call sits in the same argument list.
    CheckDecoded(DecodeJpeg(data, size, picture, &error), picture, error);
    PalettePicture reduced;
    // Without this, a message left by the first decode would hide a second refusal that gives no
    // reason.
    error.clear();
    if (!DecodeJpegToPalette(data, size, kGifColours, reduced, &error) && error.empty()) std::abort();
    return 0;
}

int FuzzGif(const std::uint8_t* data, std::size_t size) {
    TFastDIB picture;
    std::string error;
    CheckDecoded(DecodeGif(data, size, picture, &error), picture, error);
    return 0;
}

int FuzzSettings(const std::uint8_t* data, std::size_t size) {
    IniFile ini;
    // The view carries its length, so the input needs no terminating zero.
    ini.Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    EffectStore store;
    MainWindowSettings main;
    ToolBoxSettings tools;
    FilterTexts filter;
    JpegDialogSettings jpeg;
    LoadMainSettings(ini, store, main, "/program");
    LoadToolBoxSettings(ini, tools);
    LoadFilterSettings(ini, filter);
    LoadJpegSettings(ini, jpeg);
    // Whatever the file says, the window lands on the screen.
    const std::vector<WindowBox> screens{{0, 0, 1920, 1040}, {1920, 0, 1280, 1024}};
    const WindowBox placed =
        ClampWindowToScreens({main.Left, main.Top, main.Width, main.Height}, {4, 30, 4, 4}, screens);
    // The limits are the larger width and the larger height of the two screens, and both belong to
    // the first.
    if (placed.width < 1 || placed.height < 1 || placed.width > 1920 || placed.height > 1040) std::abort();
    SaveMainSettings(ini, store, main);
    SaveToolBoxSettings(ini, tools);
    SaveFilterSettings(ini, filter);
    SaveJpegSettings(ini, jpeg);
    // What is written reads back as the same text.
    const std::string text = ini.Text();
    IniFile again;
    again.Parse(text);
    // The comparison is between two outputs, not with the input, whose layout may differ. Text
    // that begins with a UTF-8 byte order mark is exempt.
    if (text.rfind("\xEF\xBB\xBF", 0) != 0 && again.Text() != text) std::abort();
    return 0;
}

namespace {

// A folder of this process's own for the command line's files.
const std::string& WorkFolder() {
    static const std::string dir = [] {
        const char* tmp = std::getenv("TMPDIR");
        std::string d = std::string(tmp && *tmp ? tmp : "/tmp") + "/tessellor-fuzz-" + std::to_string(getpid());
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}

void WriteInput(const std::string& path, std::string_view bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// The command line run in this process: it ends with 0, 1 or 2, and says
// why when it fails.
int RunCli(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int status = RunCommandLine(args, out, err);
    if (status < 0 || status > 2) std::abort();
    if (status != 0 && err.str().empty()) std::abort();
    return status;
}

// The first lines of `text`, so that a replay's steps stay few.
std::string_view FirstLines(std::string_view text, int lines) {
    std::size_t at = 0;
    for (int i = 0; i < lines && at != std::string_view::npos; ++i) {
        at = text.find('\n', at);
        if (at != std::string_view::npos) ++at;
    }
    return at == std::string_view::npos ? text : text.substr(0, at);
}

std::string EffectChosenBy(std::uint8_t byte) { return std::to_string(byte % EffectTable().size()); }

}  // namespace

int FuzzLogLines(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::vector<LogEntry> entries = ReadLogEntries(text);
    int last = 0;
    for (const LogEntry& e : entries) {
        // Entries in order, none empty, none longer than the text.
        if (e.line <= last || e.text.empty() || e.text.size() > size) std::abort();
        last = e.line;
    }
    const std::vector<PlannedLine> plan = PlanReplay(entries);
    if (plan.size() != entries.size()) std::abort();
    for (const PlannedLine& p : plan)
        if (p.kind == LineKind::Unreplayable && p.reason.empty()) std::abort();
    (void)UnreplayableLines(plan);
    (void)FilesOpened(plan);
    // The checks before a run: a log in a folder of its own, no other
    // folder allowed, so no line may open a file.
    ReplayOptions options;
    const std::string log = WorkFolder() + "/lines/log.txt";
    (void)PrepareReplay(log, plan, options);
    return 0;
}

int FuzzReplay(const std::uint8_t* data, std::size_t size) {
    const std::string log = WorkFolder() + "/replay.txt";
    WriteInput(log, FirstLines(std::string_view(reinterpret_cast<const char*>(data), size), 24));
    RunCli({"replay", "--seed", "7", "--clock", "1", "--skip-unreplayable", log, "black:8x6",
            WorkFolder() + "/replayed.bmp"});
    return 0;
}

int FuzzSetValues(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    std::vector<std::string> args = {"apply", "--seed", "7", "--clock", "1"};
    std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    for (int n = 0; n < 8 && !rest.empty(); ++n) {
        const std::size_t end = rest.find('\n');
        args.insert(args.end(), {"--set", std::string(rest.substr(0, end))});
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    args.insert(args.end(), {"black:6x5", WorkFolder() + "/set.bmp", EffectChosenBy(data[0])});
    RunCli(args);
    return 0;
}

int FuzzSettingsEffects(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string settings = WorkFolder() + "/settings.ini";
    WriteInput(settings, std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    RunCli({"apply", "--seed", "7", "--clock", "1", "--settings", settings, "black:6x5",
            WorkFolder() + "/settings.bmp", EffectChosenBy(data[0])});
    return 0;
}
