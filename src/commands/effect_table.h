#pragma once
// The table of the numbered effects: one row per effect holds everything
// about it (its names, its place in the Effects menu and the tree, its stored
// values with their defaults and ranges, the values its routine reads, its
// panel fields, its routine, its log line and its fixed kernel).  The
// catalogue's lookups, the menus, the store's layout, the panel, the dispatch
// and the log lines are all read from these rows; adding an effect is one row
// plus its routine, and the number of effects is the number of rows.

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "effects/convolution.h"
#include "effects/effect_numbers.h"
#include "document/effect_store.h"

class Session;
class WorkingDocument;

// The values a routine reads, in the order its row names them (`reads`),
// each widened from its stored type; the dispatch takes them from the store.
using EffectArgs = std::span<const long double>;
// Runs an effect with its values; false when nothing was changed because the
// user cancelled one of its dialogs or a value was refused.
using EffectRoutine = bool (*)(Session&, EffectArgs);

// Apply's corrections of one effect: of its fields' texts before they are
// read (false when a field was refused with a message), and of its stored
// values after.
using FieldCorrection = bool (*)(WorkingDocument&, std::string& mainField);
using ValueCorrection = void (*)(EffectStore&);

// The answers of an effect's dialog that a line of its own template gives
// the replay (from the slot texts in template order): the custom filter's
// weights and divisor as typed, or the size dialog's width and height.
struct OwnLineDialogAnswers {
    std::optional<std::array<std::string, 10>> kernel;
    std::optional<std::pair<int, int>> size;
};
using OwnLineAnswers = void (*)(OwnLineDialogAnswers&, const std::vector<std::string>&);

// In the order of the tree (alphabetical).
enum class EffectGroup { Color, Distortions, Draw, Filters, SizeAspect };

// --- The tool box panel's part of a row -----------------------------------------

// How a value is shown in its field, and therefore how it is read back:
// Int and Rounded as integers, General15 and Fixed2 as floating values.
enum class PanelShow { Int, General15, Fixed2, Rounded };

// The value behind a field: EffectVals[ev], or the named value `key`, and
// how it shows (the value's own form, from its declaration).
struct PanelValue {
    int ev = -1;
    std::string_view key;
    PanelShow show = PanelShow::Int;
    constexpr bool Used() const { return ev >= 0 || !key.empty(); }
};

// A field: its label is the value's own unless the row gives another (the
// table fills it in from the declaration).
struct PanelField {
    PanelValue value;
    std::string_view label;
    // Sine waves with "Use Peaks" cleared show the wavelength instead.
    PanelValue unpeaked;
    std::string_view unpeakedLabel;
};

// eAmtMain, eAmtSecond, ePeaks2, eHeight2, eYPos.
inline constexpr int kPanelFieldCount = 5;

enum PanelExtra : unsigned {
    kPeaksWrap = 1,     // ckbxPeaks and ckbxWrap shown
    kScrollBars = 2,    // sbLR and sbUD shown, ranged by the display
    kButtonNote = 4,    // lblBtn shown
    kClearHelp = 8,     // the help line is emptied after the row
    kSecondFirst = 16,  // Apply reads eAmtSecond before eAmtMain
    kPenToTrace = 32,   // Apply stores the pen colour as TrColVal
};

struct PanelSpec {
    std::string_view help;  // empty: the effect has no fields ("No User Settings")
    std::array<PanelField, kPanelFieldCount> fields{};
    unsigned extras = 0;
    std::string_view checkCaption;  // cbBump shown with this caption (the value's label),
    std::string_view checkKey;      // checked from this Boolean value (and read back into it)
    constexpr bool Shown() const { return !help.empty(); }
};

// --- A row ----------------------------------------------------------------------

enum EffectFlag : unsigned {
    // Reports its progress through its row loops and can be stopped (Esc,
    // Cancel) with nothing changed.
    kStoppable = 1,
    // Nothing to run and nothing logged: the panel's value is all (Scroll,
    // whose scroll bars do the scrolling).
    kPanelOnly = 2,
    // The routine logs a line of its own, so its menu command logs no other.
    kOwnLogLine = 4,
    // The menu command leaves the current effect and the panel alone.
    kMenuKeepsChoice = 8,
};

// The most named values one effect owns, and the most values its routine
// reads.
inline constexpr std::size_t kMaxOwnedValues = 4;
inline constexpr std::size_t kMaxReads = 5;

// A stored value a routine reads: EffectVals[ev], or the named value `key`.
struct ValueRef {
    int ev = -1;
    std::string_view key;
    constexpr bool Used() const { return ev >= 0 || !key.empty(); }
};

// --- The values' ranges -----------------------------------------------------------

// The range a stored value is accepted in, and the narrower one the panel's
// help advises.  Every value that enters (the panel's fields, a log line,
// --set, --settings, the settings file) is checked against the accepted
// range before any work, with the one message `RangeRefusal` makes.
struct ValueRange {
    long double lo = -kNoLimit;
    long double hi = kNoLimit;
    bool nonZero = false;  // 0 is refused even inside lo..hi
    long double adviseLo = 0;
    long double adviseHi = 0;  // advised lo..hi, when adviseHi > adviseLo
    std::string_view advised;  // or the advice as text (e.g. "1 - 9 (Odd)")
    static constexpr long double kNoLimit = std::numeric_limits<long double>::infinity();
    constexpr bool Accepts(long double v) const { return v >= lo && v <= hi && !(nonZero && v == 0); }
};

// A value a row declares: its own EffectVals entry (`key` "") or one of the
// named values it owns (whose key, type and default are its NamedValue): the
// label and number form its fields, its refusals and `--ranges` show it
// with, and the range it is accepted in.
struct DeclaredValue {
    std::string_view key;
    std::string_view label;
    PanelShow show = PanelShow::Int;
    ValueRange range;
    bool declared = false;
    constexpr bool HasRange() const {
        return range.nonZero || range.lo > -ValueRange::kNoLimit || range.hi < ValueRange::kNoLimit;
    }
};
inline constexpr std::size_t kMaxDeclared = kMaxOwnedValues + 1;

struct EffectRow {
    int number = -1;
    std::string_view name;  // tree leaf text, also the EffectNames entry
    EffectGroup group = EffectGroup::Filters;
    std::string_view menuItem;     // e.g. "Twist1"
    std::string_view shortcut;     // QKeySequence portable text, e.g. "Ctrl+Alt+Y"
    std::string_view menuLogName;  // name the menu command logs; empty when it keeps the choice
    int menuOrder = 0;             // place in its group's sub-menu, from 1
    EffectRoutine routine = nullptr;
    // What the routine receives, in its parameters' order, and the type
    // each parameter takes.
    std::array<ValueRef, kMaxReads> reads{};
    std::array<ValueType, kMaxReads> readTypes{};
    std::size_t readCount = 0;
    std::int32_t value = 0;  // EffectVals[number]'s default
    // The named values this effect owns, in settings-file order (others may
    // read them too); unused entries have no key.
    std::array<NamedValue, kMaxOwnedValues> owns{};
    PanelSpec panel;
    FieldCorrection correctFields = nullptr;
    ValueCorrection correctValues = nullptr;
    // What the log line holds after the name: literal text with slots such
    // as "{E6}" (EffectVals[6]) or "{F:UDPeakVal}"; "" for the name alone.
    std::optional<std::string_view> logSuffix;
    std::optional<Kernel3x3> kernel;  // the 3 x 3 filter it runs, where it is one
    unsigned flags = 0;
    // kOwnLogLine: the line its routine writes of its own (its dialog's
    // values) as a template, and the answers a line of it gives the dialog
    // when the replay runs the routine again.
    std::string_view ownLine;
    OwnLineAnswers ownLineAnswers = nullptr;
    // The values it owns (its own EffectVals entry and its named values):
    // their labels, forms and ranges.
    std::array<DeclaredValue, kMaxDeclared> declared{};

    constexpr bool Has(EffectFlag f) const { return (flags & f) != 0; }
};

// Every effect, in number order (EffectTable()[n].number == n).
std::span<const EffectRow> EffectTable();
// How many effects there are: the rows of the table.
inline int EffectCount() { return static_cast<int>(EffectTable().size()); }
// The row of effect n, nullptr outside the table.
const EffectRow* EffectRowOf(int n);
// The kernel of a fixed-kernel effect (0-5, 7-12), or nullopt.
std::optional<Kernel3x3> FixedKernel(int effectNumber);
// The declaration of a value (its owner's), or nullptr when nobody
// declares it.
const DeclaredValue* DeclarationOf(const ValueRef& v);
// The values row `e` reads, taken from `store` in the order of its reads.
std::array<long double, kMaxReads> ValuesRead(const EffectRow& e, const EffectStore& store);
