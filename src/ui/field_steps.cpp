#include "ui/field_steps.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>

QString SteppedFieldText(const QString& text, bool up, QChar decimal) {
    const QString t = text.trimmed();
    const QRegularExpression number(QString("^(-?)(\\d+)(?:%1(\\d+))?$").arg(QRegularExpression::escape(decimal)));
    const QRegularExpressionMatch m = number.match(t);
    if (!m.hasMatch()) return text;
    // The number in units of its last digit, as a whole number.
    const QString fraction = m.captured(3);
    const QString digits = m.captured(2) + fraction;
    if (digits.size() > 17) return text;
    long long units = digits.toLongLong();
    if (!m.captured(1).isEmpty()) units = -units;
    units += up ? 1 : -1;
    const bool negative = units < 0;
    QString out = QString::number(negative ? -units : units);
    if (!fraction.isEmpty()) {
        out = out.rightJustified(static_cast<int>(fraction.size()) + 1, '0');
        out.insert(out.size() - fraction.size(), decimal);
    }
    return negative ? "-" + out : out;
}

FieldSteps::FieldSteps(QLineEdit* field, QChar decimal, std::function<void()> changed)
    : QObject(field), field_(field), decimal_(decimal), changed_(std::move(changed)) {
    field->installEventFilter(this);
}

bool FieldSteps::eventFilter(QObject* watched, QEvent* event) {
    if (watched != field_ || event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Up && key != Qt::Key_Down) return false;
    const QString next = SteppedFieldText(field_->text(), key == Qt::Key_Up, decimal_);
    if (next == field_->text()) return true;
    field_->setText(next);
    if (changed_) changed_();
    return true;
}
