#include "forms/CharCase.h"

#include <QComboBox>
#include <QLineEdit>
#include <QValidator>

namespace {

// A validator may rewrite the input it is given: every edit comes out in the field's case.
class CaseValidator final : public QValidator {
public:
    CaseValidator(bool upper, QObject* parent) : QValidator(parent), upper_(upper) {}

    State validate(QString& input, int& pos) const override {
        Q_UNUSED(pos);
        input = upper_ ? input.toUpper() : input.toLower();
        return Acceptable;
    }

private:
    bool upper_;
};

} // namespace

namespace CharCase {

void SetUpper(QLineEdit* edit) {
    edit->setValidator(new CaseValidator(true, edit));
}

void SetUpper(QComboBox* combo) {
    if (combo->lineEdit())
        combo->lineEdit()->setValidator(new CaseValidator(true, combo));
}

void SetLower(QLineEdit* edit) {
    edit->setValidator(new CaseValidator(false, edit));
}

} // namespace CharCase
