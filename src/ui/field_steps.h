#pragma once
// The Up and Down arrow keys in a parameter field step its number: a whole
// number by 1, a decimal one by one unit of its last digit ("0.75" -> "0.76"),
// keeping the number of decimals.  A text that is not a number is left
// alone.  `changed` runs after each step, as after typing.

#include <functional>

#include <QObject>
#include <QString>

class QLineEdit;

// The text one step up (`up`) or down from `text`; the same text when it is
// not a number.  `decimal` is the separator the field shows.
QString SteppedFieldText(const QString& text, bool up, QChar decimal);

class FieldSteps : public QObject {
public:
    FieldSteps(QLineEdit* field, QChar decimal, std::function<void()> changed);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* field_;
    QChar decimal_;
    std::function<void()> changed_;
};
