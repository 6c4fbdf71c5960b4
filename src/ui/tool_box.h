#pragma once
// TfToolBox: the floating tool box.  It stays on top of the main window and
// shows the parameter panel of the chosen effect (a view over PanelModel),
// Apply, Undo and the colour-slider switch.  Its drawing tools and colour
// sliders live in their own sections.

#include <functional>

#include <QWidget>

class ColourSliders;
class PanelModel;
class WorkingDocument;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QToolButton;
class QVBoxLayout;
class Label3D;

// A colour slider's amount as shown beside it: "0" at the centre (255),
// "+20" to the right, "-20" to the left.
QString SliderAmountText(int position);

class TfToolBox : public QWidget {
    Q_OBJECT
public:
    // Its designed size: beside the main window at its designed place, and
    // clear of it.  The width is the frame's (the inside is as much
    // narrower as the frame takes), the heights the inside's.
    static constexpr int kDesignedWidth = 190;
    static constexpr int kHeightWithoutSliders = 270;
    static constexpr int kHeightWithSliders = 446;

    TfToolBox(PanelModel& panel, ColourSliders& sliders, QWidget* parent);

    // Shows the model's state (after ConfigurePanel, the Default button, ...).
    void Refresh();

    // Buttons the main window wires to its commands.
    std::function<void()> onApply;
    std::function<void()> onUndo;
    std::function<void()> onRedo;
    std::function<void()> onColours;
    std::function<void()> onClosedByUser;
    // The scroll bars moved the picture (Scroll effect).
    std::function<void()> onScrolled;
    // A slider preview started or ended: the main window disables itself.
    std::function<void(bool pending)> onPreviewPending;

    QScrollBar* Slider(int index) const { return sliders_[index]; }
    // The amount beside each slider, which can be typed.
    QLineEdit* SliderValue(int index) const { return sliderValues_[index]; }
    QPushButton* AcceptButton() const { return bGood_; }
    QPushButton* RejectButton() const { return bBad_; }

    // The section for the drawing tools and the colour sliders (empty until
    // those tools exist).
    QVBoxLayout* ToolsSection() const { return toolsSection_; }
    QWidget* ColoursPanel() const { return pnlColors_; }
    void SetColoursVisible(bool visible);
    bool ColoursVisible() const;
    // Blocks Apply, Undo and the drawing tools (while a slider preview is pending).
    void SetCommandsBlocked(bool blocked);

    QLineEdit* Field(const char* name) const;
    // Gives the keyboard to the panel: its first field shown, else Apply.
    void FocusPanel();

    // The live preview's switch under the effect's name, and what the
    // window does whenever a value of the panel changes (typing, the check
    // boxes, the Default button).
    QCheckBox* PreviewBox() const { return ckbxPreview_; }
    std::function<void()> onValuesChanged;

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void FitFrameToDesignedWidth();
    void ReadFieldsIntoModel();
    // The hint line in a colour that reads against the palette's window.
    void ShowHintInPaletteColour();
    // The constructor's steps, top to bottom.
    void BuildEffectBar(QVBoxLayout* root);
    void BuildFields(QVBoxLayout* params);
    void BuildCheckBoxes(QVBoxLayout* params);
    void BuildScrollBars(QVBoxLayout* params);
    void BuildHelpRow(QVBoxLayout* params);
    void BuildButtons(QVBoxLayout* root);
    void BuildColourPanel();
    void SliderMoved(int index, int position, bool released);
    void EndPreview();
    void AmountTyped(int index);

    PanelModel& panel_;
    ColourSliders& colourSliders_;
    QScrollBar* sliders_[6] = {};
    QPushButton *bGood_ = nullptr, *bBad_ = nullptr;
    Label3D* lblEffect_;
    // The inside's width last set to fit the frame to the designed width.
    int fittedWidth_ = 0;
    QLineEdit *eAmtMain_, *eAmtSecond_, *ePeaks2_, *eHeight2_, *eYPos_;
    QLabel *lblMain_, *lblSecond_, *lblPeaks2_, *lblHeight2_, *lYPos_;
    QCheckBox *ckbxPeaks_, *ckbxWrap_, *cbBump_;
    QCheckBox* ckbxPreview_ = nullptr;
    void ValuesChanged() {
        if (onValuesChanged) onValuesChanged();
    }
    QScrollBar *sbLR_, *sbUD_;
    QLabel *lblBtn_, *lblHelp_;
    QToolButton* btnDefault_;
    QPushButton *bGo2_, *SpeedButton1_, *bCols2_;
    QPushButton* bRedo2_ = nullptr;
    QVBoxLayout* toolsSection_;
    QWidget* pnlColors_;
    QWidget* pnlParams_;
    QLineEdit* sliderValues_[6] = {};
    bool refreshing_ = false;
    int lastLR_ = 0, lastUD_ = 0;
};
