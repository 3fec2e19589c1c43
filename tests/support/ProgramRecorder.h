#pragma once

#include "widgets/process/ProcsShellExecute.h"

#include <QList>
#include <QString>

// Stands in for every program start of TProcsShellExecute while it lives: records each request
// (program, arguments, wait) instead of starting anything. FailNext() makes the next start fail
// as a program that cannot be started.
class ProgramRecorder {
public:
    ProgramRecorder();
    ~ProgramRecorder();
    ProgramRecorder(const ProgramRecorder&) = delete;
    ProgramRecorder& operator=(const ProgramRecorder&) = delete;

    const QList<ProgramRequest>& Requests() const { return requests_; }
    void FailNext(const QString& reason);

private:
    QList<ProgramRequest> requests_;
    QString failure_;
};
