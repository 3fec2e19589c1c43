/*
 * Emits DropDown before the list opens, so a directly connected slot runs first.
 */
#include "election/base/DropDownComboBox.h"

void TDropDownComboBox::showPopup() {
    Q_EMIT DropDown();
    QComboBox::showPopup();
}
