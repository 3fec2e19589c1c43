/*
 * Backs shift records in `turno` for the shared table code. TableStatements supplies the fixed
 * SQL, and BindRecord fills its named parameters from the held record. One factory ties an
 * instance to an owner; the other makes it hold a caller's record. IsShiftOpen counts the open
 * rows, and AreRegistriesComplete asks four other record classes in turn, each built on this
 * instance's owner.
 */
#include "data/CRUDTurno.h"

#include "data/CRUDChapa.h"
#include "data/CRUDEleitor.h"
#include "data/CRUDInstituicao.h"
#include "data/CRUDMesario.h"
#include "data/ProgramMessages.h"

namespace {

// Built once on first use and returned by reference to every instance, so the strings are never
// rebuilt; the insert and update name the same six columns that BindRecord sets.
const CRUDStatements& TableStatements() {
    static const CRUDStatements statements{
        QStringLiteral("turno"),
        {QStringLiteral("ID"), QStringLiteral("PRESIDENTE"), QStringLiteral("MESARIO"),
         QStringLiteral("TURNO"), QStringLiteral("STATUS"), QStringLiteral("ABERTURA"),
         QStringLiteral("FECHAMENTO")},
        QStringLiteral("PRESIDENTE"),
        QStringLiteral("select * from turno"),
        QStringLiteral("select * from turno where "),
        QStringLiteral("select * from turno where PRESIDENTE like :PRESIDENTE"),
        QStringLiteral("select * from turno where ID = :id"),
        QStringLiteral(
            "insert into turno (PRESIDENTE, MESARIO, TURNO, STATUS, ABERTURA, FECHAMENTO) values "
            "(:PRESIDENTE, :MESARIO, :TURNO, :STATUS, :ABERTURA, :FECHAMENTO)"),
        QStringLiteral(
            "update turno set PRESIDENTE = :PRESIDENTE, MESARIO = :MESARIO, TURNO = :TURNO, STATUS "
            "= :STATUS, ABERTURA = :ABERTURA, FECHAMENTO = :FECHAMENTO where ID = :ID"),
        QStringLiteral("delete from turno where ID = :ID"),
        false};
    return statements;
}

} // namespace

std::shared_ptr<ICRUDTurno> TCRUDTurno::New(QObject* owner) {
    auto table = std::make_shared<TCRUDTurno>();
    table->SetOwner(owner);
    return table;
}

std::shared_ptr<ICRUDTurno> TCRUDTurno::New(const std::shared_ptr<TModelTurno>& record) {
    auto table = std::make_shared<TCRUDTurno>();
    table->SetRecord(record);
    return table;
}

const CRUDStatements& TCRUDTurno::Statements() const {
    return TableStatements();
}

// forInsert makes no difference here: insert and update bind the same six names, with ABERTURA and
// FECHAMENTO passed as text through DateTimeText, and ID is not set by this method.
void TCRUDTurno::BindRecord(IQuery& query, bool forInsert) {
    Q_UNUSED(forInsert);
    const auto record = Record(ProgramMessages::dadosnil);
    query.SetParam(QStringLiteral("PRESIDENTE"), record->PRESIDENTE)
        .SetParam(QStringLiteral("MESARIO"), record->MESARIO)
        .SetParam(QStringLiteral("TURNO"), record->TURNO)
        .SetParam(QStringLiteral("STATUS"), record->STATUS)
        .SetParam(QStringLiteral("ABERTURA"), CRUDSupport::DateTimeText(record->ABERTURA))
        .SetParam(QStringLiteral("FECHAMENTO"), CRUDSupport::DateTimeText(record->FECHAMENTO));
}

// The count must be exact: with one 'ABERTO' row among rows of other statuses the count is 1 and
// the result true, while a second 'ABERTO' row makes it 2 and the result false.
bool TCRUDTurno::IsShiftOpen() {
    return CRUDSupport::CountRows(
               Query(), QStringLiteral("select * from turno where STATUS = 'ABERTO'")) == 1;
}

bool TCRUDTurno::AreRegistriesComplete() {
    // The owner is read once, and each registry class is built only when the check before it
    // passed, because && stops at the first false.
    QObject* owner = Owner();
    return TCRUDInstituicao::New(owner)->HasInstitution() &&
           TCRUDEleitor::New(owner)->HasMinimumVoters() &&
           TCRUDChapa::New(owner)->HasMinimumSlates() && TCRUDMesario::New(owner)->HasOfficers();
}
