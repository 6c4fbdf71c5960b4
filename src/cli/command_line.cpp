#include "cli/command_line.h"

#include <algorithm>
#include <cctype>
#include <iostream>
#include <map>
#include <new>
#include <sstream>

#include "cli/cli_host.h"
#include "cli/interrupt.h"
#include "cli/file_tools.h"
#include "cli/named_commands.h"
#include "cli/seam_command.h"
#include "core/number_format.h"
#include "document/command_guard.h"
#include "document/settings.h"
#include "commands/session.h"
#include "effects/catalogue.h"
#include "effects/effect_log.h"
#include "effects/texture_model.h"
#include "effects/tile_layout.h"
#include "gradients/gradient_designer.h"
#include "effects/dispatch.h"
#include "effects/panel_model.h"
#include "io/image_files.h"
#include "log/log_replay.h"

#include <atomic>
#include <filesystem>
#include <mutex>
#include <thread>
#include <unistd.h>

#include <QGuiApplication>



namespace {

const char* const kUsage =
    "Usage:\n"
    "  tessellor --help | --version\n"
    "  tessellor effects [--params]      one line per effect: number, TAB, name, TAB, group\n"
    "                                    (--params adds a TAB and the stored values)\n"
    "  tessellor commands                one line per named command: name, TAB, what it does\n"
    "  tessellor apply [options] INPUT OUTPUT COMMAND...\n"
    "  tessellor replay [options] LOG INPUT OUTPUT\n"
    "  tessellor replay [options] LOG --out-dir DIR INPUT...\n"
    "                                    run the commands an activity log records\n"
    "  tessellor seam FILE [--map OUT]   the seam score, TAB, left-right, TAB, top-bottom\n"
    "                                    (0 joins perfectly, about 1 like the inside,\n"
    "                                    above 1 a visible seam); --map writes a heat map\n"
    "  tessellor preview [--layout grid|brick|half-drop] [--tiles CxR] INPUT OUTPUT\n"
    "                                    the picture repeated C across and R down\n"
    "                                    (default a 3x3 grid); brick shifts every\n"
    "                                    other row by half a tile, half-drop every\n"
    "                                    other column; --quality N as for apply\n"
    "%FILE_TOOLS%"
    "\n"
    "INPUT   an image file, or black:WxH for a new black picture (black:256x256 is\n"
    "        the picture the program starts with)\n"
    "OUTPUT  the image file to write; its name's last extension, in any letter case,\n"
    "        selects the format: .bmp, .jpg or .jpeg, .gif, .png, .webp (a name\n"
    "        without one of these is a usage error, found before any command runs)\n"
    "COMMAND an effect number (0-65), an effect name, its log name or its menu\n"
    "        item's name (Twist1; letter case ignored), or a named command; commands\n"
    "        run in order, each as its Effects menu command runs it, with its own\n"
    "        log line.  A command that asks for an answer without a default (Tint:\n"
    "        --colour, the resizes: --size, scroll: --scroll) is a usage error\n"
    "        without it, found before any command runs\n"
    "\n"
    "Options:\n"
    "  --set KEY=VALUE     store a parameter first (EffectVals<n> or a named value)\n"
    "  --settings FILE     read the EffectVals section of a settings file first\n"
    "  --pen RRGGBB        the pen colour (default 000000)\n"
    "  --brush RRGGBB      the brush colour (default FFFFFF)\n"
    "  --kernel \"E1 .. E9 DIV\"  the custom filter's ten fields (Design Your Own)\n"
    "  --colour RRGGBB     the colour the colour dialog returns (Tint)\n"
    "  --size WxH          the size dialog's result\n"
    "  --peaks on|off      the sine waves' Use Peaks box (default on)\n"
    "  --wrap on|off       the sine waves' wrap box (default on)\n"
    "  --yes | --no        the answer to confirmations (default yes); --no also\n"
    "                      cancels the texture dialog of Map Texture\n"
    "  --seed N            the random generator's seed at start (default 0)\n"
    "  --clock MS          milliseconds since midnight for the reseeding effects\n"
    "  --log FILE          append the commands' log lines to FILE\n"
    "  --sliders L,C,S,R,G,B  the six colour slider positions for colour-balance\n"
    "  --texture FILE|buffer  the texture dialog's choice for Map Texture\n"
    "  --buffer FILE       load the buffer image first\n"
    "  --gradient S,BEGIN,END,ANGLE  the designer's style (0-7 as in its list),\n"
    "                      colours RRGGBB and start angle\n"
    "  --scroll DX,DY      columns right and rows down for scroll (negative: left, up)\n"
    "  --multi SIDE,LEFT,RIGHT,LPOS,RPOS  colours and handle positions for multi-gradient\n"
    "  --multi-size WxH    the size typed into the multi-gradient designer\n"
    "  --quality N         JPEG and WebP quality 0-100 (default 90; WebP is lossless\n"
    "                      at 100)\n"
    "\n"
    "Pictures are read as .bmp, .jpg, .jpeg, .gif, .png, .webp, .tif, .tiff and .tga\n"
    "files; transparent pixels are laid over the brush colour (--brush).\n"
    "print: --mode 0 screen size at 96 pixels per inch times --scale (default 1.0),\n"
    "1 --width x --height inches (the other follows the picture's aspect when one\n"
    "is given), 2 stretched inside quarter-inch margins, 3 CD cover front and 4 CD\n"
    "cover back (landscape, centred, framed); --paper a4 (default) or letter.\n"
    "\n"
    "Replay options (beside apply's, which give what a log line cannot hold):\n"
    "  --skip-unreplayable pass over lines that cannot be replayed (free-hand strokes,\n"
    "                      transparent pastes, unknown lines) and list them\n"
    "  --out-dir DIR       replay onto every INPUT in parallel, each output named\n"
    "                      after its input in DIR\n"
    "  --text-align left|centre|right  the text dialog's alignment for text stamps\n"
    "  --wrap-tools        the drawing tools wrap around the edges (Pen > Wrap Tools)\n"
    "\n"
    "Exit status: 0 success, 1 a command failed (OUTPUT is not written), 2 usage error.\n";

struct UsageError {
    std::string text;
};

std::string GroupName(EffectGroup g) { return std::string(GroupInfo(g).name); }

bool ParseOnOff(const std::string& v, bool& out) {
    if (v == "on" || v == "1" || v == "true" || v == "yes") return out = true, true;
    if (v == "off" || v == "0" || v == "false" || v == "no") return out = false, true;
    return false;
}

bool ParseSize(const std::string& text, int& w, int& h) {
    const auto x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    const auto a = ParseInt32(text.substr(0, x)), b = ParseInt32(text.substr(x + 1));
    if (!a || !b) return false;
    w = *a;
    h = *b;
    return true;
}

std::string ValueText(const EffectStore& store, const NamedValue& v) {
    const long double x = store.Get(v);
    switch (v.type) {
        case ValueType::Float32:
        case ValueType::Float64: return FormatGeneral15(x);
        case ValueType::Bool: return x != 0 ? "true" : "false";
        case ValueType::Colour: {
            char buf[16];
            const auto c = static_cast<TColor>(x);
            std::snprintf(buf, sizeof buf, "%02X%02X%02X", RedOf(c), GreenOf(c), BlueOf(c));
            return buf;
        }
        case ValueType::Int32: break;
    }
    return std::to_string(static_cast<long long>(x));
}

// Stores KEY=VALUE, converting VALUE to the stored value's own type.
void SetStoredValue(EffectStore& store, const std::string& assignment) {
    const auto eq = assignment.find('=');
    if (eq == std::string::npos) throw UsageError{"--set needs KEY=VALUE, not \"" + assignment + "\""};
    const std::string key = assignment.substr(0, eq), value = assignment.substr(eq + 1);
    // A number through the store's own reading rules.
    auto number = [&](ValueType type) {
        const ValueReading r = ReadValueText(value, type, TextFormOf(type));
        switch (r.problem) {
            case ValueTextProblem::None: break;
            case ValueTextProblem::NotInteger: throw UsageError{"--set " + key + ": " + InvalidIntegerMessage(value)};
            case ValueTextProblem::NotNumber: throw UsageError{"--set " + key + ": " + InvalidFloatMessage(value)};
            case ValueTextProblem::OutOfRange: throw UsageError{"--set " + key + ": " + OutOfRangeMessage(value)};
        }
        return r.value;
    };
    if (const auto n = EffectValsIndex(key)) {
        store.EffectVals[static_cast<std::size_t>(*n)] = static_cast<std::int32_t>(number(ValueType::Int32));
        return;
    }
    const NamedValue* named = FindNamedValue(key);
    if (!named) throw UsageError{"--set: unknown key \"" + key + "\""};
    switch (named->type) {
        case ValueType::Int32:
        case ValueType::Float32:
        case ValueType::Float64: store.Set(*named, number(named->type)); return;
        case ValueType::Bool: {
            bool b = false;
            if (!ParseOnOff(value, b)) throw UsageError{"--set " + key + ": \"" + value + "\" is not true or false"};
            store.Set(*named, b ? 1 : 0);
            return;
        }
        case ValueType::Colour: {
            TColor c = 0;
            if (!ParseHexColour(value, c)) throw UsageError{"--set " + key + ": \"" + value + "\" is not a colour RRGGBB"};
            store.Set(*named, c);
            return;
        }
    }
}

TColor ColourOption(const std::string& option, const std::string& value) {
    TColor c = 0;
    if (!ParseHexColour(value, c)) throw UsageError{option + ": \"" + value + "\" is not a colour RRGGBB"};
    return c;
}

int ListEffects(bool params, std::ostream& out) {
    const EffectStore defaults;
    for (const EffectInfo& e : kEffects) {
        out << e.number << '\t' << e.name << '\t' << GroupName(e.group);
        if (params) {
            out << "\tEffectVals" << e.number << '=' << defaults.EffectVals[static_cast<std::size_t>(e.number)];
            for (std::string_view key : DefaultExtrasOf(e.number)) {
                if (const auto ev = EffectValsIndex(key))
                    out << ' ' << key << '=' << defaults.EffectVals[static_cast<std::size_t>(*ev)];
                else if (const NamedValue* v = FindNamedValue(key))
                    out << ' ' << v->key << '=' << ValueText(defaults, *v);
            }
        }
        out << '\n';
    }
    return 0;
}

int ListNamedCommands(std::ostream& out) {
    for (const NamedCommand& c : NamedCommands()) out << c.name << '\t' << c.help << '\n';
    return 0;
}

struct ApplyOptions {
    CliAnswers answers;
    std::vector<std::string> sets;
    std::string settingsFile;
    std::optional<TColor> pen, brush;
    std::optional<bool> peaks, wrap;
    std::optional<std::uint32_t> seed, clock;
    int quality = kDefaultJpegQuality;
    std::string logFile;
    std::string bufferFile;
    std::optional<GradientChoice> gradient;
    std::map<std::string, std::string> extra;  // options of the named commands
    std::vector<std::string> positional;
};

// The answer a command asks for that has no default, as "--option VALUE";
// empty when it needs none or has it.
std::string MissingAnswer(int effect, const NamedCommand* named, const ApplyOptions& o) {
    if (named) {
        if (named->name == "scroll" && !o.extra.count("--scroll")) return "--scroll DX,DY";
        return {};
    }
    if (effect == 34 && !o.answers.colour) return "--colour RRGGBB";  // Tint's colour dialog
    if ((effect == 38 || effect == 39) && !o.answers.size) return "--size WxH";  // the size dialog
    return {};
}

ApplyOptions ParseApply(const std::vector<std::string>& args, std::size_t start, std::size_t minPositional = 3,
                        const char* tooFew = "apply needs INPUT, OUTPUT and at least one COMMAND") {
    ApplyOptions o;
    auto need = [&](std::size_t& i) -> const std::string& {
        if (i + 1 >= args.size()) throw UsageError{args[i] + " needs a value"};
        return args[++i];
    };
    for (std::size_t i = start; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a.size() < 3 || a.compare(0, 2, "--") != 0) {
            o.positional.push_back(a);
            continue;
        }
        if (a == "--set") o.sets.push_back(need(i));
        else if (a == "--settings") o.settingsFile = need(i);
        else if (a == "--pen") o.pen = ColourOption(a, need(i));
        else if (a == "--brush") o.brush = ColourOption(a, need(i));
        else if (a == "--colour" || a == "--color") o.answers.colour = ColourOption(a, need(i));
        else if (a == "--kernel") {
            std::istringstream in(need(i));
            std::array<std::string, 10> texts;
            std::size_t n = 0;
            for (std::string t; in >> t;) {
                if (n == 10) throw UsageError{"--kernel takes exactly ten fields"};
                texts[n++] = t;
            }
            if (n != 10) throw UsageError{"--kernel takes exactly ten fields: nine weights and the divisor"};
            o.answers.kernel = texts;
        } else if (a == "--size") {
            int w = 0, h = 0;
            if (!ParseSize(need(i), w, h)) throw UsageError{"--size needs WxH, e.g. 512x384"};
            o.answers.size = std::make_pair(w, h);
        } else if (a == "--peaks" || a == "--wrap") {
            bool b = false;
            if (!ParseOnOff(need(i), b)) throw UsageError{a + " takes on or off"};
            (a == "--peaks" ? o.peaks : o.wrap) = b;
        } else if (a == "--yes") o.answers.yes = true;
        else if (a == "--no") o.answers.yes = false;
        else if (a == "--seed" || a == "--clock") {
            const std::string& v = need(i);
            char* end = nullptr;
            const unsigned long long n = std::strtoull(v.c_str(), &end, 10);
            if (v.empty() || *end || v[0] == '-' || n > 0xFFFFFFFFull)
                throw UsageError{a + " takes a whole number from 0 to 4294967295"};
            (a == "--seed" ? o.seed : o.clock) = static_cast<std::uint32_t>(n);
        } else if (a == "--log") o.logFile = need(i);
        else if (a == "--quality") {
            const auto q = ParseInt32(need(i));
            if (!q || *q < 0 || *q > 100) throw UsageError{"--quality takes a whole number from 0 to 100"};
            o.quality = *q;
        }
        else if (a == "--texture") o.answers.texture = need(i);
        else if (a == "--buffer") o.bufferFile = need(i);
        else if (a == "--gradient") {
            GradientChoice g;
            std::string e;
            if (!ParseGradientOption(need(i), g, &e)) throw UsageError{"--gradient: " + e};
            o.gradient = g;
        }
        else if (IsNamedCommandOption(a)) o.extra[a] = need(i);
        else throw UsageError{"unknown option " + a};
    }
    if (o.positional.size() < minPositional) throw UsageError{tooFew};
    return o;
}

// The options' state in a new document, the input picture, the buffer and
// the log file: 0, or the exit status of a failure (reported on `err`).
int PrepareDocument(const ApplyOptions& o, Session& doc, CliHost& host, const std::string& input,
                    std::ostream& err) {
    RenderFirstGradient(doc, doc.Gradient);  // as the program's start-up does
    if (o.gradient) ApplyGradientChoice(doc.Gradient, *o.gradient);
    if (!o.settingsFile.empty()) {
        const EffectSettingsResult r = LoadEffectSettingsFile(o.settingsFile, doc.Params);
        if (!r.ok) throw UsageError{"--settings: " + r.error};
        for (const std::string& w : r.warnings) err << "tessellor: --settings: " << w << '\n';
    }
    for (const std::string& s : o.sets) SetStoredValue(doc.Params, s);
    if (o.pen) doc.PenColor = *o.pen;
    if (o.brush) doc.BrushColor = *o.brush;
    if (o.peaks) doc.UsePeaks = *o.peaks;
    if (o.wrap) doc.WrapAround = *o.wrap;
    if (o.seed) doc.Random.SetSeed(*o.seed);
    if (o.clock) doc.Random.SetClock([ms = *o.clock] { return ms; });
    if (o.answers.kernel) doc.CustomFilter.texts = *o.answers.kernel;

    if (input.rfind("black:", 0) == 0) {
        int w = 0, h = 0;
        if (!ParseSize(input.substr(6), w, h)) throw UsageError{"INPUT black:WxH needs a size, e.g. black:256x256"};
        const std::string tooLarge = CheckPictureSize(w, h);
        if (!tooLarge.empty()) throw UsageError{tooLarge};
        TFastDIB black(w, h);
        doc.TakeNewPicture(std::move(black));
    } else if (!LoadPictureIntoDocument(doc, input)) {
        return 1;
    }
    host.TakeFailure();
    if (!o.bufferFile.empty()) {
        std::string e;
        if (!LoadBufferFile(doc, o.bufferFile, &e)) {
            err << e << '\n';
            return 1;
        }
    }

    if (!o.logFile.empty()) {
        std::string error;
        if (!doc.Log.Append(o.logFile, &error)) {
            err << error << '\n';
            return 1;
        }
    }

    return 0;
}

int Apply(const std::vector<std::string>& args, std::size_t start, std::ostream& err) {
    ApplyOptions o = ParseApply(args, start);
    const std::string& input = o.positional[0];
    const std::string& output = o.positional[1];
    if (const std::string why = UnwritableNameReason(output); !why.empty())
        throw UsageError{"cannot write OUTPUT \"" + output + "\": " + why};
    // Resolve every command before any work, so a typo is a usage error.
    struct Step {
        int effect = -1;
        const NamedCommand* named = nullptr;
        std::string text;
    };
    std::vector<Step> steps;
    for (std::size_t i = 2; i < o.positional.size(); ++i) {
        Step s;
        s.text = o.positional[i];
        if (const NamedCommand* c = FindNamedCommand(s.text)) s.named = c;
        else if (const EffectInfo* e = FindEffect(s.text)) s.effect = e->number;
        else throw UsageError{"unknown command \"" + s.text + "\" (see tessellor effects and tessellor commands)"};
        const std::string missing = MissingAnswer(s.effect, s.named, o);
        if (!missing.empty()) throw UsageError{"\"" + s.text + "\" asks for an answer: give it with " + missing};
        steps.push_back(s);
    }

    CliHost host(o.answers, err);
    Session doc(host);
    PanelModel panel(doc, '.');
    if (const int status = PrepareDocument(o, doc, host, input, err)) return status;

    for (const Step& s : steps) {
        bool ok = true;
        bool notAvailable = false;
        // Out of memory ends the step with a message (the host's error).
        RunCommandSafely(doc, [&] {
            if (s.named) {
                ok = s.named->run(doc, panel, o.extra, err);
            } else {
                const EffectOutcome r = RunMenuCommand(doc, panel, s.effect);
                notAvailable = r == EffectOutcome::NotAvailable;
                ok = r == EffectOutcome::Done;
            }
        });
        if (notAvailable) return 1;  // the dispatch said so
        if (host.TakeFailure() || !ok) {
            err << "Command \"" << s.text << "\" failed; " << output << " was not written.\n";
            return 1;
        }
    }
    doc.Log.Close();
    std::string error;
    bool saved = false;
    {
        HoldInterrupts hold;  // OUTPUT whole or not at all
        saved = SaveImageFile(output, doc.Display, &error, o.quality);
        if (saved) MarkOutputWritten();
    }
    if (!saved) {
        err << error << '\n';
        return 1;
    }
    return 0;
}

// tessellor preview: the picture laid out C x R times, written to OUTPUT.
int Preview(const std::vector<std::string>& args, std::size_t start, std::ostream& err) {
    TileLayout layout = TileLayout::Grid;
    int columns = 3, rows = 3;
    int quality = kDefaultJpegQuality;
    std::vector<std::string> files;
    for (std::size_t i = start; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw UsageError{a + " needs a value"};
            return args[++i];
        };
        if (a == "--layout") {
            const std::string& v = value();
            const auto l = ParseTileLayout(v);
            if (!l) throw UsageError{"--layout takes grid, brick or half-drop, not \"" + v + "\""};
            layout = *l;
        } else if (a == "--tiles") {
            const std::string& v = value();
            if (!ParseSize(v, columns, rows) || columns < 1 || rows < 1)
                throw UsageError{"--tiles needs CxR, whole numbers from 1, e.g. 4x2"};
        } else if (a == "--quality") {
            const auto q = ParseInt32(value());
            if (!q || *q < 0 || *q > 100) throw UsageError{"--quality takes a whole number from 0 to 100"};
            quality = *q;
        } else if (a.size() > 2 && a.compare(0, 2, "--") == 0) {
            throw UsageError{"unknown option " + a + " for preview"};
        } else {
            files.push_back(a);
        }
    }
    if (files.size() != 2) throw UsageError{"preview needs INPUT and OUTPUT"};
    if (const std::string why = UnwritableNameReason(files[1]); !why.empty())
        throw UsageError{"cannot write OUTPUT \"" + files[1] + "\": " + why};
    TFastDIB picture;
    std::string error;
    if (!LoadImageFile(files[0], picture, &error)) {
        err << error << '\n';
        return 1;
    }
    const std::int64_t width = std::int64_t(columns) * picture.Width(), height = std::int64_t(rows) * picture.Height();
    if (const std::string tooLarge = CheckPictureSize(width, height); !tooLarge.empty()) {
        err << "Cannot write \"" << files[1] << "\": " << tooLarge << '\n';
        return 1;
    }
    TFastDIB sheet(static_cast<int>(width), static_cast<int>(height));
    FillTileLayout(picture, sheet, layout);
    if (!SaveImageFile(files[1], sheet, &error, quality)) {
        err << error << '\n';
        return 1;
    }
    return 0;
}

// --- tessellor replay ---------------------------------------------------------------
//
// replay [options] LOG INPUT OUTPUT, or replay [options] LOG --out-dir DIR
// INPUT...: the log's commands run on each input (apply's options give what
// a line cannot hold).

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
    if (!r.batch && r.apply.positional.size() != 3) throw UsageError{"replay takes LOG, INPUT and OUTPUT (or --out-dir DIR INPUT...)"};
    return r;
}

// Text stamps lay out their text with the system's fonts, which need the
// toolkit's application object; the command line makes one when it must.
void EnsureFontSupport() {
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
    try {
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

int Replay(const std::vector<std::string>& args, std::ostream& err) {
    const ReplayRun r = ParseReplay(args);
    const std::string& logPath = r.apply.positional[0];
    std::vector<LogEntry> entries;
    std::string error;
    if (!ReadLogFile(logPath, entries, &error)) {
        err << error << '\n';
        return 1;
    }
    const std::vector<PlannedLine> plan = PlanReplay(entries);
    const std::vector<std::string> unreplayable = UnreplayableLines(plan);
    if (!unreplayable.empty() && !r.replay.skipUnreplayable) {
        err << "tessellor: " << logPath << ": cannot replay " << unreplayable.front()
            << "\nNothing was written; --skip-unreplayable runs the other lines.\n";
        return 1;
    }
    for (const std::string& line : unreplayable) err << "tessellor: skipped " << line << '\n';
    for (const PlannedLine& p : plan)
        if (p.form >= 0 && ReplayLineForms()[static_cast<std::size_t>(p.form)].name == "text stamp") EnsureFontSupport();

    if (!r.batch) return ReplayOne(r, plan, r.apply.positional[1], r.apply.positional[2], err);

    // Many inputs: one picture per worker; a failure does not stop the rest.
    std::error_code ec;
    std::filesystem::create_directories(r.outDir, ec);
    const std::vector<std::string> inputs(r.apply.positional.begin() + 1, r.apply.positional.end());
    const bool progress = &err == &std::cerr && isatty(2);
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
    const std::size_t threads =
        std::min<std::size_t>(inputs.size(), std::max(1u, std::thread::hardware_concurrency()));
    std::vector<std::thread> pool;
    for (std::size_t t = 1; t < threads; ++t) pool.emplace_back(worker);
    worker();
    for (std::thread& t : pool) t.join();
    if (progress) err << '\n';
    if (failed > 0) err << "tessellor: " << failed << " of " << inputs.size() << " inputs failed.\n";
    return failed == 0 ? 0 : 1;
}

}  // namespace

int RunCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    try {
        if (args.empty()) throw UsageError{"no command given"};
        const std::string& cmd = args[0];
        if (cmd == "--help" || cmd == "-h" || cmd == "help") {
            std::string usage = kUsage;
            if (const auto at = usage.find("%FILE_TOOLS%"); at != std::string::npos)
                usage.replace(at, 12, kFileToolsUsage);
            out << usage << "\nNamed commands:\n";
            for (const NamedCommand& c : NamedCommands()) {
                std::string name(c.name);
                name.resize(std::max<std::size_t>(name.size() + 2, 18), ' ');
                out << "  " << name << c.help << '\n';
            }
            out << "\nEffects: see 'tessellor effects' (add --params for their stored values).\n";
            return 0;
        }
        if (cmd == "--version") {
            out << "tessellor " << TESSELLOR_VERSION << '\n';
            return 0;
        }
        if (cmd == "effects") {
            bool params = false;
            for (std::size_t i = 1; i < args.size(); ++i) {
                if (args[i] == "--params") params = true;
                else throw UsageError{"effects takes only --params, not " + args[i]};
            }
            return ListEffects(params, out);
        }
        if (cmd == "commands") {
            if (args.size() > 1) throw UsageError{"commands takes no options, not " + args[1]};
            return ListNamedCommands(out);
        }
        if (cmd == "apply") return Apply(args, 1, err);
        if (cmd == "seam") return RunSeamCommand(args, out, err);
        if (cmd == "replay") return Replay(args, err);
        if (cmd == "preview") return Preview(args, 1, err);
        if (cmd == "info") return InfoCommand(args, out, err);
        if (cmd == "print") return PrintCommandLine(args, err);
        throw UsageError{"unknown command \"" + cmd + "\""};
    } catch (const UsageError& e) {
        err << "tessellor: " << e.text << "\nTry 'tessellor --help' for the usage.\n";
        return 2;
    } catch (const std::bad_alloc&) {
        // Outside a command (loading, saving): nothing was written.
        err << "tessellor: there is not enough memory to finish; the output file was not written.\n";
        return 1;
    } catch (const std::exception& e) {
        err << "tessellor: " << e.what() << "; the output file was not written.\n";
        return 1;
    }
}

int RunCommandLine(int argc, char** argv) {
    InstallInterruptHandlers();
    std::vector<std::string> args(argv + 1, argv + argc);
    return RunCommandLine(args, std::cout, std::cerr);
}
