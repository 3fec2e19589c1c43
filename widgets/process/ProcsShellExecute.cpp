#include "widgets/process/ProcsShellExecute.h"

#include "core/Errors.h"
#include "core/FilesLogsUtils.h"
#include "core/LibMessages.h"
#include "core/MessageDialog.h"
#include "core/platform/ProcessKiller.h"
#include "core/platform/ProgramStarter.h"
#include "widgets/platform/FolderOpener.h"

#include <QFileInfo>
#include <QProcess>

namespace {

std::function<void(const ProgramRequest&)>& TestLauncher() {
    static std::function<void(const ProgramRequest&)> launcher;
    return launcher;
}

// "taskkill", "TASKKILL.EXE" and "C:\Windows\System32\taskkill.exe" all name the same command.
QString CommandName(const QString& program) {
    QString name = program;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    name = QFileInfo(name).fileName().toLower();
    if (name.endsWith(QLatin1String(".exe")))
        name.chop(4);
    return name;
}

// Understands the task killer's "/f /im PATTERN"; ending is always forced.
void EndProcesses(const QStringList& arguments, bool wait) {
    QString pattern;
    QStringList words;
    for (const QString& argument : arguments)
        words << QProcess::splitCommand(argument);
    for (int i = 0; i < words.size(); ++i) {
        const QString option = words.at(i).toLower();
        if (option == QLatin1String("/f") || option == QLatin1String("/t"))
            continue;
        if (option == QLatin1String("/im") && i + 1 < words.size()) {
            pattern = words.at(++i);
            continue;
        }
        throw QuorvixError(QStringLiteral("Parâmetro não reconhecido para taskkill: ") +
                           words.at(i));
    }
    if (pattern.isEmpty())
        throw QuorvixError(QStringLiteral("taskkill precisa de /im com o nome dos programas"));
    ProcessKiller::EndProcessesByName(pattern, wait);
}

void ShowFolder(const QStringList& arguments) {
    const QString folder = arguments.join(QLatin1Char(' ')).trimmed();
    if (!FolderOpener::OpenFolder(folder))
        throw QuorvixError(QStringLiteral("Não foi possível abrir a pasta \"") + folder +
                           QLatin1Char('"'));
}

void Launch(const ProgramRequest& request) {
    if (TestLauncher()) {
        TestLauncher()(request);
        return;
    }
    const QString command = CommandName(request.program);
    if (command == QLatin1String("taskkill"))
        EndProcesses(request.arguments, request.wait);
    else if (command == QLatin1String("explorer"))
        ShowFolder(request.arguments);
    else
        ProgramStarter::Start(request.program, request.arguments, request.wait);
}

// A failed start is logged with its reason and reported to the caller in the library's words.
void LaunchOrFail(const ProgramRequest& request) {
    try {
        Launch(request);
    } catch (const std::exception& error) {
        try {
            TFilesLogsUtils::New()->WriteLog(QStringLiteral("ExecuteProgram"), ErrorText(error));
        } catch (const std::exception&) {
            // An unwritable log must not hide the message below.
        }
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
        const QString parameter = parameters.isEmpty() ? QStringLiteral(" ") : parameters;
        if (program.isEmpty())
            throw QuorvixError(LibMessages::ms_param_void);
        LaunchOrFail({program, {parameter}, wait});
    });
    return *this;
}

IProcsShellExecute& TProcsShellExecute::ExecuteProgram(const QString& program, bool wait) {
    started_ = RunShowingErrors([&] { LaunchOrFail({program, {}, wait}); });
    return *this;
}

void TProcsShellExecute::SetLauncherForTests(std::function<void(const ProgramRequest&)> launcher) {
    TestLauncher() = std::move(launcher);
}
