/*
 * Checks a candidate administrator password. It is refused when its MD5 digest from TFilesEDCrypt,
 * trimmed, equals the build's initial digest, or when it is shorter than MinimumPasswordLength.
 */
#include "core/db/LoginCheck.h"

#include "core/FilesEDCrypt.h"

namespace LoginCheck {

bool IsInitialPassword(const QString& password) {
    return TFilesEDCrypt::New()->EncryptMD5(password).trimmed() ==
           QLatin1String(QUORVIX_INITIAL_ADMIN_DIGEST);
}

QString NewPasswordProblem(const QString& password) {
    // The initial-password check runs first, so a short initial password gets that message rather
    // than the length one.
    if (IsInitialPassword(password))
        return QStringLiteral("A nova senha não pode ser a senha inicial do sistema.");
    if (password.size() < MinimumPasswordLength)
        return QStringLiteral("A nova senha deve ter pelo menos %1 caracteres.")
            .arg(MinimumPasswordLength);
    return {};
}

} // namespace LoginCheck
