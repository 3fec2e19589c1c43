/*
 * Backs the voting event table `votacao`: fixed statements and record binding serve the shared
 * table code. Three checks count event rows afresh on each call and pass the counts to
 * ElectionPhaseRule, so the record layer judges the phase by the same rule as the release station
 * and booth.
 */
#include "data/CRUDVotacao.h"

#include "data/ElectionPhaseRule.h"
#include "data/ProgramMessages.h"

namespace {

// Built once and shared by reference; the insert and update name the same four columns BindRecord
// sets.
const CRUDStatements& TableStatements() {
    static const CRUDStatements statements{
        QStringLiteral("votacao"),
        {QStringLiteral("ID"), QStringLiteral("DATA_HORA"), QStringLiteral("RA"),
         QStringLiteral("VOTO"), QStringLiteral("SITUACAO")},
        QStringLiteral("RA"),
        QStringLiteral("select * from votacao"),
        QStringLiteral("select * from votacao where "),
        QStringLiteral("select * from votacao where RA like :RA"),
        QStringLiteral("select * from votacao where ID = :id"),
        QStringLiteral("insert into votacao (DATA_HORA, RA, VOTO, SITUACAO) values (:DATA_HORA, "
                       ":RA, :VOTO, :SITUACAO)"),
        QStringLiteral("update votacao set DATA_HORA = :DATA_HORA, RA = :RA, VOTO = :VOTO, "
                       "SITUACAO = :SITUACAO where ID = :ID"),
        QStringLiteral("delete from votacao where ID = :ID"),
        false};
    return statements;
}

} // namespace

std::shared_ptr<ICRUDVotacao> TCRUDVotacao::New(QObject* owner) {
    auto table = std::make_shared<TCRUDVotacao>();
    table->SetOwner(owner);
    return table;
}

std::shared_ptr<ICRUDVotacao> TCRUDVotacao::New(const std::shared_ptr<TModelVotacao>& record) {
    auto table = std::make_shared<TCRUDVotacao>();
    table->SetRecord(record);
    return table;
}

const CRUDStatements& TCRUDVotacao::Statements() const {
    return TableStatements();
}

// forInsert is ignored; DATA_HORA is bound as text through DateTimeText and ID is left unbound
// here.
void TCRUDVotacao::BindRecord(IQuery& query, bool forInsert) {
    Q_UNUSED(forInsert);
    const auto record = Record(ProgramMessages::dadosnil);
    query.SetParam(QStringLiteral("DATA_HORA"), CRUDSupport::DateTimeText(record->DATA_HORA))
        .SetParam(QStringLiteral("RA"), record->RA)
        .SetParam(QStringLiteral("VOTO"), record->VOTO)
        .SetParam(QStringLiteral("SITUACAO"), record->SITUACAO);
}

// Counts every row, whatever its SITUACAO.
bool TCRUDVotacao::HasNoRows() {
    return CRUDSupport::CountRows(Query(), QStringLiteral("select * from votacao")) == 0;
}

// Only 'ENCERRADA' rows are counted: one such row gives FromEventCounts(0, 1), which is Finished,
// so true; two give (0, 2), which is NotStarted, so false.
bool TCRUDVotacao::IsElectionFinished() {
    const int finished =
        CRUDSupport::CountRows(Query(), QStringLiteral("select * from votacao where SITUACAO = "
                                                       "'ENCERRADA'"));
    // Finished takes only the closing event: the opening one is not read for it.
    return ElectionPhaseRule::FromEventCounts(0, finished) == ElectionPhaseRule::Phase::Finished;
}

bool TCRUDVotacao::IsElectionRunning() {
    const int started =
        CRUDSupport::CountRows(Query(), QStringLiteral("select * from votacao where SITUACAO = "
                                                       "'INICIADA'"));
    const int finished =
        CRUDSupport::CountRows(Query(), QStringLiteral("select * from votacao where SITUACAO = "
                                                       "'ENCERRADA'"));
    // Two separate counts feed the rule: started 1 and finished 0 give Running; started 1 and
    // finished 1 give Finished, so false; started 2 and finished 0 give NotStarted, also false.
    return ElectionPhaseRule::FromEventCounts(started, finished) ==
           ElectionPhaseRule::Phase::Running;
}
