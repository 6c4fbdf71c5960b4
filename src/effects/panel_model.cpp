/*
 * Drives the parameter panel from one table: a row gives, for an effect number, the edit fields to
 * show, the stored value behind each and its text form. ConfigurePanel writes store values into
 * the fields, StoreFields parses the fields back by the same rows, and DefaultClick resets the
 * store and then configures the panel again. The effect number also indexes EffectVals and selects
 * the entry of kDefaultExtras. An effect without a row has no fields, and StoreFields accepts it
 * at once.
 */
#include "effects/panel_model.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>

#include "core/number_format.h"
#include "core/pixel_math.h"
#include "document/working_document.h"
#include "effects/catalogue.h"

namespace {

// How a value is shown in its field, and therefore how it is read back:
// Int and Rounded as integers, General15 and Fixed2 as floating values.
enum class Show { Int, General15, Fixed2, Rounded };

// Points at one stored value, by index or by name. ValueOf and StoreFields test the index first,
// so a key given beside a non-negative ev would be ignored. The default, -1 with an empty key,
// marks an unused slot.
struct ValueRef {
    int ev = -1;            // EffectVals index, or
    std::string_view key;   // a named value of the store
    Show show = Show::Int;
    constexpr bool Used() const { return ev >= 0 || !key.empty(); }
};
constexpr ValueRef EV(int n) { return {n, {}, Show::Int}; }
constexpr ValueRef Named(std::string_view key, Show show = Show::Int) { return {-1, key, show}; }

// One edit field of a row. A default one has an unused value, which is how ConfigurePanel and
// StoreFields pass over the slots a row does not fill.
struct FieldSpec {
    ValueRef value;
    std::string_view label;
    // Sine waves with "Use Peaks" cleared show the wavelength instead.
    ValueRef unpeaked;
    std::string_view unpeakedLabel;
};
constexpr FieldSpec F(ValueRef v, std::string_view label) { return {v, label, {}, {}}; }
// A field that switches between two stored values with the document's UsePeaks. Both are
// General15, so the text is parsed as a decimal in either state.
constexpr FieldSpec Peaks(std::string_view peaks, std::string_view wave) {
    return {Named(peaks, Show::General15), "Peaks", Named(wave, Show::General15), "Wavelength"};
}

// Bits to be combined with |, so each needs its own power of two: kPeaksWrap | kSecondFirst is 17,
// and both tests still succeed on it.
enum Extra : unsigned {
    kPeaksWrap = 1,    // ckbxPeaks and ckbxWrap shown
    kScrollBars = 2,   // sbLR and sbUD shown, ranged by the display
    kButtonNote = 4,   // lblBtn shown
    kClearHelp = 8,    // the help line is emptied after the row
    kSecondFirst = 16, // Apply reads eAmtSecond before eAmtMain
    kPenToTrace = 32,  // Apply stores the pen colour as TrColVal
};

// The order is binding: a field's index in its row picks the control, and the edits arrays in
// ConfigurePanel and StoreFields must list the controls in this same order.
constexpr int kFieldCount = 5;  // eAmtMain, eAmtSecond, ePeaks2, eHeight2, eYPos

// What the panel shows and reads for one effect number. The bump check box depends on bumpKey
// alone; a caption without a key shows nothing.
struct PanelRow {
    int n = -1;
    std::string_view help;
    std::array<FieldSpec, kFieldCount> fields{};
    unsigned extras = 0;
    std::string_view bumpCaption;  // cbBump shown with this caption, checked from
    std::string_view bumpKey;      // this Boolean value (and read back into it)
};

// Fills the slots from index 0 and leaves the rest unused. The list must not be longer than
// kFieldCount, as the loop does not test for it; the row for effect 57 uses all five.
PanelRow Row(int n, std::string_view help, std::initializer_list<FieldSpec> fields, unsigned extras = 0,
             std::string_view bumpCaption = {}, std::string_view bumpKey = {}) {
    PanelRow r;
    r.n = n;
    r.help = help;
    std::size_t i = 0;
    for (const FieldSpec& f : fields) r.fields[i++] = f;
    r.extras = extras;
    r.bumpCaption = bumpCaption;
    r.bumpKey = bumpKey;
    return r;
}

const Show G15 = Show::General15;

// One row per effect with fields.  The same rows drive ConfigurePanel, the
// fields Apply reads and the values they are stored into.
const PanelRow kRows[] = {
    Row(6, "Range: 1 - 510", {F(EV(6), "Lightness")}),
    Row(13, "Range: 1 - 5", {F(EV(13), "Blurriness")}),
    Row(15, "Range: 1 - Height", {Peaks("UDPeakVal", "UDWavVal"), F(EV(15), "Height")}, kPeaksWrap | kSecondFirst),
    Row(16, "Range: 1 - Width", {Peaks("LRPeakVal", "LRWavVal"), F(EV(16), "Height")}, kPeaksWrap | kSecondFirst),
    Row(17, "Range: 1 - Width",
        {F(Named("UDPeakVal", G15), "Peaks U/D"), F(EV(15), "Height"), F(Named("LRPeakVal", G15), "Peaks L/R"),
         F(EV(16), "Height")},
        kClearHelp),
    Row(18, "Range: 1 - 500", {F(EV(18), "Looseness")}),
    Row(19, "Range: 0.01 - 5.00", {F(Named("FishVal", Show::Fixed2), "Magnification")}),
    Row(21, "Range: 1 - 9 (Odd)", {F(EV(21), "Thickness")}),
    Row(22, "Range: 1 - 100", {F(EV(22), "Size Difference")}),
    Row(23, "Range: 2 - 30", {F(EV(23), "Size of Cell")}),
    Row(24, "Range: 4 - 40", {F(EV(24), "Size of Circle")}),
    Row(25, "Range: 1 - 500", {F(EV(25), "Noisiness")}),
    Row(26, "Range: 1 - 250", {F(EV(26), "Scatterosity")}),
    Row(27, "Range: 1 - 200", {F(EV(27), "SwizzleWidth")}),
    Row(28, "Range: 10 - 30", {F(EV(28), "Brightness")}),
    Row(29, "Marble Ctls",
        {F(EV(29), "Graininess"), F(Named("ScaleVal", G15), "Scale"), F(Named("TurbVal"), "Turbulence")}),
    Row(30, "Range: 1 - 8", {F(EV(30), "Bits to Rotate")}),
    Row(37, "Exchg Pen < Brush", {F(EV(37), "Tolerance Amt")}),
    Row(43, "Range: 1 - 359", {F(EV(43), "Angle")}),
    Row(45, "Range: 1 - Width", {F(EV(45), "Scroll Amt")}, kScrollBars),
    Row(46, "Range: 3 - 30", {F(EV(46), "Size of Cell")}),
    Row(47, "Range: 1 - 50", {F(EV(47), "Number of Bars")}),
    Row(49, "Range: 1 - 99", {F(EV(49), "% of Gradient")}),
    Row(50, "Range: 1 - 99", {F(EV(50), "% of Buffer")}),
    Row(51, "Range: 1 - 45", {F(EV(51), "Edge Size")}, kButtonNote),
    Row(52, "Lower = Smoother", {F(EV(52), "Graininess")}),
    Row(53, "-Width/Hgt to Width/Hgt",
        {F(Named("UDSBlurBuf"), "U/D Amount"), F(EV(53), "L/R Amount"), F(Named("SBlurReps"), "Repetitions")},
        kSecondFirst),
    Row(54, "-Width/Hgt to Width/Hgt",
        {F(Named("UDSBlurSelf"), "U/D Amount"), F(EV(54), "L/R Amount"), F(Named("SBlurReps"), "Repetitions")},
        kSecondFirst),
    Row(55, "-Width/Hgt to Width/Hgt", {F(Named("UDWatBuf"), "U/D Amount"), F(EV(55), "L/R Amount")}, kSecondFirst),
    Row(56, "-Width/Hgt to Width/Hgt", {F(Named("UDWatSelf"), "U/D Amount"), F(EV(56), "L/R Amount")},
        kSecondFirst),
    Row(57, "Hue 0 - 360",
        {F(EV(57), "Radius"), F(Named("NovaSpok"), "Spokes"), F(Named("NovaHue"), "Random Hue"),
         F(Named("NovaX"), "X Pos"), F(Named("NovaY"), "Y Pos")}),
    Row(58, "Azimuth is Angle",
        {F(EV(58), "Azimuth"), F(Named("HytEl"), "Elevation"), F(Named("HytDp"), "Depth")}, 0, "Bump Map",
        "HytBm"),
    Row(59, "Split offset", {F(EV(59), "Split Amount")}),
    Row(60, "Bluriness", {F(EV(60), "Blur Amount")}),
    Row(61, "Default is Black", {F(EV(61), "Intensity")}, kPenToTrace, "Use Pen Color", "TrUseVal"),
    Row(62, "Width of Ripple", {F(EV(62), "Amount")}),
    Row(63, "Width of Seam", {F(EV(63), "Amount")}),
    Row(64, "Phase is Shift Point",
        {F(EV(64), "Amplitude"), F(Named("WvLenVal"), "Wave Length"), F(Named("WvPhsVal", Show::Rounded), "Phase")},
        0, "Reflective", "WvRflVal"),
    Row(65, "Angle is Amount of Effect",
        {F(EV(65), "Angle"), F(Named("WhPchVal", Show::Fixed2), "Pinch (-1 to 1)"),
         F(Named("WhRadVal", Show::Fixed2), "Radius (0 to 2)")}),
};

// The further values the "D" button restores with EffectVals[n].
struct DefaultExtras {
    int n;
    std::array<std::string_view, 4> keys;
};
// An entry may mix names of EffectVals slots with named values, since DefaultClick tries both
// lookups. Effect 17 lists slots 15 and 16 because its two Height fields show them. Shorter lists
// leave empty keys at the end, which the readers skip.
const DefaultExtras kDefaultExtras[] = {
    {15, {"UDPeakVal", "UDWavVal"}},
    {16, {"LRPeakVal", "LRWavVal"}},
    {17, {"UDPeakVal", "LRPeakVal", "EffectVals15", "EffectVals16"}},
    {19, {"FishVal"}},
    {29, {"ScaleVal", "TurbVal"}},
    {53, {"UDSBlurBuf", "SBlurReps"}},
    {54, {"UDSBlurSelf", "SBlurReps"}},
    {55, {"UDWatBuf"}},
    {56, {"UDWatSelf"}},
    {57, {"NovaSpok", "NovaHue", "NovaX", "NovaY"}},
    {58, {"HytEl", "HytDp", "HytBm"}},
    {61, {"TrColVal", "TrUseVal"}},
    {64, {"WvLenVal", "WvPhsVal", "WvRflVal"}},
    {65, {"WhPchVal", "WhRadVal"}},
};

// These two texts also act as states: ConfigurePanel compares the help line with them to decide on
// the default button, so no row's help may equal either.
constexpr std::string_view kNoSettings = "No User Settings";
constexpr std::string_view kChooseEffect = "Choose an effect...";

// Returns a pointer into the static table, or null for an effect without fields and for -1. If a
// number were listed twice, the first row would win.
const PanelRow* FindRow(int n) {
    for (const PanelRow& r : kRows)
        if (r.n == n) return &r;
    return nullptr;
}

long double ValueOf(const EffectStore& store, const ValueRef& ref) {
    if (ref.ev >= 0) return store.EffectVals[static_cast<std::size_t>(ref.ev)];
    // The lookup is dereferenced untested, so each key used in kRows must be a name that
    // FindNamedValue knows.
    return store.Get(*FindNamedValue(ref.key));
}

std::string Shown(const EffectStore& store, const ValueRef& ref, char decimal) {
    const long double v = ValueOf(store, ref);
    switch (ref.show) {
        // The cast drops a fraction where Rounded goes to the nearest integer: 2.7 would give 2
        // here and 3 there. StoreFields reads both back as whole numbers, so a phase of 2.7 shown
        // as 3 is stored as 3.
        case Show::Int: return std::to_string(static_cast<std::int64_t>(v));
        case Show::General15: return FormatGeneral15(v, decimal);
        case Show::Fixed2: return FormatFixed2(v, decimal);
        case Show::Rounded: return std::to_string(RoundHalfEven(v));
    }
    return {};
}

// A parsed float that the value's own type cannot hold is refused like text
// that is not a number, rather than stored as infinity.
}  // namespace

// Only a pointer is kept, so the document must outlive the model. The same decimal character is
// used for showing and for parsing, which keeps the fields readable by StoreFields.
PanelModel::PanelModel(WorkingDocument& doc, char decimal) : doc_(&doc), decimal_(decimal) {}

bool PanelModel::PeaksChecked() const { return doc_->UsePeaks; }
bool PanelModel::WrapChecked() const { return doc_->WrapAround; }

// The panel is configured again because effects 15 and 16 swap their Peaks field for Wavelength.
// This refills the fields from the store, so text typed but not yet stored is replaced.
void PanelModel::SetPeaksChecked(bool checked) {
    doc_->UsePeaks = checked;
    ConfigurePanel(doc_->CurrentEffect, doc_->EffectLogName);
}

void PanelModel::SetWrapChecked(bool checked) { doc_->WrapAround = checked; }

bool PanelModel::HasParameters(int n) { return FindRow(n) != nullptr; }

// Clears visibility only; texts, the check mark and the scroll positions stay, and ConfigurePanel
// relies on the kept positions when it clamps them.
void PanelModel::HideParameterFields() {
    for (PanelEdit* e : {&eAmtMain, &eAmtSecond, &ePeaks2, &eHeight2, &eYPos}) e->visible = false;
    ckbxWrapVisible = false;
    ckbxPeaksVisible = false;
    btnDefaultVisible = false;
    sbUD.visible = false;
    sbLR.visible = false;
    lblBtnVisible = false;
    cbBump.visible = false;
    lblHelpVisible = true;
}

// Three cases: an effect with a row, -1 for no effect chosen, and any other number as an effect
// without settings. Each branch hides all the controls first, so nothing of the previous effect
// remains visible.
void PanelModel::ConfigurePanel(int n, std::string_view name) {
    const EffectStore& store = doc_->Params;
    if (const PanelRow* row = FindRow(n)) {
        lblHelp = std::string(row->help);
        HideParameterFields();
        PanelEdit* edits[kFieldCount] = {&eAmtMain, &eAmtSecond, &ePeaks2, &eHeight2, &eYPos};
        for (int i = 0; i < kFieldCount; ++i) {
            const FieldSpec& f = row->fields[static_cast<std::size_t>(i)];
            if (!f.value.Used()) continue;
            // StoreFields makes the same choice from UsePeaks, so the text goes back into the
            // value it was shown from.
            const bool alt = f.unpeaked.Used() && !doc_->UsePeaks;
            edits[i]->text = Shown(store, alt ? f.unpeaked : f.value, decimal_);
            edits[i]->label = std::string(alt ? f.unpeakedLabel : f.label);
            edits[i]->visible = true;
        }
        if (row->extras & kPeaksWrap) ckbxPeaksVisible = ckbxWrapVisible = true;
        if (row->extras & kScrollBars) {
            const int w = doc_->Display.Width(), h = doc_->Display.Height();
            // The range follows the display's present size, and the old position is pulled into
            // it: 500 left from a wider display becomes 300 at a width of 300.
            sbLR = {-w, w, std::clamp(sbLR.position, -w, w), 16, true};
            sbUD = {-h, h, std::clamp(sbUD.position, -h, h), 16, true};
        }
        if (row->extras & kButtonNote) lblBtnVisible = true;
        if (!row->bumpKey.empty()) {
            cbBump.caption = std::string(row->bumpCaption);
            cbBump.checked = store.Get(*FindNamedValue(row->bumpKey)) != 0;
            cbBump.visible = true;
        }
        if (row->extras & kClearHelp) lblHelp.clear();
    } else if (n == -1) {
        lblHelp = std::string(kChooseEffect);
        HideParameterFields();
    } else {
        lblHelp = std::string(kNoSettings);
        lblEffect = std::string(name);
        HideParameterFields();
    }
    // The help line cleared for effect 17 differs from both texts, so that effect gets its default
    // button as well.
    if (lblHelp != kNoSettings && lblHelp != kChooseEffect) btnDefaultVisible = true;
    lblEffect = std::string(name);
    doc_->host().SetStatusText(4, name.empty() ? std::string_view("Idle...") : name);
}

void PanelModel::DefaultClick() {
    const int n = doc_->CurrentEffect;
    // Keeps -1, no effect chosen, and numbers past the tables from being used as an index below.
    if (n < 0 || n >= kEffectCount) return;
    EffectStore& store = doc_->Params;
    store.EffectVals[static_cast<std::size_t>(n)] = kEffectValDefaults[static_cast<std::size_t>(n)];
    for (const DefaultExtras& d : kDefaultExtras) {
        if (d.n != n) continue;
        for (std::string_view key : d.keys) {
            if (key.empty()) continue;
            // The index lookup comes first; only a key that names no EffectVals slot is looked up
            // as a named value, which carries its own default in builtIn.
            if (const auto ev = EffectValsIndex(key))
                store.EffectVals[static_cast<std::size_t>(*ev)] = kEffectValDefaults[static_cast<std::size_t>(*ev)];
            else if (const NamedValue* v = FindNamedValue(key))
                store.Set(*v, v->builtIn);
        }
    }
    // The fields still show the old values at this point; configuring again refills them from the
    // store.
    ConfigurePanel(n, EffectNames()[static_cast<std::size_t>(n)]);
}

// Parses the visible texts into the store, reading each field by the form in which ConfigurePanel
// showed it. False means that a text was refused and the message has been shown.
bool PanelModel::StoreFields(int n) {
    const PanelRow* row = FindRow(n);
    if (!row) return true;
    EffectStore& store = doc_->Params;
    PanelEdit* edits[kFieldCount] = {&eAmtMain, &eAmtSecond, &ePeaks2, &eHeight2, &eYPos};
    static constexpr int kMainFirst[kFieldCount] = {0, 1, 2, 3, 4};
    static constexpr int kSecondFirstOrder[kFieldCount] = {1, 0, 2, 3, 4};
    // The order can be noticed: fields are stored one at a time and the first refused text ends
    // the loop, so it decides which message appears and which values have been stored by then.
    const int* order = (row->extras & kSecondFirst) ? kSecondFirstOrder : kMainFirst;
    for (int k = 0; k < kFieldCount; ++k) {
        const int i = order[k];
        const FieldSpec& f = row->fields[static_cast<std::size_t>(i)];
        if (!f.value.Used()) continue;
        const ValueRef& ref = (f.unpeaked.Used() && !doc_->UsePeaks) ? f.unpeaked : f.value;
        const std::string& text = edits[i]->text;
        // Null stands for an EffectVals field from here on, with Int32 as its type, so a key that
        // is not found must not occur in kRows.
        const NamedValue* named = ref.ev >= 0 ? nullptr : FindNamedValue(ref.key);
        const bool whole = ref.show == Show::Int || ref.show == Show::Rounded;
        const ValueReading r = ReadValueText(text, named ? named->type : ValueType::Int32,
                                             whole ? ValueText::Whole : ValueText::Decimal, decimal_);
        if (!r) {
            doc_->host().ShowError(whole ? InvalidIntegerMessage(text) : InvalidFloatMessage(text));
            return false;
        }
        if (named)
            store.Set(*named, r.value);
        else
            store.EffectVals[static_cast<std::size_t>(ref.ev)] = static_cast<std::int32_t>(r.value);
    }
    // Reached only when all the fields were accepted, so a refused text leaves the trace colour
    // and the check box value as they were.
    if (row->extras & kPenToTrace) store.TrColVal = doc_->PenColor;
    if (!row->bumpKey.empty()) store.Set(*FindNamedValue(row->bumpKey), cbBump.checked ? 1 : 0);
    return true;
}

// Gives the keys in table order, without the empty ones; effect 17 yields four, an effect with no
// entry an empty list. EffectVals[n] itself, which DefaultClick also resets, is not included.
std::vector<std::string_view> DefaultExtrasOf(int n) {
    std::vector<std::string_view> keys;
    for (const DefaultExtras& d : kDefaultExtras)
        if (d.n == n)
            for (std::string_view k : d.keys)
                if (!k.empty()) keys.push_back(k);
    return keys;
}
