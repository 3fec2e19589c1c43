#pragma once

#include "data/CRUDTable.h"
#include "data/ModelTurno.h"

#include <QObject>
#include <QStringList>
#include <memory>

class ICRUDTurno : public ICRUD {
public:
    // Exactly one "ABERTO" row.
    virtual bool IsShiftOpen() = 0;
    // School, voters, slates, officers, in this order; stops at the first that fails, so only
    // its warning is shown.
    virtual bool AreRegistriesComplete() = 0;
};

// Access to `turno`; errors: log only.
class TCRUDTurno final : public TCRUDTable<ICRUDTurno, TModelTurno> {
public:
    static std::shared_ptr<ICRUDTurno> New(QObject* owner = nullptr);
    // The record stays the caller's; Insert and Update read it while the caller holds it.
    static std::shared_ptr<ICRUDTurno> New(const std::shared_ptr<TModelTurno>& record);

    bool IsShiftOpen() override;
    bool AreRegistriesComplete() override;

protected:
    const CRUDStatements& Statements() const override;
    void BindRecord(IQuery& query, bool forInsert) override;
};
