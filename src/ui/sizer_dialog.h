#pragma once
// TfrmSizer: the image size dialog, a view over SizerModel.

#include <functional>

#include <QDialog>

class SizerModel;
class QButtonGroup;
class QLabel;
class QMenu;
class QPoint;
class QLineEdit;
class QRadioButton;

class TfrmSizer : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSizer(QWidget* parent = nullptr);
    // Runs the dialog on the model; true on OK.
    bool Run(SizerModel& model);
    QLineEdit* WidthField() const { return meWidth_; }
    QLineEdit* HeightField() const { return meHeight_; }
    QLineEdit* PercentWidthField() const { return mePctWidth_; }
    QLineEdit* PercentHeightField() const { return mePctHeight_; }
    QRadioButton* Preset(int i) const;
    QRadioButton* PercentButton() const { return rbPct_; }
    QRadioButton* PixelButton() const { return rbPix_; }
    void ChooseCd(int index);  // 0 front, 1 back, 2 front 1/2
    // Receives the CD pop-up menu instead of showing it (for tests).
    std::function<void(QMenu&)> onCdMenu;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void ShowModel();
    void ShowCdMenu(const QPoint& at);
    bool LeaveField(QLineEdit* field);
    void FieldTyped(QLineEdit* field, const QString& text);

    SizerModel* model_ = nullptr;
    QButtonGroup* rgSizer_;
    QLineEdit *meWidth_, *meHeight_, *mePctWidth_, *mePctHeight_;
    QRadioButton *rbPix_, *rbPct_;
    QLabel* Label4_;
    bool showing_ = false;
};
