#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

// One program start as the caller asked for it.
struct ProgramRequest {
    QString program;
    QStringList arguments;
    bool wait = false;
};

class IProcsShellExecute {
public:
    virtual ~IProcsShellExecute() = default;
    // The parameter text is one argument, never split at blanks; empty text is one blank.
    virtual IProcsShellExecute& ExecuteProgram(const QString& program, const QString& parameters,
                                               bool wait) = 0;
    virtual IProcsShellExecute& ExecuteProgram(const QString& program, bool wait) = 0;
    // Shows the folder (relative to the working folder) in the system's file manager.
    virtual IProcsShellExecute& ShowFolder(const QString& folder) = 0;
    // Ends by force every process of the user whose executable name matches the wildcard
    // `pattern` ("quorvix*"), never the calling one; with wait, returns once they are gone.
    virtual IProcsShellExecute& EndProcesses(const QString& pattern, bool wait) = 0;
    // Whether the last call of this instance did its work (a program started and, when it
    // waited, ended; a folder shown; processes ended); false after its message was shown.
    virtual bool Started() const = 0;
    // Keeps ExecuteProgram(name, "text") from quietly turning the text into the wait flag.
    IProcsShellExecute& ExecuteProgram(const QString& program, const char* parameters) = delete;
};

// Starts other programs, shows folders and ends processes through the platform layer. No error
// leaves it: an empty program name or pattern shows "Parâmetros não podem ser vazios"; what cannot
// be done is logged with the context "ExecuteProgram" and shows "Comando não pode ser executado"
// (both as plain messages).
//
// "x.exe" is the platform's program x; sibling programs are looked up in the running program's
// folder first, then in the search path.
class TProcsShellExecute final : public IProcsShellExecute {
public:
    static std::shared_ptr<IProcsShellExecute> New();

    IProcsShellExecute& ExecuteProgram(const QString& program, const QString& parameters,
                                       bool wait) override;
    IProcsShellExecute& ExecuteProgram(const QString& program, bool wait) override;
    IProcsShellExecute& ShowFolder(const QString& folder) override;
    IProcsShellExecute& EndProcesses(const QString& pattern, bool wait) override;
    bool Started() const override { return started_; }

    // Tests see every program start here instead of a real start; an exception thrown by the
    // launcher is handled as a program that cannot be started. An empty function restores real
    // starts.
    static void SetLauncherForTests(std::function<void(const ProgramRequest&)> launcher);
    // The same for the folders shown.
    static void SetFolderOpenerForTests(std::function<void(const QString&)> opener);

private:
    bool started_ = false;
};
