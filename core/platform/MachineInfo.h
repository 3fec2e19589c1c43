#pragma once

#include <QString>

// Facts about the computer the program runs on.
namespace MachineInfo {

// "64 bits (x64)" on x86-64; other processors in the same form, such as "64 bits (arm64)".
QString ArchitectureText();
// The same text for a processor name as QSysInfo::currentCpuArchitecture() gives it.
QString ArchitectureText(const QString& cpuArchitecture);

} // namespace MachineInfo
