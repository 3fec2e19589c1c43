#include "core/db/SQLiteDirectStatement.h"

#include "core/Errors.h"

#include <QSqlDriver>
#include <QStringEncoder>
#include <QVariant>

#include <sqlite3.h>

namespace {

sqlite3* HandleOf(const QSqlDatabase& db) {
    if (!db.isOpen() || !db.driver())
        return nullptr;
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.constData());
}

} // namespace

std::unique_ptr<TSQLiteDirectStatement> TSQLiteDirectStatement::Prepare(const QSqlDatabase& db,
                                                                        const QString& sql) {
    sqlite3* connection = HandleOf(db);
    if (!connection)
        return nullptr;
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(connection, text.constData(), int(text.size()), &statement, nullptr) !=
        SQLITE_OK) {
        const QString error = QString::fromUtf8(sqlite3_errmsg(connection));
        sqlite3_finalize(statement);
        throw QuorvixError(error);
    }
    return std::unique_ptr<TSQLiteDirectStatement>(
        new TSQLiteDirectStatement(connection, statement, sqlite3_bind_parameter_count(statement)));
}

TSQLiteDirectStatement::TSQLiteDirectStatement(sqlite3* connection, sqlite3_stmt* statement,
                                               int parameters)
    : connection_(connection), statement_(statement), buffers_(size_t(parameters)) {}

TSQLiteDirectStatement::~TSQLiteDirectStatement() {
    sqlite3_finalize(statement_);
}

void TSQLiteDirectStatement::BindText(int position, QStringView text, bool isNull) {
    if (position < 1 || size_t(position) > buffers_.size())
        throw QuorvixError(QStringLiteral("Parâmetro inexistente: %1").arg(position));
    if (isNull) {
        sqlite3_bind_null(statement_, position);
        return;
    }
    // At most three bytes of UTF-8 for each UTF-16 unit; the buffer only ever grows.
    QByteArray& buffer = buffers_[size_t(position - 1)];
    if (buffer.size() < text.size() * 3 + 1)
        buffer.resize(text.size() * 3 + 1);
    QStringEncoder toUtf8(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    char* end = toUtf8.appendToBuffer(buffer.data(), text);
    // Kept by the engine until the next binding or run; the buffer outlives both.
    sqlite3_bind_text(statement_, position, buffer.constData(), int(end - buffer.constData()),
                      SQLITE_STATIC);
}

bool TSQLiteDirectStatement::Run() {
    const int rc = sqlite3_step(statement_);
    const bool done = rc == SQLITE_DONE || rc == SQLITE_ROW;
    error_ = done ? QString() : QString::fromUtf8(sqlite3_errmsg(connection_));
    sqlite3_reset(statement_);
    return done;
}
