#pragma once

#include <QString>

// Who made the programs, as the footer of every window and the about window credit them.
// Set at build time with the CMake cache variables QUORVIX_DEVELOPER_NAME and
// QUORVIX_DEVELOPER_SITE.
namespace Branding {

QString DeveloperName();
QString DeveloperSite();
// "Desenvolvido por - <name> - <site>"
QString CreditLine();

} // namespace Branding
