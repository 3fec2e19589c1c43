/*
 * Shared helpers for the tools tests: whole-file reads and writes, a small filled election, table
 * snapshots for comparing databases, statements run on SQLite files, and fake main-program
 * processes. A snapshot turns every row of the eight tables into "FIELD=value|..." text in ID
 * order, so two databases compare equal when their rows match field by field. SnapshotOfFile,
 * FileColumn, ExecOnFile and IntegrityCheck all reach a file through OnFile, which opens a fresh
 * named connection, runs the work and removes the connection again. FakeMainPrograms sets the
 * tools' process pattern while it lives and kills every process it started.
 */
#include "tests/tools/ToolsFixture.h"

#include "tests/support/AdministratorAnswer.h"
#include "tests/support/ModalRecorder.h"

#include "tests/support/TestDatabase.h"
#include "tools/MainProgramProcesses.h"

#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

namespace {

// These are the tables both snapshot functions walk; a table left off this list is never compared.
const QStringList kTables{"instituicao", "chapas",  "eleitores", "mesario",
                          "turno",       "votacao", "usuarios",  "sistema"};

// Field names come from the DataSet, so the columns appear in the order the select returned them.
// An example row is "ID=1|NOME=ANA|...".
QStringList RowsOf(const DataSet& rows) {
    QStringList texts;
    for (int row = 0; row < rows.RecordCount(); ++row) {
        QStringList fields;
        for (const QString& field : rows.FieldNames())
            fields << field + QLatin1Char('=') + rows.Value(row, field).toString();
        texts << fields.join(QLatin1Char('|'));
    }
    return texts;
}

// Runs `work` on a connection of its own to the file, released afterwards.
template <typename Work> void OnFile(const QString& path, Work work, bool readOnly = true) {
    // A counter gives each call its own connection name, so one call never reuses or clashes with
    // a connection from an earlier call.
    static int next = 0;
    const QString name = QStringLiteral("tools-fixture-file-") + QString::number(++next);
    {
        // The handle lives in an inner scope so it is destroyed before removeDatabase. Qt warns
        // about, and keeps, a connection that still has live handles.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        // Read-only is the default, so snapshots and checks cannot change the file. The busy
        // timeout makes a locked file wait up to 30 seconds instead of failing at once.
        db.setConnectOptions(
            readOnly ? QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=30000")
                     : QStringLiteral("QSQLITE_BUSY_TIMEOUT=30000"));
        // If the file cannot be opened, the work is skipped and only a warning is printed, so
        // callers get an empty result.
        if (db.open())
            work(db);
        else
            qWarning() << "não abriu" << path << db.lastError().text();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

} // namespace

namespace ToolsFixture {

// A file that cannot be opened yields an empty array, which is indistinguishable from reading an
// empty file.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteAll(const QString& path, const QByteArray& content) {
    QFile file(path);
    // Truncate replaces any earlier content. The write must take every byte, or the test fails at
    // this point.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(content), content.size());
}

// The last statement changes the administrator's password, so imports guarded by that password can
// be confirmed with TestDatabase::AdminPassword.
void FillElection(TestDatabase& db) {
    db.Exec("insert into instituicao (ID, DATA_CADASTRO, NOME, TITULO, CIDADE, UF, RESPONSAVEL, "
            "EMAIL, TELEFONE) values (1, '2024-03-01', 'ESCOLA ESTADUAL', 'GRÊMIO 2024', "
            "'CAMPINAS', 'SP', 'DIRETORA', 'e@escola.br', '(19) 3333-4444')");
    db.Exec("insert into chapas (DESCRICAO, NUMERO) values ('CHAPA AZUL', '12')");
    db.Exec("insert into chapas (DESCRICAO, NUMERO) values ('CHAPA VERDE', '7')");
    db.Exec("insert into eleitores (SERIE, NOME, RA, DIGITO, VOTOU) values "
            "('1A', 'ANA', '1001', '1', 'SIM')");
    db.Exec("insert into eleitores (SERIE, NOME, RA, DIGITO, VOTOU) values "
            "('2B', 'BRUNO', '1002', '2', 'LIBERADO')");
    db.Exec("insert into eleitores (SERIE, NOME, RA, DIGITO, VOTOU) values "
            "('PF', 'CARLA', '1003', '3', 'SIM')");
    db.Exec("insert into mesario (ENTRADA, SAIDA, SERIE, NOME, RA, DIGITO, FUNCAO) values "
            "('1899-12-30 00:00:00', '1899-12-30 00:00:00', 'PF', 'CARLA', '1003', '', "
            "'PRESIDENTE')");
    db.Exec("insert into mesario (ENTRADA, SAIDA, SERIE, NOME, RA, DIGITO, FUNCAO) values "
            "('1899-12-30 00:00:00', '1899-12-30 00:00:00', '1A', 'ANA', '1001', '', "
            "'MESARIO')");
    db.Exec("insert into turno (PRESIDENTE, MESARIO, TURNO, STATUS, ABERTURA, FECHAMENTO) values "
            "('CARLA', 'ANA', 'MANHA', 'FECHADO', '2024-03-05 07:30:00', '2024-03-05 12:00:00')");
    db.Exec("insert into turno (PRESIDENTE, MESARIO, TURNO, STATUS, ABERTURA, FECHAMENTO) values "
            "('CARLA', 'ANA', 'TARDE', 'ABERTO', '2024-03-05 13:00:00', '2024-03-05 13:00:00')");
    db.Exec("insert into votacao (DATA_HORA, RA, VOTO, SITUACAO) values "
            "('2024-03-05 07:31:00', '', '', 'INICIADA')");
    db.Exec("insert into votacao (DATA_HORA, RA, VOTO, SITUACAO) values "
            "('2024-03-05 08:00:00', '1001', '12', '')");
    db.Exec("insert into votacao (DATA_HORA, RA, VOTO, SITUACAO) values "
            "('2024-03-05 08:05:00', '1003', 'BR', '')");
    db.Exec("insert into votacao (DATA_HORA, RA, VOTO, SITUACAO) values "
            "('2024-03-05 17:00:00', '', '', 'ENCERRADA')");
    db.ChangeAdminPassword();
}

// "order by ID" makes the comparison independent of the order in which rows are stored.
QMap<QString, QStringList> Snapshot(TestDatabase& db) {
    QMap<QString, QStringList> tables;
    for (const QString& table : kTables)
        tables.insert(table, RowsOf(db.Select(QStringLiteral("select * from ") + table +
                                              QStringLiteral(" order by ID"))));
    return tables;
}

QMap<QString, QStringList> SnapshotOfFile(const QString& path) {
    QMap<QString, QStringList> tables;
    OnFile(path, [&tables](QSqlDatabase& db) {
        for (const QString& table : kTables) {
            QSqlQuery query(db);
            // A table whose select fails is left out of the map, so a file missing a table differs
            // from one where that table is empty.
            if (!query.exec(QStringLiteral("select * from ") + table +
                            QStringLiteral(" order by ID")))
                continue;
            QStringList rows;
            while (query.next()) {
                QStringList fields;
                const QSqlRecord record = query.record();
                for (int i = 0; i < record.count(); ++i)
                    fields << record.fieldName(i) + QLatin1Char('=') + record.value(i).toString();
                rows << fields.join(QLatin1Char('|'));
            }
            tables.insert(table, rows);
        }
    });
    return tables;
}

QMap<QString, QStringList> AsWritten(QMap<QString, QStringList> tables) {
    // "2024-03-05T08:00:00.000" becomes "2024-03-05 08:00:00"; the millisecond part is optional in
    // the pattern.
    static const QRegularExpression dateTime(
        QStringLiteral("(\\d{4}-\\d{2}-\\d{2})T(\\d{2}:\\d{2}:\\d{2})(\\.000)?"));
    // The map is taken by value, so the caller's snapshot stays unchanged.
    for (QStringList& rows : tables) {
        for (QString& row : rows)
            row.replace(dateTime, QStringLiteral("\\1 \\2"));
    }
    return tables;
}

QString ServerAddress() {
    const TestMariaDBServer server = TestMariaDBServer::FromEnvironment();
    return server.host + QLatin1Char(':') + QString::number(server.port);
}

QStringList FileColumn(const QString& path, const QString& sql) {
    QStringList values;
    OnFile(path, [&](QSqlDatabase& db) {
        QSqlQuery query(db);
        if (!query.exec(sql)) {
            // A failing statement gives one "ERRO: ..." entry, so a comparison against the
            // expected values fails and shows the error text.
            values << QStringLiteral("ERRO: ") + query.lastError().text();
            return;
        }
        while (query.next())
            values << query.value(0).toString();
    });
    return values;
}

void ExecOnFile(const QString& path, const QStringList& statements) {
    // Opened for writing. QFAIL returns from the lambda, so the statements after a failing one are
    // not run.
    OnFile(
        path,
        [&](QSqlDatabase& db) {
            for (const QString& statement : statements) {
                QSqlQuery query(db);
                if (!query.exec(statement))
                    QFAIL(qPrintable(statement + QStringLiteral(": ") + query.lastError().text()));
            }
        },
        false);
}

QString IntegrityCheck(const QString& path) {
    // A sound file gives the single row "ok"; each problem is one more row, joined here with ';'.
    return FileColumn(path, QStringLiteral("PRAGMA integrity_check")).join(QLatin1Char(';'));
}

void ConfirmAsAdministrator(ModalRecorder& windows, const QString& user, const QString& password,
                            QStringList* actions) {
    AdministratorAnswer::Answer(windows, user, password, actions);
}

QString WriterProgram() {
    // The path is defined at build time through the QUORVIX_DATABASE_WRITER macro.
    return QStringLiteral(QUORVIX_DATABASE_WRITER);
}

} // namespace ToolsFixture

FakeMainPrograms::FakeMainPrograms()
    : prefix_(QStringLiteral("qvxtool") +
              QString::number(QRandomGenerator::global()->generate(), 16)) {
    Trelvane::MainProgramProcesses::SetPatternForTests(prefix_ + QLatin1Char('*'));
}

FakeMainPrograms::~FakeMainPrograms() {
    // Killing and then waiting reaps each process before it is deleted, so no QProcess is
    // destroyed while still running.
    for (QProcess* process : processes_) {
        process->kill();
        process->waitForFinished();
        delete process;
    }
    // An empty pattern is handed back once this object ends.
    Trelvane::MainProgramProcesses::SetPatternForTests(QString());
}

QProcess* FakeMainPrograms::Start(const QString& name, const QString& program,
                                  const QStringList& arguments) {
    const QString path = dir_.filePath(name);
    // The executable is copied under the new name so that the process itself runs under that name.
    // A name that was already copied is reused as it is.
    if (!QFile::exists(path))
        QFile::copy(program.isEmpty() ? QStringLiteral("/bin/sleep") : program, path);
    auto* process = new QProcess;
    processes_ << process;
    process->setProgram(path);
    // The default sleeper runs for 300 seconds, longer than a test. In that case the given
    // arguments are ignored.
    process->setArguments(program.isEmpty() ? QStringList{QStringLiteral("300")} : arguments);
    process->start();
    process->waitForStarted();
    return process;
}
