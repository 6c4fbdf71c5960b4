#include "commands/panel_model.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/number_format.h"
#include "core/pixel_math.h"
#include "document/working_document.h"
#include "commands/catalogue.h"

namespace {

using Show = PanelShow;
using FieldSpec = PanelField;
constexpr int kFieldCount = kPanelFieldCount;

// ConfigurePanel compares the help text with these two to decide whether the default button shows,
// so a row's help must not repeat either of them.
constexpr std::string_view kNoSettings = "No User Settings";
constexpr std::string_view kChooseEffect = "Choose an effect...";

// The panel part of effect n's row, nullptr when it shows no fields.
const PanelSpec* FindRow(int n) {
    const EffectRow* e = EffectRowOf(n);
    return e && e->panel.Shown() ? &e->panel : nullptr;
}

long double ValueOf(const EffectStore& store, const PanelValue& ref) {
    if (ref.ev >= 0) return store.EffectVals[static_cast<std::size_t>(ref.ev)];
    return store.Get(*FindNamedValue(ref.key));
}

std::string Shown(const EffectStore& store, const PanelValue& ref, char decimal) {
    const long double v = ValueOf(store, ref);
    switch (ref.show) {
        case Show::Int: return std::to_string(static_cast<std::int64_t>(v));
        case Show::General15: return FormatGeneral15(v, decimal);
        case Show::Fixed2: return FormatFixed2(v, decimal);
        case Show::Rounded: return std::to_string(RoundHalfEven(v));
    }
    return {};
}

}  // namespace

PanelModel::PanelModel(WorkingDocument& doc, char decimal) : doc_(&doc), decimal_(decimal) {}

bool PanelModel::PeaksChecked() const { return doc_->UsePeaks; }
bool PanelModel::WrapChecked() const { return doc_->WrapAround; }

void PanelModel::SetPeaksChecked(bool checked) {
    doc_->UsePeaks = checked;
    // Refills the fields from the stored values, so text typed but not yet stored is replaced.
    ConfigurePanel(doc_->CurrentEffect, doc_->EffectLogName);
}

void PanelModel::SetWrapChecked(bool checked) { doc_->WrapAround = checked; }

bool PanelModel::HasParameters(int n) { return FindRow(n) != nullptr; }

void PanelModel::HideParameterFields() {
    // Changes visibility alone: texts, labels and scroll positions stay for the next time a
    // control is shown.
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

void PanelModel::ConfigurePanel(int n, std::string_view name) {
    const EffectStore& store = doc_->Params;
    if (const PanelSpec* row = FindRow(n)) {
        lblHelp = std::string(row->help);
        // The steps below only turn controls on, so without this the fields of the previous effect
        // would stay visible.
        HideParameterFields();
        PanelEdit* edits[kFieldCount] = {&eAmtMain, &eAmtSecond, &ePeaks2, &eHeight2, &eYPos};
        for (int i = 0; i < kFieldCount; ++i) {
            const FieldSpec& f = row->fields[static_cast<std::size_t>(i)];
            if (!f.value.Used()) continue;
            // The alternative value is taken when the field has one and peaks are off; a field
            // without one shows the same value either way.
            const bool alt = f.unpeaked.Used() && !doc_->UsePeaks;
            edits[i]->text = Shown(store, alt ? f.unpeaked : f.value, decimal_);
            edits[i]->label = std::string(alt ? f.unpeakedLabel : f.label);
            edits[i]->visible = true;
        }
        if (row->extras & kPeaksWrap) ckbxPeaksVisible = ckbxWrapVisible = true;
        if (row->extras & kScrollBars) {
            const int w = doc_->Display.Width(), h = doc_->Display.Height();
            // The range follows the picture's present size and the old position is pulled into it:
            // with a width of 640, a position of 700 becomes 640.
            sbLR = {-w, w, std::clamp(sbLR.position, -w, w), 16, true};
            sbUD = {-h, h, std::clamp(sbUD.position, -h, h), 16, true};
        }
        if (row->extras & kButtonNote) lblBtnVisible = true;
        if (!row->checkKey.empty()) {
            cbBump.caption = std::string(row->checkCaption);
            cbBump.checked = store.Get(*FindNamedValue(row->checkKey)) != 0;
            cbBump.visible = true;
        }
        // Runs after the help text was set from the row. An empty text differs from both fixed
        // messages, so the default button still appears below.
        if (row->extras & kClearHelp) lblHelp.clear();
    } else if (n == -1) {
        lblHelp = std::string(kChooseEffect);
        HideParameterFields();
    } else {
        lblHelp = std::string(kNoSettings);
        lblEffect = std::string(name);
        HideParameterFields();
    }
    // Has to follow the branches, since each of them hides the button through HideParameterFields.
    if (lblHelp != kNoSettings && lblHelp != kChooseEffect) btnDefaultVisible = true;
    lblEffect = std::string(name);
    doc_->host().SetStatusText(4, name.empty() ? std::string_view("Idle...") : name);
}

void PanelModel::DefaultClick() {
    const int n = doc_->CurrentEffect;
    if (n < 0 || n >= EffectCount()) return;
    EffectStore& store = doc_->Params;
    store.EffectVals[static_cast<std::size_t>(n)] = TheEffectStoreLayout().effectDefaults[static_cast<std::size_t>(n)];
    for (std::string_view key : DefaultExtrasOf(n)) {
        if (const auto ev = EffectValsIndex(key))
            store.EffectVals[static_cast<std::size_t>(*ev)] =
                TheEffectStoreLayout().effectDefaults[static_cast<std::size_t>(*ev)];
        else if (const NamedValue* v = FindNamedValue(key)) store.Set(*v, v->builtIn);
    }
    ConfigurePanel(n, EffectNames()[static_cast<std::size_t>(n)]);
}

bool PanelModel::StoreFields(int n) {
    const PanelSpec* row = FindRow(n);
    if (!row) return true;
    EffectStore& store = doc_->Params;
    PanelEdit* edits[kFieldCount] = {&eAmtMain, &eAmtSecond, &ePeaks2, &eHeight2, &eYPos};
    static constexpr int kMainFirst[kFieldCount] = {0, 1, 2, 3, 4};
    static constexpr int kSecondFirstOrder[kFieldCount] = {1, 0, 2, 3, 4};
    const int* order = (row->extras & kSecondFirst) ? kSecondFirstOrder : kMainFirst;
    for (int k = 0; k < kFieldCount; ++k) {
        const int i = order[k];
        const FieldSpec& f = row->fields[static_cast<std::size_t>(i)];
        if (!f.value.Used()) continue;
        const PanelValue& ref = (f.unpeaked.Used() && !doc_->UsePeaks) ? f.unpeaked : f.value;
        const std::string& text = edits[i]->text;
        const NamedValue* named = ref.ev >= 0 ? nullptr : FindNamedValue(ref.key);
        // The one reading of a stored value's text; a float the value's own
        // type cannot hold is refused like text that is not a number.
        const bool whole = ref.show == Show::Int || ref.show == Show::Rounded;
        const ValueReading r = ReadValueText(text, named ? named->type : ValueType::Int32,
                                             whole ? ValueText::Whole : ValueText::Decimal, decimal_);
        if (!r) {
            doc_->host().ShowError(whole ? InvalidIntegerMessage(text) : InvalidFloatMessage(text));
            return false;
        }
        if (named) store.Set(*named, r.value);
        else store.EffectVals[static_cast<std::size_t>(ref.ev)] = static_cast<std::int32_t>(r.value);
    }
    if (row->extras & kPenToTrace) store.Set("TrColVal", doc_->PenColor);
    if (!row->checkKey.empty()) store.Set(*FindNamedValue(row->checkKey), cbBump.checked ? 1 : 0);
    return true;
}

std::vector<std::string_view> DefaultExtrasOf(int n) {
    // The named values of the fields in field order (a sine wave's peaks and
    // wavelength both), the pen's trace colour, the check box's value, then
    // the other effects' EffectVals the fields show.
    static const std::vector<std::vector<std::string>> extras = [] {
        std::vector<std::vector<std::string>> all(EffectTable().size());
        for (const EffectRow& e : EffectTable()) {
            std::vector<std::string>& keys = all[static_cast<std::size_t>(e.number)];
            std::vector<std::string> others;
            for (const PanelField& f : e.panel.fields)
                for (const PanelValue* v : {&f.value, &f.unpeaked}) {
                    if (!v->key.empty()) keys.emplace_back(v->key);
                    else if (v->ev >= 0 && v->ev != e.number) others.push_back("EffectVals" + std::to_string(v->ev));
                }
            if (e.panel.extras & kPenToTrace) keys.emplace_back("TrColVal");
            if (!e.panel.checkKey.empty()) keys.emplace_back(e.panel.checkKey);
            keys.insert(keys.end(), others.begin(), others.end());
        }
        return all;
    }();
    std::vector<std::string_view> keys;
    if (n >= 0 && n < EffectCount())
        for (const std::string& k : extras[static_cast<std::size_t>(n)]) keys.push_back(k);
    return keys;
}
