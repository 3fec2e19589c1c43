#include "core/platform/ProgramStarter.h"
#include "core/platform/ProgramStarterPlatform.h"

#include <QProcess>

namespace ProgramStarter {

QString NativeProgramName(const QString& name) {
    return name;
}

namespace Platform {

// The command line is written exactly as the programs' callers expect it (an argument with a
// blank and no double quote in double quotes, anything else unchanged), not in Qt's escaping.
void ApplyArguments(QProcess& process, const QStringList& arguments) {
    QStringList items;
    for (const QString& argument : arguments)
        items << QuoteItem(argument);
    process.setNativeArguments(items.join(QLatin1Char(' ')));
}

} // namespace Platform

} // namespace ProgramStarter
