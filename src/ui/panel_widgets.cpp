#include "ui/panel_widgets.h"

#include <algorithm>

#include <QPainter>

#include "core/fast_dib.h"

ElidingLabel::ElidingLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setTextFormat(Qt::PlainText);
}

void ElidingLabel::SetElideMode(Qt::TextElideMode mode) {
    mode_ = mode;
    update();
}

int ElidingLabel::TextRoom() const { return contentsRect().width() - 2 * margin(); }

QString ElidingLabel::ShownText() const { return fontMetrics().elidedText(text(), mode_, std::max(0, TextRoom())); }

void ElidingLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    drawFrame(&p);
    p.setPen(palette().color(foregroundRole()));
    p.drawText(contentsRect().adjusted(margin(), margin(), -margin(), -margin()), int(alignment()), ShownText());
}

Label3D::Label3D(const QString& text, QWidget* parent) : ElidingLabel(text, parent) {
    setAlignment(Qt::AlignCenter);
    QFont f = font();
    f.setBold(true);
    setFont(f);
}

void Label3D::SetStyle3D(Style style) {
    style_ = style;
    update();
}

int Label3D::TextRoom() const { return ElidingLabel::TextRoom() - 2; }

QSize Label3D::sizeHint() const { return ElidingLabel::sizeHint() + QSize(2, 0); }

QSize Label3D::minimumSizeHint() const { return ElidingLabel::minimumSizeHint() + QSize(2, 0); }

namespace {

QColor Between(const QColor& from, const QColor& to, double share) {
    auto part = [share](int a, int b) { return a + static_cast<int>((b - a) * share + 0.5); };
    return QColor(part(from.red(), to.red()), part(from.green(), to.green()), part(from.blue(), to.blue()));
}

}  // namespace

Label3D::Relief Label3D::ReliefFor(const QPalette& palette) {
    const QColor window = palette.color(QPalette::Window), text = palette.color(QPalette::WindowText);
    // Dark letters on a light window: the palette's own light and dark.
    if (text.lightness() <= window.lightness()) return {palette.color(QPalette::Light), palette.color(QPalette::Dark)};
    // Light letters on a dark window: a light highlight beside them would
    // thicken every stroke into a blur.  The highlight is only a little
    // lighter than the window and the shadow darker, so the letters keep
    // their shapes and still stand raised or inset.
    return {Between(window, text, 0.3), window.darker(250)};
}

void Label3D::paintEvent(QPaintEvent*) {
    QPainter p(this);
    drawFrame(&p);
    const QString shown = ShownText();
    const QPalette pal = palette();
    const Relief relief = ReliefFor(pal);
    const QColor light = relief.highlight, dark = relief.shadow;
    const QRect r = contentsRect();
    // Raised text has its highlight above-left; inset text has it below-right.
    const int d = style_ == Style::Raised ? -1 : 1;
    p.setPen(light);
    p.drawText(r.translated(d, d), int(alignment()), shown);
    p.setPen(dark);
    p.drawText(r.translated(-d, -d), int(alignment()), shown);
    p.setPen(pal.color(QPalette::WindowText));
    p.drawText(r, int(alignment()), shown);
}

Thumbnail::Thumbnail(QWidget* parent) : QWidget(parent) { setFixedSize(65, 65); }

void Thumbnail::SetPicture(const TFastDIB& picture) {
    // An empty surface clears the image, which leaves the dark background and makes HasPicture
    // false.
    if (picture.Empty()) {
        image_ = QImage();
    } else {
        TFastDIB small(65, 65);
        picture.StretchTo(small, 0, 0, 65, 65);
        image_ = SurfaceToImage(small);
    }
    update();
}

void Thumbnail::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Dark));
    if (!image_.isNull()) p.drawImage(rect(), image_);
}

void Thumbnail::mouseDoubleClickEvent(QMouseEvent*) { Q_EMIT DoubleClicked(); }
