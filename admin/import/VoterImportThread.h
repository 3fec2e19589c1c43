#pragma once

#include "admin/import/VoterFile.h"
#include "rules/import/VoterImportWriter.h"

#include <QList>
#include <QString>
#include <QThread>
#include <atomic>
#include <memory>

// Inserts the voters of a checked file on a thread of its own, with its own record connection
// (a Qt SQL connection belongs to the thread that opened it). Rows are committed in batches, so
// a large list takes seconds, and at a cancel, so the voters inserted before it stay. The
// thread never waits for the window: it reports through signals, which the window receives
// queued on its own thread.
class TVoterImportThread final : public QThread {
    Q_OBJECT

public:
    enum class Outcome { Completed, Cancelled, Failed };
    Q_ENUM(Outcome)

    // Voters per commit: each commit waits for the disk, as every vote's does.
    static constexpr int BatchSize = 10000;
    // At most this many progress notices per import.
    static constexpr int ProgressSteps = 1000;
    // Voters inserted by one statement in lists longer than twice ProgressSteps.
    static constexpr int MaximumRowsPerStatement = TVoterImportWriter::MaximumRowsPerStatement;

    // `cancel` is shared with the window, which only sets it; it is read after every statement.
    TVoterImportThread(QList<TVoterLine> voters, std::shared_ptr<std::atomic_bool> cancel,
                       QObject* parent = nullptr);
    ~TVoterImportThread() override;

    bool IsCancelRequested() const { return cancel_->load(); }
    // The number of voters handled so far; also re-arms ProgressReady.
    int TakePosition();

Q_SIGNALS:
    // After every statement's voters (inserted or refused), on the worker's thread: one voter
    // at a time for lists of up to twice ProgressSteps, MaximumRowsPerStatement voters at a
    // time for longer ones.
    void Progress(int position);
    // The position moved since the window last took it. Raised once until TakePosition(), so a
    // window that repaints slower than the worker inserts gets one notice, not thousands.
    void ProgressReady();
    // `failedLines`: file lines whose insert the database refused (logged one by one);
    // `error`: what stopped a failed import.
    void Ended(TVoterImportThread::Outcome outcome, int inserted, QList<int> failedLines,
               QString error);

protected:
    void run() override;

private:
    QList<TVoterLine> voters_;
    std::shared_ptr<std::atomic_bool> cancel_;
    std::atomic_int position_{0};
    std::atomic_bool progressQueued_{false};
};
