/*
 * Gives the `eleitores` table its statements and record binding for the shared TCRUDTable
 * operations, plus a voter-count check and an update that leaves VOTOU alone. The list and the
 * column search return only the six named columns, while the by-name and by-ID lookups take every
 * column. Errors of the shared operations become the generic failure.
 */
#include "data/CRUDEleitor.h"

#include "core/MessageDialog.h"
#include "data/ProgramMessages.h"

namespace {

const CRUDStatements& TableStatements() {
    // The column list bounds Read(column, text), and NOME is the column that Read(text) searches.
    static const CRUDStatements statements{
        QStringLiteral("eleitores"),
        {QStringLiteral("ID"), QStringLiteral("SERIE"), QStringLiteral("NOME"),
         QStringLiteral("RA"), QStringLiteral("DIGITO"), QStringLiteral("VOTOU")},
        QStringLiteral("NOME"),
        QStringLiteral("select ID, SERIE, NOME, RA, DIGITO, VOTOU from eleitores"),
        QStringLiteral("select ID, SERIE, NOME, RA, DIGITO, VOTOU from eleitores where "),
        QStringLiteral("select * from eleitores where NOME like :NOME"),
        QStringLiteral("select * from eleitores where ID = :id"),
        QStringLiteral("insert into eleitores (SERIE, NOME, RA, DIGITO, VOTOU) values (:SERIE, "
                       ":NOME, :RA, :DIGITO, :VOTOU)"),
        QStringLiteral("update eleitores set SERIE = :SERIE, NOME = :NOME, RA = :RA, DIGITO = "
                       ":DIGITO, VOTOU = :VOTOU where ID = :ID"),
        QStringLiteral("delete from eleitores where ID = :ID"),
        true};
    return statements;
}

} // namespace

std::shared_ptr<ICRUDEleitor> TCRUDEleitor::New(QObject* owner) {
    auto table = std::make_shared<TCRUDEleitor>();
    table->SetOwner(owner);
    return table;
}

std::shared_ptr<ICRUDEleitor> TCRUDEleitor::New(const std::shared_ptr<TModelEleitor>& record) {
    auto table = std::make_shared<TCRUDEleitor>();
    table->SetRecord(record);
    return table;
}

const CRUDStatements& TCRUDEleitor::Statements() const {
    return TableStatements();
}

void TCRUDEleitor::BindRecord(IQuery& query, bool forInsert) {
    Q_UNUSED(forInsert);
    // Insert and Update both use these five parameters, and Update adds ID; a record the caller
    // has let go of throws dadosnil.
    const auto record = Record(ProgramMessages::dadosnil);
    query.SetParam(QStringLiteral("SERIE"), record->SERIE)
        .SetParam(QStringLiteral("NOME"), record->NOME)
        .SetParam(QStringLiteral("RA"), record->RA)
        .SetParam(QStringLiteral("DIGITO"), record->DIGITO)
        .SetParam(QStringLiteral("VOTOU"), record->VOTOU);
}

bool TCRUDEleitor::HasMinimumVoters() {
    // Runs outside the shared error handling, so errors propagate; with two voters, 2 < 3 gives a
    // warning and false.
    if (CRUDSupport::CountRows(Query(), QStringLiteral("select * from eleitores")) < 3) {
        TMessageDialog::New()->ShowWarning(
            QStringLiteral("Precisa ter pelo menos 3 Eleitores cadastrados."));
        return false;
    }
    return true;
}

ICRUD& TCRUDEleitor::UpdateRegistration(qint32 id) {
    // Guard runs it with the context "Update", so errors are logged and rethrown just as Update's
    // are, and a success clears LastError; it calls ExecSQL directly rather than through
    // RecordedChange, so no act is appended for this change.
    SetLastError(CRUDSupport::Guard(Statements(), QStringLiteral("Update"), [this, id] {
        // The record is read inside the lambda, so a missing one becomes the guarded operation's
        // error instead of escaping Guard.
        const auto record = Record(ProgramMessages::dadosnil);
        Query()
            .SQL(QStringLiteral("update eleitores set SERIE = :SERIE, NOME = :NOME, RA = :RA, "
                                "DIGITO = :DIGITO where ID = :ID"))
            .SetParam(QStringLiteral("SERIE"), record->SERIE)
            .SetParam(QStringLiteral("NOME"), record->NOME)
            .SetParam(QStringLiteral("RA"), record->RA)
            .SetParam(QStringLiteral("DIGITO"), record->DIGITO)
            .SetParamInt(QStringLiteral("ID"), id)
            .ExecSQL();
    }));
    return *this;
}
