#pragma once
// TfAbout: the About box.  Two pictures of the program's own making cross-fade
// into each other over and over while the box is open.

#include <QDialog>
#include <QImage>
#include <QTimer>

class CrossFade : public QWidget {
    Q_OBJECT
public:
    explicit CrossFade(QWidget* parent = nullptr);
    double Phase() const { return phase_; }
    void Step();  // one animation step (the timer calls it)
    void Start() { timer_.start(); }
    void Stop() { timer_.stop(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage first_, second_;
    double phase_ = 0;  // 0 shows the first picture, 1 the second
    double direction_ = 1;
    QTimer timer_;
};

class TfAbout : public QDialog {
    Q_OBJECT
public:
    explicit TfAbout(QWidget* parent = nullptr);
    CrossFade* Animation() const { return fade_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    CrossFade* fade_;
};
