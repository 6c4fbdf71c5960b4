#pragma once
// TfGradient: the gradient designer, a view over GradientDesigner.  The
// preview shows the model's gradient control at 1:1; every edit goes to the
// model and the preview repaints from it.

#include <functional>

#include <QColor>
#include <QDialog>
#include <QPixmap>
#include <QString>

class GradientDesigner;
class TFastDIB;
class QComboBox;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QToolButton;

// The preview control `hGrad`: paints the model's bitmap, rendering it first
// when a setting or the size changed.
class GradientPreview : public QWidget {
    Q_OBJECT
public:
    explicit GradientPreview(QWidget* parent = nullptr) : QWidget(parent) {}
    void SetModel(GradientDesigner* model);
    // Follows the control's size and repaints.
    void Refresh();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    GradientDesigner* model_ = nullptr;
};

class TfGradient : public QDialog {
    Q_OBJECT
public:
    explicit TfGradient(QWidget* parent = nullptr);

    // Runs the designer modally on the model; `paste` is the main window's
    // Paste Gradient to Image (the bPaste button).  True when closed with OK.
    bool Run(GradientDesigner& model, const std::function<void()>& paste);

    // The colour dialog (cDlg): an invalid colour means Cancel.  Tests
    // replace it.
    std::function<QColor(const QColor& initial, QWidget* parent)> chooseColour;
    // The conversion message for a field that does not hold a whole number.
    std::function<void(const QString& text, QWidget* parent)> showError;

    QLineEdit* meWide() const { return meWide_; }
    QLineEdit* meHigh() const { return meHigh_; }
    QLineEdit* meAngle() const { return meAngle_; }
    QComboBox* cbStyle() const { return cbStyle_; }
    QPushButton* bFromCl() const { return bFromCl_; }
    QPushButton* bClTo() const { return bClTo_; }
    QToolButton* bPaste() const { return bPaste_; }
    QToolButton* bDefault() const { return bDefault_; }
    QPushButton* bOK() const { return bOK_; }
    GradientPreview* hGrad() const { return hGrad_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ShowModel();
    void ShowColours();
    void FitToPreview();
    void Typed(QLineEdit* field, const QString& text);
    void ChooseColour(bool begin);

    GradientDesigner* model_ = nullptr;
    std::function<void()> paste_;
    bool showing_ = false;
    QLineEdit *meWide_, *meHigh_, *meAngle_;
    QComboBox* cbStyle_;
    QPushButton *bFromCl_, *bClTo_, *bOK_;
    QToolButton *bPaste_, *bDefault_;
    QScrollArea* scroll_;
    GradientPreview* hGrad_;
};

// The gradient thumbnail imGrad's picture: the gradient stretched to
// side x side pixels.
QPixmap GradientThumbnailPixmap(const TFastDIB& gradient, int side = 65);
