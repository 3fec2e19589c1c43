#pragma once

#include "core/db/DataSet.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <utility>

// Named parameters of one statement; names match without regard to case (":id" takes "ID").
class SqlParams {
public:
    void Set(const QString& name, const QVariant& value);
    bool Has(const QString& name) const;
    QVariant Value(const QString& name) const;
    void Clear() { values_.clear(); }

private:
    qsizetype IndexOf(const QString& upperName) const;

    // A statement has a handful of values: a list searched in order costs less than a hash.
    QList<std::pair<QString, QVariant>> values_;
};

struct SqlResult {
    DataSet rows;
    bool isSelect = false;
    int rowsAffected = -1;
    qint64 lastInsertId = -1;
};

// Runs one statement with bound values and reads its rows at once, so no statement stays open
// and holds a lock on a shared SQLite file. Date-times come back as the text they are written
// in ("yyyy-MM-dd HH:mm:ss", dates "yyyy-MM-dd") on every engine. Errors are QuorvixError with
// the engine's text.
namespace SqlStatement {

SqlResult Run(QSqlDatabase db, const QString& sql, const SqlParams& params);

// Whether the statement is prepared and kept on one of the programs' connections, preparing it
// now if need be; false where it cannot be (the engine refuses it, or the connection is not one
// the programs manage). Asking first spares a transaction the failure of a refused statement.
bool KeptPrepared(const QSqlDatabase& db, const QString& sql);

// The placeholders ":NAME" of a statement, in order; quoted text is left alone.
QStringList PlaceholderNames(const QString& sql, QString* positional = nullptr);

} // namespace SqlStatement
