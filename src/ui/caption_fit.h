#pragma once
// Window captions shown whole.  The window manager writes a caption in its
// title bar beside the window's icon and buttons, and cuts it when the
// window is narrower; CaptionFitter widens the program's own windows, as
// they are shown, to the width their caption needs.

#include <QObject>

class QString;
class QWidget;

// The width a window needs to show its caption uncut: the caption in the
// bold form of the program's font, and room for the icon and three buttons.
int CaptionWidth(const QString& caption);

// Makes a shown top-level window at least CaptionWidth wide (the toolkit's
// own message, file, colour and print dialogs size themselves).
void FitWindowToCaption(QWidget& window);

class CaptionFitter : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
