#pragma once

#include "data/CRUDTable.h"
#include "data/ModelInstituicao.h"

#include <QObject>
#include <QStringList>
#include <memory>

class ICRUDInstituicao : public ICRUD {
public:
    // Fields of the school, the row with ID 1; empty text when there is none.
    virtual QString Titulo() = 0;
    virtual QString NomeEscola() = 0;
    virtual QString Cidade() = 0;
    virtual QString UF() = 0;
    virtual QString Responsavel() = 0;
    // The row with ID 1 exists; otherwise warning "Precisa ter pelo menos 1 Instituição
    // cadastrada.", false.
    virtual bool HasInstitution() = 0;
};

// Access to `instituicao`; errors: fail.
class TCRUDInstituicao final : public TCRUDTable<ICRUDInstituicao, TModelInstituicao> {
public:
    static std::shared_ptr<ICRUDInstituicao> New(QObject* owner = nullptr);
    // The record stays the caller's; Insert and Update read it while the caller holds it.
    static std::shared_ptr<ICRUDInstituicao> New(const std::shared_ptr<TModelInstituicao>& record);

    QString Titulo() override;
    QString NomeEscola() override;
    QString Cidade() override;
    QString UF() override;
    QString Responsavel() override;
    bool HasInstitution() override;

protected:
    const CRUDStatements& Statements() const override;
    void BindRecord(IQuery& query, bool forInsert) override;
};
