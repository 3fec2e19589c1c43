#pragma once

#include <QString>

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QWidget;

// The fields of the registry windows: upper-case text fields with a length limit, each under its
// caption in a grid.
namespace RegistryFields {

// A grid over the window's fields panel.
QGridLayout* NewGrid(QWidget* panel);
// The caption in row 2*row, the field under it, both spanning `span` columns.
QLabel* Add(QGridLayout* grid, const QString& caption, QWidget* field, int row, int column,
            int span = 1);

QLineEdit* NewEdit(const QString& name, int maxLength, QWidget* parent);
// The disabled field that shows the record's ID.
QLineEdit* NewIdEdit(QWidget* parent);
// An editable combo box: typed text up to maxLength, upper case, the list only a help.
QComboBox* NewEditableCombo(QComboBox* combo, const QString& name, int maxLength);

} // namespace RegistryFields
