#pragma once

#include <QSqlDatabase>
#include <QString>

// Steps that stand or fall together:
//   TTransaction transaction;             // this thread's record connection
//   TCRUDVotacao::New(vote)->Insert();
//   TQuery::New()->SQL(...).ExecSQL();
//   transaction.Commit();                 // throws, after rolling back, if any step failed
// Leaving the scope without Commit() rolls back. On SQLite the transaction takes the write lock
// at once (DbDialect::BeginWrite), so processes sharing the file wait for each other (busy
// timeout) instead of failing halfway. Inside, use only statements of the same connection:
// another connection of this process would wait for the lock this one holds.
class TTransaction {
public:
    TTransaction();
    explicit TTransaction(QSqlDatabase db);
    ~TTransaction();
    TTransaction(const TTransaction&) = delete;
    TTransaction& operator=(const TTransaction&) = delete;

    void Commit();
    void Rollback();
    bool IsOpen() const { return open_; }
    QSqlDatabase Connection() const;

private:
    void Begin();

    QString connection_;
    bool open_ = false;
};
