#include "ui/tile_preview.h"

#include <new>

#include <QGuiApplication>
#include <QHideEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>

#include "effects/make_seamless.h"
#include "effects/quilt_seamless.h"
#include "effects/seam_meter.h"
#include "effects/tile_preview_model.h"
#include "core/qt_text.h"

TfTester::TfTester(QWidget* mainWindow) : QDialog(nullptr), mainWindow_(mainWindow) {
    setObjectName("TfTester");
    setWindowTitle("Test Tiles");
    Button1_ = new QPushButton("Close", this);
    Button1_->setObjectName("Button1");
    Button1_->setDefault(true);
    Button1_->setAutoDefault(true);
    connect(Button1_, &QPushButton::clicked, this, [this] { Button1Click(); });
    resize(640, 480);
}

void TfTester::ShowTiles(const TFastDIB& picture) {
    picture_ = picture;
    shows_ = PreviewShows::Picture;
    seamless_ = TFastDIB();
    seamlessMade_ = false;
    quilt_ = TFastDIB();
    quiltMade_ = false;
    // The seam score of what is shown, measured afresh at every showing.
    setWindowTitle(QText(TilePreviewCaption(MeasureSeam(picture_))));
    showMaximized();
    activateWindow();
    Button1_->setFocus();
    if (mainWindow_) {
        mainWindow_->setEnabled(false);
        mainWindow_->hide();
    }
    update();
}

void TfTester::paintEvent(QPaintEvent*) {
    // The canvas is allocated again only when the window size has changed.
    if (canvas_.Width() != width() || canvas_.Height() != height()) canvas_.Allocate(width(), height());
    // Bricks and half-drops repeat as a plain grid of their two-tile period.
    const TFastDIB& shown = ShownPicture();
    if (layout_ == TileLayout::Grid) RenderTilePreview(shown, canvas_, font());
    else RenderTilePreview(TileLayoutPeriod(shown, layout_), canvas_, font());
    RenderPreviewKeys(canvas_, font(), TilePreviewKeysText(shows_));
    QPainter painter(this);
    painter.drawImage(0, 0, canvas_.ConstView());
    PaintLayoutText(painter);
}

QString TfTester::LayoutText(TileLayout layout) {
    const char* name = layout == TileLayout::Brick ? "Brick" : layout == TileLayout::HalfDrop ? "Half-drop" : "Grid";
    return QString("Layout: %1   (keys: G grid, B brick, H half-drop)").arg(name);
}

void TfTester::SetLayout(TileLayout layout) {
    if (layout_ == layout) return;
    layout_ = layout;
    update();
}

// Bottom left, above the button's row: white on a black shadow, so it reads
// on any tile.
void TfTester::PaintLayoutText(QPainter& painter) {
    QFont small = font();
    small.setPointSize(10);
    painter.setFont(small);
    // With a height of 480, a button 24 high and a descent of 4, the baseline is 428: the letters
    // end at 432, 8 pixels above the button's top at 440.
    const int y = height() - 16 - Button1_->height() - painter.fontMetrics().descent() - 8;
    const QString text = LayoutText(layout_);
    painter.setPen(Qt::black);
    painter.drawText(kSampleTextLeft + 1, y + 1, text);
    painter.setPen(Qt::white);
    painter.drawText(kSampleTextLeft, y, text);
}

void TfTester::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_G: SetLayout(TileLayout::Grid); return;
        case Qt::Key_B: SetLayout(TileLayout::Brick); return;
        case Qt::Key_H: SetLayout(TileLayout::HalfDrop); return;
        case Qt::Key_M: NextShown(); return;
        default: QDialog::keyPressEvent(event);
    }
}

void TfTester::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    PlaceButton();
    update();
}

void TfTester::PlaceButton() {
    // Bottom centre, clear of both columns of sample text.
    Button1_->adjustSize();
    Button1_->move((width() - Button1_->width()) / 2, height() - Button1_->height() - 16);
}

void TfTester::Button1Click() { hide(); }

void TfTester::MakeSeamlessResult() {
    if (seamlessMade_) return;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        seamless_ = picture_;
        seamlessMade_ = !seamless_.Empty() && MakeSeamless(seamless_);
    } catch (const std::bad_alloc&) {  // no memory for the copy
        seamlessMade_ = false;
    }
    QGuiApplication::restoreOverrideCursor();
    if (!seamlessMade_) seamless_ = TFastDIB();
}

void TfTester::QuiltSeamlessResult() {
    if (quiltMade_) return;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        quilt_ = picture_;
        quiltMade_ = QuiltSeamless(quilt_, DefaultQuiltBand(quilt_.Width(), quilt_.Height()), 0);
    } catch (const std::bad_alloc&) {
        quiltMade_ = false;
    }
    QGuiApplication::restoreOverrideCursor();
    if (!quiltMade_) quilt_ = TFastDIB();
}

void TfTester::NextShown() {
    switch (NextPreviewShows(shows_)) {
        case PreviewShows::MakeSeamless:
        case PreviewShows::MakeSeamlessRefused:
            MakeSeamlessResult();
            shows_ = seamlessMade_ ? PreviewShows::MakeSeamless : PreviewShows::MakeSeamlessRefused;
            break;
        case PreviewShows::QuiltSeamless:
        case PreviewShows::QuiltSeamlessRefused:
            QuiltSeamlessResult();
            shows_ = quiltMade_ ? PreviewShows::QuiltSeamless : PreviewShows::QuiltSeamlessRefused;
            break;
        case PreviewShows::Picture: shows_ = PreviewShows::Picture; break;
    }
    // The caption's seam score is that of the tiles shown.
    setWindowTitle(QText(TilePreviewCaption(MeasureSeam(ShownPicture()))));
    update();
}

void TfTester::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    if (event->spontaneous()) return;  // minimised or the desktop switched: not closed
    // The QPointer turns null if the main window was destroyed meanwhile.
    if (mainWindow_) {
        mainWindow_->show();
        mainWindow_->setEnabled(true);
    }
    if (onClosed) onClosed();
}
