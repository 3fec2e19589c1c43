#pragma once

class QLineEdit;

// Input behaviours the administration windows give their edit fields.
namespace LineEditModes {

// The text is echoed as one "*" per character.
void Password(QLineEdit* edit);

} // namespace LineEditModes
