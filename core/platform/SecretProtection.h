#pragma once

#include <QString>

// Protects a secret for the current user of this computer (the database password in the
// configuration file). The protected form is Base64 text.
namespace SecretProtection {

QString Protect(const QString& secret);
// A value that cannot be unprotected is taken as plain text, so hand-written files still work.
QString Unprotect(const QString& stored);

} // namespace SecretProtection
