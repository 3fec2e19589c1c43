/*
 * Wraps a sqlite3_stmt prepared on the sqlite3 handle held by Qt's SQLite driver. It binds and
 * reads values the way that driver does. Prepare returns null unless the connection is an open
 * SQLite one and the text is a single statement. Each instance owns its statement and finalizes it
 * on destruction. Every placeholder has a UTF-8 buffer that is reused across runs. Rows are read
 * through Step, Describe and Value, then Reset. Describe keeps its column description until the
 * first row's storage types change.
 */
#include "core/db/SQLiteDirectStatement.h"

#include "core/Errors.h"

#include <QCoreApplication>
#include <QSqlDriver>
#include <QStringEncoder>

#include <sqlite3.h>

namespace {

// The driver hands out its handle as a QVariant whose type name is "sqlite3*"; any other driver
// gives another type name, so this returns null and the caller falls back to Qt.
sqlite3* HandleOf(const QSqlDatabase& db) {
    if (!db.isOpen() || !db.driver())
        return nullptr;
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    // constData points at the stored pointer itself, which is dereferenced once to get the handle.
    return *static_cast<sqlite3* const*>(handle.constData());
}

QString Utf16(const void* text) {
    // Reads a null-terminated UTF-16 string; a null pointer, such as a missing declared type,
    // gives an empty string that Describe checks for.
    return QString(static_cast<const QChar*>(text));
}

// The type Qt's driver gives a column declared with this type name.
QMetaType DeclaredType(const QString& declared) {
    // Matching ignores case. "INTEGER" gives Int and "NUMERIC(10,2)" gives Double through the
    // prefix test; anything unmatched, such as "VARCHAR(40)", gives QString.
    const QString name = declared.toLower();
    if (name == u"integer" || name == u"int")
        return QMetaType(QMetaType::Int);
    if (name == u"double" || name == u"float" || name == u"real" || name.startsWith(u"numeric"))
        return QMetaType(QMetaType::Double);
    if (name == u"blob")
        return QMetaType(QMetaType::QByteArray);
    if (name == u"boolean" || name == u"bool")
        return QMetaType(QMetaType::Bool);
    return QMetaType(QMetaType::QString);
}

// Used for expression columns, which have no declared type. NULL, or -1 when there is no row,
// gives an invalid QMetaType.
QMetaType StoredType(int type) {
    switch (type) {
    case SQLITE_INTEGER:
        return QMetaType(QMetaType::Int);
    case SQLITE_FLOAT:
        return QMetaType(QMetaType::Double);
    case SQLITE_BLOB:
        return QMetaType(QMetaType::QByteArray);
    case SQLITE_TEXT:
        return QMetaType(QMetaType::QString);
    default:
        return QMetaType();
    }
}

} // namespace

std::unique_ptr<TSQLiteDirectStatement> TSQLiteDirectStatement::Prepare(const QSqlDatabase& db,
                                                                        const QString& sql) {
    sqlite3* connection = HandleOf(db);
    if (!connection)
        return nullptr;
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* statement = nullptr;
    const char* tail = nullptr;
    // The UTF-8 bytes are passed with their length, so the engine does not scan for a terminator.
    if (sqlite3_prepare_v2(connection, text.constData(), int(text.size()), &statement, &tail) !=
        SQLITE_OK) {
        // Composed as Qt's driver composes it: the engine's message, a space, then Qt's own
        // translated text.
        const QString error =
            Utf16(sqlite3_errmsg16(connection)) + QLatin1Char(' ') +
            QCoreApplication::translate("QSQLiteResult", "Unable to execute statement");
        // The statement may be null here, and finalizing null does nothing.
        sqlite3_finalize(statement);
        throw QuorvixError(error);
    }
    // tail points just past the first statement. "select 1;  " leaves only whitespace and is
    // accepted; "select 1; select 2" leaves text, so null is returned and Qt's driver handles it.
    if (tail && !QByteArrayView(tail, text.constData() + text.size() - tail).trimmed().isEmpty()) {
        sqlite3_finalize(statement);
        return nullptr;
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

void TSQLiteDirectStatement::CheckPosition(int position) const {
    // Valid positions run from 1 to the number of buffers.
    if (position < 1 || size_t(position) > buffers_.size())
        throw QuorvixError(QStringLiteral("Parâmetro inexistente: %1").arg(position));
}

void TSQLiteDirectStatement::BindText(int position, QStringView text, bool isNull) {
    CheckPosition(position);
    if (isNull)
        sqlite3_bind_null(statement_, position);
    else
        BindUtf8(position, text);
}

void TSQLiteDirectStatement::BindUtf8(int position, QStringView text) {
    // At most three bytes of UTF-8 for each UTF-16 unit; the buffer only ever grows.
    QByteArray& buffer = buffers_[size_t(position - 1)];
    // For example, 10 UTF-16 units need at most 31 bytes. A buffer is never shrunk, so long texts
    // leave it large.
    if (buffer.size() < text.size() * 3 + 1)
        buffer.resize(text.size() * 3 + 1);
    // Each call starts a fresh, stateless encoder; appendToBuffer returns the end of the bytes it
    // wrote, and that gives the bound length.
    QStringEncoder toUtf8(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    char* end = toUtf8.appendToBuffer(buffer.data(), text);
    // Kept by the engine until the next binding or run; the buffer outlives both.
    sqlite3_bind_text(statement_, position, buffer.constData(), int(end - buffer.constData()),
                      SQLITE_STATIC);
}

bool TSQLiteDirectStatement::Bind(int position, const QVariant& value) {
    CheckPosition(position);
    // Qt's driver takes a null text or byte array for NULL, as it does an empty value.
    if (!value.isValid() || value.isNull()) {
        sqlite3_bind_null(statement_, position);
        return true;
    }
    switch (value.typeId()) {
    case QMetaType::QString: {
        const QString* text = static_cast<const QString*>(value.constData());
        // A null QString binds NULL, while an empty one binds an empty text.
        if (text->isNull())
            sqlite3_bind_null(statement_, position);
        else
            BindUtf8(position, *text);
        return true;
    }
    case QMetaType::QByteArray: {
        const QByteArray* bytes = static_cast<const QByteArray*>(value.constData());
        if (bytes->isNull())
            sqlite3_bind_null(statement_, position);
        else
            sqlite3_bind_blob(statement_, position, bytes->constData(), int(bytes->size()),
                              SQLITE_TRANSIENT);
        return true;
    }
    case QMetaType::Int:
    case QMetaType::Bool:
    case QMetaType::UInt:
    case QMetaType::LongLong:
        // A Bool is bound as the integer 0 or 1. An unsigned value fits in 64 bits without loss.
        sqlite3_bind_int64(statement_, position, value.toLongLong());
        return true;
    case QMetaType::Double:
        sqlite3_bind_double(statement_, position, value.toDouble());
        return true;
    default:
        return false;
    }
}

bool TSQLiteDirectStatement::Run() {
    // A Row result counts as success, so a statement that gives rows is run only up to its first
    // row before the reset.
    const bool done = Step() != StepResult::Failed;
    Reset();
    return done;
}

TSQLiteDirectStatement::StepResult TSQLiteDirectStatement::Step() {
    const int rc = sqlite3_step(statement_);
    // A successful step clears the error left by an earlier failure.
    error_.clear();
    if (rc == SQLITE_ROW)
        return StepResult::Row;
    if (rc == SQLITE_DONE)
        return StepResult::Done;
    // The specific message of a generic error comes with the reset.
    sqlite3_reset(statement_);
    error_ = Utf16(sqlite3_errmsg16(connection_)) + QLatin1Char(' ') +
             QCoreApplication::translate("QSQLiteResult", "Unable to fetch row");
    return StepResult::Failed;
}

void TSQLiteDirectStatement::Reset() {
    sqlite3_reset(statement_);
}

int TSQLiteDirectStatement::ColumnCount() const {
    return sqlite3_column_count(statement_);
}

const TSQLiteDirectStatement::Columns& TSQLiteDirectStatement::Describe(bool hasRow) {
    const int count = ColumnCount();
    // The cached description is reused when the column count matches and each column's stored type
    // in this row equals the recorded one; with no row, every column is recorded as -1.
    bool same = describedFrom_.size() == size_t(count);
    for (int i = 0; same && i < count; ++i)
        same = describedFrom_[size_t(i)] == (hasRow ? sqlite3_column_type(statement_, i) : -1);
    if (same)
        return columns_;
    columns_ = Columns();
    describedFrom_.assign(size_t(count), -1);
    for (int i = 0; i < count; ++i) {
        const QString declared = Utf16(sqlite3_column_decltype16(statement_, i));
        const int stored = hasRow ? sqlite3_column_type(statement_, i) : -1;
        // Quotes are stripped from the column and table names, as Qt's driver does; an expression
        // has no table name.
        QSqlField field(Utf16(sqlite3_column_name16(statement_, i)).remove(u'"'),
                        declared.isEmpty() ? StoredType(stored) : DeclaredType(declared),
                        Utf16(sqlite3_column_table_name16(statement_, i)).remove(u'"'));
        // The SQL type is the storage class of the first row's value, or -1 when there is no row.
        field.setSqlType(stored);
        columns_.types << field.metaType().id();
        columns_.record.append(field);
        describedFrom_[size_t(i)] = stored;
    }
    return columns_;
}

QVariant TSQLiteDirectStatement::Value(int column) const {
    // The value is read by its storage class in this row. Integers always come back as qint64.
    // NULL gives a null QVariant of type QString, as Qt's driver gives it.
    switch (sqlite3_column_type(statement_, column)) {
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char*>(sqlite3_column_blob(statement_, column)),
                          sqlite3_column_bytes(statement_, column));
    case SQLITE_INTEGER:
        return qint64(sqlite3_column_int64(statement_, column));
    case SQLITE_FLOAT:
        return sqlite3_column_double(statement_, column);
    case SQLITE_NULL:
        return QVariant(QMetaType::fromType<QString>());
    default:
        // The byte count is halved to give the number of UTF-16 units.
        return QString(static_cast<const QChar*>(sqlite3_column_text16(statement_, column)),
                       sqlite3_column_bytes16(statement_, column) / qsizetype(sizeof(QChar)));
    }
}

int TSQLiteDirectStatement::Changes() const {
    // Counts the rows changed by the connection's most recent INSERT, UPDATE or DELETE, whichever
    // statement ran it.
    return sqlite3_changes(connection_);
}

qint64 TSQLiteDirectStatement::LastInsertRowId() const {
    return sqlite3_last_insert_rowid(connection_);
}
