#include "core/MessageDialog.h"
#include "election/FormTolvek.h"
#include "tests/rules/BoothRegistryElection.h"

#include <QDeadlineTimer>
#include <QThread>
#include <QtTest>

using namespace BoothRegistryTest;

// The booth registry under the booth's window.
class TestBoothRegistryWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The sign of life goes on while the booth's window is held by a dialog (or a lock wait):
    // the window's thread does nothing until the row is fresh again.
    void signGoesOnWhileTheWindowIsHeld_data() { TestEngines::AddEngineRows(); }
    void signGoesOnWhileTheWindowIsHeld() {
        QFETCH(DbEngine, engine);
        Election election(engine);
        QUORVIX_USE_DATABASE(election.db);
        TFormTolvek booth;
        booth.show();
        booth.Poll();
        const qint32 id = booth.RegistryEntry().Id();
        QVERIFY(id != 0);

        struct HeldDialog : IMessageDialogBackend {
            int Show(DialogKind, const QString&, const QString& text) override {
                shown << text;
                election->MakeSilent(id, Silent);
                // The window's thread is held here: no event, no poll, no timer.
                const QDeadlineTimer deadline(60 * 1000);
                while (!deadline.hasExpired() &&
                       election->SecondsSilent(id) > TBoothRegistry::SemSinalSegundos)
                    QThread::msleep(100);
                freshDuringDialog = election->SecondsSilent(id) <= TBoothRegistry::SemSinalSegundos;
                return ModalResult::Ok;
            }
            Election* election = nullptr;
            qint32 id = 0;
            QStringList shown;
            bool freshDuringDialog = false;
        };
        auto dialog = std::make_shared<HeldDialog>();
        dialog->election = &election;
        dialog->id = id;
        SetMessageDialogBackend(dialog);
        QTest::keyClick(&booth, Qt::Key_Return);
        SetMessageDialogBackend(nullptr);
        QCOMPARE(dialog->shown, QStringList{QStringLiteral("Você ainda não digitou um número")});
        QVERIFY(dialog->freshDuringDialog);
        QCOMPARE(election.Rows(), QStringList{"Cabine 1/1001/aqui"});
    }
};

QTEST_MAIN(TestBoothRegistryWindow)
#include "tst_boothregistrywindow.moc"
