/*
 * Feeds raw bytes to the picture readers and the settings loader and aborts when a result breaks a
 * rule. Five formats pass through a file on disk, while JPEG and GIF are decoded straight from
 * memory. Refusing an input is fine as long as a message comes with it, and an accepted picture
 * must pass CheckPictureSize. Settings are parsed, loaded, saved and parsed again. The functions
 * return 0 for good and bad input alike, so a broken rule shows as an abort and not as a return
 * value.
 */
#include "fuzz_entries.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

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
