/*
 * Gives the `sistema` table its statements and binding for the shared TCRUDTable operations, with
 * no checks of its own, so New hands out a plain ICRUD. The list and column search return only ID
 * and VERSAO, while the by-name and by-ID lookups return COD as well. Errors are only logged.
 * Since `sistema` is not a registry, its changes append no act.
 */
#include "data/CRUDSistema.h"

#include "data/ProgramMessages.h"

namespace {

const CRUDStatements& TableStatements() {
    static const CRUDStatements statements{
        QStringLiteral("sistema"),
        {QStringLiteral("ID"), QStringLiteral("VERSAO"), QStringLiteral("COD")},
        QStringLiteral("VERSAO"),
        QStringLiteral("select ID, VERSAO from sistema"),
        QStringLiteral("select ID, VERSAO from sistema where "),
        QStringLiteral("select * from sistema where VERSAO like :VERSAO"),
        QStringLiteral("select * from sistema where ID = :id"),
        QStringLiteral("insert into sistema (VERSAO, COD) values (:VERSAO, :COD)"),
        QStringLiteral("update sistema set VERSAO = :VERSAO, COD = :COD where ID = :ID"),
        QStringLiteral("delete from sistema where ID = :ID"),
        false};
    return statements;
}

} // namespace

std::shared_ptr<ICRUD> TCRUDSistema::New(QObject* owner) {
    auto table = std::make_shared<TCRUDSistema>();
    table->SetOwner(owner);
    return table;
}

std::shared_ptr<ICRUD> TCRUDSistema::New(const std::shared_ptr<TModelSistema>& record) {
    auto table = std::make_shared<TCRUDSistema>();
    table->SetRecord(record);
    return table;
}

const CRUDStatements& TCRUDSistema::Statements() const {
    return TableStatements();
}

void TCRUDSistema::BindRecord(IQuery& query, bool forInsert) {
    Q_UNUSED(forInsert);
    const auto record = Record(ProgramMessages::dadosnil);
    // COD is still written on insert and update, even though Read() does not return it.
    query.SetParam(QStringLiteral("VERSAO"), record->VERSAO)
        .SetParam(QStringLiteral("COD"), record->COD);
}
