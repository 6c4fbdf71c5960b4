#pragma once
// Small widgets of the main window's left panel: a 3-D caption that shows
// its text inset or raised, and a thumbnail that shows a surface stretched.

#include <QLabel>
#include <QWidget>

class TFastDIB;

class Label3D : public QLabel {
    Q_OBJECT
public:
    enum class Style { Inset, Raised };
    explicit Label3D(const QString& text, QWidget* parent = nullptr);
    void SetStyle3D(Style style);
    Style Style3D() const { return style_; }

protected:
    void paintEvent(QPaintEvent* event) override;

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
