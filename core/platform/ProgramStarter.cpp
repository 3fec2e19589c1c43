/*
 * Finds a program file by name and starts it, either detached or waiting until it ends with its
 * output on the caller's channels. Start resolves the name through LocateProgram, which first maps
 * it with the platform's NativeProgramName. It then hands the arguments to QProcess through the
 * platform's ApplyArguments. CommandLine builds the text of every start failure, using QuoteItem,
 * the one platform helper defined here for both systems.
 */
#include "core/platform/ProgramStarter.h"

#include "core/Errors.h"
#include "core/platform/ProgramStarterPlatform.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace ProgramStarter {

namespace Platform {

// A name with a blank and no double quote is enclosed in quotes: a b becomes "a b". An item
// holding any double quote, or no blank, comes back unchanged, and tabs are not taken as blanks.
QString QuoteItem(const QString& item) {
    if (item.contains(QLatin1Char(' ')) && !item.contains(QLatin1Char('"')))
        return QLatin1Char('"') + item + QLatin1Char('"');
    return item;
}

} // namespace Platform

QString LocateProgram(const QString& name) {
    const QString native = NativeProgramName(name);
    if (native.isEmpty())
        return {};
    // A name with a folder part is taken as a path and is not searched for. Only an executable
    // file is accepted, and a relative path is resolved against the current folder.
    if (native.contains(QLatin1Char('/')) || native.contains(QDir::separator())) {
        const QFileInfo info(native);
        return info.isFile() && info.isExecutable() ? info.absoluteFilePath() : QString();
    }
    // Sibling programs ship in one folder: the running program's folder wins over the search path.
    if (QCoreApplication::instance()) {
        const QString sibling =
            QStandardPaths::findExecutable(native, {QCoreApplication::applicationDirPath()});
        if (!sibling.isEmpty())
            return sibling;
    }
    return QStandardPaths::findExecutable(native);
}

QString CommandLine(const QString& program, const QStringList& arguments) {
    QString line = Platform::QuoteItem(program);
    for (const QString& argument : arguments)
        line += QLatin1Char(' ') + Platform::QuoteItem(argument);
    return line;
}

// The program is located before any process is made, so an unknown name throws "Programa não
// encontrado" and not a start failure. The working folder is the caller's current folder at the
// moment of the call.
void Start(const QString& program, const QStringList& arguments, bool wait) {
    if (program.isEmpty())
        throw QuorvixError(QStringLiteral("Nenhum programa foi informado"));
    const QString file = LocateProgram(program);
    if (file.isEmpty())
        throw QuorvixError(QStringLiteral("Programa não encontrado: ") + program);

    QProcess process;
    process.setProgram(file);
    Platform::ApplyArguments(process, arguments);
    process.setWorkingDirectory(QDir::currentPath());
    // The message names the resolved file, not the name the caller gave.
    const QString failure =
        QStringLiteral("Não foi possível iniciar ") + CommandLine(file, arguments);
    if (!wait) {
        // Runs on after this call and after the caller ends; nothing keeps a handle to it.
        if (!process.startDetached())
            throw QuorvixError(failure + QStringLiteral(": ") + process.errorString());
        return;
    }
    // The child's standard output and error go straight to this process's own. waitForFinished(-1)
    // blocks with no time limit, and a nonzero exit code does not throw.
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start();
    if (!process.waitForStarted(-1))
        throw QuorvixError(failure + QStringLiteral(": ") + process.errorString());
    process.waitForFinished(-1);
}

} // namespace ProgramStarter
