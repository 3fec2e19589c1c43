#pragma once

#include "core/db/DataSet.h"
#include "core/db/SqlStatement.h"

#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QVariantMap>

// The query a window owns (its ZQuery1): a statement with named parameters, run on the
// connection it is bound to (TDataBaseMySQLQuery binds it to the form connection), whose rows
// are kept with a current row until its next statement. Each component keeps its own rows.
// Errors are QuorvixError with the engine's text.
//     auto* ZQuery1 = new TQueryComponent(this);
//     TDataBaseMySQLQuery::New(ZQuery1)->SQL("select * from eleitores where RA = :RA")
//         .SetParam("RA", ra).Open();
//     ZQuery1->FieldByName("NOME");
class TQueryComponent : public QObject {
    Q_OBJECT

public:
    explicit TQueryComponent(QObject* owner = nullptr);

    void BindTo(const QSqlDatabase& db) { connection_ = db.connectionName(); }
    QString ConnectionName() const { return connection_; }
    QSqlDatabase Connection() const;

    // Replaces the statement; parameters and rows are dropped.
    void SetSQL(const QString& text);
    QString SQL() const { return sql_; }
    void SetParam(const QString& name, const QString& value);
    void SetParamInt(const QString& name, int value);

    // Runs the statement and keeps its rows, standing on the first. On an error no rows stay.
    void Open();
    // Runs the statement without rows.
    void ExecSQL();
    // Drops the rows.
    void Close();
    bool Active() const { return active_; }

    ::DataSet& DataSet() { return rows_; }
    const ::DataSet& DataSet() const { return rows_; }
    int RecordCount() const { return rows_.RecordCount(); }
    // The current row's field; empty text when there is no current row.
    QString FieldByName(const QString& field) const { return rows_.FieldByName(field); }
    QVariant FieldValue(const QString& field) const { return rows_.FieldValue(field); }
    void First() { rows_.First(); }
    bool Next() { return rows_.Next(); }
    bool Eof() const { return rows_.Eof(); }

    // Rows matched by the last ExecSQL (or the last post).
    int RowsAffected() const { return rowsAffected_; }
    qint64 LastInsertId() const { return lastInsertId_; }

    // Edit and post of the current row: writes the values into the table's row with the current
    // row's ID, and into the current row. With `whereStill`, the row is written only while its
    // columns still hold those values (another station may have changed it since it was read).
    // Returns the number of rows written: 0 when the row is gone or was changed meanwhile.
    int PostCurrentRow(const QString& table, const QVariantMap& values,
                       const QVariantMap& whereStill = {});

private:
    void Run(bool withRows);

    QString connection_;
    QString sql_;
    SqlParams params_;
    ::DataSet rows_;
    bool active_ = false;
    int rowsAffected_ = -1;
    qint64 lastInsertId_ = -1;
};
