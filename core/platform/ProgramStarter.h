#pragma once

#include <QString>
#include <QStringList>

// Starts other programs by name.
namespace ProgramStarter {

// The name this platform gives a program: "trelvane.exe" is "trelvane" outside Windows.
QString NativeProgramName(const QString& name);

// The program file to start: a name with a folder is taken as it is; a bare name is looked up
// in the running program's folder first, then in the search path. Empty when not found.
QString LocateProgram(const QString& name);

// How the command line reads: the name, then each argument after a blank; a name or argument
// with a blank and no double quote is enclosed in double quotes.
QString CommandLine(const QString& program, const QStringList& arguments);

// Starts the program in the working folder; with wait, returns only after it ended. Throws
// QuorvixError with the reason when it cannot be started.
void Start(const QString& program, const QStringList& arguments, bool wait);

} // namespace ProgramStarter
