/*
 * Wraps one named connection in a transaction: the constructor begins it, Commit ends it, and the
 * destructor rolls back one still open. TransactionState holds the per-thread record that lets
 * failed statements stop the commit and queued work wait for it.
 */
#include "core/db/Transaction.h"

#include "core/Errors.h"
#include "core/db/Connection.h"
#include "core/db/DbDialect.h"
#include "core/db/TransactionState.h"

TTransaction::TTransaction() : TTransaction(TConnection::New()->GetConnection()) {}

TTransaction::TTransaction(QSqlDatabase db) : connection_(db.connectionName()) {
    Begin();
}

TTransaction::~TTransaction() {
    if (!open_)
        return;
    try {
        Rollback();
    } catch (...) {
        // The connection is gone or broken; the engine drops the transaction with it.
    }
}

QSqlDatabase TTransaction::Connection() const {
    // Looked up by name without opening, so Begin and Rollback see a closed connection as closed.
    return QSqlDatabase::database(connection_, false);
}

void TTransaction::Begin() {
    if (!Connection().isOpen())
        throw QuorvixError(QStringLiteral("Sem conexão com banco de dados"));
    if (TransactionState::IsActive(connection_))
        throw QuorvixError(QStringLiteral("Já existe uma transação em andamento nesta conexão"));
    DbDialect::BeginWrite(Connection());
    TransactionState::Begin(connection_);
    open_ = true;
}

void TTransaction::Commit() {
    if (!open_)
        throw QuorvixError(QStringLiteral("Nenhuma transação em andamento"));
    // Any failure marked on this connection since Begin turns the commit into a rollback.
    const QString failure = TransactionState::Failure(connection_);
    if (!failure.isEmpty()) {
        Rollback();
        throw QuorvixError(QStringLiteral("A operação foi desfeita: ") + failure);
    }
    try {
        DbDialect::Commit(Connection());
    } catch (const std::exception& error) {
        Rollback();
        throw QuorvixError(QStringLiteral("A operação foi desfeita: ") + ErrorText(error));
    }
    // Taken before End drops the entry, and run only once open_ is false, so work that throws
    // leaves the commit standing.
    const auto afterCommit = TransactionState::TakeAfterCommit(connection_);
    TransactionState::End(connection_);
    open_ = false;
    for (const auto& work : afterCommit)
        work();
}

void TTransaction::Rollback() {
    if (!open_)
        return;
    // Cleared before the engine is called, so a rollback that throws is not tried again by the
    // destructor.
    open_ = false;
    TransactionState::End(connection_);
    QSqlDatabase db = Connection();
    if (!db.isOpen())
        return;
    DbDialect::Rollback(db);
}
