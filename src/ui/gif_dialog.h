#pragma once
// TfGif: the GIF transparency dialog, a view over GifTransparencyModel.

#include <QDialog>

class GifTransparencyModel;
class QPushButton;

class TfGif : public QDialog {
    Q_OBJECT
public:
    explicit TfGif(QWidget* parent = nullptr);
    // Shows the model's colour table; true with the model's answer set for
    // Button1 (yes) or Button2 (none), false for Button3 or closing.
    bool Run(GifTransparencyModel& model);

    QWidget* Swatches() const { return swatches_; }
    QPushButton* YesButton() const { return Button1_; }
    QPushButton* NoneButton() const { return Button2_; }
    QPushButton* CancelButton() const { return Button3_; }

private:
    GifTransparencyModel* model_ = nullptr;
    QWidget* swatches_;
    QPushButton *Button1_, *Button2_, *Button3_;
};
