/*
 * Gives the `chapas` table its statements and record binding for the shared TCRUDTable operations,
 * and adds two slate checks. The shared operations take their SQL from TableStatements and call
 * BindRecord to fill the record's parameters. Because the last field is true, their errors become
 * the generic failure. HasMinimumSlates reuses this object's query, while
 * ListDescriptionsAndNumbers opens its own, so neither replaces the rows a Read kept.
 */
#include "data/CRUDChapa.h"

#include "core/MessageDialog.h"
#include "data/ProgramMessages.h"

namespace {

// Built on the first call and then shared by every TCRUDChapa; its column list is what
// Read(column, text) accepts.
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
    auto table = std::make_shared<TCRUDChapa>();
    table->SetOwner(owner);
    return table;
}

std::shared_ptr<ICRUDChapa> TCRUDChapa::New(const std::shared_ptr<TModelChapa>& record) {
    auto table = std::make_shared<TCRUDChapa>();
    table->SetRecord(record);
    return table;
}

const CRUDStatements& TCRUDChapa::Statements() const {
    return TableStatements();
}

void TCRUDChapa::BindRecord(IQuery& query, bool forInsert) {
    Q_UNUSED(forInsert);
    // Throws dadosnil when the caller no longer holds the record, as for an object made by
    // New(owner), and the shared operation turns that into the generic failure; Update binds ID
    // itself.
    const auto record = Record(ProgramMessages::dadosnil);
    query.SetParam(QStringLiteral("DESCRICAO"), record->DESCRICAO)
        .SetParam(QStringLiteral("NUMERO"), record->NUMERO);
}

bool TCRUDChapa::HasMinimumSlates() {
    // Runs outside the shared error handling, so a database error reaches the caller as it is;
    // with one slate, 1 < 2 gives a warning and false.
    if (CRUDSupport::CountRows(Query(), QStringLiteral("select * from chapas")) < 2) {
        TMessageDialog::New()->ShowWarning(
            QStringLiteral("Precisa ter pelo menos 2 chapas cadastradas."));
        return false;
    }
    return true;
}

SlateLists TCRUDChapa::ListDescriptionsAndNumbers() {
    // The engine decides what is empty, as its own comparison does (MariaDB ignores trailing
    // spaces there).
    const auto query = TQuery::New();
    // The reference points into the local query's rows, which live as long as `query`; a NULL
    // field fails `<> ''` just as an empty one does, so it counts as empty too.
    DataSet& rows = query
                        ->SQL(QStringLiteral(
                            "select DESCRICAO, NUMERO, case when DESCRICAO <> '' then 1 else 0 "
                            "end as COM_DESCRICAO, case when NUMERO <> '' then 1 else 0 end as "
                            "COM_NUMERO from chapas where DESCRICAO <> '' or NUMERO <> ''"))
                        .Open()
                        .DataSet();
    SlateLists lists;
    for (rows.First(); !rows.Eof(); rows.Next()) {
        // A row with DESCRICAO 'Azul' and NUMERO '' gives COM_DESCRICAO 1 and COM_NUMERO 0, so
        // only 'Azul' is listed.
        if (rows.FieldValue(QStringLiteral("COM_DESCRICAO")).toInt() == 1)
            lists.descriptions << rows.FieldByName(QStringLiteral("DESCRICAO"));
        if (rows.FieldValue(QStringLiteral("COM_NUMERO")).toInt() == 1)
            lists.numbers << rows.FieldByName(QStringLiteral("NUMERO"));
    }
    return lists;
}
