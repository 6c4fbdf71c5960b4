#include "ui/tile_preview.h"

#include <QHideEvent>
#include <QPainter>
#include <QPushButton>

#include "effects/seam_meter.h"
#include "effects/tile_preview_model.h"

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
    // The seam score of what is shown, measured afresh at every showing.
    setWindowTitle(QString::fromStdString(TilePreviewCaption(MeasureSeam(picture_))));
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
    if (canvas_.Width() != width() || canvas_.Height() != height()) canvas_.Allocate(width(), height());
    RenderTilePreview(picture_, canvas_, font());
    QPainter painter(this);
    painter.drawImage(0, 0, canvas_.ConstView());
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

void TfTester::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    if (event->spontaneous()) return;  // minimised or the desktop switched: not closed
    if (mainWindow_) {
        mainWindow_->show();
        mainWindow_->setEnabled(true);
    }
    if (onClosed) onClosed();
}
