#include "LineEditModes.h"

#include <QLineEdit>
#include <QValidator>

namespace {

// A validator may rewrite what is typed: every edit goes through it before it is shown.
class UpperCaseValidator final : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& input, int& position) const override {
        Q_UNUSED(position);
        input = input.toUpper();
        return Acceptable;
    }
};

} // namespace

namespace LineEditModes {

void UpperCase(QLineEdit* edit) {
    edit->setValidator(new UpperCaseValidator(edit));
    edit->setText(edit->text().toUpper());
}

void Password(QLineEdit* edit) {
    edit->setEchoMode(QLineEdit::Password);
    // The style's own echo character differs between platforms; "*" is the same everywhere.
    edit->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
}

} // namespace LineEditModes
