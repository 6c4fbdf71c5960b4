#include "cli/file_tools.h"

#include <istream>
#include <iterator>
#include <optional>
#include <ostream>

#include "cli/cli_input.h"
#include "cli/json_text.h"
#include "core/number_format.h"
#include "commands/catalogue.h"
#include "io/image_files.h"
#include "io/picture_header.h"
#include "io/print_layout.h"
#include "io/print_pdf.h"

const char* const kFileToolsUsage =
    "  tessellor info [--json] FILE      width, height and format from the file's header\n"
    "                                    (a picture past the limits is told so);\n"
    "                                    --json prints one JSON object\n"
    "  tessellor print INPUT OUTPUT.pdf [--mode N] [--width IN] [--height IN]\n"
    "        [--scale S] [--landscape] [--center] [--paper a4|letter]\n"
    "                                    the picture printed as the Print command\n"
    "                                    prints it, on one PDF page (see below)\n";

namespace {

int Usage(std::ostream& err, const std::string& text) {
    err << "tessellor: " << text << "\nTry 'tessellor --help' for the usage.\n";
    return 2;
}

// The length test must come first: with a string shorter than the tail, the unsigned subtraction
// would wrap round and substr would throw.
bool EndsWithNoCase(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && SameTextNoCase(s.substr(s.size() - tail.size()), tail);
}

}  // namespace

int InfoCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    bool json = false;
    std::vector<std::string> files;
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--json") json = true;
        else if (args[i].size() > 2 && args[i].compare(0, 2, "--") == 0)
            return Usage(err, "unknown info option " + args[i]);
        else files.push_back(args[i]);
    }
    if (files.size() != 1) return Usage(err, "info takes exactly one FILE");
    const std::string& file = files[0];
    // Only the header is read: a picture too large to open is still told.
    std::string error;
    std::optional<PictureHeader> header;
    if (file == kStandardStream) {
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(CliStandardInput())),
                                        std::istreambuf_iterator<char>());
        header = ReadPictureHeader(bytes, std::nullopt, &error);
        if (!header) error = "Cannot read a picture from standard input: " + error;
    } else {
        header = ReadPictureFileHeader(file, &error);
    }
    if (!header) {
        err << error << '\n';
        return 1;
    }
    const std::string past = CheckPictureSize(header->width, header->height);
    const std::string_view format = FormatName(header->format);
    if (json) {
        out << "{\"file\":" << JsonString(file) << ",\"format\":" << JsonString(format)
            << ",\"width\":" << header->width << ",\"height\":" << header->height
            << ",\"withinLimits\":" << (past.empty() ? "true" : "false");
        if (!past.empty()) out << ",\"limits\":" << JsonString(past);
        out << "}\n";
        return 0;
    }
    out << header->width << " x " << header->height << ' ' << format;
    if (!past.empty()) out << " (past the limits, the program cannot open it: " << past << ")";
    out << '\n';
    return 0;
}

int PrintCommandLine(const std::vector<std::string>& args, std::ostream& err) {
    std::vector<std::string> positional;
    std::optional<std::string> mode, width, height, scale;
    bool landscape = false, centre = false;
    PdfPaper paper = PdfPaper::A4;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= args.size()) return std::nullopt;
            return args[++i];
        };
        if (a == "--mode" || a == "--width" || a == "--height" || a == "--scale" || a == "--paper") {
            const auto v = value();
            if (!v) return Usage(err, a + " needs a value");
            if (a == "--mode") mode = v;
            else if (a == "--width") width = v;
            else if (a == "--height") height = v;
            else if (a == "--scale") scale = v;
            else if (SameTextNoCase(*v, "a4")) paper = PdfPaper::A4;
            else if (SameTextNoCase(*v, "letter")) paper = PdfPaper::Letter;
            else return Usage(err, "--paper takes a4 or letter");
        } else if (a == "--landscape") {
            landscape = true;
        } else if (a == "--center" || a == "--centre") {
            centre = true;
        } else if (a.size() > 2 && a.compare(0, 2, "--") == 0) {
            return Usage(err, "unknown print option " + a);
        } else {
            positional.push_back(a);
        }
    }
    if (positional.size() != 2) return Usage(err, "print needs INPUT and OUTPUT.pdf");
    const std::string& input = positional[0];
    const std::string& output = positional[1];
    if (!EndsWithNoCase(output, ".pdf")) return Usage(err, "print writes a PDF file: OUTPUT must end in .pdf");
    int sizeMode = 0;
    if (mode) {
        const auto m = ParseInt32(*mode);
        if (!m || *m < 0 || *m > 4)
            return Usage(err,
                         "--mode takes 0 (screen size), 1 (inches), 2 (stretch to the page), "
                         "3 (CD cover front) or 4 (CD cover back)");
        sizeMode = *m;
    }
    const bool inches = sizeMode == 1 || sizeMode == 3 || sizeMode == 4;
    if ((width || height) && !inches) return Usage(err, "--width and --height are for modes 1, 3 and 4");
    if (scale && sizeMode != 0) return Usage(err, "--scale is for mode 0 (screen size)");

    TFastDIB picture;
    std::string error;
    switch (LoadCliInput(input, picture, &error)) {
        case InputResult::Loaded: break;
        case InputResult::Usage: return Usage(err, error);
        case InputResult::Failed: err << error << '\n'; return 1;
    }
    // The dialog's own rules: a screen of unknown width (scale 1.0) at 96
    // pixels per inch, the mode's sizes, then what was typed.
    PrintModel model;
    model.OnShow(ScreenMetrics{0, 96, 96}, PixelSize{picture.Width(), picture.Height()});
    model.SelectSizeMode(sizeMode);
    if (landscape) model.SelectOrientation(PrintModel::kLandscape);
    if (centre) model.SelectAlign(PrintModel::kCenter);
    if (scale) model.TypeScale(*scale);
    // One of the two follows the picture's aspect, as with the aspect box
    // ticked; both given are taken as they are.
    if (width && height) model.SetKeepAspect(false);
    if (width) {
        model.TypeWide(*width);
        if (const auto refused = model.LeaveWide()) return Usage(err, "--width: " + *refused);
    }
    if (height) {
        model.TypeHigh(*height);
        if (const auto refused = model.LeaveHigh()) return Usage(err, "--height: " + *refused);
    }
    const auto request = model.Request(&error);
    if (!request) return Usage(err, error);
    if (!PrintPictureToPdf(picture, *request, paper, output, &error)) {
        err << "Cannot print \"" << input << "\" to \"" << output << "\": " << error << '\n';
        return 1;
    }
    return 0;
}
