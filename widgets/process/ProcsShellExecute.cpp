/*
 * Runs each request through two layers: RunOrFail logs a failure and replaces it with the
 * library's "cannot execute" error, and RunShowingErrors shows whatever escapes as a message and
 * returns whether the action ran through, which every method but ShowFolder stores in started_.
 * Checks for empty input throw outside RunOrFail, so they skip its logging and replacement. Static
 * test hooks replace real program starts and folder openings for every instance.
 */
#include "widgets/process/ProcsShellExecute.h"

#include "core/Errors.h"
#include "core/FilesLogsUtils.h"
#include "core/LibMessages.h"
#include "core/MessageDialog.h"
#include "core/platform/ProcessKiller.h"
#include "core/platform/ProgramStarter.h"
#include "widgets/platform/FolderOpener.h"

#include <QDir>
#include <QFileInfo>

namespace {

std::function<void(const ProgramRequest&)>& TestLauncher() {
    static std::function<void(const ProgramRequest&)> launcher;
    return launcher;
}

std::function<void(const QString&)>& TestFolderOpener() {
    static std::function<void(const QString&)> opener;
    return opener;
}

// A set test launcher takes the request instead of the real start, and since Launch runs inside
// RunOrFail, its exceptions follow the same path as a failed start.
void Launch(const ProgramRequest& request) {
    if (TestLauncher()) {
        TestLauncher()(request);
        return;
    }
    ProgramStarter::Start(request.program, request.arguments, request.wait);
}

// Where the folder is, for whoever opens it by hand.
QString WholePath(const QString& folder) {
    // An empty name means the working folder; separators are made native for the message the user
    // reads.
    const QString trimmed = folder.trimmed();
    return QDir::toNativeSeparators(
        QFileInfo(trimmed.isEmpty() ? QStringLiteral(".") : trimmed).absoluteFilePath());
}

void ShowWhereTheFolderIs(const QString& whole) {
    TMessageDialog::New()->ShowWarning(
        QStringLiteral("Nenhum programa deste computador abriu a pasta. Abra-a no gerenciador de "
                       "arquivos; ela está em:\n") +
        whole);
}

// False, after saying where the folder is, when no program of the system opened it.
bool OpenFolder(const QString& folder) {
    const QString whole = WholePath(folder);
    if (TestFolderOpener()) {
        // A throwing test opener is handled like a file manager that refused: it is logged, the
        // user is told where the folder is, and the result is false.
        try {
            TestFolderOpener()(folder);
            return true;
        } catch (const std::exception& error) {
            TFilesLogsUtils::New()->WriteLog(QStringLiteral("ExecuteProgram"), ErrorText(error));
            ShowWhereTheFolderIs(whole);
            return false;
        }
    }
    // A missing folder throws, which ends in the generic message rather than the location warning.
    if (!QFileInfo(whole).isDir())
        throw QuorvixError(QStringLiteral("Pasta não encontrada: \"") + whole + QLatin1Char('"'));
    // A file manager that refuses only afterwards is told the same way.
    if (FolderOpener::OpenFolder(folder, [whole] { ShowWhereTheFolderIs(whole); }))
        return true;
    // Nothing is thrown here: the failure is logged and the user is told where the folder is, so
    // only one message appears.
    TFilesLogsUtils::New()->WriteLog(QStringLiteral("ExecuteProgram"),
                                     QStringLiteral("Nenhum programa abriu a pasta ") + whole);
    ShowWhereTheFolderIs(whole);
    return false;
}

// A failure is logged with its reason and reported to the caller in the library's words.
void RunOrFail(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& error) {
        try {
            TFilesLogsUtils::New()->WriteLog(QStringLiteral("ExecuteProgram"), ErrorText(error));
        } catch (const std::exception&) {
            // An unwritable log must not hide the message below.
        }
        // The original reason stays only in the log.
        throw QuorvixError(LibMessages::ms_not_execute);
    }
}

// True when the action ran through.
bool RunShowingErrors(const std::function<void()>& action) {
    try {
        action();
        return true;
    } catch (const std::exception& error) {
        TMessageDialog::New()->ShowPlain(ErrorText(error));
    } catch (...) {
        // Anything not derived from std::exception gets the generic message.
        TMessageDialog::New()->ShowPlain(LibMessages::ms_not_execute);
    }
    return false;
}

} // namespace

std::shared_ptr<IProcsShellExecute> TProcsShellExecute::New() {
    return std::make_shared<TProcsShellExecute>();
}

IProcsShellExecute& TProcsShellExecute::ExecuteProgram(const QString& program,
                                                       const QString& parameters, bool wait) {
    started_ = RunShowingErrors([&] {
        // Example: ExecuteProgram("x.exe", "", false) launches x.exe with the single argument " ".
        const QString parameter = parameters.isEmpty() ? QStringLiteral(" ") : parameters;
        if (program.isEmpty())
            throw QuorvixError(LibMessages::ms_param_void);
        // The parameter text is one list element, so "a b" arrives as one argument.
        RunOrFail([&] { Launch({program, {parameter}, wait}); });
    });
    return *this;
}

IProcsShellExecute& TProcsShellExecute::ExecuteProgram(const QString& program, bool wait) {
    started_ = RunShowingErrors([&] { RunOrFail([&] { Launch({program, {}, wait}); }); });
    return *this;
}

IProcsShellExecute& TProcsShellExecute::ShowFolder(const QString& folder) {
    // Set first because the result of RunShowingErrors is ignored here: started_ becomes true only
    // when OpenFolder returns true, and it stays false if anything throws.
    started_ = false;
    RunShowingErrors([&] { RunOrFail([&] { started_ = OpenFolder(folder); }); });
    return *this;
}

IProcsShellExecute& TProcsShellExecute::EndProcesses(const QString& pattern, bool wait) {
    started_ = RunShowingErrors([&] {
        if (pattern.isEmpty())
            throw QuorvixError(LibMessages::ms_param_void);
        RunOrFail([&] { ProcessKiller::EndProcessesByName(pattern, wait); });
    });
    return *this;
}

void TProcsShellExecute::SetLauncherForTests(std::function<void(const ProgramRequest&)> launcher) {
    TestLauncher() = std::move(launcher);
}

void TProcsShellExecute::SetFolderOpenerForTests(std::function<void(const QString&)> opener) {
    TestFolderOpener() = std::move(opener);
}
