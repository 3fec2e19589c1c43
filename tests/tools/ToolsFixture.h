#pragma once

#include "tests/support/TestDatabase.h"

#include <QList>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class ModalRecorder;

// Helpers of the tools tests.
namespace ToolsFixture {

QByteArray ReadAll(const QString& path);
void WriteAll(const QString& path, const QByteArray& content);

// A small finished election: the school, two slates, three voters (two voted), two poll
// workers, two shifts, the start and close events and two votes; the administrator's password
// is no longer the initial one (TestDatabase::AdminPassword).
void FillElection(TestDatabase& db);

// Every row of the eight tables, as text, table by table: equal snapshots, equal data.
QMap<QString, QStringList> Snapshot(TestDatabase& db);
// The same of an SQLite file.
QMap<QString, QStringList> SnapshotOfFile(const QString& path);

// Rows as the programs write them into an SQLite file: a server's date-time reads back with a
// "T" between date and time.
QMap<QString, QStringList> AsWritten(QMap<QString, QStringList> tables);
// "HOST:PORT" of the MariaDB test server.
QString ServerAddress();

// The first column of every row of a statement on an SQLite file, read on a connection of its
// own.
QStringList FileColumn(const QString& path, const QString& sql);
// Runs statements on an SQLite file, on a connection of its own.
void ExecOnFile(const QString& path, const QStringList& statements);
// PRAGMA integrity_check of an SQLite file ("ok" when sound).
QString IntegrityCheck(const QString& path);

// Answers the administrator's confirmation ("Senha do administrador") with this login name and
// password (by default the administrator's, changed from the initial one); no user answers
// "Cancelar". `actions` receives each window's action line.
void ConfirmAsAdministrator(ModalRecorder& windows, const QString& user = QStringLiteral("ADMIN"),
                            const QString& password = TestDatabase::AdminPassword,
                            QStringList* actions = nullptr);

// The database writer program (writes a database in a loop until it is ended).
QString WriterProgram();

} // namespace ToolsFixture

// Processes the test starts under names of its own, which the tools program takes for the main
// program while this lives (its process pattern is set to them). Also ends them at the end.
class FakeMainPrograms {
public:
    FakeMainPrograms();
    ~FakeMainPrograms();
    FakeMainPrograms(const FakeMainPrograms&) = delete;
    FakeMainPrograms& operator=(const FakeMainPrograms&) = delete;

    // A name the pattern matches, and one it does not.
    QString MatchingName(const QString& suffix) const { return prefix_ + suffix; }
    QString OtherName(const QString& suffix) const {
        return QStringLiteral("x") + prefix_ + suffix;
    }

    // Starts a copy of `program` (default: a sleeper) under `name`.
    QProcess* Start(const QString& name, const QString& program = QString(),
                    const QStringList& arguments = QStringList());

private:
    QTemporaryDir dir_;
    QString prefix_;
    QList<QProcess*> processes_;
};
