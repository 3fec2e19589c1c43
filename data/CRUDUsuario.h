#pragma once

#include "data/CRUDTable.h"
#include "data/ModelUsuario.h"

#include <QObject>
#include <QStringList>
#include <memory>

class ICRUDUsuario : public ICRUD {
public:
    // Exactly one row with that login, the digest of the trimmed password and that level.
    // A database error is logged ("Read") and refuses the login.
    virtual bool CheckLogin(const QString& login, const QString& password,
                            const QString& level) = 0;
    // The same check; a database error is logged ("Read") and then passed on (QuorvixError),
    // so that an unreachable database is not taken for a wrong password.
    virtual bool VerifyLogin(const QString& login, const QString& password,
                             const QString& level) = 0;
    // Stores the record into the row with that ID, SENHA as the digest of the trimmed typed
    // password. Errors are logged ("Update"), not passed on: the result tells whether the row
    // was written, and LastError() the error swallowed.
    virtual bool UpdateWithDigest(qint32 id, const TModelUsuario* record) = 0;
};

// Access to `usuarios`; errors: log only.
class TCRUDUsuario final : public TCRUDTable<ICRUDUsuario, TModelUsuario> {
public:
    static std::shared_ptr<ICRUDUsuario> New(QObject* owner = nullptr);

    bool CheckLogin(const QString& login, const QString& password, const QString& level) override;
    bool VerifyLogin(const QString& login, const QString& password, const QString& level) override;
    bool UpdateWithDigest(qint32 id, const TModelUsuario* record) override;

protected:
    const CRUDStatements& Statements() const override;
    void BindRecord(IQuery& query, bool forInsert) override;
};
