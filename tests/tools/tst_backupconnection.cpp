#include "core/Errors.h"
#include "core/db/DatabaseConfig.h"
#include "core/db/DbConnections.h"
#include "tests/support/TempInstallation.h"
#include "tests/support/TestDatabase.h"
#include "tools/BackupConnection.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

using namespace Trelvane;

namespace {

enum class Connection { Backup, Record };

// An update that leaves its row as it was.
const QString kSameValue =
    QStringLiteral("update eleitores set VOTOU = 'NAO' where RA = '101' and VOTOU = 'NAO'");

// The rows `statement` reports on `db`; -2 when it fails.
int RowsAffected(QSqlDatabase db, const QString& statement) {
    QSqlQuery query(db);
    if (!query.exec(statement)) {
        qWarning() << query.lastError().text();
        return -2;
    }
    return query.numRowsAffected();
}

} // namespace

Q_DECLARE_METATYPE(Connection)

// The tools' own connection reaches the configured database as the programs' connections do.
class TestBackupConnection : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { DbConnections::ReleaseThisThread(); }

    void unchangedRowStillCounts_data() {
        QTest::addColumn<DbEngine>("engine");
        QTest::addColumn<Connection>("connection");
        // The tools open SQLite files for reading only: their updates are MariaDB's.
        QTest::newRow("mariadb: backup") << DbEngine::MariaDB << Connection::Backup;
        for (DbEngine engine : TestEngines::All())
            QTest::newRow(TestEngines::RowName(engine, QStringLiteral("record")))
                << engine << Connection::Record;
    }

    // Every connection counts a matched row, changed or not, as SQLite does: a rule that
    // decides by the rows an update reports must not read "no such row" where the row is.
    void unchangedRowStillCounts() {
        QFETCH(DbEngine, engine);
        QFETCH(Connection, connection);
        TempInstallation install;
        TestDatabase db(install, engine);
        QUORVIX_USE_DATABASE(db);
        db.Exec(QStringLiteral("insert into eleitores (SERIE, NOME, RA, DIGITO, VOTOU) values "
                               "('9A', 'ANA', '101', '1', 'NAO')"));
        const QString noRow = QStringLiteral("update eleitores set VOTOU = 'NAO' where RA = '999'");

        if (connection == Connection::Backup) {
            TBackupConnection backup;
            backup.Open();
            QCOMPARE(RowsAffected(backup.Database(), kSameValue), 1);
            QCOMPARE(RowsAffected(backup.Database(), noRow), 0);
            return;
        }
        const QString path = DatabaseConfig::FilePath();
        const DatabaseSettings settings = engine == DbEngine::MariaDB
                                              ? DatabaseConfig::ReadMariaDBNow(path)
                                              : DatabaseConfig::ReadSQLiteNow(path);
        const QSqlDatabase record = DbConnections::Apply(ConnectionRole::Record, settings);
        QCOMPARE(RowsAffected(record, kSameValue), 1);
        QCOMPARE(RowsAffected(record, noRow), 0);
    }

    void sqliteFileIsOpenedForReadingOnly() {
        TempInstallation install;
        TestDatabase db(install, DbEngine::SQLite);
        QUORVIX_USE_DATABASE(db);
        TBackupConnection backup;
        backup.Open();
        backup.CheckSistema();
        QCOMPARE(backup.Parameters(), QStringList({QStringLiteral("foreign_keys=TRUE"),
                                                   QStringLiteral("codepage=UTF8")}));
        QSqlQuery write(backup.Database());
        QVERIFY(!write.exec(QStringLiteral("delete from sistema")));
        QVERIFY2(write.lastError().text().contains(QStringLiteral("readonly")),
                 qPrintable(write.lastError().text()));
    }

    // A missing database file is reported, never created empty.
    void missingSQLiteFileIsNotCreated() {
        TempInstallation install;
        TestDatabase db(install, DbEngine::SQLite);
        QUORVIX_USE_DATABASE(db);
        QVERIFY(QFile::remove(QStringLiteral("database.sqlite")));
        TBackupConnection backup;
        try {
            backup.Open();
            QFAIL("a missing database was opened");
        } catch (const std::exception& error) {
            QCOMPARE(ErrorText(error),
                     QStringLiteral("Arquivo do banco de dados não encontrado: ") +
                         QDir::toNativeSeparators(
                             QDir::current().absoluteFilePath(QStringLiteral("database.sqlite"))));
        }
        QVERIFY(!QFile::exists(QStringLiteral("database.sqlite")));
    }
};

QTEST_MAIN(TestBackupConnection)
#include "tst_backupconnection.moc"
