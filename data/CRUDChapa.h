#pragma once

#include "data/CRUDTable.h"
#include "data/ModelChapa.h"

#include <QObject>
#include <QStringList>
#include <memory>

struct SlateLists {
    QStringList descriptions;
    QStringList numbers;
};

class ICRUDChapa : public ICRUD {
public:
    // Fewer than 2 slates: warning "Precisa ter pelo menos 2 chapas cadastradas.", false.
    virtual bool HasMinimumSlates() = 0;
    // DESCRICAO and NUMERO of the slates that have one, in the order the database returns
    // them, from one reading of the table; each call reads it afresh.
    virtual SlateLists ListDescriptionsAndNumbers() = 0;
};

// Access to `chapas`; errors: fail.
class TCRUDChapa final : public TCRUDTable<ICRUDChapa, TModelChapa> {
public:
    static std::shared_ptr<ICRUDChapa> New(QObject* owner = nullptr);
    // The record stays the caller's; Insert and Update read it while the caller holds it.
    static std::shared_ptr<ICRUDChapa> New(const std::shared_ptr<TModelChapa>& record);

    bool HasMinimumSlates() override;
    SlateLists ListDescriptionsAndNumbers() override;

protected:
    const CRUDStatements& Statements() const override;
    void BindRecord(IQuery& query, bool forInsert) override;
};
