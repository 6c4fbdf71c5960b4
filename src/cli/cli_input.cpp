#include "cli/cli_input.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <vector>

#include <unistd.h>

#include "core/number_format.h"
#include "core/picture_limits.h"
#include "core/text_case.h"

namespace {

std::istream* g_in = &std::cin;
std::ostream* g_out = &std::cout;

// A whole number of digits, any length (so a size past the limits is told
// as such, not as "not a number"); nullopt for anything else.
std::optional<std::int64_t> SideOf(const std::string& text) {
    if (text.empty() || text.size() > 18) {
        if (!text.empty() && text.find_first_not_of("0123456789") == std::string::npos) return INT64_MAX;
        return std::nullopt;
    }
    if (text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    return std::stoll(text);
}

}  // namespace

std::istream& CliStandardInput() { return *g_in; }
std::ostream& CliStandardOutput() { return *g_out; }

CliStreams::CliStreams(std::istream& in, std::ostream& out) : oldIn_(g_in), oldOut_(g_out) {
    g_in = &in;
    g_out = &out;
}
CliStreams::~CliStreams() {
    g_in = oldIn_;
    g_out = oldOut_;
}

std::optional<std::pair<int, int>> BlackInputSize(const std::string& input, std::string* usage) {
    if (input.rfind("black:", 0) != 0) return std::nullopt;
    const std::string size = input.substr(6);
    const auto x = size.find_first_of("xX");
    const auto w = x == std::string::npos ? std::nullopt : SideOf(size.substr(0, x));
    const auto h = x == std::string::npos ? std::nullopt : SideOf(size.substr(x + 1));
    if (!w || !h) {
        *usage = "INPUT black:WxH needs a size, e.g. black:256x256";
        return std::pair<int, int>{0, 0};
    }
    if (const std::string tooLarge = CheckPictureSize(*w, *h); !tooLarge.empty()) {
        *usage = "INPUT " + input + ": " + tooLarge;
        return std::pair<int, int>{0, 0};
    }
    usage->clear();
    return std::pair<int, int>{static_cast<int>(*w), static_cast<int>(*h)};
}

InputResult LoadCliInput(const std::string& input, TFastDIB& picture, std::string* message, TPixel24 background) {
    std::string usage;
    if (const auto size = BlackInputSize(input, &usage)) {
        if (!usage.empty()) {
            *message = usage;
            return InputResult::Usage;
        }
        TFastDIB black(size->first, size->second);
        picture = std::move(black);
        return InputResult::Loaded;
    }
    if (input == kStandardStream) {
        std::istream& in = CliStandardInput();
        std::vector<std::uint8_t> bytes;
        char buffer[65536];
        while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
            bytes.insert(bytes.end(), buffer, buffer + in.gcount());
            if (bytes.size() > std::size_t(kMaxPictureFileBytes)) {
                *message =
                    "Cannot read a picture from standard input: it is too large to be a picture this "
                    "program can open.";
                return InputResult::Failed;
            }
        }
        return DecodePictureBytes(bytes, kStandardInputName, picture, message, background) ? InputResult::Loaded
                                                                                           : InputResult::Failed;
    }
    return LoadImageFile(input, picture, message, background) ? InputResult::Loaded : InputResult::Failed;
}

std::optional<PictureFormat> StandardOutputFormat(const std::string& text) {
    const std::string t = AsciiLowered(text);
    if (t == "bmp") return PictureFormat::Bmp;
    if (t == "png") return PictureFormat::Png;
    if (t == "jpg" || t == "jpeg") return PictureFormat::Jpeg;
    if (t == "gif") return PictureFormat::Gif;
    if (t == "webp") return PictureFormat::Webp;
    return std::nullopt;
}

bool WritePictureToStandardOutput(const TFastDIB& picture, PictureFormat format, int quality, std::string* error) {
    // The writers make whole files (through a temporary file and a rename);
    // one in the temporary folder is made, sent and removed.
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::temp_directory_path(ec);
    std::string pattern = (ec ? std::filesystem::path("/tmp") : folder).string() + "/tessellor-out-XXXXXX";
    const int fd = mkstemp(pattern.data());
    if (fd < 0) return FailWith(error, "Cannot make a temporary file for standard output.");
    close(fd);
    const std::string file = pattern;
    struct Remove {
        std::string path;
        ~Remove() { std::remove(path.c_str()); }
    } removeAtEnd{file};
    if (!SavePictureAs(file, picture, format, quality, error)) return false;
    std::vector<std::uint8_t> bytes;
    if (!ReadWholeFile(file, bytes, error)) return false;
    std::ostream& out = CliStandardOutput();
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out) return FailWith(error, "Cannot write the picture to standard output.");
    return true;
}
