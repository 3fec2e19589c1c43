#include "Apuracao.h"
#include "TempInstallation.h"
#include "TestDatabase.h"
#include "VotePlan.h"
#include "db/QueryComponent.h"

#include <QCoreApplication>
#include <QDir>
#include <QMap>
#include <QProcess>
#include <QSet>
#include <QtTest>
#include <memory>

namespace {

// Enough voters for the two booths to meet often on the same release.
constexpr int Voters = 300;

QString Driver(const QString& name) {
    return QDir(QCoreApplication::applicationDirPath()).filePath(name);
}

std::unique_ptr<QProcess> Start(const QString& program, const QString& folder) {
    auto process = std::make_unique<QProcess>();
    process->setWorkingDirectory(folder);
    process->setProcessChannelMode(QProcess::SeparateChannels);
    process->start(Driver(program), {QString::number(Voters)});
    return process;
}

// The lines of a finished driver, checked for a clean end.
QStringList Finish(QProcess& process, const QString& name) {
    const bool finished = process.waitForFinished(180000);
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

} // namespace

// The release station and two booths as separate processes on one database: every released
// voter votes exactly once, whichever booth the vote lands on.
class TestProcessos : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void releaseStationAndTwoBooths_data() { TestEngines::AddEngineRows(); }
    void releaseStationAndTwoBooths() {
        QFETCH(DbEngine, engine);
        TempInstallation install;
        TestDatabase db(install, engine);
        QUORVIX_USE_DATABASE(db);
        db.Exec(QStringLiteral("insert into instituicao (ID, NOME, TITULO) values (1, 'ESCOLA "
                               "MODELO', 'ELEIÇÃO DO GRÊMIO')"));
        db.Exec(QStringLiteral("insert into chapas (DESCRICAO, NUMERO) values ('CHAPA AZUL', "
                               "'12')"));
        db.Exec(QStringLiteral("insert into chapas (DESCRICAO, NUMERO) values ('CHAPA SETE', "
                               "'7')"));
        db.Exec(QStringLiteral("insert into turno (PRESIDENTE, MESARIO, TURNO, STATUS, ABERTURA, "
                               "FECHAMENTO) values ('MARIA', 'JOAO', 'MANHA', 'ABERTO', "
                               "'2024-03-05 07:30:00', '2024-03-05 07:30:00')"));
        db.Exec(QStringLiteral("insert into votacao (DATA_HORA, RA, VOTO, SITUACAO) values "
                               "('2024-03-05 07:31:00', '', '', 'INICIADA')"));
        for (int i = 1; i <= Voters; ++i)
            db.Exec(
                QStringLiteral("insert into eleitores (SERIE, NOME, RA, DIGITO, VOTOU) values "
                               "('1A', :NOME, :RA, '0', 'NAO')"),
                {{QStringLiteral("NOME"), QStringLiteral("ELEITOR %1").arg(i)},
                 {QStringLiteral("RA"), QStringLiteral("R%1").arg(i, 4, 10, QLatin1Char('0'))}});
        // One voter who is never released, to show that the booths take only releases.
        db.Exec(QStringLiteral("insert into eleitores (SERIE, NOME, RA, DIGITO, VOTOU) values "
                               "('1A', 'FORA DA FILA', 'X0001', '0', 'NAO')"));

        auto boothA = Start(QStringLiteral("quorvix_booth_driver"), install.Path());
        auto boothB = Start(QStringLiteral("quorvix_booth_driver"), install.Path());
        auto station = Start(QStringLiteral("quorvix_release_driver"), install.Path());
        const QStringList released = Finish(*station, QStringLiteral("estação de liberação"));
        const QStringList votesA = Finish(*boothA, QStringLiteral("urna A"));
        const QStringList votesB = Finish(*boothB, QStringLiteral("urna B"));

        // Each voter released once, in order.
        QCOMPARE(released.size(), Voters);
        for (int i = 1; i <= Voters; ++i)
            QCOMPARE(released.at(i - 1),
                     QStringLiteral("LIBERADO R%1").arg(i, 4, 10, QLatin1Char('0')));

        // Each voter's vote stored by exactly one booth; the other booth, when it showed the
        // same voter, was refused.
        QMap<QString, int> storedBy;
        QMap<QString, int> expected;
        int refused = 0;
        for (const QStringList& lines : {votesA, votesB}) {
            for (const QString& line : lines) {
                const QStringList parts = line.split(QLatin1Char(' '));
                if (parts.first() == QLatin1String("RECUSADO")) {
                    ++refused;
                    continue;
                }
                QVERIFY2(parts.first() == QLatin1String("VOTO") && parts.size() == 3,
                         qPrintable(line));
                ++storedBy[parts.at(1)];
                QCOMPARE(parts.at(2), VotePlan::For(parts.at(1)).stored);
                ++expected[parts.at(2)];
            }
        }
        QCOMPARE(storedBy.size(), Voters);
        for (auto it = storedBy.begin(); it != storedBy.end(); ++it)
            QVERIFY2(it.value() == 1, qPrintable(it.key()));
        QVERIFY2(!votesA.filter(QStringLiteral("VOTO")).isEmpty() &&
                     !votesB.filter(QStringLiteral("VOTO")).isEmpty(),
                 "both booths should have taken votes");
        qInfo("%d confirmations refused because the other booth was first", refused);

        // The database agrees: one vote row per voter who voted, no name on any, every released
        // voter "SIM", the one never released still "NAO", and the counts per vote equal the rows.
        QCOMPARE(db.Select(QStringLiteral("select count(*) as N from eleitores where RA like 'R%' "
                                          "and VOTOU = 'SIM'"))
                     .FieldByName(QStringLiteral("N"))
                     .toInt(),
                 Voters);
        QCOMPARE(db.Select(QStringLiteral("select VOTOU from eleitores where RA = 'X0001'"))
                     .FieldByName(QStringLiteral("VOTOU")),
                 QStringLiteral("NAO"));
        const DataSet votes = db.Select(QStringLiteral(
            "select VOTO, count(*) as N, max(RA) as MAIOR, min(RA) as MENOR from votacao where "
            "SITUACAO is null or SITUACAO = '' group by VOTO order by VOTO"));
        QMap<QString, int> counted;
        for (int row = 0; row < votes.RecordCount(); ++row) {
            counted[votes.Value(row, QStringLiteral("VOTO")).toString()] =
                votes.Value(row, QStringLiteral("N")).toInt();
            QCOMPARE(votes.Value(row, QStringLiteral("MAIOR")).toString(), QString());
            QCOMPARE(votes.Value(row, QStringLiteral("MENOR")).toString(), QString());
        }
        QCOMPARE(counted, expected);
        QCOMPARE(db.Count(QStringLiteral("votacao")), Voters + 1);

        // And so does the tally.
        TQueryComponent query;
        const auto tally = TApuracao::New(&query);
        QCOMPARE(tally->TotalEleitores(), double(Voters + 1));
        QCOMPARE(tally->EleitoresQueVotaram(), double(Voters));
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
