/*
 * Shows a model's colours as clickable swatches in a fixed-size dialog and reports how the dialog
 * ended. Run lends the model for one exec; the swatch widget holds the address of the dialog's
 * pointer, so it sees each new model and the null between runs. A click reaches the model at once,
 * even if Cancel follows, while the answer is set only after the dialog has closed.
 */
#include "ui/gif_dialog.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include "io/gif_transparency_model.h"

namespace {

// The 256 swatches painted in one widget whose coordinates are the dialog's
// client coordinates, so a click position goes to the model unchanged.
class SwatchGrid : public QWidget {
public:
    SwatchGrid(GifTransparencyModel** model, QWidget* parent) : QWidget(parent), model_(model) {
        setObjectName("Swatches");
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        if (!*model_) return;
        const GifTransparencyModel& m = **model_;
        for (int i = 0; i < GifTransparencyModel::kSwatches; ++i) {
            const auto r = GifTransparencyModel::SwatchRect(i);
            const TPixel24 c = m.SwatchColour(i);
            p.fillRect(r.left, r.top, r.width, r.height, QColor(c.r, c.g, c.b));
        }
        // An index of kSwatches or above matches no swatch, so no border is drawn.
        if (m.ChosenIndex() < GifTransparencyModel::kSwatches) {
            const auto r = GifTransparencyModel::SwatchRect(m.ChosenIndex());
            // The channel sum runs from 0 to 765 and switches just above the middle: (200, 150,
            // 100) gives 450 and a black border, (100, 100, 100) gives 300 and a white one.
            const TPixel24 c = m.SwatchColour(m.ChosenIndex());
            // A solid border that shows on light and dark swatches alike.
            p.setPen(QPen(c.r + c.g + c.b > 384 ? Qt::black : Qt::white, 1));
            p.drawRect(r.left, r.top, r.width - 1, r.height - 1);
        }
    }
    void mousePressEvent(QMouseEvent* event) override {
        if (!*model_ || event->button() != Qt::LeftButton) return;
        const QPoint at = event->position().toPoint();
        (*model_)->Click(at.x(), at.y());
        // Repaints the whole grid, as the border may leave one swatch and appear on another.
        update();
    }

private:
    GifTransparencyModel** model_;
};

}  // namespace

TfGif::TfGif(QWidget* parent) : QDialog(parent) {
    setObjectName("TfGif");
    setWindowTitle("GIF Transparency");
    setFixedSize(GifTransparencyModel::kClientWidth, GifTransparencyModel::kClientHeight);
    swatches_ = new SwatchGrid(&model_, this);
    swatches_->setGeometry(0, 0, 280, GifTransparencyModel::kClientHeight);
    // Under the buttons, a few words on what to do.
    auto* hint = new QLabel("Click a colour to make it transparent. Yes uses it; None: no transparency.", this);
    hint->setObjectName("lblHint");
    hint->setWordWrap(true);
    hint->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont small = hint->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    hint->setFont(small);
    hint->setGeometry(282, 112, GifTransparencyModel::kClientWidth - 284, GifTransparencyModel::kClientHeight - 116);
    Button1_ = new QPushButton("&Yes", this);
    Button1_->setObjectName("Button1");
    Button1_->setToolTip("Make the chosen colour transparent");
    Button2_ = new QPushButton("&None", this);
    Button2_->setObjectName("Button2");
    Button2_->setToolTip("Save without a transparent colour");
    Button3_ = new QPushButton("&Cancel", this);
    Button3_->setObjectName("Button3");
    Button3_->setToolTip("Do not save");
    int top = 8;
    for (QPushButton* b : {Button1_, Button2_, Button3_}) {
        // The tops are 8, 42 and 76, so the last button ends at 102, above the hint at 112.
        b->setGeometry(284, top, 56, 26);
        top += 34;
    }
    // These codes are what Run tells apart. Escape or closing the window yields 0, which Run
    // handles like the 2 of Cancel.
    connect(Button1_, &QPushButton::clicked, this, [this] { done(1); });
    connect(Button2_, &QPushButton::clicked, this, [this] { done(7); });
    connect(Button3_, &QPushButton::clicked, this, [this] { done(2); });
}

bool TfGif::Run(GifTransparencyModel& model) {
    model_ = &model;
    swatches_->update();
    const int result = exec();
    // Cleared before returning, so a later paint or click cannot reach a model the caller may have
    // destroyed.
    model_ = nullptr;
    if (result == 1) model.SetAnswer(GifTransparencyModel::Answer::Transparent);
    else if (result == 7) model.SetAnswer(GifTransparencyModel::Answer::Opaque);
    return result == 1 || result == 7;
}
