#pragma once

#include "data/CRUDTable.h"
#include "data/ModelSistema.h"

#include <QObject>
#include <QStringList>
#include <memory>

// Access to `sistema`; errors: log only.
class TCRUDSistema final : public TCRUDTable<ICRUD, TModelSistema> {
public:
    static std::shared_ptr<ICRUD> New(QObject* owner = nullptr);
    // The record stays the caller's; Insert and Update read it while the caller holds it.
    static std::shared_ptr<ICRUD> New(const std::shared_ptr<TModelSistema>& record);

protected:
    const CRUDStatements& Statements() const override;
    void BindRecord(IQuery& query, bool forInsert) override;
};
