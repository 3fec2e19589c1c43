/*
 * Keeps, per thread, one entry for each connection name inside a transaction: whether and why a
 * statement failed, whether the session was lost, and work waiting for the commit. Begin creates
 * the entry and End drops it with all it held; the other calls do nothing for a name without one.
 */
#include "core/db/TransactionState.h"

#include <QHash>
#include <QList>
#include <utility>

namespace {

struct Entry {
    bool failed = false;
    bool lost = false;
    QString error;
    QList<std::function<void()>> afterCommit;
};

QHash<QString, Entry>& Active() {
    // Per thread, so no lock is needed and each thread sees only its own transactions.
    thread_local QHash<QString, Entry> active;
    return active;
}

} // namespace

namespace TransactionState {

void Begin(const QString& connection) {
    // Insert replaces an existing entry, so a second Begin clears an earlier failure and queued
    // work.
    Active().insert(connection, Entry());
}

void End(const QString& connection) {
    Active().remove(connection);
}

bool IsActive(const QString& connection) {
    return Active().contains(connection);
}

void MarkFailed(const QString& connection, const QString& error) {
    auto entry = Active().find(connection);
    if (entry == Active().end() || entry->failed)
        return;
    entry->failed = true;
    entry->error = error;
}

QString Failure(const QString& connection) {
    const auto entry = Active().constFind(connection);
    if (entry == Active().constEnd() || !entry->failed)
        return {};
    // A failure marked with empty text still gives a non-empty result, since Commit treats empty
    // as "no failure".
    return entry->error.isEmpty() ? QStringLiteral("erro desconhecido") : entry->error;
}

void MarkLost(const QString& connection) {
    // An earlier failure keeps its own text; lost is set either way.
    MarkFailed(connection, QStringLiteral("a conexão com o banco de dados foi reiniciada"));
    auto entry = Active().find(connection);
    if (entry != Active().end())
        entry->lost = true;
}

bool IsLost(const QString& connection) {
    const auto entry = Active().constFind(connection);
    return entry != Active().constEnd() && entry->lost;
}

void AfterCommit(const QString& connection, std::function<void()> work) {
    auto entry = Active().find(connection);
    if (entry != Active().end())
        entry->afterCommit.append(std::move(work));
}

QList<std::function<void()>> TakeAfterCommit(const QString& connection) {
    auto entry = Active().find(connection);
    if (entry == Active().end())
        return {};
    // The list is handed over and left empty, so each queued work is returned once.
    return std::exchange(entry->afterCommit, {});
}

} // namespace TransactionState
