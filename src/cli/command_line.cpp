#include "cli/command_line.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iostream>
#include <map>
#include <new>
#include <sstream>

#include "cli/apply_options.h"
#include "cli/cli_host.h"
#include "cli/cli_input.h"
#include "cli/error_output.h"
#include "cli/interrupt.h"
#include "cli/file_tools.h"
#include "cli/named_commands.h"
#include "cli/replay_command.h"
#include "cli/usage_text.h"
#include "cli/seam_command.h"
#include "cli/shell_files.h"
#include "core/atomic_file.h"
#include "core/number_format.h"
#include "document/command_guard.h"
#include "document/settings.h"
#include "commands/session.h"
#include "commands/session_commands.h"
#include "log/log_commands.h"
#include "commands/catalogue.h"
#include "commands/effect_log.h"
#include "effects/texture_model.h"
#include "effects/tile_layout.h"
#include "gradients/gradient_designer.h"
#include "commands/dispatch.h"
#include "commands/panel_model.h"
#include "commands/value_ranges.h"
#include "io/image_files.h"

namespace {

std::string GroupName(EffectGroup g) { return std::string(GroupInfo(g).name); }

// Sets out and returns true for a known word. Anything else, including capitals such as "ON",
// returns false and leaves out as it was.
bool ParseOnOff(const std::string& v, bool& out) {
    if (v == "on" || v == "1" || v == "true" || v == "yes") return out = true, true;
    if (v == "off" || v == "0" || v == "false" || v == "no") return out = false, true;
    return false;
}

// Splits at the first x of either case: "512x384" gives 512 and 384, while "512" is refused. Both
// outputs are written only when both halves parse. No range is checked, so callers must deal with
// zero and negative sizes.
bool ParseSize(const std::string& text, int& w, int& h) {
    const auto x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    const auto a = ParseInt32(text.substr(0, x)), b = ParseInt32(text.substr(x + 1));
    if (!a || !b) return false;
    w = *a;
    h = *b;
    return true;
}

// Writes booleans as true or false and colours as six hex digits, forms that SetStoredValue can
// read back. Whole numbers leave the switch and are printed without a fraction.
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
    // A number outside the range the value's panel field accepts is refused
    // with the panel's message.
    auto inRange = [&](long double v) {
        if (const auto refusal = CheckStoredValue(key, v)) throw UsageError{"--set " + key + ": " + *refusal};
        return v;
    };
    if (const auto n = EffectValsIndex(key)) {
        store.EffectVals[static_cast<std::size_t>(*n)] = static_cast<std::int32_t>(inRange(number(ValueType::Int32)));
        return;
    }
    const NamedValue* named = FindNamedValue(key);
    if (!named) throw UsageError{"--set: unknown key \"" + key + "\""};
    switch (named->type) {
        case ValueType::Int32:
        case ValueType::Float32:
        case ValueType::Float64: store.Set(*named, inRange(number(named->type))); return;
        case ValueType::Bool: {
            bool b = false;
            if (!ParseOnOff(value, b)) throw UsageError{"--set " + key + ": \"" + value + "\" is not true or false"};
            store.Set(*named, b ? 1 : 0);
            return;
        }
        case ValueType::Colour: {
            TColor c = 0;
            if (!ParseHexColour(value, c))
                throw UsageError{"--set " + key + ": \"" + value + "\" is not a colour RRGGBB"};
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
    for (const EffectInfo& e : EffectTable()) {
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

// The answer a command asks for that has no default, as "--option VALUE";
// empty when it needs none or has it.
std::string MissingAnswer(int effect, const NamedCommand* named, const ApplyOptions& o) {
    if (named) {
        const std::string_view needed = named->row->cliRequired;
        const std::string option(needed.substr(0, needed.find(' ')));
        // The size dialog's answer is an option of its own (Synthesize asks it).
        if (needed.empty() || o.extra.count(option) || (option == "--size" && o.answers.size)) return {};
        return std::string(needed);
    }
    if (effect == kEffectTint && !o.answers.colour) return "--colour RRGGBB";  // Tint's colour dialog
    if ((effect == kEffectReSizeFast || effect == kEffectReSizeSmooth) && !o.answers.size)
        return "--size WxH";  // the size dialog
    return {};
}

}  // namespace

ApplyOptions ParseApply(const std::vector<std::string>& args, std::size_t start, std::size_t minPositional,
                        const char* tooFew) {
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
        } else if (a == "--format") {
            const std::string& v = need(i);
            o.format = StandardOutputFormat(v);
            if (!o.format) throw UsageError{"--format takes bmp, png, jpg, gif or webp, not \"" + v + "\""};
        } else if (a == "--texture") o.answers.texture = need(i);
        else if (a == "--buffer") o.bufferFile = need(i);
        else if (a == "--gradient") {
            GradientChoice g;
            std::string e;
            if (!ParseGradientOption(need(i), g, &e)) throw UsageError{"--gradient: " + e};
            o.gradient = g;
        } else if (IsNamedCommandOption(a)) o.extra[a] = need(i);
        else throw UsageError{"unknown option " + a};
    }
    if (o.positional.size() < minPositional) throw UsageError{tooFew};
    return o;
}

// The options' state in a new document, the input picture, the buffer and
// the log file: 0, or the exit status of a failure (reported on `err`).
int PrepareDocument(const ApplyOptions& o, Session& doc, CliHost& host, const std::string& input, std::ostream& err) {
    RenderFirstGradient(doc, doc.Gradient);  // as the program's start-up does
    if (o.gradient) ApplyGradientChoice(doc.Gradient, *o.gradient);
    if (!o.settingsFile.empty()) {
        const EffectSettingsResult r = LoadEffectSettingsFile(o.settingsFile, doc.Params);
        if (!r.ok) throw UsageError{"--settings: " + r.error};
        for (const std::string& w : r.warnings) err << "tessellor: --settings: " << w << '\n';
        const std::vector<StoredValueRefusal> refused = RefusedStoredValues(doc.Params);
        if (!refused.empty()) throw UsageError{"--settings: " + refused.front().key + ": " + refused.front().message};
    }
    for (const std::string& s : o.sets) SetStoredValue(doc.Params, s);
    if (o.pen) doc.PenColor = *o.pen;
    if (o.brush) doc.BrushColor = *o.brush;
    if (o.peaks) doc.UsePeaks = *o.peaks;
    if (o.wrap) doc.WrapAround = *o.wrap;
    if (o.seed) doc.Random.SetSeed(*o.seed);
    // A seed alone makes the run reproducible: the reseeding effects then read
    // a clock stopped at 0 unless --clock says otherwise.
    if (o.clock || o.seed) doc.Random.SetClock([ms = o.clock.value_or(0)] { return ms; });
    if (o.answers.kernel) doc.CustomFilter.texts = *o.answers.kernel;

    std::string usage;
    if (BlackInputSize(input, &usage) || input == kStandardStream) {
        TFastDIB picture;
        std::string message;
        switch (LoadCliInput(input, picture, &message, PixelOf(doc.BrushColor))) {
            case InputResult::Loaded: doc.TakeNewPicture(std::move(picture)); break;
            case InputResult::Usage: throw UsageError{message};
            case InputResult::Failed: err << message << '\n'; return 1;
        }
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
        // The same file the window's Log menu writes: a new log begins with
        // its start line, an existing one is continued after the append line.
        std::error_code ec;
        const bool exists = std::filesystem::exists(o.logFile, ec);
        std::string error;
        const bool ok = exists ? doc.Log.Append(o.logFile, &error) && doc.Log.Write(kAppendingLine, &error)
                               : doc.Log.StartNew(o.logFile, &error) &&
                                     doc.Log.Write(LogStartLine(doc, GradientLogTextsOf(doc)), &error);
        if (!ok) {
            doc.Log.Close();
            err << error << '\n';
            return 1;
        }
    }

    return 0;
}

namespace {

int Apply(const std::vector<std::string>& args, std::size_t start, std::ostream& err) {
    ApplyOptions o = ParseApply(args, start);
    const std::string& input = o.positional[0];
    const std::string& output = o.positional[1];
    const bool toStandardOutput = output == kStandardStream;
    if (toStandardOutput && !o.format)
        throw UsageError{"OUTPUT - (standard output) needs --format bmp|png|jpg|gif|webp"};
    if (const std::string why = UnwritableNameReason(output); !toStandardOutput && !why.empty())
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
    // Nothing is shown, so the display copy is made only if a command turns
    // out to need it, and the opened picture is kept for Reset only when a
    // command resets.
    doc.SetCopiesOnDemand(true);
    doc.KeepLoadedPicture =
        std::any_of(steps.begin(), steps.end(), [](const Step& s) { return s.named && s.named->name == "reset"; });
    if (const int status = PrepareDocument(o, doc, host, input, err)) return status;

    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Step& s = steps[i];
        // The undo ring readies its next slot ahead only for a command to come.
        doc.Undo.SetReadyAhead(i + 1 < steps.size());
        bool ok = true;
        bool notAvailable = false;
        // Out of memory ends the step with a message (the host's error).
        RunCommandSafely(doc, [&] {
            if (s.named) {
                ok = RunCommandRow(*s.named->row, doc, panel, &o.extra, err);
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
        saved = toStandardOutput ? WritePictureToStandardOutput(doc.ShownPicture(), *o.format, o.quality, &error)
                : o.format       ? SavePictureAs(output, doc.ShownPicture(), *o.format, o.quality, &error)
                                 : SaveImageFile(output, doc.ShownPicture(), &error, o.quality);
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
    std::optional<PictureFormat> format;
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
        } else if (a == "--format") {
            const std::string& v = value();
            format = StandardOutputFormat(v);
            if (!format) throw UsageError{"--format takes bmp, png, jpg, gif or webp, not \"" + v + "\""};
        } else if (a.size() > 2 && a.compare(0, 2, "--") == 0) {
            throw UsageError{"unknown option " + a + " for preview"};
        } else {
            files.push_back(a);
        }
    }
    if (files.size() != 2) throw UsageError{"preview needs INPUT and OUTPUT"};
    const bool toStandardOutput = files[1] == kStandardStream;
    if (toStandardOutput && !format) throw UsageError{"OUTPUT - (standard output) needs --format bmp|png|jpg|gif|webp"};
    if (const std::string why = UnwritableNameReason(files[1]); !toStandardOutput && !why.empty())
        throw UsageError{"cannot write OUTPUT \"" + files[1] + "\": " + why};
    TFastDIB picture;
    std::string error;
    switch (LoadCliInput(files[0], picture, &error)) {
        case InputResult::Loaded: break;
        case InputResult::Usage: throw UsageError{error};
        case InputResult::Failed: err << error << '\n'; return 1;
    }
    const std::int64_t width = std::int64_t(columns) * picture.Width(), height = std::int64_t(rows) * picture.Height();
    if (const std::string tooLarge = CheckPictureSize(width, height); !tooLarge.empty()) {
        err << "Cannot write \"" << files[1] << "\": " << tooLarge << '\n';
        return 1;
    }
    TFastDIB sheet(static_cast<int>(width), static_cast<int>(height));
    FillTileLayout(picture, sheet, layout);
    const bool saved = toStandardOutput ? WritePictureToStandardOutput(sheet, *format, quality, &error)
                       : format         ? SavePictureAs(files[1], sheet, *format, quality, &error)
                                        : SaveImageFile(files[1], sheet, &error, quality);
    if (!saved) {
        err << error << '\n';
        return 1;
    }
    return 0;
}

}  // namespace

int RunCommandLine(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err) {
    const CliStreams streams(in, out);
    try {
        if (args.empty()) throw UsageError{"no command given"};
        const std::string& cmd = args[0];
        if (cmd == "--help" || cmd == "-h" || cmd == "help") {
            out << UsageText() << "\nNamed commands:\n";
            for (const NamedCommand& c : NamedCommands()) {
                std::string name(c.name);
                name.resize(std::max<std::size_t>(name.size() + 2, 18), ' ');
                out << "  " << name << c.help << '\n';
            }
            out << "\nEffects: see 'tessellor effects' (add --params for their stored values, --ranges for the "
                   "ranges the values are accepted in).\n";
            return 0;
        }
        if (cmd == "--version") {
            out << "tessellor " << TESSELLOR_VERSION << '\n';
            return 0;
        }
        if (cmd == "effects") {
            bool params = false, ranges = false;
            for (std::size_t i = 1; i < args.size(); ++i) {
                if (args[i] == "--params") params = true;
                else if (args[i] == "--ranges") ranges = true;
                else throw UsageError{"effects takes only --params or --ranges, not " + args[i]};
            }
            if (ranges) {
                // From the effects' rows, as --set, --settings, the log and Apply check them.
                for (const std::string& text : ValueRangeTexts()) out << text << '\n';
                return 0;
            }
            return ListEffects(params, out);
        }
        if (cmd == "commands") {
            if (args.size() > 1) throw UsageError{"commands takes no options, not " + args[1]};
            return ListNamedCommands(out);
        }
        if (cmd == kShellFileCommand) {
            // The build's step: KIND, and the file to write (else standard output).
            const std::string text = args.size() == 2 || args.size() == 3 ? ShellFile(args[1]) : std::string();
            if (text.empty()) throw UsageError{"__shell-file takes man, man-window, bash, zsh or fish [FILE]"};
            if (args.size() == 2) {
                out << text;
                return 0;
            }
            std::string reason;
            if (!WriteFileAtomically(args[2], text.data(), text.size(), &reason)) {
                err << "Cannot write \"" << args[2] << "\": " << reason << ".\n";
                return 1;
            }
            return 0;
        }
        if (cmd == "apply") return Apply(args, 1, err);
        if (cmd == "seam") return RunSeamCommand(args, out, err);
        if (cmd == "replay") return ReplayCommandLine(args, err);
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

int RunCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    return RunCommandLine(args, std::cin, out, err);
}

int RunCommandLine(int argc, char** argv) {
    InstallInterruptHandlers();
    RouteLibraryMessages();
    std::vector<std::string> args(argv + 1, argv + argc);
    PrefixedLines prefixed(std::cerr.rdbuf());
    std::ostream err(&prefixed);
    const int status = RunCommandLine(args, std::cin, std::cout, err);
    err.flush();
    return status;
}
