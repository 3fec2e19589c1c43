#pragma once

#include "data/CRUDTable.h"
#include "data/ModelVotacao.h"

#include <QObject>
#include <QStringList>
#include <memory>

class ICRUDVotacao : public ICRUD {
public:
    // The election states, read afresh on every call.
    virtual bool HasNoRows() = 0;
    // Exactly one "ENCERRADA" row.
    virtual bool IsElectionFinished() = 0;
    // Exactly one "INICIADA" row and no "ENCERRADA" row.
    virtual bool IsElectionRunning() = 0;
};

// Access to `votacao`; errors: log only.
class TCRUDVotacao final : public TCRUDTable<ICRUDVotacao, TModelVotacao> {
public:
    static std::shared_ptr<ICRUDVotacao> New(QObject* owner = nullptr);
    // The record stays the caller's; Insert and Update read it while the caller holds it.
    static std::shared_ptr<ICRUDVotacao> New(const std::shared_ptr<TModelVotacao>& record);

    bool HasNoRows() override;
    bool IsElectionFinished() override;
    bool IsElectionRunning() override;

protected:
    const CRUDStatements& Statements() const override;
    void BindRecord(IQuery& query, bool forInsert) override;
};
