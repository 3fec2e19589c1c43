/*
 * Backs user accounts in `usuarios`: the fixed statements and record binding feed the shared table
 * code, while the login checks and the password update bypass it. CheckLogin and VerifyLogin share
 * one UsuarioLogin match and differ only in what a database failure does. UpdateWithDigest writes
 * a whole row with the password replaced by its MD5 digest, inside a change recorded as
 * SenhaAlterada.
 */
#include "data/CRUDUsuario.h"

#include "core/FilesEDCrypt.h"
#include "core/db/LoginCheck.h"
#include "data/ActRecord.h"
#include "data/ProgramMessages.h"
#include "data/UsuarioLogin.h"

namespace {

const CRUDStatements& TableStatements() {
    static const CRUDStatements statements{
        QStringLiteral("usuarios"),
        {QStringLiteral("ID"), QStringLiteral("NOME"), QStringLiteral("USUARIO"),
         QStringLiteral("SENHA"), QStringLiteral("NIVEL")},
        QStringLiteral("NOME"),
        QStringLiteral("select * from usuarios"),
        QStringLiteral("select * from usuarios where "),
        QStringLiteral("select * from usuarios where NOME like :NOME"),
        QStringLiteral("select * from usuarios where ID = :id"),
        QStringLiteral("insert into usuarios (NOME, USUARIO, SENHA, NIVEL) values (:NOME, "
                       ":USUARIO, :SENHA, :NIVEL)"),
        QStringLiteral("update usuarios set NOME = :NOME, USUARIO = :USUARIO, SENHA = :SENHA, "
                       "NIVEL = :NIVEL where ID = :ID"),
        QStringLiteral("delete from usuarios where ID = :ID"),
        false};
    return statements;
}

} // namespace

std::shared_ptr<ICRUDUsuario> TCRUDUsuario::New(QObject* owner) {
    auto table = std::make_shared<TCRUDUsuario>();
    table->SetOwner(owner);
    return table;
}

const CRUDStatements& TCRUDUsuario::Statements() const {
    return TableStatements();
}

// SENHA is bound as the record holds it, without digesting; only UpdateWithDigest stores a digest.
void TCRUDUsuario::BindRecord(IQuery& query, bool forInsert) {
    Q_UNUSED(forInsert);
    const auto record = Record(ProgramMessages::dadosnil);
    query.SetParam(QStringLiteral("NOME"), record->NOME)
        .SetParam(QStringLiteral("USUARIO"), record->USUARIO)
        .SetParam(QStringLiteral("SENHA"), record->SENHA)
        .SetParam(QStringLiteral("NIVEL"), record->NIVEL);
}

bool TCRUDUsuario::CheckLogin(const QString& login, const QString& password, const QString& level) {
    // A database error inside Matches is logged and swallowed here, so false can mean either a
    // refused login or an unreachable database.
    try {
        return UsuarioLogin::Matches(Query(), login, password, level);
    } catch (const std::exception& error) {
        CRUDSupport::Log(QStringLiteral("Read"), ErrorText(error));
        return false;
    }
}

bool TCRUDUsuario::VerifyLogin(const QString& login, const QString& password,
                               const QString& level) {
    try {
        return UsuarioLogin::Matches(Query(), login, password, level);
    } catch (const std::exception& error) {
        CRUDSupport::Log(QStringLiteral("Read"), ErrorText(error));
        // The same exception goes on to the caller after logging, unlike CheckLogin.
        throw;
    }
}

bool TCRUDUsuario::UpdateWithDigest(qint32 id, const TModelUsuario* record) {
    // Cleared first so that a missing row ends with false and an empty LastError, while any other
    // error leaves its text there.
    SetLastError(QString());
    try {
        if (!record)
            throw QuorvixError(QStringLiteral("Dados em Contrutor New está vazio."));
        int changed = 0;
        // The lambda runs inside RecordedChange and returns the ID it updated; an exception thrown
        // in it, including the empty one for a missing row, ends in the catch below.
        CRUDSupport::RecordedChange(Statements(), ActRecord::Act::SenhaAlterada, [&] {
            // RowsAffected must be exactly 1, so both zero rows and more than one row take the
            // empty-error path.
            changed = Query()
                          .SQL(Statements().update)
                          .SetParam(QStringLiteral("NOME"), record->NOME)
                          .SetParam(QStringLiteral("USUARIO"), record->USUARIO)
                          .SetParam(QStringLiteral("SENHA"),
                                    TFilesEDCrypt::New()->EncryptMD5(record->SENHA).trimmed())
                          .SetParam(QStringLiteral("NIVEL"), record->NIVEL)
                          .SetParamInt(QStringLiteral("ID"), id)
                          .ExecSQL()
                          .RowsAffected();
            // No such user: nothing changed, nothing to record.
            if (changed != 1)
                throw QuorvixError(QString());
            return qint64(id);
        });
        return true;
    } catch (const std::exception& error) {
        // An empty message marks the missing-row case thrown in the lambda: it returns false with
        // nothing logged and no LastError.
        if (ErrorText(error).isEmpty())
            return false;
        CRUDSupport::Log(QStringLiteral("Update"), ErrorText(error));
        SetLastError(ErrorText(error));
        return false;
    }
}
