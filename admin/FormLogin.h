#pragma once

#include <QDialog>

// PLACEHOLDER for the login window: the program's main window until the real login arrives.
// It shows the product title and a close button; closing it ends the program.
class TFormLogin : public QDialog {
    Q_OBJECT

public:
    explicit TFormLogin(QWidget* owner = nullptr);
};
