#pragma once

class QLineEdit;

// Input behaviours the administration windows give their edit fields.
namespace LineEditModes {

// Whatever is typed or pasted is turned to upper case as it arrives.
void UpperCase(QLineEdit* edit);

// The text is echoed as one "*" per character.
void Password(QLineEdit* edit);

} // namespace LineEditModes
