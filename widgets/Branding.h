#pragma once

#include <QString>

// Who made the programs, as the footer of every window and the about window credit them.
// Set at build time with the CMake cache variables QUORVIX_DEVELOPER_NAME,
// QUORVIX_DEVELOPER_SITE and QUORVIX_DEVELOPER_CONTACT.
namespace Branding {

QString DeveloperName();
QString DeveloperSite();
// The contact address the about window gives.
QString DeveloperContact();
// "Desenvolvido por - <name> - <site>"
QString CreditLine();

} // namespace Branding
