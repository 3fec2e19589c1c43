/*
 * Registers a ModalRecorder handler for the administrator password dialog. It records the action
 * label when asked, saves a screenshot, types the user and password and confirms when a user is
 * given. It cancels if the dialog is still open, then returns its result.
 */
#include "tests/support/AdministratorAnswer.h"

#include "tests/support/ModalRecorder.h"
#include "tests/support/Shots.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace AdministratorAnswer {

void Answer(ModalRecorder& windows, const QString& user, const QString& password,
            QStringList* actions) {
    // Captured by value because the handler runs later, when the dialog opens.
    windows.OnWindow(QStringLiteral("TFormSenhaAdministrador"), [=](QDialog* form) {
        if (actions)
            *actions << form->findChild<QLabel*>(QStringLiteral("LabelAcao"))->text();
        SaveShot(form, QStringLiteral("senha-administrador.png"));
        auto* cancel = form->findChild<QPushButton*>(QStringLiteral("BitBtnCancelar"));
        if (!user.isEmpty()) {
            QTest::keyClicks(form->findChild<QLineEdit*>(QStringLiteral("EditUsuario")), user);
            QTest::keyClicks(form->findChild<QLineEdit*>(QStringLiteral("EditSenha")), password);
            QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("BitBtnConfirmar")),
                              Qt::LeftButton);
        }
        // An empty user or a refused login leaves the dialog open; cancelling closes it so the
        // modal call returns.
        if (form->isVisible())
            QTest::mouseClick(cancel, Qt::LeftButton);
        return form->result();
    });
}

} // namespace AdministratorAnswer
