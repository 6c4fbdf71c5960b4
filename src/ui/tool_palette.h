#pragma once
// The tool box's drawing section: the eight tool buttons, the pen and brush
// colour buttons, the pen size field and the fill check box.  A thin view
// over DrawingTools: every click and edit goes to the model, and the view
// follows the model's changes (the eyedropper's colour, for one).

#include <QWidget>

#include "tools/drawing_tools.h"

class QAbstractButton;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QToolButton;

class ToolPalette : public QWidget {
    Q_OBJECT
public:
    ToolPalette(DrawingTools& tools, QWidget* parent = nullptr);

    // Shows the model's state.
    void Refresh();

    QToolButton* ToolButton(DrawingTool tool) const { return buttons_[static_cast<int>(tool)]; }
    QPushButton* PenButton() const { return bPen_; }
    QPushButton* BrushButton() const { return bBrush_; }
    QLineEdit* PenSizeField() const { return ePenSize_; }
    QCheckBox* FillBox() const { return cFill_; }

private:
    DrawingTools& tools_;
    QToolButton* buttons_[kToolCount] = {};
    QPushButton *bPen_, *bBrush_;
    QLineEdit* ePenSize_;
    QCheckBox* cFill_;
};
