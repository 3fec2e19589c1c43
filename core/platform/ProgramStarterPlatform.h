#pragma once

#include <QString>
#include <QStringList>

class QProcess;

// The parts of ProgramStarter that differ between systems.
namespace ProgramStarter::Platform {

// Hands the arguments to the process the way this system passes them to a program.
void ApplyArguments(QProcess& process, const QStringList& arguments);

// An argument as the command line writes it (see ProgramStarter::CommandLine).
QString QuoteItem(const QString& item);

} // namespace ProgramStarter::Platform
