/*
 * An endless fade between two generated pictures, shown in a dialog. CrossFade draws both pictures
 * once, in its constructor; from then on its timer calls Step, which moves the phase and asks for
 * a repaint, and paintEvent blends the pictures by that phase. TfAbout ties the timer to its own
 * visibility.
 */
#include "ui/about_box.h"

#include <cmath>

#include <QDialogButtonBox>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// Both pictures are seamless tiles themselves: a plasma of sines, and the
// same drawn as a mosaic of rings, so the fade shows what the program does.
QImage Plasma(int size) {
    QImage img(size, size, QImage::Format_RGB32);
    // k * size is one full turn and the factors 2, 3 and 1 are whole numbers, so the sines repeat
    // exactly at the picture's size and opposite edges join.
    const double k = 2 * M_PI / size;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double v = std::sin(x * k * 2) + std::sin(y * k * 3) + std::sin((x + y) * k * 1);
            const int r = int(128 + 127 * std::sin(v * 1.3));
            const int g = int(128 + 127 * std::sin(v * 1.3 + 2.1));
            const int b = int(128 + 127 * std::sin(v * 1.3 + 4.2));
            img.setPixel(x, y, qRgb(r, g, b));
        }
    return img;
}

QImage Rings(const QImage& base, int cell) {
    QImage img(base.size(), QImage::Format_RGB32);
    img.fill(QColor(20, 20, 30));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    for (int y = 0; y < base.height(); y += cell)
        for (int x = 0; x < base.width(); x += cell) {
            // Sampled at the cell's centre, so cell should divide the size: with 160 and 16 the
            // last centre is 152, still inside.
            const QColor c = base.pixelColor(x + cell / 2, y + cell / 2);
            p.setPen(QPen(c.lighter(130), 2));
            p.setBrush(c);
            // The 1.5 inset less half the pen's width leaves half a pixel free, so no ring is cut
            // at the picture's edge.
            p.drawEllipse(QRectF(x + 1.5, y + 1.5, cell - 3, cell - 3));
        }
    return img;
}

}  // namespace

CrossFade::CrossFade(QWidget* parent) : QWidget(parent) {
    first_ = Plasma(160);
    second_ = Rings(first_, 16);
    setFixedSize(first_.size());
    timer_.setInterval(40);
    connect(&timer_, &QTimer::timeout, this, &CrossFade::Step);
}

void CrossFade::Step() {
    // Fifty steps of 40 ms make each direction last about two seconds.
    phase_ += direction_ * 0.02;
    if (phase_ >= 1) {
        phase_ = 1;
        direction_ = -1;
    } else if (phase_ <= 0) {
        phase_ = 0;
        direction_ = 1;
    }
    update();
}

void CrossFade::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, first_);
    // At phase 0.25 the result is three quarters first picture and one quarter second.
    p.setOpacity(phase_);
    p.drawImage(0, 0, second_);
}

TfAbout::TfAbout(QWidget* parent) : QDialog(parent) {
    setObjectName("TfAbout");
    setWindowTitle("About Tessellor 99");
    auto* layout = new QVBoxLayout(this);
    fade_ = new CrossFade(this);
    layout->addWidget(fade_, 0, Qt::AlignHCenter);
    auto* title = new QLabel("<b>Tessellor 99</b> version " TESSELLOR_VERSION);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    auto* text = new QLabel("Seamless tiles for wallpapers, web backgrounds and textures.");
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    layout->addWidget(text);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}

void TfAbout::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    fade_->Start();
}

void TfAbout::hideEvent(QHideEvent* event) {
    // The phase is kept, so showing the box again resumes the fade where it stopped.
    fade_->Stop();
    QDialog::hideEvent(event);
}
