#include "core/db/QueryComponent.h"
#include "data/ModelVotacao.h"
#include "election/FormLiberacao.h"
#include "rules/Apuracao.h"
#include "rules/ElectionEvents.h"
#include "rules/VoteRecorder.h"
#include "tests/election/VotePlan.h"
#include "tests/support/DialogRecorder.h"
#include "tests/support/ElectionSeed.h"
#include "tests/support/TempInstallation.h"
#include "tests/support/TestDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QMap>
#include <QProcess>
#include <QSet>
#include <QTableWidget>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <memory>

using namespace ElectionSeed;

namespace {

// Enough voters for three booths to meet often on the same releases.
constexpr int Voters = 300;
// The voter whose booth dies: released before the others, recovered by "Cancelar liberação".
const QString Stranded = QStringLiteral("Q0001");

QString Driver(const QString& name) {
    return QDir(QCoreApplication::applicationDirPath()).filePath(name);
}

std::unique_ptr<QProcess> Start(const QString& program, const QString& folder,
                                const QStringList& arguments) {
    auto process = std::make_unique<QProcess>();
    process->setWorkingDirectory(folder);
    process->setProcessChannelMode(QProcess::SeparateChannels);
    process->start(Driver(program), arguments);
    return process;
}

// The lines of a finished driver, checked for a clean end.
QStringList Finish(QProcess& process, const QString& name) {
    const bool finished = process.waitForFinished(240000);
    const QString output = QString::fromUtf8(process.readAllStandardOutput());
    const QString errors = QString::fromUtf8(process.readAllStandardError());
    if (!finished) {
        process.kill();
        process.waitForFinished();
    }
    const bool clean =
        finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    if (!clean)
        qWarning().noquote() << name << "exit" << process.exitCode() << "\n"
                             << output.right(2000) << "\n"
                             << errors.right(4000);
    return clean ? output.split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                 : QStringList{QStringLiteral("FALHOU ") + name};
}

// How many positions of `rows` carry the vote that `planned` has at the same position shifted
// by `lag`, best over small lags: an attacker who pairs vote rows, in some order, with the voters
// in the order they were released.
int BestMatches(const QStringList& rows, const QStringList& planned, int* bestLag = nullptr) {
    int best = 0;
    for (int lag = -5; lag <= 5; ++lag) {
        int matches = 0;
        for (int i = 0; i < rows.size(); ++i) {
            const int j = i + lag;
            if (j >= 0 && j < planned.size() && rows.at(i) == planned.at(j))
                ++matches;
        }
        if (matches > best) {
            best = matches;
            if (bestLag)
                *bestLag = lag;
        }
    }
    return best;
}

// The most matches chance gives (mean + 5 standard deviations, with a margin for the 11 lags
// tried): pairing unrelated rows matches each position with the probability that two votes
// drawn from the planned mix agree.
double ChanceCeiling(const QStringList& planned) {
    QMap<QString, int> mix;
    for (const QString& vote : planned)
        ++mix[vote];
    double agree = 0;
    for (int count : mix)
        agree += double(count) * count / (double(planned.size()) * planned.size());
    const double n = planned.size();
    return n * agree + 5 * std::sqrt(n * agree * (1 - agree));
}

QStringList Votes(const DataSet& rows) {
    QStringList votes;
    for (int row = 0; row < rows.RecordCount(); ++row)
        votes << rows.Value(row, QStringLiteral("VOTO")).toString();
    return votes;
}

} // namespace

// Two release stations and three booths as separate processes on one database, and a fourth
// booth that dies holding a voter: every release is shown by exactly one booth, no confirmation
// is refused, every released voter votes exactly once, and the vote rows do not give away who
// cast them.
class TestProcessos : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Two booths whose computers' clocks are wrong, one by a few minutes past midnight and one by
    // years: every vote row carries the day the election started, so no row's day tells which
    // booth wrote it.
    void boothsOnOtherClocks_data() { TestEngines::AddEngineRows(); }
    void boothsOnOtherClocks() {
        QFETCH(DbEngine, engine);
        TempInstallation install;
        TestDatabase db(install, engine);
        QUORVIX_USE_DATABASE(db);
        AddSchool(db);
        AddShift(db, QStringLiteral("ABERTO"), QStringLiteral("MARIA SOUZA"),
                 QStringLiteral("JOAO LIMA"), QStringLiteral("2024-03-05 23:50:00"));
        AddEvent(db, QStringLiteral("INICIADA"), QStringLiteral("2024-03-05 23:58:00"));
        AddSlate(db, QStringLiteral("CHAPA AZUL"), QStringLiteral("12"));
        AddSlate(db, QStringLiteral("CHAPA SETE"), QStringLiteral("7"));
        for (int i = 1; i <= 6; ++i)
            AddVoter(db, QStringLiteral("ELEITOR %1").arg(i),
                     QStringLiteral("R%1").arg(i, 4, 10, QLatin1Char('0')));
        const QStringList clocks{QStringLiteral("relogio=2024-03-06T00:03:00"),
                                 QStringLiteral("relogio=2031-07-19T14:00:00")};
        // One booth after the other, three voters each: both write votes.
        for (int booth = 0; booth < clocks.size(); ++booth) {
            for (int i = booth * 3 + 1; i <= booth * 3 + 3; ++i)
                SetVotou(db, QStringLiteral("R%1").arg(i, 4, 10, QLatin1Char('0')),
                         QStringLiteral("LIBERADO"));
            auto process = Start(QStringLiteral("quorvix_booth_driver"), install.Path(),
                                 {QString::number(booth * 3 + 3), clocks.at(booth)});
            const QStringList lines = Finish(*process, clocks.at(booth));
            QCOMPARE(lines.filter(QStringLiteral("VOTO ")).size(), 3);
        }
        const DataSet rows = db.Select(QStringLiteral(
            "select DATA_HORA from votacao where SITUACAO is null or SITUACAO = ''"));
        QCOMPARE(rows.RecordCount(), 6);
        for (int row = 0; row < rows.RecordCount(); ++row)
            QCOMPARE(rows.Value(row, QStringLiteral("DATA_HORA")).toString(),
                     QStringLiteral("2024-03-05 00:00:00"));
        QCOMPARE(db.Select(QStringLiteral("select count(*) as N from eleitores where VOTOU = "
                                          "'SIM'"))
                     .FieldValue(QStringLiteral("N"))
                     .toInt(),
                 6);
    }

    void stationsAndBooths_data() { TestEngines::AddEngineRows(); }
    void stationsAndBooths() {
        QFETCH(DbEngine, engine);
        TempInstallation install;
        TestDatabase db(install, engine);
        QUORVIX_USE_DATABASE(db);
        AddRunningElection(db);
        AddSlate(db, QStringLiteral("CHAPA AZUL"), QStringLiteral("12"));
        AddSlate(db, QStringLiteral("CHAPA SETE"), QStringLiteral("7"));
        AddVoter(db, QStringLiteral("QUEDA DA CABINE"), Stranded);
        for (int i = 1; i <= Voters; ++i)
            AddVoter(db, QStringLiteral("ELEITOR %1").arg(i),
                     QStringLiteral("R%1").arg(i, 4, 10, QLatin1Char('0')));
        // One voter who is never released, to show that the booths take only releases.
        AddVoter(db, QStringLiteral("FORA DA FILA"), QStringLiteral("X0001"));
        const QString everyone = QString::number(Voters + 1);

        // A poll worker's station in this process, for the voter whose booth dies.
        DialogRecorder dialogs;
        TFormLiberacao station;
        station.show();
        auto* status = station.findChild<QLineEdit*>(QStringLiteral("EditStatus"));
        auto* ra = station.findChild<QLineEdit*>(QStringLiteral("EditRA"));
        const auto lookUp = [&](const QString& voter) {
            ra->setText(voter);
            station.RaKeyTyped(QChar(13));
            station.UpdateButtons();
        };
        lookUp(Stranded);
        station.ReleaseVoter();
        QCOMPARE(db.Select(QStringLiteral("select VOTOU from eleitores where RA = :RA"),
                           {{QStringLiteral("RA"), Stranded}})
                     .FieldByName(QStringLiteral("VOTOU")),
                 QStringLiteral("LIBERADO"));

        // The booth takes the voter, and dies.
        auto doomed =
            Start(QStringLiteral("quorvix_booth_driver"), install.Path(), {everyone, "trava"});
        QString doomedOutput;
        for (int wait = 0; wait < 600 && !doomedOutput.contains(QStringLiteral("MOSTRA")); ++wait) {
            doomed->waitForReadyRead(100);
            doomedOutput += QString::fromUtf8(doomed->readAllStandardOutput());
        }
        QCOMPARE(doomedOutput.trimmed(), QStringLiteral("MOSTRA ") + Stranded);
        doomed->kill();
        QVERIFY(doomed->waitForFinished(10000));
        station.RefreshBooths();
        auto* grid = station.findChild<QTableWidget*>(QStringLiteral("GridCabines"));
        QCOMPARE(grid->rowCount(), 1);
        QCOMPARE(grid->item(0, 1)->text(), QStringLiteral("votando"));
        QCOMPARE(grid->item(0, 3)->text(), QStringLiteral("QUEDA DA CABINE"));

        // The poll worker takes the release back and releases the voter again.
        lookUp(Stranded);
        QCOMPARE(status->text(), QStringLiteral("LIBERADO"));
        const QString question =
            QStringLiteral("Cancelar a liberação de QUEDA DA CABINE?\n\nUse somente se o eleitor "
                           "ainda não votou (por exemplo, se a cabine dele parou). Ele volta a "
                           "\"NAO\" e pode ser liberado de novo.");
        dialogs.ExpectQuestion(question, true);
        station.CancelRelease();
        QVERIFY(dialogs.PendingQuestions().isEmpty());
        QCOMPARE(dialogs.Dialogs().last().defaultAnswer, ModalResult::No);
        QCOMPARE(status->text(), QStringLiteral("NAO"));
        QCOMPARE(db.Select(QStringLiteral("select count(*) as N from cabines where ELEITOR is not "
                                          "null"))
                     .FieldByName(QStringLiteral("N"))
                     .toInt(),
                 0);
        station.UpdateButtons();
        station.ReleaseVoter();
        QCOMPARE(db.Select(QStringLiteral("select VOTOU from eleitores where RA = :RA"),
                           {{QStringLiteral("RA"), Stranded}})
                     .FieldByName(QStringLiteral("VOTOU")),
                 QStringLiteral("LIBERADO"));
        station.close();
        QVERIFY(dialogs.Unexpected().isEmpty());
        QCOMPARE(dialogs.Dialogs().size(), 1);

        // Three booths and two stations at once; at most three voters wait for a booth.
        std::vector<std::unique_ptr<QProcess>> booths;
        for (int i = 0; i < 3; ++i)
            booths.push_back(
                Start(QStringLiteral("quorvix_booth_driver"), install.Path(), {everyone}));
        auto odd = Start(QStringLiteral("quorvix_release_driver"), install.Path(),
                         {QString::number(Voters), "1", "2", "3"});
        auto even = Start(QStringLiteral("quorvix_release_driver"), install.Path(),
                          {QString::number(Voters), "2", "2", "3"});
        QStringList released = Finish(*odd, QStringLiteral("estação ímpar"));
        released += Finish(*even, QStringLiteral("estação par"));
        QList<QStringList> boothLines;
        for (int i = 0; i < 3; ++i)
            boothLines << Finish(*booths.at(i), QStringLiteral("urna %1").arg(i + 1));

        // Each voter released once.
        QCOMPARE(released.size(), Voters);
        QCOMPARE(QSet<QString>(released.begin(), released.end()).size(), Voters);
        for (const QString& line : released)
            QVERIFY2(line.startsWith(QStringLiteral("LIBERADO R")), qPrintable(line));

        // Each voter shown by exactly one booth, which stored the vote; nothing refused.
        QMap<QString, int> shownBy;
        QMap<QString, int> storedBy;
        QMap<QString, int> expected;
        QList<QPair<qint64, QString>> voteOrder;
        for (int booth = 0; booth < boothLines.size(); ++booth) {
            int stored = 0;
            for (const QString& line : boothLines.at(booth)) {
                const QStringList parts = line.split(QLatin1Char(' '));
                if (parts.first() == QLatin1String("MOSTRA")) {
                    ++shownBy[parts.at(1)];
                    continue;
                }
                QVERIFY2(parts.first() == QLatin1String("VOTO") && parts.size() == 4,
                         qPrintable(line));
                ++storedBy[parts.at(1)];
                ++stored;
                QCOMPARE(parts.at(2), VotePlan::For(parts.at(1)).stored);
                ++expected[parts.at(2)];
                voteOrder << qMakePair(parts.at(3).toLongLong(), parts.at(1));
            }
            QVERIFY2(stored > 0, "every booth should have taken votes");
        }
        QCOMPARE(storedBy.size(), Voters + 1);
        QCOMPARE(shownBy.keys(), storedBy.keys());
        for (auto it = storedBy.begin(); it != storedBy.end(); ++it) {
            QVERIFY2(it.value() == 1, qPrintable(it.key()));
            QVERIFY2(shownBy.value(it.key()) == 1, qPrintable(it.key()));
        }
        QVERIFY(storedBy.contains(Stranded));

        // The database agrees: every voter released voted once, the one never released did not,
        // no vote row names its voter, and every booth that closed left the registry.
        QCOMPARE(db.Select(QStringLiteral("select count(*) as N from eleitores where VOTOU = "
                                          "'SIM'"))
                     .FieldByName(QStringLiteral("N"))
                     .toInt(),
                 Voters + 1);
        QCOMPARE(db.Select(QStringLiteral("select VOTOU from eleitores where RA = 'X0001'"))
                     .FieldByName(QStringLiteral("VOTOU")),
                 QStringLiteral("NAO"));
        const DataSet grouped = db.Select(QStringLiteral(
            "select VOTO, count(*) as N, max(RA) as MAIOR, min(RA) as MENOR from votacao where "
            "SITUACAO is null or SITUACAO = '' group by VOTO order by VOTO"));
        QMap<QString, int> counted;
        for (int row = 0; row < grouped.RecordCount(); ++row) {
            counted[grouped.Value(row, QStringLiteral("VOTO")).toString()] =
                grouped.Value(row, QStringLiteral("N")).toInt();
            QCOMPARE(grouped.Value(row, QStringLiteral("MAIOR")).toString(), QString());
            QCOMPARE(grouped.Value(row, QStringLiteral("MENOR")).toString(), QString());
        }
        QCOMPARE(counted, expected);
        QCOMPARE(db.Count(QStringLiteral("votacao")), Voters + 2);
        // At most the dead booth's row stays, holding nobody: a free booth of the same computer
        // clears it once it has been silent long enough, which this run may or may not last.
        const DataSet registry = db.Select(QStringLiteral("select ELEITOR from cabines"));
        QVERIFY(registry.RecordCount() <= 1);
        for (int row = 0; row < registry.RecordCount(); ++row)
            QVERIFY(registry.Value(row, QStringLiteral("ELEITOR")).isNull());

        // The vote rows carry no time of day and IDs from the random range.
        const DataSet rows = db.Select(QStringLiteral(
            "select ID, DATA_HORA from votacao where SITUACAO is null or SITUACAO = ''"));
        for (int row = 0; row < rows.RecordCount(); ++row) {
            QVERIFY(rows.Value(row, QStringLiteral("DATA_HORA"))
                        .toString()
                        .endsWith(QStringLiteral(" 00:00:00")));
            const qint64 id = rows.Value(row, QStringLiteral("ID")).toLongLong();
            QVERIFY(id >= VoteRowId::First && id <= VoteRowId::Last);
        }

        // Linkage. The voters in the order they voted, as the booths saw it, and the votes they
        // cast: a reader who had this order and the rows in the same order would match them all.
        std::sort(voteOrder.begin(), voteOrder.end());
        QStringList planned;
        for (const auto& vote : voteOrder)
            planned << VotePlan::For(vote.second).stored;
        const double ceiling = ChanceCeiling(planned);
        QVERIFY2(BestMatches(planned, planned) > ceiling, "the measure must see a full linkage");
        // Neither the IDs, nor the order the engine keeps and returns the rows in, nor the times
        // pair the rows with the voters better than chance.
        const QMap<QString, QString> orders{
            {QStringLiteral("ID"), QStringLiteral("select VOTO from votacao where SITUACAO = '' "
                                                  "order by ID")},
            {QStringLiteral("armazenamento"),
             QStringLiteral("select VOTO from votacao where SITUACAO = ''")},
            {QStringLiteral("DATA_HORA"), QStringLiteral("select VOTO from votacao where "
                                                         "SITUACAO = '' order by DATA_HORA")},
            {QStringLiteral("ID decrescente"),
             QStringLiteral("select VOTO from votacao where SITUACAO = '' order by ID desc")}};
        for (auto it = orders.begin(); it != orders.end(); ++it) {
            const QStringList stored = Votes(db.Select(it.value()));
            QCOMPARE(stored.size(), planned.size());
            int lag = 0;
            const int matches = BestMatches(stored, planned, &lag);
            qInfo("%s: %d of %d votes paired (lag %d), chance gives at most %.0f",
                  qPrintable(it.key()), matches, int(stored.size()), lag, ceiling);
            QVERIFY2(matches < ceiling, qPrintable(it.key()));
        }

        // The counter still has room: the close is recorded after the random IDs.
        db.Exec(QStringLiteral("update turno set STATUS = 'FECHADO'"));
        QCOMPARE(TElectionEvents::Close(std::make_shared<TModelVotacao>(),
                                        QDateTime(QDate(2024, 3, 5), QTime(17, 0, 0))),
                 TElectionEvents::Result::Recorded);
        const DataSet closing = db.Select(
            QStringLiteral("select ID, DATA_HORA from votacao where SITUACAO = 'ENCERRADA'"));
        const qint64 greatestVote =
            db.Select(QStringLiteral("select max(ID) as M from votacao where SITUACAO = ''"))
                .FieldValue(QStringLiteral("M"))
                .toLongLong();
        QVERIFY(closing.FieldValue(QStringLiteral("ID")).toLongLong() > greatestVote);
        QCOMPARE(closing.FieldByName(QStringLiteral("DATA_HORA")),
                 QStringLiteral("2024-03-05 17:00:00"));

        // And the tally.
        TQueryComponent query;
        const auto tally = TApuracao::New(&query);
        QCOMPARE(tally->TotalEleitores(), double(Voters + 2));
        QCOMPARE(tally->EleitoresQueVotaram(), double(Voters + 1));
        QCOMPARE(tally->VotosValidos(), double(expected.value("12") + expected.value("7")));
        QCOMPARE(tally->VotosBrancos(), double(expected.value("BR")));
        QCOMPARE(tally->VotosNulos(), double(expected.value("NL")));
        QString tie;
        tally->ResultadoChapas(tie);
        QCOMPARE(tally->VotosChapas(), QStringList({QString::number(expected.value("12")),
                                                    QString::number(expected.value("7"))}));
        QVERIFY(!tally->HouveErro());
    }
};

QTEST_MAIN(TestProcessos)
#include "tst_processos.moc"
