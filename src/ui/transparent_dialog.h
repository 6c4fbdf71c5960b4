#pragma once
// TfTrans: which colour Paste Transparent leaves out, a view over
// TransparentPasteModel.

#include <QDialog>

class TransparentPasteModel;
class QCheckBox;
class QFrame;
class QPushButton;
class QRadioButton;

class TfTrans : public QDialog {
    Q_OBJECT
public:
    explicit TfTrans(QWidget* parent = nullptr);
    // Shows the dialog on the model; true on OK.
    bool Run(TransparentPasteModel& model);

    QRadioButton* Normal() const { return rbNorm_; }
    QRadioButton* Pen() const { return rbPen_; }
    QRadioButton* Custom() const { return rbCustom_; }
    QFrame* Swatch() const { return Shape1_; }
    QCheckBox* ReSize() const { return cbReSize_; }
    QPushButton* OkButton() const { return btnOK_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowModel();
    TransparentPasteModel* model_ = nullptr;
    QRadioButton *rbNorm_, *rbPen_, *rbCustom_;
    QFrame* Shape1_;
    QCheckBox* cbReSize_;
    QPushButton *btnOK_, *btnCancel_;
};
