/*
 * Replaces TProcsShellExecute's launcher and folder opener with recording hooks while the recorder
 * lives. Each hook records the request, then throws if FailNext armed a failure.
 */
#include "tests/support/ProgramRecorder.h"

#include "core/Errors.h"

ProgramRecorder::ProgramRecorder() {
    TProcsShellExecute::SetLauncherForTests([this](const ProgramRequest& request) {
        requests_.append(request);
        FailIfAsked();
    });
    TProcsShellExecute::SetFolderOpenerForTests([this](const QString& folder) {
        folders_.append(folder);
        FailIfAsked();
    });
}

ProgramRecorder::~ProgramRecorder() {
    TProcsShellExecute::SetLauncherForTests({});
    TProcsShellExecute::SetFolderOpenerForTests({});
}

void ProgramRecorder::FailNext(const QString& reason) {
    failure_ = reason;
}

void ProgramRecorder::FailIfAsked() {
    if (failure_.isEmpty())
        return;
    const QString reason = failure_;
    // The reason is cleared before throwing, so only one request fails.
    failure_.clear();
    throw QuorvixError(reason);
}
