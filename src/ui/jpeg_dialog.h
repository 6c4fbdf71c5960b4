#pragma once
// TfJPGComp: the JPEG quality dialog, a view over JpegQualityModel.

#include <functional>

#include <QDialog>

class JpegQualityModel;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

class TfJPGComp : public QDialog {
    Q_OBJECT
public:
    explicit TfJPGComp(QWidget* parent = nullptr);
    // Shows the dialog on the model; true on OK.  Confirming or restoring the
    // value is the command's part.
    bool Run(JpegQualityModel& model);

    // Shows the conversion message for a field that holds no whole number; a
    // message box unless replaced (tests).
    std::function<void(const QString&)> onConversionError;

    QLineEdit* Field() const { return eCVal_; }
    QScrollBar* Slider() const { return sbCVal_; }
    QPushButton* OkButton() const { return BitBtn1_; }
    QPushButton* CancelButton() const { return BitBtn2_; }
    QPushButton* DefaultButton() const { return Button1_; }
    QCheckBox* LosslessBox() const { return cbLossless_; }

private:
    void ShowModel();

    JpegQualityModel* model_ = nullptr;
    QLineEdit* eCVal_;
    QScrollBar* sbCVal_;
    QCheckBox* cbLossless_;
    QLabel* losslessHint_;
    QPushButton *BitBtn1_, *BitBtn2_, *Button1_;
    bool showing_ = false;
};
