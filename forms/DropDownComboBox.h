#pragma once

#include <QComboBox>

// A combo box that tells, just before its list opens, that it is about to drop down, so the
// window can fill the list afresh (the ...DropDown handlers).
class TDropDownComboBox : public QComboBox {
    Q_OBJECT

public:
    explicit TDropDownComboBox(QWidget* parent = nullptr) : QComboBox(parent) {}

    void showPopup() override;

Q_SIGNALS:
    void DropDown();
};
