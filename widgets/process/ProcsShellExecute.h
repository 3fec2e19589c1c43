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
    // Whether the last ExecuteProgram of this instance started its program (and, when it waited,
    // saw it end); false after its message was shown.
    virtual bool Started() const = 0;
    // Keeps ExecuteProgram(name, "text") from quietly turning the text into the wait flag.
    IProcsShellExecute& ExecuteProgram(const QString& program, const char* parameters) = delete;
};

// Starts other programs. No error leaves ExecuteProgram: an empty program name shows
// "Parâmetros não podem ser vazios"; a program that cannot be started is logged with the
// context "ExecuteProgram" and shows "Comando não pode ser executado" (both as plain messages).
//
// "x.exe" is the platform's program x; sibling programs are looked up in the running program's
// folder first, then in the search path. Two system commands are carried out by the platform
// layer on every system: "taskkill" with "/f /im PATTERN" ends the user's processes whose name
// matches PATTERN (waiting for their end when asked), and "explorer" with a folder shows that
// folder in the file manager.
class TProcsShellExecute final : public IProcsShellExecute {
public:
    static std::shared_ptr<IProcsShellExecute> New();

    IProcsShellExecute& ExecuteProgram(const QString& program, const QString& parameters,
                                       bool wait) override;
    IProcsShellExecute& ExecuteProgram(const QString& program, bool wait) override;
    bool Started() const override { return started_; }

    // Tests see every request here instead of a real start; an exception thrown by the launcher
    // is handled as a program that cannot be started. An empty function restores real starts.
    static void SetLauncherForTests(std::function<void(const ProgramRequest&)> launcher);

private:
    bool started_ = false;
};
