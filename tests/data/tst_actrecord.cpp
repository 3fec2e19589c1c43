/*
 * Tests ActRecord, a table of acts in which each row stores the hash of the row before it, mostly
 * once per engine. The tests cover creating the table with its starting row and the exact bytes
 * hashed for a row. They check that rows live or die with their transaction and that two processes
 * can append at once. They also check that Verify names the row where a tampered chain breaks, and
 * that a new chain points at the old head. The executable doubles as the child process for the
 * concurrency test: main looks for RecordSwitch before running any test.
 */
#include "core/Errors.h"
#include "core/db/Connection.h"
#include "core/db/SqlStatement.h"
#include "core/db/Transaction.h"
#include "data/ActRecord.h"
#include "tests/support/TempInstallation.h"
#include "tests/support/TestDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QtTest>

namespace {

// Passed first, followed by the installation folder and a tag, to make this executable record acts
// instead of running the tests.
const char* const RecordSwitch = "--gravar-atos";
// Each child records this many acts, so the concurrency test expects 1 + 2 × 40 = 81 rows,
// counting the starting row.
constexpr int ActsPerProcess = 40;

// The QSqlDatabase of a connection from TConnection::New(), which Prepare and Verify are given.
QSqlDatabase Db() {
    return TConnection::New()->GetConnection();
}

// The child process: records its acts one by one, each in a transaction of its own, on the
// database the working folder's configuration names.
int RecordActs(const QString& folder, const QString& tag) {
    // The database is found through the configuration in the working folder, so the child first
    // moves into the installation folder the parent passed.
    QDir::setCurrent(folder);
    try {
        // Each act gets a distinct detail made of the tag and its index, such as a0 to a39.
        for (int i = 0; i < ActsPerProcess; ++i)
            ActRecord::Record(QStringLiteral("Teste"), tag + QString::number(i));
    } catch (const std::exception& error) {
        // The error goes to stderr with exit code 1, and the parent shows it through
        // readAllStandardError.
        QTextStream(stderr) << ErrorText(error) << Qt::endl;
        return 1;
    }
    return 0;
}

} // namespace

class TestActRecord : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The first use of a database gives it the table and its first row, which follows the origin.
    void firstUseStartsTheRecord_data() { TestEngines::AddEngineRows(); }
    void firstUseStartsTheRecord() {
        QFETCH(DbEngine, engine);
        TempInstallation install;
        TestDatabase db(install, engine);
        QUORVIX_USE_DATABASE(db);
        // Dropping the table makes this a first use. The second Prepare must not add a second
        // starting row.
        db.Exec(QStringLiteral("drop table ocorrencias"));
        ActRecord::Forget();
        ActRecord::Prepare(Db());
        ActRecord::Prepare(Db());
        const DataSet rows = db.Select(QStringLiteral("select * from ocorrencias"));
        QCOMPARE(rows.RecordCount(), 1);
        QCOMPARE(rows.FieldByName(QStringLiteral("ID")).toInt(), 1);
        QCOMPARE(rows.FieldByName(QStringLiteral("ANTERIOR")), ActRecord::Origin());
        QCOMPARE(rows.FieldByName(QStringLiteral("ATO")), ActRecord::Act::RegistroIniciado);
        const auto check = ActRecord::Verify(Db());
        QVERIFY2(check.Intact(), qPrintable(check.problem));
        // Verify's head equals the HASH of the only row.
        QCOMPARE(check.head, rows.FieldByName(QStringLiteral("HASH")));
    }

    // The hash is the documented one: anyone can recompute a row from its printed fields.
    void hashFollowsTheDocumentedEncoding() {
        OcorrenciaRow row;
        row.id = 7;
        row.anterior = ActRecord::Origin();
        row.momento = QStringLiteral("2026-10-05 12:00:00");
        row.computador = QStringLiteral("SALA-3");
        row.usuario = QStringLiteral("ADMIN");
        row.ato = QStringLiteral("Turno aberto");
        row.detalhe = QStringLiteral("MANHÃ");
        // The hashed layout is this header line, then each field as its UTF-8 byte length, a
        // colon, the bytes and a newline. The field order is anterior, id, momento, computador,
        // usuario, ato, detalhe. For example MANHÃ is 6 bytes, since Ã takes two, so it is written
        // as 6:MANHÃ and a newline.
        QByteArray payload = "quorvix-ocorrencia-v1\n";
        for (const QString& field : {row.anterior, QStringLiteral("7"), row.momento, row.computador,
                                     row.usuario, row.ato, row.detalhe}) {
            const QByteArray bytes = field.toUtf8();
            payload += QByteArray::number(bytes.size()) + ':' + bytes + '\n';
        }
        // SHA-256 of that payload, written as lowercase hex.
        QCOMPARE(ActRecord::HashOf(row),
                 QString::fromLatin1(
                     QCryptographicHash::hash(payload, QCryptographicHash::Sha256).toHex()));
        // Moving a character from one field to the next changes the hash.
        OcorrenciaRow moved = row;
        // Without length prefixes both rows would run together into the same text. Here the
        // prefixes 12: and 6: become 11: and 7:, since oMANHÃ is 7 bytes, so the hashes differ.
        moved.ato = QStringLiteral("Turno abert");
        moved.detalhe = QStringLiteral("oMANHÃ");
        QVERIFY(ActRecord::HashOf(moved) != ActRecord::HashOf(row));
    }

    // Each act's row is written in the act's transaction: a committed act adds it, with the
    // engine's time, the user and the computer; a failed act leaves nothing.
    void rowsStandOrFallWithTheAct_data() { TestEngines::AddEngineRows(); }
    void rowsStandOrFallWithTheAct() {
        QFETCH(DbEngine, engine);
        TempInstallation install;
        TestDatabase db(install, engine);
        QUORVIX_USE_DATABASE(db);
        ActRecord::Prepare(Db());
        ActRecord::SetUser(QStringLiteral("ADMIN"));
        {
            TTransaction act;
            db.Count(QStringLiteral("ocorrencias"));
            // Append only adds the row inside this transaction, and the row is kept because Commit
            // follows.
            ActRecord::Append(act.Connection(), ActRecord::Act::TurnoAberto,
                              QStringLiteral("MANHÃ"));
            act.Commit();
        }
        {
            TTransaction failed;
            ActRecord::Append(failed.Connection(), ActRecord::Act::TurnoFechado, QString());
            // The failing statement leaves the transaction unable to commit, so Commit throws and
            // the appended row must not survive.
            QVERIFY_THROWS_EXCEPTION(
                QuorvixError,
                SqlStatement::Run(failed.Connection(),
                                  QStringLiteral("insert into tabela_que_nao_existe values (1)"),
                                  SqlParams()));
            QVERIFY_THROWS_EXCEPTION(QuorvixError, failed.Commit());
        }
        {
            // Destroyed without Commit, so its appended row must not survive either.
            TTransaction abandoned;
            ActRecord::Append(abandoned.Connection(), ActRecord::Act::TurnoFechado, QString());
        }
        // Record needs no transaction from the caller.
        ActRecord::Record(ActRecord::Act::EleicaoIniciada, QString());
        const DataSet rows = db.Select(QStringLiteral("select * from ocorrencias order by ID"));
        // The three rows are the starting row, TurnoAberto and EleicaoIniciada: nothing from the
        // failed or abandoned transactions.
        QCOMPARE(rows.RecordCount(), 3);
        QCOMPARE(rows.Value(1, QStringLiteral("ATO")).toString(), ActRecord::Act::TurnoAberto);
        QCOMPARE(rows.Value(1, QStringLiteral("DETALHE")).toString(), QStringLiteral("MANHÃ"));
        QCOMPARE(rows.Value(1, QStringLiteral("USUARIO")).toString(), QStringLiteral("ADMIN"));
        QCOMPARE(rows.Value(1, QStringLiteral("COMPUTADOR")).toString(), ActRecord::ThisComputer());
        QCOMPARE(rows.Value(2, QStringLiteral("ATO")).toString(), ActRecord::Act::EleicaoIniciada);
        // The new row points at the committed TurnoAberto row, so the discarded appends left no
        // gap in the chain.
        QCOMPARE(rows.Value(2, QStringLiteral("ANTERIOR")).toString(),
                 rows.Value(1, QStringLiteral("HASH")).toString());
        // MOMENTO is text in this format. It is read as UTC and must lie within 600 seconds (ten
        // minutes) of the current UTC time.
        const QDateTime at = QDateTime::fromString(rows.Value(2, "MOMENTO").toString(),
                                                   QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        QVERIFY(at.isValid());
        QVERIFY(
            qAbs(QDateTime(at.date(), at.time(), Qt::UTC).secsTo(QDateTime::currentDateTimeUtc())) <
            600);
        const auto check = ActRecord::Verify(Db());
        QVERIFY2(check.Intact(), qPrintable(check.problem));
        // Clears the user set above so later test functions do not record acts under it.
        ActRecord::SetUser(QString());
    }

    // Two processes recording at once on one database form one chain: no two rows follow the
    // same row, every act is there, the chain checks.
    void twoProcessesNeverForkTheChain_data() { TestEngines::AddEngineRows(); }
    void twoProcessesNeverForkTheChain() {
        QFETCH(DbEngine, engine);
        TempInstallation install;
        TestDatabase db(install, engine);
        QUORVIX_USE_DATABASE(db);
        ActRecord::Prepare(Db());
        QProcess first;
        QProcess second;
        const QString self = QCoreApplication::applicationFilePath();
        // Both children start before either is awaited, so their appends can overlap. Each gets
        // the installation folder and its own tag.
        first.start(self, {QString::fromLatin1(RecordSwitch), install.Path(), QStringLiteral("a")});
        second.start(self,
                     {QString::fromLatin1(RecordSwitch), install.Path(), QStringLiteral("b")});
        // Each child gets up to 120000 ms, two minutes.
        QVERIFY(first.waitForFinished(120000));
        QVERIFY(second.waitForFinished(120000));
        QVERIFY2(first.exitCode() == 0, first.readAllStandardError().constData());
        QVERIFY2(second.exitCode() == 0, second.readAllStandardError().constData());
        QCOMPARE(db.Count(QStringLiteral("ocorrencias")), 1 + 2 * ActsPerProcess);
        // There are as many distinct ANTERIOR values as rows, so no two rows follow the same row
        // and the chain never forked.
        QCOMPARE(db.Select(QStringLiteral("select count(distinct ANTERIOR) as N from ocorrencias"))
                     .FieldByName(QStringLiteral("N"))
                     .toInt(),
                 1 + 2 * ActsPerProcess);
        const auto check = ActRecord::Verify(Db());
        QVERIFY2(check.Intact(), qPrintable(check.problem));
        // Verify walked all 81 rows.
        QCOMPARE(check.rows.size(), 1 + 2 * ActsPerProcess);
    }

    // A row changed, deleted or inserted behind the programs' back is named at that row.
    void tamperingIsNamedAtItsRow_data() {
        QTest::addColumn<DbEngine>("engine");
        QTest::addColumn<QString>("tamper");
        QTest::addColumn<int>("named");
        for (DbEngine engine : TestEngines::All()) {
            TestEngines::NewRow(engine, "detail changed")
                << QStringLiteral("update ocorrencias set DETALHE = 'X' where ID = 3") << 3;
            TestEngines::NewRow(engine, "time changed")
                << QStringLiteral("update ocorrencias set MOMENTO = '2020-01-01 10:00:00' "
                                  "where ID = 2")
                << 2;
            TestEngines::NewRow(engine, "row deleted")
                << QStringLiteral("delete from ocorrencias where ID = 3") << 3;
            // Only row 4's stored HASH is overwritten, so the break is found at row 4.
            TestEngines::NewRow(engine, "last row deleted and hash rewritten")
                << QStringLiteral("update ocorrencias set HASH = 'x' where ID = 4") << 4;
            // A copy of row 5 becomes row 6. It links to row 5's hash but also carries that hash
            // as its own, so the check fails at row 6.
            TestEngines::NewRow(engine, "row inserted")
                << QStringLiteral("insert into ocorrencias (ID, ANTERIOR, MOMENTO, COMPUTADOR, "
                                  "USUARIO, ATO, DETALHE, HASH) select 6, HASH, MOMENTO, "
                                  "COMPUTADOR, USUARIO, 'Login', '', HASH from ocorrencias "
                                  "where ID = 5")
                << 6;
            TestEngines::NewRow(engine, "first row deleted")
                << QStringLiteral("delete from ocorrencias where ID = 1") << 1;
        }
    }
    void tamperingIsNamedAtItsRow() {
        QFETCH(DbEngine, engine);
        QFETCH(QString, tamper);
        QFETCH(int, named);
        TempInstallation install;
        TestDatabase db(install, engine);
        QUORVIX_USE_DATABASE(db);
        // Prepare plus four Records give rows with IDs 1 to 5, the starting row first. Each tamper
        // statement must change exactly one row.
        ActRecord::Prepare(Db());
        for (const char* detail : {"A", "B", "C", "D"})
            ActRecord::Record(QStringLiteral("Teste"), QString::fromLatin1(detail));
        QVERIFY(ActRecord::Verify(Db()).Intact());
        QCOMPARE(db.Exec(tamper), 1);
        const auto check = ActRecord::Verify(Db());
        QVERIFY(!check.Intact());
        QCOMPARE(check.brokenAt, named);
        // The trailing space keeps nº 1 from also matching the text for a row such as 12.
        QVERIFY2(check.problem.contains(QStringLiteral("nº %1 ").arg(named)),
                 qPrintable(check.problem));
    }

    // A new chain follows the old head, in the caller's transaction.
    void newChainNamesThePreviousHead_data() { TestEngines::AddEngineRows(); }
    void newChainNamesThePreviousHead() {
        QFETCH(DbEngine, engine);
        TempInstallation install;
        TestDatabase db(install, engine);
        QUORVIX_USE_DATABASE(db);
        ActRecord::Prepare(Db());
        ActRecord::Record(QStringLiteral("Teste"), QStringLiteral("A"));
        // The chain's head before the reset, which the new chain must name.
        const QString oldHead = ActRecord::Verify(Db()).head;
        {
            TTransaction reset;
            // StartNewChain writes into the caller's transaction, so its row is kept by this
            // Commit.
            ActRecord::StartNewChain(reset.Connection(), ActRecord::Act::NovoRegistro,
                                     QStringLiteral("Nova Eleição"));
            reset.Commit();
        }
        ActRecord::Record(QStringLiteral("Teste"), QStringLiteral("B"));
        const auto check = ActRecord::Verify(Db());
        QVERIFY2(check.Intact(), qPrintable(check.problem));
        // Verify sees only the new chain, its first row and B, not the rows before the reset.
        QCOMPARE(check.rows.size(), 2);
        QCOMPARE(check.rows.first().anterior, oldHead);
        // The new chain's first row names the old head twice: in ANTERIOR and in its detail.
        QVERIFY(check.rows.first().detalhe.contains(oldHead));
    }
};

int main(int argc, char** argv) {
    // With exactly the program, switch, folder and tag, run as a recording child and return its
    // exit code without running any test.
    if (argc == 4 && qstrcmp(argv[1], RecordSwitch) == 0) {
        QCoreApplication app(argc, argv);
        return RecordActs(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    }
    // Otherwise this is a normal test run; the hand-written main exists so the child mode above
    // can come first.
    QCoreApplication app(argc, argv);
    TestActRecord test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_actrecord.moc"
