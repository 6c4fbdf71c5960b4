#pragma once
// TfGradMulti: the multi-gradient designer, a view over MultiGradientModel.
// The bar pSides carries the two handles pL and pR (12 pixels wide, each
// with its colour panel pLClr / pRClr); dragging a colour panel moves its
// handle, double-clicking it (or the bar) picks a colour; Image1 previews
// the ramp at the designer's size.

#include <functional>
#include <optional>

#include <QDialog>

#include "core/colour.h"
#include "gradients/multi_gradient_model.h"

class QFrame;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class MultiGradientPreview;
class MultiHandlePanel;

class TfGradMulti : public QDialog {
    Q_OBJECT
public:
    explicit TfGradMulti(QWidget* parent = nullptr);
    // Shows the designer modally on the model; true on OK.  OK closes the
    // dialog only when the fields hold a size the program can make.
    bool Run(MultiGradientModel& model);

    // The colour dialog (ColorDialog1); QColorDialog unless replaced (tests).
    std::function<std::optional<TColor>(TColor initial)> chooseColour;
    // Shows a conversion or refusal message; a message box unless replaced.
    std::function<void(const QString&)> onMessage;

    QLineEdit* WideField() const { return eWide_; }
    QLineEdit* HighField() const { return eHigh_; }
    QPushButton* OkButton() const { return Button1_; }
    QWidget* Bar() const;
    QWidget* Handle(MultiHandle h) const;
    // The colour panel inside a handle (what the mouse presses).
    QWidget* HandleColour(MultiHandle h) const;
    QLabel* LeftLabel() const { return lLeft_; }
    QLabel* RightLabel() const { return lRight_; }
    QWidget* Preview() const;

private:
    friend class MultiHandlePanel;
    // The constructor's steps.
    void BuildFields(QGridLayout* root);
    void BuildBarAndPreview(QGridLayout* root);
    void BuildHint(QGridLayout* root);
    void UseStandardDialogs();
    void WireHandles();
    void WireFields();
    void ShowModel();
    void PickColour(MultiHandle h);
    void Pressed(MultiHandle h, QPoint global);
    void Moved(MultiHandle h, QPoint global);
    void Released(MultiHandle h);

    MultiGradientModel* model_ = nullptr;
    QLineEdit *eWide_, *eHigh_;
    QPushButton* Button1_;
    QFrame* pSides_;
    MultiHandlePanel *pL_, *pR_;
    QLabel *lLeft_, *lRight_;
    MultiGradientPreview* Image1_;
    QScrollArea* scroll_;
    bool showing_ = false;
    int dragStartX_ = 0, dragStartLeft_ = 0;
};
