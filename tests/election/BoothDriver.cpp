// A voting booth as a process of its own: the real window, offscreen, driven through its
// handlers with the "FIM" pause cut short. Polls until COUNT voters have voted, types each
// voter it is given the choice of VotePlan.h and confirms. Prints "MOSTRA <RA>" when it shows a
// voter, "VOTO <RA> <stored> <ms>" for each vote it stored (ms: the moment, for the test's own
// record of the order of voting) and "RECUSADO <RA>" for each confirmation refused.
//   quorvix_booth_driver COUNT           (working folder: the installation with its database)
//   quorvix_booth_driver COUNT trava     shows the first voter it gets and then hangs there,
//                                        polling, until it is killed
//   quorvix_booth_driver COUNT dialogo   confirms the first voter it gets without a number:
//                                        the booth's real modal dialog ("DIALOGO ABERTO" once
//                                        it is up) stays until the file "fecha-dialogo" appears
//                                        in the working folder ("DIALOGO FECHADO"); then votes
//   quorvix_booth_driver COUNT relogio=2031-07-19T14:00:00
//                                        the booth's clock reads that moment (a computer whose
//                                        clock is wrong)
#include "core/Clock.h"
#include "core/MessageDialog.h"
#include "core/db/Query.h"
#include "election/FormTolvek.h"
#include "tests/election/VotePlan.h"
#include "tests/support/DialogRecorder.h"
#include "widgets/MessageBoxBackend.h"

#include <QApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDialog>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QTextStream>
#include <QThread>
#include <QTimer>
#include <optional>

namespace {

int Voted() {
    return TQuery::New()
        ->SQL(QStringLiteral("select ID from eleitores where VOTOU = 'SIM'"))
        .Open()
        .DataSet()
        .RecordCount();
}

void Press(QWidget* window, QChar key) {
    const int code = key == QChar(13) ? int(Qt::Key_Return) : int(key.toUpper().unicode());
    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, QString(key));
    QApplication::sendEvent(window, &press);
    QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, QString(key));
    QApplication::sendEvent(window, &release);
}

// Announces the booth's modal dialog once it is up, and closes it when the test says so.
void WatchDialog(QTextStream& out) {
    auto* watch = new QTimer(qApp);
    auto announced = std::make_shared<bool>(false);
    QObject::connect(watch, &QTimer::timeout, watch, [watch, announced, &out] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr)
            return;
        if (!*announced) {
            out << "DIALOGO ABERTO" << Qt::endl;
            *announced = true;
        }
        if (QFile::remove(QStringLiteral("fecha-dialogo"))) {
            watch->stop();
            dialog->done(0);
        }
    });
    watch->start(50);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int count = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 0;
    bool hangs = false;
    bool holdDialog = false;
    for (int i = 2; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        if (argument == QLatin1String("trava"))
            hangs = true;
        else if (argument == QLatin1String("dialogo"))
            holdDialog = true;
        else if (argument.startsWith(QLatin1String("relogio="))) {
            const QDateTime clock = QDateTime::fromString(argument.mid(8), Qt::ISODate);
            Clock::SetNowForTests([clock] { return clock; });
        }
    }
    QTextStream out(stdout);
    // Dialogs are recorded, answered at once; the one this mode holds up is a real one.
    std::optional<DialogRecorder> dialogs;
    if (holdDialog)
        SetMessageDialogBackend(std::make_shared<TMessageBoxBackend>());
    else
        dialogs.emplace();
    TFormTolvek::SetPausaFimMs(0);
    int status = 0;
    {
        TFormTolvek booth;
        booth.show();
        auto* ra = booth.findChild<QLabel*>(QStringLiteral("Label13"));
        auto* keypad = booth.findChild<QWidget*>(QStringLiteral("Panel15"));
        const QDeadlineTimer deadline(150000);
        int idle = 0;
        QString shown;
        while (status == 0) {
            if (deadline.hasExpired()) {
                status = 3;
                break;
            }
            booth.Poll();
            if (!keypad->isEnabled()) {
                // Nobody at this booth: look at the whole election only now and then.
                if (++idle % 20 == 0 && Voted() >= count)
                    break;
                QThread::msleep(4);
                continue;
            }
            const QString voter = ra->text();
            if (voter != shown) {
                out << "MOSTRA " << voter << Qt::endl;
                shown = voter;
            }
            if (hangs) {
                QThread::msleep(20);
                continue;
            }
            if (holdDialog) {
                holdDialog = false;
                WatchDialog(out);
                Press(&booth, QChar(13));
                out << "DIALOGO FECHADO" << Qt::endl;
                dialogs.emplace();
            }
            const int dialogsBefore = dialogs->Texts().size();
            for (QChar key : VotePlan::For(voter).keys)
                Press(&booth, key);
            Press(&booth, QChar(13));
            if (booth.IsShowingFim()) {
                out << "VOTO " << voter << " " << VotePlan::For(voter).stored << " "
                    << QDateTime::currentMSecsSinceEpoch() << Qt::endl;
                booth.EndFimPause();
            } else if (dialogs->Texts().size() == dialogsBefore + 1 &&
                       dialogs->Dialogs().last().kind == DialogKind::Warning) {
                out << "RECUSADO " << voter << Qt::endl;
            } else {
                out << "ERRO " << voter << " " << dialogs->Texts().join(QLatin1Char('|'))
                    << Qt::endl;
                status = 1;
            }
        }
        // The booth gives its registry row up as a closed one does; closing it by hand would
        // ask for the administrator.
        booth.FormClose();
    }
    for (const DialogRecorder::Dialog& dialog :
         dialogs ? dialogs->Dialogs() : QList<DialogRecorder::Dialog>()) {
        if (dialog.kind != DialogKind::Warning)
            out << "DIALOGO " << dialog.text.simplified() << Qt::endl;
    }
    return status;
}
