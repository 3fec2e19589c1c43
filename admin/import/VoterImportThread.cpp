#include "import/VoterImportThread.h"

#include "core/Errors.h"
#include "core/FilesLogsUtils.h"
#include "db/Connection.h"
#include "db/DbConnections.h"
#include "db/Transaction.h"

#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>

namespace {

const QString InsertStatement =
    QStringLiteral("insert into eleitores (SERIE, NOME, RA, DIGITO, VOTOU) values (:SERIE, :NOME, "
                   ":RA, :DIGITO, :VOTOU)");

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
        QSqlQuery insert(db);
        if (!insert.prepare(InsertStatement))
            throw QuorvixError(insert.lastError().text());
        const QString notVoted = QStringLiteral("NAO");
        const int total = static_cast<int>(voters_.size());
        // The bar is a few hundred pixels wide and shows whole percentages: a notice for every
        // line of a long list only keeps the window's thread busy. Short lists still move line
        // by line.
        const int progressStep = std::max(1, total / ProgressSteps);
        int next = 0;
        while (next < total && outcome == Outcome::Completed) {
            TTransaction batch(db);
            int insertedInBatch = 0;
            const int end = std::min(next + BatchSize, total);
            while (next < end) {
                const TVoterLine& voter = voters_.at(next);
                // By position, in the statement's order: a name lookup per value costs more.
                insert.bindValue(0, voter.SERIE);
                insert.bindValue(1, voter.NOME);
                insert.bindValue(2, voter.RA);
                insert.bindValue(3, voter.DIGITO);
                insert.bindValue(4, notVoted);
                if (insert.exec()) {
                    ++insertedInBatch;
                } else {
                    failedLines << voter.line;
                    LogInsertError(voter.line, insert.lastError().text());
                }
                ++next;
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
