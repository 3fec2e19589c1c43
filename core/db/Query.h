#pragma once

#include "core/db/DataSet.h"
#include "core/db/SqlStatement.h"

#include <QSqlDatabase>
#include <QString>
#include <memory>

// A statement of one's own. Calls chain:
//   TQuery::New()->SQL("select * from chapas where NUMERO = :NUMERO")
//       .SetParam("NUMERO", "12").Open().DataSet();
// Each New() or On() gives a query no other caller sees: its statement, parameters and rows
// stay as this caller left them.
class IQuery {
public:
    virtual ~IQuery() = default;
    // Replaces the statement; the previous parameters and rows are dropped. A query on the
    // record connection reaches it here, so a missing connection fails before the statement.
    virtual IQuery& SQL(const QString& text) = 0;
    virtual IQuery& SetParam(const QString& name, const QString& value) = 0;
    virtual IQuery& SetParamInt(const QString& name, int value) = 0;
    // Runs the statement and keeps its rows, standing on the first one.
    virtual IQuery& Open() = 0;
    // Runs the statement without rows.
    virtual IQuery& ExecSQL() = 0;
    virtual ::DataSet& DataSet() = 0;
    // Rows matched by the last ExecSQL (matched, not changed, on both engines).
    virtual int RowsAffected() const = 0;
    virtual qint64 LastInsertId() const = 0;
    virtual QSqlDatabase Connection() const = 0;
};

class TQuery final : public IQuery {
public:
    // A fresh query on this thread's record connection.
    static std::shared_ptr<IQuery> New();
    // A fresh query on the given connection.
    static std::shared_ptr<IQuery> On(const QSqlDatabase& db);

    IQuery& SQL(const QString& text) override;
    IQuery& SetParam(const QString& name, const QString& value) override;
    IQuery& SetParamInt(const QString& name, int value) override;
    IQuery& Open() override;
    IQuery& ExecSQL() override;
    ::DataSet& DataSet() override { return rows_; }
    int RowsAffected() const override { return rowsAffected_; }
    qint64 LastInsertId() const override { return lastInsertId_; }
    QSqlDatabase Connection() const override;

private:
    void Run(bool withRows);

    bool onRecordConnection_ = true;
    // A name, not a handle: a held handle would keep a released connection alive.
    QString connection_;
    QString sql_;
    SqlParams params_;
    ::DataSet rows_;
    int rowsAffected_ = -1;
    qint64 lastInsertId_ = -1;
};
