#pragma once

class QComboBox;
class QLineEdit;

// Turns what the user types or pastes into a field to upper (or lower) case as it is typed.
// Text set by the program stays as it is.
namespace CharCase {

void SetUpper(QLineEdit* edit);
void SetUpper(QComboBox* combo);
void SetLower(QLineEdit* edit);

} // namespace CharCase
