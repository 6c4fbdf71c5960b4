#pragma once
// TfText: the text tool's dialog, a view over TextDialogModel.  Every edit
// goes to the model; the widgets show what the model holds.

#include <functional>

#include <QColor>
#include <QDialog>

#include "core/colour.h"

class TextDialogModel;
class QGridLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

// The sample's background for a text colour: black behind light colours,
// white behind dark ones, so the letters always stand out.
QColor SampleBackground(TColor text);

class TfText : public QDialog {
    Q_OBJECT
public:
    explicit TfText(QWidget* parent = nullptr);
    // Shows the dialog on the model; true on OK.
    bool Run(TextDialogModel& model);

    // Shows the size conversion message; a message box unless replaced.
    std::function<void(const QString&)> onConversionError;

    QLineEdit* FontName() const { return eFontName_; }
    QListWidget* Fonts() const { return lbFonts_; }
    QListWidget* Styles() const { return lbStyle_; }
    QLineEdit* Size() const { return eSize_; }
    QListWidget* Sizes() const { return lbSize_; }
    QPlainTextEdit* Memo() const { return Memo1_; }
    QLabel* Sample() const { return tPnl1_; }
    QRadioButton* Alignment(int i) const { return align_[i]; }
    QPushButton* OkButton() const { return BitBtn1_; }
    QPushButton* ColourButton() const { return bColor_; }

private:
    // The constructor's steps, in the order the widgets are made.
    void BuildLists(QGridLayout* grid);
    void BuildSample(QGridLayout* grid);
    void BuildMemo(QGridLayout* grid);
    void BuildButtons(QGridLayout* grid);
    void ConnectEdits();
    void ShowModel();
    void ShowSample();
    void Report(const std::optional<std::string>& error);

    TextDialogModel* model_ = nullptr;
    bool showing_ = false;
    QLineEdit *eFontName_, *eStyle_, *eSize_;
    QListWidget *lbFonts_, *lbStyle_, *lbSize_;
    QLabel* tPnl1_;
    QPlainTextEdit* Memo1_;
    QRadioButton* align_[3];
    QPushButton *bColor_, *BitBtn1_, *BitBtn2_;
};
