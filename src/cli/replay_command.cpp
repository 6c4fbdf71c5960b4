#include "cli/replay_command.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <iostream>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>
#include <unistd.h>

#include <QGuiApplication>

#include "core/resource_limits.h"
#include "cli/apply_options.h"
#include "cli/cli_host.h"
#include "cli/error_output.h"
#include "cli/interrupt.h"
#include "commands/log_replay.h"
#include "commands/session.h"
#include "io/image_files.h"

namespace {

struct ReplayRun {
    ApplyOptions apply;
    ReplayOptions replay;
    std::string outDir;
    bool batch = false;
};

ReplayRun ParseReplay(const std::vector<std::string>& args) {
    ReplayRun r;
    std::vector<std::string> rest;  // what apply's parser reads
    rest.push_back(args[0]);
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw UsageError{a + " needs a value"};
            return args[++i];
        };
        if (a == "--skip-unreplayable") r.replay.skipUnreplayable = true;
        else if (a == "--allow-dir") r.replay.allowedFolders.push_back(value());
        else if (a == "--wrap-tools") r.replay.wrapTools = true;
        else if (a == "--out-dir") {
            r.outDir = value();
            r.batch = true;
        } else if (a == "--text-align") {
            const std::string& v = value();
            if (v == "left") r.replay.textAlignment = 0;
            else if (v == "centre" || v == "center") r.replay.textAlignment = 1;
            else if (v == "right") r.replay.textAlignment = 2;
            else throw UsageError{"--text-align takes left, centre or right"};
        } else {
            rest.push_back(a);
        }
    }
    r.apply = r.batch ? ParseApply(rest, 1, 2, "replay --out-dir needs LOG and at least one INPUT")
                      : ParseApply(rest, 1, 3, "replay needs LOG, INPUT and OUTPUT");
    if (!r.batch && r.apply.positional.size() != 3)
        throw UsageError{"replay takes LOG, INPUT and OUTPUT (or --out-dir DIR INPUT...)"};
    return r;
}

// Text stamps lay out their text with the system's fonts, which need the
// toolkit's application object; the command line makes one when it must.
void EnsureFontSupport() {
    // Does nothing when an application object exists, so it may be called once per text stamp
    // line. The object keeps referring to argc and argv, which is why these are static too.
    if (QCoreApplication::instance()) return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "tessellor";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
}

// One input through the recipe into `output`; the exit status.
int ReplayOne(const ReplayRun& r, const std::vector<PlannedLine>& plan, const std::string& input,
              const std::string& output, std::ostream& err) {
    // Runs on worker threads in a batch, where an exception that escaped would end the whole
    // process. Failures therefore become a message and a status here.
    try {
        // The output name is tested before any work, so a name that cannot be written costs no
        // replay.
        if (const std::string why = UnwritableNameReason(output); !why.empty()) {
            err << "tessellor: cannot write \"" << output << "\": " << why << '\n';
            return 2;
        }
        CliHost cli(r.apply.answers, err);
        ReplayHost host(cli);
        Session doc(host);
        if (const int status = PrepareDocument(r.apply, doc, cli, input, err)) return status;
        const ReplayResult result = ReplayPlan(doc, host, plan, r.replay);
        if (!result.ok) {
            err << "tessellor: " << result.error << "; " << output << " was not written.\n";
            return 1;
        }
        doc.Log.Close();
        std::string error;
        bool saved = false;
        {
            // The inner braces matter: the flag is set before the hold ends, so a signal that
            // waited reports the file correctly. A batch leaves the flag alone, since its message
            // speaks of a single OUTPUT.
            HoldInterrupts hold;  // the output whole or not at all
            saved = SaveImageFile(output, doc.Display, &error, r.apply.quality);
            if (saved && !r.batch) MarkOutputWritten();
        }
        if (!saved) {
            err << error << '\n';
            return 1;
        }
        return 0;
    } catch (const UsageError& e) {
        err << "tessellor: " << e.text << '\n';
        return 2;
    } catch (const std::bad_alloc&) {
        // A worker's failure stays its own: the other inputs go on.
        err << "tessellor: there is not enough memory to finish; " << output << " was not written.\n";
        return 1;
    } catch (const std::exception& e) {
        err << "tessellor: " << e.what() << "; " << output << " was not written.\n";
        return 1;
    }
}

// The output of `input` in the batch's folder: the input's own file name,
// with ".png" for its extension when the program does not write its format
// (a TIFF or TGA input).
std::string BatchOutputName(const std::string& dir, const std::string& input) {
    // For example "black:8x8" becomes "black-8x8.bmp", and "scans/a.tif" becomes "a.png" if .tif
    // cannot be written. A dot at the very start is not taken for an extension, so ".tif" would
    // become ".tif.png".
    std::string name = input;
    if (name.rfind("black:", 0) == 0) name = "black-" + name.substr(6) + ".bmp";
    const auto slash = name.find_last_of("/\\");
    if (slash != std::string::npos) name = name.substr(slash + 1);
    if (!UnwritableNameReason(name).empty()) {
        const auto dot = name.rfind('.');
        if (dot != std::string::npos && dot > 0) name.resize(dot);
        name += ".png";
    }
    return dir + "/" + name;
}

// The same file, whether named alike or not (links resolved; a file not
// there yet by its resolved name).
std::string SameFileKey(const std::string& path) {
    std::error_code ec;
    const auto resolved = std::filesystem::weakly_canonical(std::filesystem::absolute(path, ec), ec);
    return ec ? path : resolved.string();
}

// A batch never writes two results into one file, nor over one of its
// inputs or the log: a usage error naming both, found before any work.
void CheckBatchOutputs(const std::string& logPath, const std::string& dir, const std::vector<std::string>& inputs) {
    std::map<std::string, std::string> readers;  // each input's file (and the log's) -> its name
    readers.emplace(SameFileKey(logPath), logPath);
    for (const std::string& input : inputs)
        if (input.rfind("black:", 0) != 0) readers.emplace(SameFileKey(input), input);
    std::map<std::string, std::string> writers;  // each output's file -> the input that gives it
    for (const std::string& input : inputs) {
        const std::string output = BatchOutputName(dir, input);
        const std::string key = SameFileKey(output);
        if (const auto read = readers.find(key); read != readers.end())
            throw UsageError{"the output " + output + " of " + input + " would overwrite the input " + read->second};
        const auto [at, added] = writers.emplace(key, input);
        if (!added)
            throw UsageError{"the inputs " + at->second + " and " + input + " would both give the output " + output};
    }
}

}  // namespace

int ReplayCommandLine(const std::vector<std::string>& args, std::ostream& err) {
    ReplayRun r = ParseReplay(args);
    const std::string& logPath = r.apply.positional[0];
    if (r.batch)
        CheckBatchOutputs(logPath, r.outDir,
                          std::vector<std::string>(r.apply.positional.begin() + 1, r.apply.positional.end()));
    std::vector<LogEntry> entries;
    std::string error;
    if (!ReadLogFile(logPath, entries, &error)) {
        err << error << '\n';
        return 1;
    }
    const std::vector<PlannedLine> plan = PlanReplay(entries);
    if (const std::string why = PrepareReplay(logPath, plan, r.replay); !why.empty()) {
        err << "tessellor: " << logPath << ": " << why << "\nNothing was written.\n";
        return 1;
    }
    const std::vector<std::string> unreplayable = UnreplayableLines(plan);
    if (!unreplayable.empty() && !r.replay.skipUnreplayable) {
        err << "tessellor: " << logPath << ": cannot replay " << unreplayable.front()
            << "\nNothing was written; --skip-unreplayable runs the other lines.\n";
        return 1;
    }
    for (const std::string& line : unreplayable) err << "tessellor: skipped " << line << '\n';
    for (const PlannedLine& p : plan)
        if (p.form >= 0 && ReplayLineForms()[static_cast<std::size_t>(p.form)].name == "text stamp")
            EnsureFontSupport();

    if (!r.batch) return ReplayOne(r, plan, r.apply.positional[1], r.apply.positional[2], err);

    // Many inputs: one picture per worker; a failure does not stop the rest.
    std::error_code ec;
    std::filesystem::create_directories(r.outDir, ec);
    const std::vector<std::string> inputs(r.apply.positional.begin() + 1, r.apply.positional.end());
    const bool progress = (&err == &std::cerr || dynamic_cast<PrefixedLines*>(err.rdbuf())) && isatty(2);
    std::mutex lock;
    std::atomic<std::size_t> next{0}, done{0}, failed{0};
    auto worker = [&] {
        for (std::size_t i; (i = next++) < inputs.size();) {
            std::ostringstream messages;
            const int status = ReplayOne(r, plan, inputs[i], BatchOutputName(r.outDir, inputs[i]), messages);
            const std::lock_guard<std::mutex> guard(lock);
            if (status != 0) ++failed;
            ++done;
            if (progress) err << "\r\033[K";
            std::istringstream text(messages.str());
            for (std::string line; std::getline(text, line);) err << inputs[i] << ": " << line << '\n';
            if (progress) err << "replay: " << done << '/' << inputs.size() << " done" << std::flush;
        }
    };
    const std::size_t threads = BatchWorkers(inputs.size());
    std::vector<std::thread> pool;
    for (std::size_t t = 1; t < threads; ++t) pool.emplace_back(worker);
    worker();
    for (std::thread& t : pool) t.join();
    if (progress) err << '\n';
    if (failed > 0) err << "tessellor: " << failed << " of " << inputs.size() << " inputs failed.\n";
    return failed == 0 ? 0 : 1;
}

std::size_t BatchWorkers(std::size_t inputs) {
    return std::max<std::size_t>(1, std::min<std::size_t>(inputs, static_cast<std::size_t>(AllowedWorkerThreads())));
}
