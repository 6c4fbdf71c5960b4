#pragma once
// What every INPUT of the command line may be, and OUTPUT "-":
//   "-"          standard input, the format from its first bytes;
//   "black:WxH"  a new black picture (black:256x256 is the program's first);
//   else         a picture file, the format from its name.
// Standard input and output are the streams RunCommandLine was given, so the
// tests can feed and read them.

#include <iosfwd>
#include <optional>
#include <string>

#include "core/fast_dib.h"
#include "io/image_files.h"

// The streams of the running command (std::cin / std::cout by default).
std::istream& CliStandardInput();
std::ostream& CliStandardOutput();
class CliStreams {
public:
    CliStreams(std::istream& in, std::ostream& out);
    ~CliStreams();
    CliStreams(const CliStreams&) = delete;
    CliStreams& operator=(const CliStreams&) = delete;

private:
    std::istream* oldIn_;
    std::ostream* oldOut_;
};

inline constexpr const char* kStandardStream = "-";
inline constexpr const char* kStandardInputName = "standard input";

enum class InputResult { Loaded, Failed, Usage };

// The size of "black:WxH": nullopt when `input` does not begin with
// "black:"; else the size, or `usage` set to what is wrong (not a size, or
// a size past the picture limits).
std::optional<std::pair<int, int>> BlackInputSize(const std::string& input, std::string* usage);

// Loads INPUT into `picture`; alpha is composed over `background`.
// `message` is set on Failed (the reader's message) and on Usage.
InputResult LoadCliInput(const std::string& input, TFastDIB& picture, std::string* message,
                         TPixel24 background = MakePixel(255, 255, 255));

// "bmp", "png", "jpg"/"jpeg", "gif", "webp" (the --format values): the format
// written to standard output.
std::optional<PictureFormat> StandardOutputFormat(const std::string& text);
// Writes the picture as `format` to CliStandardOutput() (JPEG and WebP at
// `quality`), all or nothing.
bool WritePictureToStandardOutput(const TFastDIB& picture, PictureFormat format, int quality, std::string* error);
