#pragma once
// The options `apply` takes, which `replay` takes too: what they set in a new
// session before the first command runs, and the answers the dialogs get.

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "cli/cli_host.h"
#include "core/colour.h"
#include "gradients/gradient_designer.h"
#include "io/image_files.h"

class Session;

// A usage error: the message, exit status 2.
struct UsageError {
    std::string text;
};

struct ApplyOptions {
    CliAnswers answers;
    std::vector<std::string> sets;
    std::string settingsFile;
    std::optional<TColor> pen, brush;
    std::optional<bool> peaks, wrap;
    std::optional<std::uint32_t> seed, clock;
    int quality = kDefaultJpegQuality;
    std::optional<PictureFormat> format;  // --format: OUTPUT "-"'s format
    std::string logFile;
    std::string bufferFile;
    std::optional<GradientChoice> gradient;
    std::map<std::string, std::string> extra;  // options of the named commands
    std::vector<std::string> positional;
};

// The options from args[start] on, and at least `minPositional` names
// besides them (else a UsageError saying `tooFew`).
ApplyOptions ParseApply(const std::vector<std::string>& args, std::size_t start, std::size_t minPositional = 2,
                        const char* tooFew =
                            "apply needs INPUT and OUTPUT (and the COMMANDs to run; without one "
                            "the picture is converted)");

// The options' state in a new document, the input picture, the buffer and
// the log file: 0, or the exit status of a failure (reported on `err`).
int PrepareDocument(const ApplyOptions& o, Session& doc, CliHost& host, const std::string& input, std::ostream& err);
