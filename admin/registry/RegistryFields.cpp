/*
 * Builds the controls that the registry windows share: a grid, captions stacked over their fields,
 * upper-case text fields with a length limit, the disabled ID field, and editable combo boxes
 * whose typed text is the value.
 */
#include "admin/registry/RegistryFields.h"

#include "forms/CharCase.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace RegistryFields {

QGridLayout* NewGrid(QWidget* panel) {
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(14, 10, 14, 6);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(2);
    return grid;
}

QLabel* Add(QGridLayout* grid, const QString& caption, QWidget* field, int row, int column,
            int span) {
    // The caption shares the field's parent, and as its buddy it passes focus to the field.
    auto* label = new QLabel(caption, field->parentWidget());
    label->setBuddy(field);
    // Logical row r takes grid rows 2r and 2r+1: row 2 puts the caption in grid row 4 and the
    // field in grid row 5.
    grid->addWidget(label, 2 * row, column, 1, span);
    grid->addWidget(field, 2 * row + 1, column, 1, span);
    return label;
}

QLineEdit* NewEdit(const QString& name, int maxLength, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setMaxLength(maxLength);
    CharCase::SetUpper(edit);
    return edit;
}

QLineEdit* NewIdEdit(QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QStringLiteral("EditID"));
    edit->setEnabled(false);
    return edit;
}

QComboBox* NewEditableCombo(QComboBox* combo, const QString& name, int maxLength) {
    combo->setObjectName(name);
    combo->setEditable(true);
    // Typed text is the value; Enter must not add it to the list.
    combo->setInsertPolicy(QComboBox::NoInsert);
    // The length limit is set on the combo box's line edit, where the typing happens.
    combo->lineEdit()->setMaxLength(maxLength);
    // What is typed is what is saved: no inline completion from the list.
    combo->setCompleter(nullptr);
    CharCase::SetUpper(combo);
    // The combo box starts with no item selected and no text.
    combo->setCurrentIndex(-1);
    combo->setEditText(QString());
    return combo;
}

} // namespace RegistryFields
