/*
 * Checks a login against `usuarios` on the caller's query, sending the trimmed MD5 digest of the
 * password rather than the password.
 */
#include "data/UsuarioLogin.h"

#include "core/FilesEDCrypt.h"
#include "core/db/Query.h"

namespace UsuarioLogin {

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
    // Two identical user rows give a count of 2 and fail, just as no row does.
    return rows.RecordCount() == 1;
}

} // namespace UsuarioLogin
