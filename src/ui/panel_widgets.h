#pragma once
// Small widgets of the main window's left panel: a label that shortens a
// text too long for it, a 3-D caption that shows its text inset or raised,
// and a thumbnail that shows a surface stretched.

#include <QLabel>
#include <QWidget>

class TFastDIB;

// A one-line label that shows as much of its text as fits: a longer text
// is shortened with "…" (at its end, or in its middle, where a file name's
// folder and name both matter).  text() keeps the whole; the owner puts it
// in the tool tip.  A label that may get a long text is given a small
// minimum width by its owner, so the text never widens its window.
class ElidingLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidingLabel(const QString& text = QString(), QWidget* parent = nullptr);
    void SetElideMode(Qt::TextElideMode mode);
    // The text as it is painted now: whole, or shortened to the width.
    QString ShownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    // The width the text may take (the 3-D caption needs a pixel each side).
    virtual int TextRoom() const;

private:
    Qt::TextElideMode mode_ = Qt::ElideRight;
};

class Label3D : public ElidingLabel {
    Q_OBJECT
public:
    enum class Style { Inset, Raised };
    explicit Label3D(const QString& text, QWidget* parent = nullptr);
    void SetStyle3D(Style style);
    Style Style3D() const { return style_; }
    // Room for the highlight and the shadow a pixel either side of the text.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The two colours of the relief on this palette.
    struct Relief {
        QColor highlight, shadow;
    };
    static Relief ReliefFor(const QPalette& palette);

protected:
    void paintEvent(QPaintEvent* event) override;
    int TextRoom() const override;

private:
    Style style_ = Style::Inset;
};

class Thumbnail : public QWidget {
    Q_OBJECT
public:
    explicit Thumbnail(QWidget* parent = nullptr);
    // Shows a copy of the surface stretched to the thumbnail (nearest pixel).
    void SetPicture(const TFastDIB& picture);
    bool HasPicture() const { return !image_.isNull(); }

Q_SIGNALS:
    void DoubleClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QImage image_;
};
