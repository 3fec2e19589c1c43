#include "admin/import/VoterImportThread.h"

#include "core/Errors.h"
#include "core/FilesLogsUtils.h"
#include "core/db/Connection.h"
#include "core/db/DbConnections.h"
#include "rules/import/VoterImportWriter.h"

#include <algorithm>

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
        TVoterImportWriter writer(db);
        int next = 0;
        while (next < total && outcome == Outcome::Completed) {
            writer.BeginBatch();
            int insertedInBatch = 0;
            const int batchEnd = std::min(next + BatchSize, total);
            while (next < batchEnd) {
                const int end = std::min(next + chunkSize, batchEnd);
                insertedInBatch += writer.Insert(voters_, next, end, failedLines);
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
            writer.CommitBatch();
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
