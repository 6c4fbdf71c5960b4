#include "cli/seam_command.h"

#include <cstdio>
#include <ostream>

#include "cli/cli_input.h"
#include "cli/json_text.h"

#include "effects/seam_meter.h"
#include "io/image_files.h"

int RunSeamCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::string file, map;
    bool json = false;
    auto usage = [&](const std::string& text) {
        err << "tessellor: " << text << "\nTry 'tessellor --help' for the usage.\n";
        return 2;
    };
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--json") {
            json = true;
        } else if (a == "--map") {
            if (i + 1 >= args.size()) return usage("--map needs a value");
            map = args[++i];
        } else if (a.size() >= 2 && a.compare(0, 2, "--") == 0) {
            return usage("unknown option " + a);
        } else if (file.empty()) {
            file = a;
        } else {
            return usage("seam takes one FILE");
        }
    }
    if (file.empty()) return usage("seam needs a FILE");
    TFastDIB picture;
    std::string error;
    switch (LoadCliInput(file, picture, &error)) {
        case InputResult::Loaded: break;
        case InputResult::Usage: return usage(error);
        case InputResult::Failed: err << error << '\n'; return 1;
    }
    if (picture.Width() < 2 || picture.Height() < 2) {
        err << "The seam of a picture needs at least 2 x 2 pixels; " << file << " has " << picture.Width() << " x "
            << picture.Height() << ".\n";
        return 1;
    }
    if (!map.empty() && !SaveImageFile(map, SeamHeatMap(picture), &error)) {
        err << error << '\n';
        return 1;
    }
    const SeamScores scores = MeasureSeam(picture);
    if (json) {
        char buf[160];
        std::snprintf(buf, sizeof buf, "{\"score\":%.6f,\"leftRight\":%.6f,\"topBottom\":%.6f", scores.total,
                      scores.leftRight, scores.topBottom);
        out << buf << ",\"file\":" << JsonString(file) << ",\"width\":" << picture.Width()
            << ",\"height\":" << picture.Height() << "}\n";
        return 0;
    }
    out << SeamScoresLine(scores) << '\n';
    return 0;
}
