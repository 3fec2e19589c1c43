#pragma once

#include "data/CRUDTable.h"
#include "data/ModelMesario.h"

#include <QObject>
#include <QStringList>
#include <memory>

class ICRUDMesario : public ICRUD {
public:
    // At least one "MESARIO" and one "PRESIDENTE"; otherwise warning "Precisa ter pelo menos
    // 1 Presidente e 1 Mesário cadastrados.", false.
    virtual bool HasOfficers() = 0;
};

// Access to `mesario`; errors: log only.
class TCRUDMesario final : public TCRUDTable<ICRUDMesario, TModelMesario> {
public:
    static std::shared_ptr<ICRUDMesario> New(QObject* owner = nullptr);
    // The record stays the caller's; Insert and Update read it while the caller holds it.
    static std::shared_ptr<ICRUDMesario> New(const std::shared_ptr<TModelMesario>& record);

    bool HasOfficers() override;

protected:
    const CRUDStatements& Statements() const override;
    void BindRecord(IQuery& query, bool forInsert) override;
};
