// Build-time maker of the empty database template: runs the SQLite schema script into a new
// file. Usage: MakeVoidDatabase SCRIPT OUTPUT
#include "core/db/SqlScript.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>

namespace {

int Fail(const QString& message) {
    QTextStream(stderr) << "MakeVoidDatabase: " << message << '\n';
    return 1;
}

// Runs the script into `path`; an error text, empty on success.
QString Build(const QString& path, const QStringList& statements) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("void"));
    db.setDatabaseName(path);
    if (!db.open())
        return db.lastError().text();
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return query.lastError().text();
    for (const QString& statement : statements) {
        if (!query.exec(statement))
            return statement + QStringLiteral(": ") + query.lastError().text();
    }
    if (!query.exec(QStringLiteral("COMMIT")))
        return query.lastError().text();
    query.finish();
    db.close();
    return {};
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3)
        return Fail(QStringLiteral("usage: MakeVoidDatabase SCRIPT OUTPUT"));

    bool read = false;
    const QStringList statements = SqlScript::ReadFile(args.at(1), &read);
    if (!read || statements.isEmpty())
        return Fail(QStringLiteral("cannot read ") + args.at(1));

    // Built beside the target and renamed at the end: a failed run never leaves half a template.
    const QString output = args.at(2);
    const QString partial = output + QStringLiteral(".partial");
    QFile::remove(partial);
    const QString error = Build(partial, statements);
    QSqlDatabase::removeDatabase(QStringLiteral("void"));
    if (!error.isEmpty()) {
        QFile::remove(partial);
        return Fail(error);
    }
    QFile::remove(output);
    if (!QFile::rename(partial, output))
        return Fail(QStringLiteral("cannot write ") + output);
    return 0;
}
