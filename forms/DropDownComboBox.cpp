/*
 * Emits DropDown before the base showPopup, so handlers refill the list first.
 */
#include "forms/DropDownComboBox.h"

void TDropDownComboBox::showPopup() {
    Q_EMIT DropDown();
    QComboBox::showPopup();
}
