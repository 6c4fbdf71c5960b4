#pragma once
// TfSelect: four buttons, each closing the dialog with its result code.

#include <QDialog>

class TfSelect : public QDialog {
    Q_OBJECT
public:
    explicit TfSelect(QWidget* parent = nullptr);
    // Shows the dialog; the pressed button's result (2 when closed).
    int Run();
};
