// A poll worker at the release station, as a process of its own: the real window, offscreen,
// driven through its handlers. Releases the voters "R<first>", "R<first + step>" ... up to
// "R<count>" in order, never while WAITING voters (all stations together) wait for a booth, and
// prints "LIBERADO <RA>" for each release.
//   quorvix_release_driver COUNT [FIRST STEP WAITING]   (default 1 1 2; working folder: the
//                                                       installation with its database)
#include "core/db/Query.h"
#include "election/FormLiberacao.h"
#include "tests/support/DialogRecorder.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextStream>
#include <QThread>
#include <cstdio>

namespace {

int Waiting() {
    return TQuery::New()
        ->SQL(QStringLiteral("select ID from eleitores where VOTOU = 'LIBERADO'"))
        .Open()
        .DataSet()
        .RecordCount();
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int count = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 0;
    const int first = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 1;
    const int step = argc > 3 ? qMax(1, QString::fromLocal8Bit(argv[3]).toInt()) : 1;
    const int waiting = argc > 4 ? qMax(1, QString::fromLocal8Bit(argv[4]).toInt()) : 2;
    QTextStream out(stdout);
    DialogRecorder dialogs;
    int status = 0;
    {
        TFormLiberacao form;
        form.show();
        auto* ra = form.findChild<QLineEdit*>(QStringLiteral("EditRA"));
        auto* name = form.findChild<QLineEdit*>(QStringLiteral("EditNomeAluno"));
        auto* votou = form.findChild<QLineEdit*>(QStringLiteral("EditStatus"));
        auto* release = form.findChild<QPushButton*>(QStringLiteral("BitBtnLiberar"));
        auto* message = form.findChild<QLabel*>(QStringLiteral("Label2"));
        const QDeadlineTimer deadline(150000);
        for (int i = first; i <= count && status == 0; i += step) {
            while (Waiting() >= waiting && !deadline.hasExpired())
                QThread::msleep(3);
            if (deadline.hasExpired()) {
                status = 3;
                break;
            }
            const QString voter = QStringLiteral("R%1").arg(i, 4, 10, QLatin1Char('0'));
            ra->setText(voter);
            form.RaKeyTyped(QChar(13));
            form.UpdateButtons();
            if (name->text().isEmpty() || votou->text() != QStringLiteral("NAO") ||
                !release->isEnabled()) {
                out << "ERRO consulta " << voter << " " << votou->text() << Qt::endl;
                status = 1;
                break;
            }
            form.ReleaseVoter();
            if (!votou->text().isEmpty() ||
                message->text() !=
                    QStringLiteral("Pode Votar! Aguarde o Término do Voto para Liberar Outro")) {
                out << "ERRO liberação " << voter << Qt::endl;
                status = 1;
                break;
            }
            out << "LIBERADO " << voter << Qt::endl;
        }
        form.close();
    }
    for (const QString& text : dialogs.Texts())
        out << "DIALOGO " << text.simplified() << Qt::endl;
    if (status == 0 && !dialogs.Texts().isEmpty())
        status = 2;
    return status;
}
