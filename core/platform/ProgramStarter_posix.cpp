#include "core/platform/ProgramStarter.h"
#include "core/platform/ProgramStarterPlatform.h"

#include <QProcess>

namespace ProgramStarter {

QString NativeProgramName(const QString& name) {
    const QLatin1String windowsSuffix(".exe");
    if (name.endsWith(windowsSuffix, Qt::CaseInsensitive))
        return name.chopped(windowsSuffix.size());
    return name;
}

namespace Platform {

// Each argument reaches the program as it is: no shell, no splitting, no quoting.
void ApplyArguments(QProcess& process, const QStringList& arguments) {
    process.setArguments(arguments);
}

} // namespace Platform

} // namespace ProgramStarter
