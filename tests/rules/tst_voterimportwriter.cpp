/*
 * Tests TVoterImportWriter against each database engine. Voters built by Voters go through
 * BeginBatch, Insert over half-open index ranges and CommitBatch. StoredRows then reads the table
 * back and compares it with Expected. Insert returns how many voters it stored and appends the
 * file lines of the refused ones to a caller's list. A trigger rejecting RECUSADO names makes
 * chosen voters fail, rows in votacao make the next BeginBatch throw, and leaving a writer's scope
 * without CommitBatch shows the rollback.
 */
#include "core/AppInfo.h"
#include "core/Errors.h"
#include "core/FilesLogsUtils.h"
#include "core/db/Connection.h"
#include "rules/import/VoterImportWriter.h"
#include "tests/support/TempInstallation.h"
#include "tests/support/TestDatabase.h"

#include <QFile>
#include <QStandardPaths>
#include <QtTest>

namespace {

QList<TVoterLine> Voters(int count, const QList<int>& refused = {}) {
    QList<TVoterLine> voters;
    for (int voter = 1; voter <= count; ++voter) {
        const QString name = refused.contains(voter) ? QStringLiteral("RECUSADO %1").arg(voter)
                                                     : QStringLiteral("ALUNO %1").arg(voter);
        // The file's title is line 1.
        voters << TVoterLine{voter + 1,
                             QStringLiteral("%1A").arg(voter % 3 + 1),
                             name,
                             QString::number(1000 + voter),
                             QString::number(voter % 10),
                             nullptr};
    }
    return voters;
}

// Both engines reject the row before insert with the same message, which the refusal test then
// looks for in the log; SQLite needs RAISE, the other engine SIGNAL.
void RefuseNamesStartingWithRecusado(TestDatabase& db) {
    if (db.Engine() == DbEngine::SQLite)
        db.Exec(QStringLiteral("CREATE TRIGGER recusa BEFORE INSERT ON eleitores "
                               "WHEN NEW.NOME LIKE 'RECUSADO%' "
                               "BEGIN SELECT RAISE(ABORT, 'eleitor recusado'); END"));
    else
        db.Exec(QStringLiteral("CREATE TRIGGER recusa BEFORE INSERT ON eleitores FOR EACH ROW "
                               "IF NEW.NOME LIKE 'RECUSADO%' THEN SIGNAL SQLSTATE '45000' SET "
                               "MESSAGE_TEXT = 'eleitor recusado'; END IF"));
}

// Ordered by ID so the comparison also checks that voters were stored in file order; each row
// becomes its five fields joined by ';'.
QStringList StoredRows(TestDatabase& db) {
    const DataSet rows = db.Select(
        QStringLiteral("select SERIE, NOME, RA, DIGITO, VOTOU from eleitores order by ID"));
    QStringList stored;
    for (int row = 0; row < rows.RecordCount(); ++row) {
        QStringList fields;
        for (const char* column : {"SERIE", "NOME", "RA", "DIGITO", "VOTOU"})
            fields << rows.Value(row, QString::fromLatin1(column)).toString();
        stored << fields.join(QLatin1Char(';'));
    }
    return stored;
}

// Refused holds 1-based voter positions, matched against index + 1. Every stored voter is expected
// with VOTOU "NAO", since an import marks no one as having voted.
QStringList Expected(const QList<TVoterLine>& voters, const QList<int>& refused = {}) {
    QStringList rows;
    for (int index = 0; index < voters.size(); ++index) {
        if (refused.contains(index + 1))
            continue;
        const TVoterLine& voter = voters.at(index);
        rows << QStringList{voter.SERIE, voter.NOME, voter.RA, voter.DIGITO, QStringLiteral("NAO")}
                    .join(QLatin1Char(';'));
    }
    return rows;
}

// An unreadable log gives empty text, so the log checks fail instead of the test stopping.
QString LogText() {
    QFile log(TFilesLogsUtils::LogFileName());
    if (!log.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(log.readAll());
}

} // namespace

// The import's writer on a real database, as the import thread drives it: batches of
// statements of many voters, each batch in a transaction that first checks the election.
class TestVoterImportWriter : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        // Test mode moves standard locations, and with them the log and settings, away from the
        // user's own.
        QStandardPaths::setTestModeEnabled(true);
        AppInfo::SetApplicationTitle(QStringLiteral("Quorvix"));
    }

    void storesEveryVoterInOrder_data() {
        QTest::addColumn<DbEngine>("engine");
        QTest::addColumn<int>("voters");
        QTest::addColumn<int>("chunk");
        QTest::addColumn<int>("batch");
        for (DbEngine engine : TestEngines::All()) {
            // Seven voters in batches of three give batches of 3, 3 and 1, each voter its own
            // statement.
            TestEngines::NewRow(engine, "one voter a statement") << 7 << 1 << 3;
            // Full statements, then a shorter last one with a statement of its own.
            TestEngines::NewRow(engine, "many voters a statement")
                << 2 * TVoterImportWriter::MaximumRowsPerStatement + 37
                << TVoterImportWriter::MaximumRowsPerStatement
                << 2 * TVoterImportWriter::MaximumRowsPerStatement;
        }
    }

    void storesEveryVoterInOrder() {
        QFETCH(DbEngine, engine);
        QFETCH(int, voters);
        QFETCH(int, chunk);
        QFETCH(int, batch);
        TempInstallation install;
        TestDatabase db(install, engine);
        QUORVIX_USE_DATABASE(db);
        const QList<TVoterLine> list = Voters(voters);
        QList<int> refusedLines;
        int stored = 0;
        {
            TVoterImportWriter writer(TConnection::New()->GetConnection());
            // The inner loop advances next, and each step is clamped to batchEnd so no statement
            // crosses a batch. With M rows a statement and 2M+37 voters, the first batch holds two
            // statements of M, the second one of 37.
            for (int next = 0; next < voters;) {
                writer.BeginBatch();
                const int batchEnd = std::min(next + batch, voters);
                for (; next < batchEnd; next = std::min(next + chunk, batchEnd))
                    stored +=
                        writer.Insert(list, next, std::min(next + chunk, batchEnd), refusedLines);
                // The writer sits in its own scope so it is gone before the stored rows are read.
                writer.CommitBatch();
            }
        }
        QCOMPARE(stored, voters);
        QCOMPARE(refusedLines, QList<int>());
        QCOMPARE(StoredRows(db), Expected(list));
    }

    // A refused statement stores none of its voters; the writer tries them one by one, so only
    // the refused ones are missing, named by their file lines and logged.
    void refusedVoterKeepsItsNeighbours_data() {
        QTest::addColumn<DbEngine>("engine");
        QTest::addColumn<int>("chunk");
        for (DbEngine engine : TestEngines::All()) {
            TestEngines::NewRow(engine, "one voter a statement") << 1;
            TestEngines::NewRow(engine, "many voters a statement") << 6;
        }
    }

    void refusedVoterKeepsItsNeighbours() {
        QFETCH(DbEngine, engine);
        QFETCH(int, chunk);
        TempInstallation install;
        TestDatabase db(install, engine);
        QUORVIX_USE_DATABASE(db);
        RefuseNamesStartingWithRecusado(db);
        const QList<int> refused{2, 5};
        const QList<TVoterLine> list = Voters(12, refused);
        QList<int> refusedLines;
        int stored = 0;
        {
            TVoterImportWriter writer(TConnection::New()->GetConnection());
            writer.BeginBatch();
            for (int next = 0; next < list.size(); next += chunk)
                stored +=
                    writer.Insert(list, next, std::min(next + chunk, static_cast<int>(list.size())),
                                  refusedLines);
            writer.CommitBatch();
        }
        QCOMPARE(stored, 10);
        QCOMPARE(refusedLines, (QList<int>{3, 6}));
        QCOMPARE(StoredRows(db), Expected(list, refused));
        const QString logged = LogText();
        // Each refused voter is logged once with its line, so exactly two entries carry the
        // prefix.
        QCOMPARE(logged.count(QStringLiteral("[ Insert ] [ -> linha ")), 2);
        QVERIFY(logged.contains(QStringLiteral("linha 3: ")));
        QVERIFY(logged.contains(QStringLiteral("eleitor recusado")));
    }

    // From an election's start the voter list is its record: a batch that begins after the start
    // (or the close) is refused with the start form's sentence and writes nothing.
    void startedElectionRefusesTheNextBatch_data() {
        QTest::addColumn<DbEngine>("engine");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<QString>("reason");
        for (DbEngine engine : TestEngines::All()) {
            TestEngines::NewRow(engine, "running") << QStringList{QStringLiteral("INICIADA")}
                                                   << QStringLiteral("Eleição foi iniciada");
            TestEngines::NewRow(engine, "closed")
                << QStringList{QStringLiteral("INICIADA"), QStringLiteral("ENCERRADA")}
                << QStringLiteral("Eleição está finalizada");
        }
    }

    void startedElectionRefusesTheNextBatch() {
        QFETCH(DbEngine, engine);
        QFETCH(QStringList, events);
        QFETCH(QString, reason);
        TempInstallation install;
        TestDatabase db(install, engine);
        QUORVIX_USE_DATABASE(db);
        const QList<TVoterLine> list = Voters(4);
        QList<int> refusedLines;
        TVoterImportWriter writer(TConnection::New()->GetConnection());
        writer.BeginBatch();
        QCOMPARE(writer.Insert(list, 0, 2, refusedLines), 2);
        writer.CommitBatch();
        // One row per event with its SITUACAO: INICIADA alone is a running election, with
        // ENCERRADA after it a closed one, and each gives its own reason.
        for (const QString& event : events)
            db.Exec(QStringLiteral("insert into votacao (DATA_HORA, RA, VOTO, SITUACAO) "
                                   "values ('2024-05-10 08:00:00', '', '', :S)"),
                    {{QStringLiteral("S"), event}});
        // BeginBatch must throw before anything is written; reaching QFAIL means it let the batch
        // begin.
        try {
            writer.BeginBatch();
            QFAIL("the batch began after the election's start");
        } catch (const QuorvixError& error) {
            QCOMPARE(error.Text(), reason);
        }
        // Only the two voters committed before the start remain.
        QCOMPARE(StoredRows(db), Expected(list.mid(0, 2)));
    }

    // A batch left without its commit (the import failed) is rolled back; the batches committed
    // before it stay.
    void uncommittedBatchIsRolledBack_data() { TestEngines::AddEngineRows(); }

    void uncommittedBatchIsRolledBack() {
        QFETCH(DbEngine, engine);
        TempInstallation install;
        TestDatabase db(install, engine);
        QUORVIX_USE_DATABASE(db);
        const QList<TVoterLine> list = Voters(6);
        QList<int> refusedLines;
        {
            TVoterImportWriter writer(TConnection::New()->GetConnection());
            writer.BeginBatch();
            QCOMPARE(writer.Insert(list, 0, 3, refusedLines), 3);
            writer.CommitBatch();
            // This batch is never committed: the writer is destroyed at the scope's end with it
            // open, and its three voters must not appear.
            writer.BeginBatch();
            QCOMPARE(writer.Insert(list, 3, 6, refusedLines), 3);
        }
        QCOMPARE(StoredRows(db), Expected(list.mid(0, 3)));
    }
};

QTEST_GUILESS_MAIN(TestVoterImportWriter)
#include "tst_voterimportwriter.moc"
