#pragma once

#include "data/CRUDTable.h"
#include "data/ModelEleitor.h"

#include <QObject>
#include <QStringList>
#include <memory>

class ICRUDEleitor : public ICRUD {
public:
    // Fewer than 3 voters: warning "Precisa ter pelo menos 3 Eleitores cadastrados.", false.
    virtual bool HasMinimumVoters() = 0;
    // Update without VOTOU: editing a voter's registration keeps the voting mark, which only the
    // release station, the booth and a new election change. Errors as Update's.
    virtual ICRUD& UpdateRegistration(qint32 id) = 0;
};

// Access to `eleitores`; errors: fail.
class TCRUDEleitor final : public TCRUDTable<ICRUDEleitor, TModelEleitor> {
public:
    static std::shared_ptr<ICRUDEleitor> New(QObject* owner = nullptr);
    // The record stays the caller's; Insert and Update read it while the caller holds it.
    static std::shared_ptr<ICRUDEleitor> New(const std::shared_ptr<TModelEleitor>& record);

    bool HasMinimumVoters() override;
    ICRUD& UpdateRegistration(qint32 id) override;

protected:
    const CRUDStatements& Statements() const override;
    void BindRecord(IQuery& query, bool forInsert) override;
};
