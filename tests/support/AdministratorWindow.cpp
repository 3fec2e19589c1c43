/*
 * Registers a handler on the recorder for windows named TFormSenhaAdministrador that counts the
 * window, saves a screenshot, types the login name and password into their fields and clicks
 * Confirmar.
 */
#include "tests/support/AdministratorWindow.h"

#include "tests/support/ModalRecorder.h"
#include "tests/support/Shots.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

void AnswerAdministratorWindow(ModalRecorder& windows, const QString& user, const QString& password,
                               int* answered) {
    windows.OnWindow(QStringLiteral("TFormSenhaAdministrador"), [=](QDialog* form) {
        if (answered)
            ++*answered;
        SaveShot(form, QStringLiteral("senha-administrador.png"));
        QTest::keyClicks(form->findChild<QLineEdit*>(QStringLiteral("EditUsuario")), user);
        QTest::keyClicks(form->findChild<QLineEdit*>(QStringLiteral("EditSenha")), password);
        QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("BitBtnConfirmar")),
                          Qt::LeftButton);
        // The result is read after the click, so it is whatever Confirmar left on the dialog.
        return form->result();
    });
}
