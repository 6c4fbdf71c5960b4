#pragma once
// TfTester: the tile preview.  A maximised window that shows the picture laid
// edge to edge with sample text over it.  While it is shown the main window
// is hidden and disabled (the main window's own hide handling hides the tool
// box); hiding the preview, by its button, the Enter or Escape key or its
// close box, shows and enables the main window again.
//
// It has no parent: a window whose parent is disabled is disabled with it.
// The owner deletes it.

#include <functional>

#include <QDialog>
#include <QPointer>

#include "core/fast_dib.h"
#include "effects/tile_preview_keys.h"
#include "effects/tile_layout.h"

class QPushButton;

class TfTester : public QDialog {
    Q_OBJECT
public:
    explicit TfTester(QWidget* mainWindow);

    // Shows the preview of `picture` (a copy is kept), maximised, then
    // disables and hides the main window.
    void ShowTiles(const TFastDIB& picture);

    // Called after the preview hid and the main window is shown again.
    std::function<void()> onClosed;

    QPushButton* Button() const { return Button1_; }
    const TFastDIB& Picture() const { return picture_; }
    // What the tiles show: the picture, its Make Seamless result after M,
    // its Quilt Seamless result after M again.
    PreviewShows Shows() const { return shows_; }
    const TFastDIB& ShownPicture() const {
        return shows_ == PreviewShows::MakeSeamless    ? seamless_
               : shows_ == PreviewShows::QuiltSeamless ? quilt_
                                                       : picture_;
    }

    // The layout shown: the grid at first; the keys G, B and H switch to
    // grid, brick and half-drop (named in the line of text at the bottom).
    TileLayout Layout() const { return layout_; }
    void SetLayout(TileLayout layout);
    // The line that names the layout and its keys.
    static QString LayoutText(TileLayout layout);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Button1Click();
    void PlaceButton();
    void NextShown();
    void MakeSeamlessResult();
    void QuiltSeamlessResult();

    QPointer<QWidget> mainWindow_;
    QPushButton* Button1_;
    TFastDIB picture_;
    TFastDIB canvas_;
    PreviewShows shows_ = PreviewShows::Picture;
    TFastDIB seamless_;  // the picture's Make Seamless result, made at the first M
    bool seamlessMade_ = false;
    TFastDIB quilt_;  // its Quilt Seamless result (default band, seed 0), made when first shown
    bool quiltMade_ = false;
    TileLayout layout_ = TileLayout::Grid;
    void PaintLayoutText(QPainter& painter);
};
