#include "rules/BoothRegistry.h"
#include "tests/election/VotePlan.h"
#include "tests/support/ElectionSeed.h"
#include "tests/support/TempInstallation.h"
#include "tests/support/TestDatabase.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QtTest>
#include <functional>
#include <memory>

using namespace ElectionSeed;

namespace {

constexpr int Silent = TBoothRegistry::SemSinalSegundos + 50;

// A booth process (tests/election/BoothDriver.cpp) and everything it printed so far.
class Booth {
public:
    Booth(const QString& folder, const QStringList& arguments) {
        process_.setWorkingDirectory(folder);
        process_.setProcessChannelMode(QProcess::SeparateChannels);
        process_.start(QDir(QCoreApplication::applicationDirPath())
                           .filePath(QStringLiteral("quorvix_booth_driver")),
                       arguments);
    }
    ~Booth() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished();
        }
    }

    // Waits until the booth has printed `line`; false when it did not within two minutes.
    bool WaitFor(const QString& line) {
        const QDeadlineTimer deadline(120000);
        while (!Lines().contains(line) && !deadline.hasExpired() &&
               process_.state() != QProcess::NotRunning)
            process_.waitForReadyRead(100);
        return Lines().contains(line);
    }
    QStringList Lines() {
        output_ += QString::fromUtf8(process_.readAllStandardOutput());
        QStringList lines;
        for (const QString& line : output_.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            // "VOTO <RA> <vote> <ms>": the moment is the driver's own record.
            const QStringList parts = line.split(QLatin1Char(' '));
            lines << (parts.first() == QLatin1String("VOTO")
                          ? parts.mid(0, 3).join(QLatin1Char(' '))
                          : line);
        }
        return lines;
    }
    void Kill() {
        process_.kill();
        QVERIFY(process_.waitForFinished(30000));
    }
    bool FinishesCleanly() {
        const bool finished = process_.waitForFinished(180000);
        if (!finished || process_.exitCode() != 0)
            qWarning().noquote() << Lines().join(QLatin1Char('\n')) << "\n"
                                 << QString::fromUtf8(process_.readAllStandardError()).right(4000);
        return finished && process_.exitStatus() == QProcess::NormalExit &&
               process_.exitCode() == 0;
    }

private:
    QProcess process_;
    QString output_;
};

struct Election {
    explicit Election(DbEngine engine) : db(install, engine) {
        if (!db.IsReady())
            return;
        AddRunningElection(db);
        AddSlate(db, QStringLiteral("CHAPA AZUL"), QStringLiteral("12"));
        AddSlate(db, QStringLiteral("CHAPA SETE"), QStringLiteral("7"));
        AddVoter(db, QStringLiteral("QUEDA DA CABINE"), QStringLiteral("Q0001"),
                 QStringLiteral("LIBERADO"));
        AddVoter(db, QStringLiteral("FORA DA FILA"), QStringLiteral("X0001"));
    }

    QString Ago(int seconds) const {
        return db.Engine() == DbEngine::SQLite
                   ? QStringLiteral("datetime('now', '-%1 seconds')").arg(seconds)
                   : QStringLiteral("UTC_TIMESTAMP() - INTERVAL %1 SECOND").arg(seconds);
    }

    // "NOME/RA held" of every booth row, in ID order.
    QStringList Rows() {
        const DataSet rows =
            db.Select(QStringLiteral("select c.NOME, e.RA from cabines c left join eleitores e "
                                     "on e.ID = c.ELEITOR order by c.ID"));
        QStringList lines;
        for (int row = 0; row < rows.RecordCount(); ++row)
            lines << rows.Value(row, QStringLiteral("NOME")).toString() + QLatin1Char('/') +
                         rows.Value(row, QStringLiteral("RA")).toString();
        return lines;
    }

    qint64 MostSilentSeconds() {
        const QString since = db.Engine() == DbEngine::SQLite
                                  ? QStringLiteral("strftime('%s','now') - strftime('%s', SINAL)")
                                  : QStringLiteral("TIMESTAMPDIFF(SECOND, SINAL, UTC_TIMESTAMP())");
        return db
            .Select(QStringLiteral("select max(") + since + QStringLiteral(") as N from cabines"))
            .FieldValue(QStringLiteral("N"))
            .toLongLong();
    }

    TempInstallation install;
    TestDatabase db;
};

} // namespace

class TestBoothProcesses : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A booth process killed while a voter stands at it and started again takes its row back
    // with that voter, kill after kill, without leaving rows behind; a row silent for a day goes.
    // Started again before its row falls silent, it makes a new row and takes the voter once
    // the old row is silent.
    void killedBoothTakesItsRowBack_data() { TestEngines::AddEngineRows(); }
    void killedBoothTakesItsRowBack() {
        QFETCH(DbEngine, engine);
        Election election(engine);
        QUORVIX_USE_DATABASE(election.db);
        election.db.Exec(QStringLiteral("insert into cabines (NOME, ESTADO, DESDE, SINAL, "
                                        "COMPUTADOR) values ('Cabine 9', 'LIVRE', ") +
                         election.Ago(2 * 24 * 3600) + QStringLiteral(", ") +
                         election.Ago(2 * 24 * 3600) + QStringLiteral(", 'computador-desligado')"));

        for (int round = 1; round <= 3; ++round) {
            Booth booth(election.install.Path(), {QStringLiteral("1"), QStringLiteral("trava")});
            QVERIFY2(booth.WaitFor(QStringLiteral("MOSTRA Q0001")),
                     qPrintable(QString::number(round)));
            QCOMPARE(election.Rows(), QStringList{QStringLiteral("Cabine 1/Q0001")});
            booth.Kill();
            // The time passes that makes the dead booth's row silent.
            election.db.Exec(QStringLiteral("update cabines set SINAL = ") + election.Ago(Silent));
        }

        // Killed and started again at once: its old row still looks alive.
        {
            Booth booth(election.install.Path(), {QStringLiteral("1"), QStringLiteral("trava")});
            QVERIFY(booth.WaitFor(QStringLiteral("MOSTRA Q0001")));
            booth.Kill();
        }
        Booth booth(election.install.Path(), {QStringLiteral("1"), QStringLiteral("trava")});
        QVERIFY(booth.WaitFor(QStringLiteral("MOSTRA Q0001")));
        QCOMPARE(election.Rows(), QStringList{QStringLiteral("Cabine 2/Q0001")});
        booth.Kill();
        QCOMPARE(VotouOf(election.db, QStringLiteral("Q0001")), QStringLiteral("LIBERADO"));
    }

    // A booth that holds a dialog on screen longer than the silence limit keeps its row and its
    // voter: a booth started meanwhile on the same computer takes a row of its own and never
    // shows that voter, who votes at the first booth once the dialog is closed.
    void boothHoldingADialogKeepsItsRow_data() { TestEngines::AddEngineRows(); }
    void boothHoldingADialogKeepsItsRow() {
        QFETCH(DbEngine, engine);
        Election election(engine);
        QUORVIX_USE_DATABASE(election.db);
        Booth first(election.install.Path(), {QStringLiteral("1"), QStringLiteral("dialogo")});
        QVERIFY(first.WaitFor(QStringLiteral("DIALOGO ABERTO")));
        QCOMPARE(first.Lines().first(), QStringLiteral("MOSTRA Q0001"));
        // Longer than the silence limit, with the dialog up all the while.
        QElapsedTimer held;
        held.start();
        while (held.elapsed() < (TBoothRegistry::SemSinalSegundos + 4) * 1000)
            QTest::qWait(500);
        QVERIFY(!first.Lines().contains(QStringLiteral("DIALOGO FECHADO")));
        QVERIFY(election.MostSilentSeconds() <= TBoothRegistry::SemSinalSegundos);

        Booth second(election.install.Path(), {QStringLiteral("1")});
        const QDeadlineTimer deadline(120000);
        while (election.Rows().size() < 2 && !deadline.hasExpired())
            QTest::qWait(100);
        QCOMPARE(election.Rows(),
                 (QStringList{QStringLiteral("Cabine 1/Q0001"), QStringLiteral("Cabine 2/")}));

        QFile close(election.install.FilePath(QStringLiteral("fecha-dialogo")));
        QVERIFY(close.open(QIODevice::WriteOnly));
        close.close();
        QVERIFY(first.FinishesCleanly());
        QVERIFY(second.FinishesCleanly());
        QCOMPARE(first.Lines(),
                 (QStringList{QStringLiteral("MOSTRA Q0001"), QStringLiteral("DIALOGO ABERTO"),
                              QStringLiteral("DIALOGO FECHADO"),
                              QStringLiteral("VOTO Q0001 ") +
                                  VotePlan::For(QStringLiteral("Q0001")).stored}));
        QCOMPARE(second.Lines(), QStringList());
        QCOMPARE(VotouOf(election.db, QStringLiteral("Q0001")), QStringLiteral("SIM"));
        QCOMPARE(VotouOf(election.db, QStringLiteral("X0001")), QStringLiteral("NAO"));
        QCOMPARE(election.db.Count(QStringLiteral("cabines")), 0);
    }
};

QTEST_MAIN(TestBoothProcesses)
#include "tst_boothprocesses.moc"
