#pragma once
// TfFilter: the custom 3 x 3 filter dialog, a view over FilterModel.

#include <array>

#include <QDialog>

class FilterModel;
class QLineEdit;

class TfFilter : public QDialog {
    Q_OBJECT
public:
    explicit TfFilter(QWidget* parent = nullptr);
    // Shows the model's texts, runs the dialog, and on OK writes the texts back.
    bool Run(FilterModel& model);
    QLineEdit* Field(int i) { return fields_[static_cast<std::size_t>(i)]; }

private:
    std::array<QLineEdit*, 10> fields_{};
};
