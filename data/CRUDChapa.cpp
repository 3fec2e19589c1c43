#include "data/CRUDChapa.h"

#include "data/ProgramMessages.h"

namespace {

const CRUDStatements& TableStatements() {
    static const CRUDStatements statements{
        QStringLiteral("chapas"),
        {QStringLiteral("ID"), QStringLiteral("DESCRICAO"), QStringLiteral("NUMERO")},
        QStringLiteral("DESCRICAO"),
        QStringLiteral("select * from chapas"),
        QStringLiteral("select * from chapas where "),
        QStringLiteral("select * from chapas where DESCRICAO like :DESCRICAO"),
        QStringLiteral("select * from chapas where ID = :id"),
        QStringLiteral("insert into chapas (DESCRICAO, NUMERO) values (:DESCRICAO, :NUMERO)"),
        QStringLiteral("update chapas set DESCRICAO = :DESCRICAO, NUMERO = :NUMERO where ID = :ID"),
        QStringLiteral("delete from chapas where ID = :ID"),
        true};
    return statements;
}

} // namespace

std::shared_ptr<ICRUDChapa> TCRUDChapa::New(QObject* owner) {
    SetOwner(owner);
    return std::make_shared<TCRUDChapa>();
}

std::shared_ptr<ICRUDChapa> TCRUDChapa::New(const std::shared_ptr<TModelChapa>& record) {
    SetRecord(record);
    return std::make_shared<TCRUDChapa>();
}

const CRUDStatements& TCRUDChapa::Statements() const {
    return TableStatements();
}

void TCRUDChapa::BindRecord(IQuery& query, bool forInsert) {
    Q_UNUSED(forInsert);
    const auto record = Record(ProgramMessages::dadosnil);
    query.SetParam(QStringLiteral("DESCRICAO"), record->DESCRICAO)
        .SetParam(QStringLiteral("NUMERO"), record->NUMERO);
}

bool TCRUDChapa::HasMinimumSlates() {
    if (CRUDSupport::CountRows(SharedQuery(), QStringLiteral("select * from chapas")) < 2) {
        TMessageDialog::New()->ShowWarning(
            QStringLiteral("Precisa ter pelo menos 2 chapas cadastradas."));
        return false;
    }
    return true;
}

namespace {

QStringList ListOf(const QString& column) {
    const auto query = TQuery::NewInstance();
    DataSet& rows =
        query
            ->SQL(QStringLiteral("select * from chapas where ") + column + QStringLiteral(" <> ''"))
            .Open()
            .DataSet();
    QStringList values;
    for (rows.First(); !rows.Eof(); rows.Next())
        values << rows.FieldByName(column);
    return values;
}

} // namespace

QStringList TCRUDChapa::ListDescriptions() {
    return ListOf(QStringLiteral("DESCRICAO"));
}

QStringList TCRUDChapa::ListNumbers() {
    return ListOf(QStringLiteral("NUMERO"));
}
