/*
 * Reads the developer details compiled in as UTF-8 macros and joins the name and site into the
 * credit line.
 */
#include "widgets/Branding.h"

// QUORVIX_DEVELOPER_NAME, QUORVIX_DEVELOPER_SITE and QUORVIX_DEVELOPER_CONTACT come from the
// build (widgets/CMakeLists.txt).

namespace Branding {

QString DeveloperName() {
    return QString::fromUtf8(QUORVIX_DEVELOPER_NAME);
}

QString DeveloperSite() {
    return QString::fromUtf8(QUORVIX_DEVELOPER_SITE);
}

QString DeveloperContact() {
    return QString::fromUtf8(QUORVIX_DEVELOPER_CONTACT);
}

// With an empty name, both separators remain: "Desenvolvido por -  - <site>".
QString CreditLine() {
    const QString separator = QStringLiteral(" - ");
    return QStringLiteral("Desenvolvido por") + separator + DeveloperName() + separator +
           DeveloperSite();
}

} // namespace Branding
