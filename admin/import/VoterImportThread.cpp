#include "admin/import/VoterImportThread.h"

#include "core/Errors.h"
#include "core/FilesLogsUtils.h"
#include "core/db/Connection.h"
#include "core/db/DbConnections.h"
#include "core/db/SQLiteDirectStatement.h"
#include "core/db/Transaction.h"
#include "data/RegistryPhase.h"

#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>

namespace {

constexpr int ValuesPerVoter = 4;

// The placeholder of each value, named once: Qt binds a value by name with a lookup, but by
// position it first composes a name for the position, which cost more than the inserting.
const QStringList& PlaceholderNames() {
    static const QStringList names = [] {
        QStringList list;
        const int count = TVoterImportThread::MaximumRowsPerStatement * ValuesPerVoter;
        for (int value = 0; value < count; ++value)
            list << QStringLiteral(":v") + QString::number(value);
        return list;
    }();
    return names;
}

// One statement inserts `rows` voters: a statement per voter costs more than its values.
QString InsertStatement(int rows) {
    QString statement =
        QStringLiteral("insert into eleitores (SERIE, NOME, RA, DIGITO, VOTOU) values ");
    const QStringList& names = PlaceholderNames();
    for (int row = 0; row < rows; ++row) {
        const int first = row * ValuesPerVoter;
        statement += (row == 0 ? QStringLiteral("(") : QStringLiteral(", (")) + names.at(first) +
                     QStringLiteral(", ") + names.at(first + 1) + QStringLiteral(", ") +
                     names.at(first + 2) + QStringLiteral(", ") + names.at(first + 3) +
                     QStringLiteral(", 'NAO')");
    }
    return statement;
}

void Prepare(QSqlQuery& query, int rows) {
    if (!query.prepare(InsertStatement(rows)))
        throw QuorvixError(query.lastError().text());
}

void LogInsertError(int line, const QString& error) {
    try {
        TFilesLogsUtils::New()->WriteLog(QStringLiteral("Insert"),
                                         QStringLiteral("linha %1: ").arg(line) + error);
    } catch (const std::exception&) {
        // A log that cannot be written must not stop the import; the window lists the lines.
    }
}

} // namespace

TVoterImportThread::TVoterImportThread(QList<TVoterLine> voters,
                                       std::shared_ptr<std::atomic_bool> cancel, QObject* parent)
    : QThread(parent), voters_(std::move(voters)), cancel_(std::move(cancel)) {}

TVoterImportThread::~TVoterImportThread() {
    // The owner waits before deleting; this covers an owner that forgot.
    cancel_->store(true);
    wait();
}

int TVoterImportThread::TakePosition() {
    progressQueued_.store(false);
    return position_.load();
}

void TVoterImportThread::run() {
    // Declared first, so the connection goes after every query that used it.
    DbConnections::ThreadScope connections;
    Outcome outcome = Outcome::Completed;
    int inserted = 0;
    QList<int> failedLines;
    QString error;
    try {
        QSqlDatabase db = TConnection::New()->GetConnection();
        const int total = static_cast<int>(voters_.size());
        // The bar is a few hundred pixels wide and shows whole percentages: a notice for every
        // line of a long list only keeps the window's thread busy. Short lists still move line
        // by line. The voters between two notices go in one statement.
        const int progressStep = std::max(1, total / ProgressSteps);
        // Short lists move the bar voter by voter; longer ones go in statements of many voters,
        // each followed by one notice.
        const int chunkSize = progressStep == 1 ? 1 : MaximumRowsPerStatement;
        QSqlQuery single(db);
        Prepare(single, 1);
        // SQLite: the same statements through the engine's own interface, the texts bound as
        // the UTF-8 it stores; Qt's driver would wrap and convert every value on its way.
        const std::unique_ptr<TSQLiteDirectStatement> direct =
            TSQLiteDirectStatement::Prepare(db, InsertStatement(1));
        std::unique_ptr<TSQLiteDirectStatement> directChunk;
        int directChunkRows = 0;
        const auto directChunkFor = [&](int rows) -> TSQLiteDirectStatement& {
            if (rows != directChunkRows) {
                directChunk.reset();
                directChunk = TSQLiteDirectStatement::Prepare(db, InsertStatement(rows));
                directChunkRows = rows;
            }
            return *directChunk;
        };
        const auto bindDirectly = [](TSQLiteDirectStatement& statement, int first,
                                     const TVoterLine& voter) {
            const QString* values[] = {&voter.SERIE, &voter.NOME, &voter.RA, &voter.DIGITO};
            for (int value = 0; value < ValuesPerVoter; ++value)
                statement.BindText(first + value + 1, *values[value], values[value]->isNull());
        };
        // The statement for the voters of one chunk; a shorter last chunk gets one of its own.
        QSqlQuery chunk(db);
        int chunkRows = 0;
        const auto chunkFor = [&](int rows) -> QSqlQuery& {
            if (rows != chunkRows) {
                chunk = QSqlQuery(db);
                Prepare(chunk, rows);
                chunkRows = rows;
            }
            return chunk;
        };
        const QStringList& names = PlaceholderNames();
        const auto bind = [&names](QSqlQuery& query, int first, const TVoterLine& voter) {
            query.bindValue(names.at(first), voter.SERIE);
            query.bindValue(names.at(first + 1), voter.NOME);
            query.bindValue(names.at(first + 2), voter.RA);
            query.bindValue(names.at(first + 3), voter.DIGITO);
        };
        // A refused statement stores none of its rows, so they are tried one by one to store
        // the others and name the refused lines.
        const auto insertOneByOne = [&](int first, int end) {
            int stored = 0;
            for (int index = first; index < end; ++index) {
                const TVoterLine& voter = voters_.at(index);
                bind(single, 0, voter);
                if (single.exec()) {
                    ++stored;
                } else {
                    failedLines << voter.line;
                    LogInsertError(voter.line, single.lastError().text());
                }
            }
            return stored;
        };
        const auto insertDirectly = [&](int first, int end) {
            int stored = 0;
            for (int index = first; index < end; ++index) {
                const TVoterLine& voter = voters_.at(index);
                bindDirectly(*direct, 0, voter);
                if (direct->Run()) {
                    ++stored;
                } else {
                    failedLines << voter.line;
                    LogInsertError(voter.line, direct->Error());
                }
            }
            return stored;
        };
        int next = 0;
        while (next < total && outcome == Outcome::Completed) {
            TTransaction batch(db);
            // An election started since the table was cleared ends the import before this
            // batch: its voters are the ones it started with.
            const RegistryPhase::Refusal refusal = RegistryPhase::CheckImport(db);
            if (refusal != RegistryPhase::Refusal::None)
                throw QuorvixError(RegistryPhase::ImportReason(refusal));
            int insertedInBatch = 0;
            const int batchEnd = std::min(next + BatchSize, total);
            while (next < batchEnd) {
                const int end = std::min(next + chunkSize, batchEnd);
                if (direct && end - next > 1) {
                    TSQLiteDirectStatement& statement = directChunkFor(end - next);
                    for (int index = next; index < end; ++index)
                        bindDirectly(statement, (index - next) * ValuesPerVoter, voters_.at(index));
                    if (statement.Run())
                        insertedInBatch += end - next;
                    else
                        insertedInBatch += insertDirectly(next, end);
                } else if (direct) {
                    insertedInBatch += insertDirectly(next, end);
                } else if (end - next > 1) {
                    QSqlQuery& statement = chunkFor(end - next);
                    for (int index = next; index < end; ++index)
                        bind(statement, (index - next) * ValuesPerVoter, voters_.at(index));
                    if (statement.exec())
                        insertedInBatch += end - next;
                    else
                        insertedInBatch += insertOneByOne(next, end);
                } else {
                    insertedInBatch += insertOneByOne(next, end);
                }
                next = end;
                position_.store(next);
                Q_EMIT Progress(next);
                if ((next % progressStep == 0 || next == total) && !progressQueued_.exchange(true))
                    Q_EMIT ProgressReady();
                if (cancel_->load()) {
                    outcome = Outcome::Cancelled;
                    break;
                }
            }
            batch.Commit();
            inserted += insertedInBatch;
        }
    } catch (const std::exception& failure) {
        outcome = Outcome::Failed;
        error = ErrorText(failure);
        try {
            TFilesLogsUtils::New()->WriteLog(QStringLiteral("Importacao"), error);
        } catch (const std::exception&) {
        }
    }
    Q_EMIT Ended(outcome, inserted, failedLines, error);
}
