#include "ui/tile_preview.h"

#include <QGuiApplication>
#include <QHideEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>

#include "effects/make_seamless.h"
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
    shows_ = PreviewShows::Picture;
    seamless_ = TFastDIB();
    seamlessMade_ = false;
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
    RenderTilePreview(ShownPicture(), canvas_, font());
    RenderPreviewKeys(canvas_, font(), TilePreviewKeysText(shows_));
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

void TfTester::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_M && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        ToggleMakeSeamless();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TfTester::ToggleMakeSeamless() {
    if (shows_ == PreviewShows::MakeSeamless) {
        shows_ = PreviewShows::Picture;
    } else {
        if (!seamlessMade_) {
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
            seamless_ = picture_;
            seamlessMade_ = !seamless_.Empty() && MakeSeamless(seamless_);
            QGuiApplication::restoreOverrideCursor();
            if (!seamlessMade_) seamless_ = TFastDIB();
        }
        shows_ = seamlessMade_ ? PreviewShows::MakeSeamless : PreviewShows::MakeSeamlessRefused;
    }
    update();
}

void TfTester::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    if (event->spontaneous()) return;  // minimised or the desktop switched: not closed
    if (mainWindow_) {
        mainWindow_->show();
        mainWindow_->setEnabled(true);
    }
    if (onClosed) onClosed();
}
