#include "tests/support/ProgramRecorder.h"

#include "core/Errors.h"

ProgramRecorder::ProgramRecorder() {
    TProcsShellExecute::SetLauncherForTests([this](const ProgramRequest& request) {
        requests_.append(request);
        if (!failure_.isEmpty()) {
            const QString reason = failure_;
            failure_.clear();
            throw QuorvixError(reason);
        }
    });
}

ProgramRecorder::~ProgramRecorder() {
    TProcsShellExecute::SetLauncherForTests({});
}

void ProgramRecorder::FailNext(const QString& reason) {
    failure_ = reason;
}
