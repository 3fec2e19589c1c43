/*
 * Turns a processor name as Qt gives it into text stating its word size, such as "32 bits
 * (armv7)".
 */
#include "core/platform/MachineInfo.h"

#include <QSysInfo>

namespace MachineInfo {

QString ArchitectureText() {
    return ArchitectureText(QSysInfo::currentCpuArchitecture());
}

QString ArchitectureText(const QString& cpuArchitecture) {
    if (cpuArchitecture == QLatin1String("x86_64"))
        return QStringLiteral("64 bits (x64)");
    if (cpuArchitecture == QLatin1String("i386"))
        return QStringLiteral("32 bits (x86)");
    // Other names count as 64-bit when they contain "64" or are one of two named ones: "arm64"
    // gives "64 bits (arm64)", "mips" gives "32 bits (mips)".
    const bool wide = cpuArchitecture.contains(QLatin1String("64")) ||
                      cpuArchitecture == QLatin1String("s390x") ||
                      cpuArchitecture == QLatin1String("sparcv9");
    return (wide ? QStringLiteral("64 bits (") : QStringLiteral("32 bits (")) + cpuArchitecture +
           QLatin1Char(')');
}

} // namespace MachineInfo
