#pragma once

#include "widgets/process/ProcsShellExecute.h"

#include <QList>
#include <QString>
#include <QStringList>

// Stands in for every program start and folder shown of TProcsShellExecute while it lives:
// records each request (program, arguments, wait; the folder) instead of starting or opening
// anything. FailNext() makes the next of them fail as a command that cannot be carried out.
// Ending processes is not recorded: tests end processes of their own for real.
class ProgramRecorder {
public:
    ProgramRecorder();
    ~ProgramRecorder();
    ProgramRecorder(const ProgramRecorder&) = delete;
    ProgramRecorder& operator=(const ProgramRecorder&) = delete;

    const QList<ProgramRequest>& Requests() const { return requests_; }
    const QStringList& Folders() const { return folders_; }
    void FailNext(const QString& reason);

private:
    void FailIfAsked();

    QList<ProgramRequest> requests_;
    QStringList folders_;
    QString failure_;
};
