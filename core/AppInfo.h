#pragma once

#include <QString>

// Names the running program goes by: its log file, its configuration file, its titles.
namespace AppInfo {

// The title when one was set, otherwise the executable's name without folder and extension.
QString ApplicationName();
void SetApplicationTitle(const QString& title);

QString ProductName();
QString VersionText();
// "Quorvix - 1.3.35"
QString ProductTitle();

} // namespace AppInfo
