/*
 * Gives the `instituicao` table its statements and binding for the shared TCRUDTable operations,
 * and reads the single school row with ID 1. The insert computes its own ID instead of leaving it
 * to the engine. The field accessors and HasInstitution run the School statement on this object's
 * query, outside the shared error handling. So each call is one more round trip, and any error
 * reaches the caller unchanged.
 */
#include "data/CRUDInstituicao.h"

#include "core/MessageDialog.h"
#include "data/ProgramMessages.h"

namespace {

const CRUDStatements& TableStatements() {
    // For the insert, an empty table gives coalesce(null, 0) + 1 = 1, and with IDs 1 and 3 present
    // it gives 4.
    static const CRUDStatements statements{
        QStringLiteral("instituicao"),
        {QStringLiteral("ID"), QStringLiteral("DATA_CADASTRO"), QStringLiteral("NOME"),
         QStringLiteral("TITULO"), QStringLiteral("CIDADE"), QStringLiteral("UF"),
         QStringLiteral("RESPONSAVEL"), QStringLiteral("EMAIL"), QStringLiteral("TELEFONE")},
        QStringLiteral("NOME"),
        QStringLiteral("select * from instituicao"),
        QStringLiteral("select * from instituicao where "),
        QStringLiteral("select * from instituicao where NOME like :NOME"),
        QStringLiteral("select * from instituicao where ID = :id"),
        // The school is looked up as ID 1. The key is taken as the greatest one plus one on
        // both engines, so a school deleted and registered again is ID 1 again on MariaDB too
        // (its auto-increment would never give 1 back).
        QStringLiteral("insert into instituicao (ID, DATA_CADASTRO, NOME, TITULO, CIDADE, UF, "
                       "RESPONSAVEL, EMAIL, TELEFONE) select coalesce(max(ID), 0) + 1, "
                       ":DATA_CADASTRO, :NOME, :TITULO, :CIDADE, :UF, :RESPONSAVEL, :EMAIL, "
                       ":TELEFONE from instituicao"),
        QStringLiteral("update instituicao set DATA_CADASTRO = :DATA_CADASTRO, NOME = :NOME, "
                       "TITULO = :TITULO, CIDADE = :CIDADE, UF = :UF, RESPONSAVEL = :RESPONSAVEL, "
                       "EMAIL = :EMAIL, TELEFONE = :TELEFONE where ID = :ID"),
        QStringLiteral("delete from instituicao where ID = :ID"),
        true};
    return statements;
}

} // namespace

std::shared_ptr<ICRUDInstituicao> TCRUDInstituicao::New(QObject* owner) {
    auto table = std::make_shared<TCRUDInstituicao>();
    table->SetOwner(owner);
    return table;
}

std::shared_ptr<ICRUDInstituicao>
TCRUDInstituicao::New(const std::shared_ptr<TModelInstituicao>& record) {
    auto table = std::make_shared<TCRUDInstituicao>();
    table->SetRecord(record);
    return table;
}

const CRUDStatements& TCRUDInstituicao::Statements() const {
    return TableStatements();
}

void TCRUDInstituicao::BindRecord(IQuery& query, bool forInsert) {
    // Insert and Update report a missing record with different texts; Guard logs either one and
    // then fails with the generic message.
    const auto record =
        Record(forInsert ? QStringLiteral("Dados esta nulo.") : ProgramMessages::dadosnil);
    // DateText keeps only the day, so any time of day in DATA_CADASTRO is not stored.
    query.SetParam(QStringLiteral("DATA_CADASTRO"), CRUDSupport::DateText(record->DATA_CADASTRO))
        .SetParam(QStringLiteral("NOME"), record->NOME)
        .SetParam(QStringLiteral("TITULO"), record->TITULO)
        .SetParam(QStringLiteral("CIDADE"), record->CIDADE)
        .SetParam(QStringLiteral("UF"), record->UF)
        .SetParam(QStringLiteral("RESPONSAVEL"), record->RESPONSAVEL)
        .SetParam(QStringLiteral("EMAIL"), record->EMAIL)
        .SetParam(QStringLiteral("TELEFONE"), record->TELEFONE);
}

namespace {

// This statement is shared by the five field accessors and HasInstitution.
const QString School = QStringLiteral("select * from instituicao where ID = 1");

} // namespace

QString TCRUDInstituicao::Titulo() {
    // Each accessor opens the statement afresh and reads one field of its first row, and it
    // replaces the statement held by this object's query.
    return Query().SQL(School).Open().DataSet().FieldByName(QStringLiteral("TITULO"));
}

QString TCRUDInstituicao::NomeEscola() {
    return Query().SQL(School).Open().DataSet().FieldByName(QStringLiteral("NOME"));
}

QString TCRUDInstituicao::Cidade() {
    return Query().SQL(School).Open().DataSet().FieldByName(QStringLiteral("CIDADE"));
}

QString TCRUDInstituicao::UF() {
    return Query().SQL(School).Open().DataSet().FieldByName(QStringLiteral("UF"));
}

QString TCRUDInstituicao::Responsavel() {
    return Query().SQL(School).Open().DataSet().FieldByName(QStringLiteral("RESPONSAVEL"));
}

bool TCRUDInstituicao::HasInstitution() {
    // Counts the rows with ID 1; any count other than exactly one gives the warning and false.
    if (CRUDSupport::CountRows(Query(), School) != 1) {
        TMessageDialog::New()->ShowWarning(
            QStringLiteral("Precisa ter pelo menos 1 Instituição cadastrada."));
        return false;
    }
    return true;
}
