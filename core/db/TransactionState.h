#pragma once

#include <QString>
#include <functional>

// Which connections of this thread are inside a transaction, and whether a statement failed
// there. A failure that some caller swallowed (the record layer logs and goes on for some
// tables) must still stop the commit, or half of a multi-step change would be kept.
namespace TransactionState {

void Begin(const QString& connection);
void End(const QString& connection);
bool IsActive(const QString& connection);
// Remembers the first failure; nothing happens outside a transaction.
void MarkFailed(const QString& connection, const QString& error);
QString Failure(const QString& connection);
// The connection was closed or reopened inside the transaction: the engine dropped it, and any
// later statement would run on its own, outside it. Such statements are refused.
void MarkLost(const QString& connection);
bool IsLost(const QString& connection);
// Work that must wait for the commit (MariaDB statements that would end the transaction);
// dropped on rollback.
void AfterCommit(const QString& connection, std::function<void()> work);
QList<std::function<void()>> TakeAfterCommit(const QString& connection);

} // namespace TransactionState
