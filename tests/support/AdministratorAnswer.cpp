#include "tests/support/AdministratorAnswer.h"

#include "core/FilesEDCrypt.h"
#include "tests/support/ModalRecorder.h"
#include "tests/support/Shots.h"
#include "tests/support/TestDatabase.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace AdministratorAnswer {

void SetPassword(TestDatabase& db, const QString& password) {
    QCOMPARE(db.Exec(QStringLiteral("update usuarios set SENHA = :SENHA where ID = 1"),
                     {{QStringLiteral("SENHA"), TFilesEDCrypt::New()->EncryptMD5(password)}}),
             1);
}

void Answer(ModalRecorder& windows, const QString& user, const QString& password,
            QStringList* actions) {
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
        if (form->isVisible())
            QTest::mouseClick(cancel, Qt::LeftButton);
        return form->result();
    });
}

} // namespace AdministratorAnswer
