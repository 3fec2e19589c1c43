// A booth as a process of its own on a real display, with the toolkit's screen reader bridge
// on, for the screen reader tests. Prints "BUS <name>" (its name on the accessibility bus) once
// the bridge is up; then runs until ended.
//   quorvix_booth_a11y_driver protegido|sem-protecao [eleicao]   (working folder: the installation)
// With "eleicao" a release station opens beside the booth, and each line read on the standard
// input is a step of the day, answered with "ok" and what the two windows show, tab-separated
// ("urna.Label11=ANA"):
//   liberar <RA>   the poll worker looks the voter up and releases it; the booth polls
//   tecla <k>      a key at the booth: 0-9, branco, corrige, confirma, F2
//   painel         the station's booth panel is read again
#include "election/FormLiberacao.h"
#include "election/FormTolvek.h"
#include "tests/election/SpeechRecorder.h"
#include "tests/support/DialogRecorder.h"
#include "widgets/EventGuard.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDeadlineTimer>
#include <QLabel>
#include <QLineEdit>
#include <QSocketNotifier>
#include <QTableWidget>
#include <QTest>
#include <QTextStream>
#include <QThread>
#include <cstdio>
#include <memory>

namespace {

// The event loop runs until what a step set off (the end of "FIM", the poll after it, the
// panel's settling) has happened.
void Settle() {
    for (int turn = 0; turn < 10; ++turn)
        QTest::qWait(20);
}

QString Shown(QWidget* window, const QString& prefix, const QStringList& labels) {
    QStringList shown;
    for (const QString& name : labels) {
        if (const auto* label = window->findChild<QLabel*>(name))
            shown << prefix + name + QLatin1Char('=') + label->text();
    }
    return shown.join(QLatin1Char('\t'));
}

QString ShownBooths(TFormLiberacao* station) {
    const auto* grid = station->findChild<QTableWidget*>(QStringLiteral("GridCabines"));
    QStringList rows;
    for (int row = 0; row < grid->rowCount(); ++row) {
        QStringList cells;
        for (int column : {0, 1, 3})
            cells << (grid->item(row, column) ? grid->item(row, column)->text() : QString());
        rows << cells.join(QLatin1Char('|'));
    }
    return QStringLiteral("liberacao.GridCabines=") + rows.join(QLatin1Char(';'));
}

int Key(const QString& name) {
    if (name.size() == 1 && name.at(0).isDigit())
        return Qt::Key_0 + name.at(0).digitValue();
    if (name == QLatin1String("branco"))
        return Qt::Key_Minus;
    if (name == QLatin1String("corrige"))
        return Qt::Key_Comma;
    if (name == QLatin1String("confirma"))
        return Qt::Key_Return;
    if (name == QLatin1String("F2"))
        return Qt::Key_F2;
    return 0;
}

void Step(const QString& line, TFormTolvek* booth, TFormLiberacao* station) {
    const QString command = line.section(QLatin1Char(' '), 0, 0);
    const QString argument = line.section(QLatin1Char(' '), 1);
    if (command == QLatin1String("liberar")) {
        station->findChild<QLineEdit*>(QStringLiteral("EditRA"))->setText(argument);
        station->LookUpVoter();
        station->UpdateButtons();
        station->ReleaseVoter();
        Settle();
        booth->Poll();
        station->RefreshBooths();
    } else if (command == QLatin1String("tecla") && Key(argument) != 0) {
        QTest::keyClick(booth, Qt::Key(Key(argument)));
    } else if (command == QLatin1String("painel")) {
        station->RefreshBooths();
    }
    Settle();
    QTextStream out(stdout);
    out << "ok\t"
        << Shown(booth, QStringLiteral("urna."),
                 {QStringLiteral("Label11"), QStringLiteral("Label13"),
                  QStringLiteral("PanelNumeroUm"), QStringLiteral("PanelNumeroDois"),
                  QStringLiteral("LabelVoto"), QStringLiteral("LabelAudio"),
                  QStringLiteral("LabelCabine")})
        << '\t'
        << Shown(station, QStringLiteral("liberacao."),
                 {QStringLiteral("Label2"), QStringLiteral("LabelPresidente"),
                  QStringLiteral("LabelStatus")})
        << '\t' << ShownBooths(station) << Qt::endl;
}

} // namespace

int main(int argc, char** argv) {
    const bool guarded = argc > 1 && QByteArray(argv[1]) == "protegido";
    const bool election = argc > 2 && QByteArray(argv[2]) == "eleicao";
    // The program's own application guards the bridge; a plain one shows what it guards against.
    std::unique_ptr<QApplication> app = guarded ? std::make_unique<GuardedApplication>(argc, argv)
                                                : std::make_unique<QApplication>(argc, argv);
    DialogRecorder dialogs;
    const auto speech = SpeechRecorder::Install();
    TFormTolvek::SetPausaFimMs(0);
    TFormTolvek booth;
    booth.show();
    std::unique_ptr<TFormLiberacao> station;
    if (election) {
        station = std::make_unique<TFormLiberacao>();
        station->show();
    }
    QTextStream out(stdout);
    const QDeadlineTimer deadline(30000);
    bool up = false;
    while (!up && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        const QDBusConnection bridge(QStringLiteral("a11y"));
        up = bridge.isConnected() &&
             bridge.objectRegisteredAt(QStringLiteral("/org/a11y/atspi/accessible"));
        if (!up)
            QThread::msleep(20);
    }
    if (!up) {
        out << "SEM PONTE" << Qt::endl;
        return 2;
    }
    out << "BUS " << QDBusConnection(QStringLiteral("a11y")).baseService() << Qt::endl;
    QSocketNotifier input(fileno(stdin), QSocketNotifier::Read);
    QTextStream in(stdin);
    QObject::connect(&input, &QSocketNotifier::activated, &input, [&] {
        QString line;
        if (!in.readLineInto(&line)) {
            input.setEnabled(false);
            return;
        }
        if (station)
            Step(line.trimmed(), &booth, station.get());
    });
    return app->exec();
}
