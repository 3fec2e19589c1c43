#include "core/db/LoginCheck.h"

#include "core/FilesEDCrypt.h"
#include "core/db/Query.h"

namespace LoginCheck {

bool Matches(IQuery& query, const QString& login, const QString& password, const QString& level) {
    const DataSet& rows =
        query
            .SQL(QStringLiteral("select USUARIO, SENHA, NIVEL from usuarios where USUARIO = "
                                ":USUARIO and SENHA = :SENHA and NIVEL = :NIVEL"))
            .SetParam(QStringLiteral("USUARIO"), login)
            .SetParam(QStringLiteral("SENHA"), TFilesEDCrypt::New()->EncryptMD5(password).trimmed())
            .SetParam(QStringLiteral("NIVEL"), level)
            .Open()
            .DataSet();
    return rows.RecordCount() == 1;
}

bool IsInitialPassword(const QString& password) {
    return TFilesEDCrypt::New()->EncryptMD5(password).trimmed() ==
           QLatin1String(QUORVIX_INITIAL_ADMIN_DIGEST);
}

QString NewPasswordProblem(const QString& password) {
    if (IsInitialPassword(password))
        return QStringLiteral("A nova senha não pode ser a senha inicial do sistema.");
    if (password.size() < MinimumPasswordLength)
        return QStringLiteral("A nova senha deve ter pelo menos %1 caracteres.")
            .arg(MinimumPasswordLength);
    return {};
}

} // namespace LoginCheck
