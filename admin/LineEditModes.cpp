#include "admin/LineEditModes.h"

#include <QLineEdit>

namespace LineEditModes {

void Password(QLineEdit* edit) {
    edit->setEchoMode(QLineEdit::Password);
    // The style's own echo character differs between platforms; "*" is the same everywhere.
    edit->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
}

} // namespace LineEditModes
