/*
 * Gives the `mesario` table its statements and binding for the shared TCRUDTable operations, and
 * checks that poll workers of both roles exist. The last statements field is false, so a failing
 * shared operation only logs its error, keeps it for LastError and returns normally. Callers tell
 * success from failure through LastError. HasOfficers runs two counts on this object's query,
 * outside that handling.
 */
#include "data/CRUDMesario.h"

#include "core/MessageDialog.h"
#include "data/ProgramMessages.h"

namespace {

const CRUDStatements& TableStatements() {
    static const CRUDStatements statements{
        QStringLiteral("mesario"),
        {QStringLiteral("ID"), QStringLiteral("ENTRADA"), QStringLiteral("SAIDA"),
         QStringLiteral("SERIE"), QStringLiteral("NOME"), QStringLiteral("RA"),
         QStringLiteral("DIGITO"), QStringLiteral("FUNCAO")},
        QStringLiteral("NOME"),
        QStringLiteral("select * from mesario"),
        QStringLiteral("select * from mesario where "),
        QStringLiteral("select * from mesario where NOME like :NOME"),
        QStringLiteral("select * from mesario where ID = :id"),
        QStringLiteral("insert into mesario (ENTRADA, SAIDA, SERIE, NOME, RA, DIGITO, FUNCAO) "
                       "values (:ENTRADA, :SAIDA, :SERIE, :NOME, :RA, :DIGITO, :FUNCAO)"),
        QStringLiteral("update mesario set ENTRADA = :ENTRADA, SAIDA = :SAIDA, SERIE = :SERIE, "
                       "NOME = :NOME, RA = :RA, DIGITO = :DIGITO, FUNCAO = :FUNCAO where ID = :ID"),
        QStringLiteral("delete from mesario where ID = :ID"),
        false};
    return statements;
}

} // namespace

std::shared_ptr<ICRUDMesario> TCRUDMesario::New(QObject* owner) {
    auto table = std::make_shared<TCRUDMesario>();
    table->SetOwner(owner);
    return table;
}

std::shared_ptr<ICRUDMesario> TCRUDMesario::New(const std::shared_ptr<TModelMesario>& record) {
    auto table = std::make_shared<TCRUDMesario>();
    table->SetRecord(record);
    return table;
}

const CRUDStatements& TCRUDMesario::Statements() const {
    return TableStatements();
}

void TCRUDMesario::BindRecord(IQuery& query, bool forInsert) {
    Q_UNUSED(forInsert);
    const auto record = Record(ProgramMessages::dadosnil);
    // Entry and exit times are bound as "yyyy-MM-dd HH:mm:ss" text; an invalid QDateTime formats
    // as empty text, so an unset SAIDA is bound as ''.
    query.SetParam(QStringLiteral("ENTRADA"), CRUDSupport::DateTimeText(record->ENTRADA))
        .SetParam(QStringLiteral("SAIDA"), CRUDSupport::DateTimeText(record->SAIDA))
        .SetParam(QStringLiteral("SERIE"), record->SERIE)
        .SetParam(QStringLiteral("NOME"), record->NOME)
        .SetParam(QStringLiteral("RA"), record->RA)
        .SetParam(QStringLiteral("DIGITO"), record->DIGITO)
        .SetParam(QStringLiteral("FUNCAO"), record->FUNCAO);
}

bool TCRUDMesario::HasOfficers() {
    // Each count replaces the statement on this object's query in turn; the rows kept by Read are
    // left as they were.
    const int officers = CRUDSupport::CountRows(
        Query(), QStringLiteral("select * from mesario where FUNCAO = 'MESARIO'"));
    const int presidents = CRUDSupport::CountRows(
        Query(), QStringLiteral("select * from mesario where FUNCAO = 'PRESIDENTE'"));
    // Both counts must reach one: two MESARIO rows and no PRESIDENTE row give a warning and false.
    if (officers < 1 || presidents < 1) {
        TMessageDialog::New()->ShowWarning(
            QStringLiteral("Precisa ter pelo menos 1 Presidente e 1 Mesário cadastrados."));
        return false;
    }
    return true;
}
