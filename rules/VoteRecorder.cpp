#include "rules/VoteRecorder.h"

#include "core/Errors.h"
#include "core/db/DbDialect.h"
#include "core/db/Query.h"
#include "core/db/SqlStatement.h"
#include "core/db/Transaction.h"
#include "data/CRUDTable.h"
#include "data/CRUDVotacao.h"
#include "data/ModelVotacao.h"
#include "rules/BoothRegistry.h"
#include "rules/ElectionGate.h"
#include "rules/VoterAudio.h"

#include <QRandomGenerator>
#include <functional>

namespace {

// Draws for one vote before it gives up; with ten thousand votes stored, one draw in a hundred
// thousand meets a taken ID.
constexpr int MaximumDraws = 20;

std::function<qint32()>& DrawForTests() {
    static std::function<qint32()> draw;
    return draw;
}

qint32 DrawVoteId() {
    if (DrawForTests())
        return DrawForTests()();
    return qint32(
        QRandomGenerator::system()->bounded(qint64(VoteRowId::First), qint64(VoteRowId::Last) + 1));
}

// After a refused insert: whether the drawn ID was the reason. A failure to tell is no clash.
bool IsTaken(qint32 id) {
    try {
        return TQuery::New()
                   ->SQL(QStringLiteral("select count(*) as N from votacao where ID = :ID"))
                   .SetParamInt(QStringLiteral("ID"), id)
                   .Open()
                   .DataSet()
                   .FieldValue(QStringLiteral("N"))
                   .toInt() > 0;
    } catch (const std::exception&) {
        return false;
    }
}

// The number written in `count` digits from `from`, or -1.
int DigitsAt(const QString& text, int from, int count) {
    int value = 0;
    for (int i = from; i < from + count; ++i) {
        if (i >= text.size() || text.at(i) < u'0' || text.at(i) > u'9')
            return -1;
        value = value * 10 + (text.at(i).unicode() - '0');
    }
    return value;
}

// The day of the election's start, the same for every vote of the election whatever the clock of
// the booth or the hour of the vote. Read digit by digit: a date parser with a format string cost
// a vote more than its own insert.
QDate DayOf(const QString& started) {
    const QDate day =
        started.size() >= 10 && started.at(4) == u'-' && started.at(7) == u'-'
            ? QDate(DigitsAt(started, 0, 4), DigitsAt(started, 5, 2), DigitsAt(started, 8, 2))
            : QDate();
    if (!day.isValid())
        throw QuorvixError(QStringLiteral("A data de início da eleição não pôde ser lida: ") +
                           started);
    return day;
}

// The gate has just found exactly one start row.
QString ElectionStart() {
    return TQuery::New()
        ->SQL(QStringLiteral("select DATA_HORA from votacao where SITUACAO = 'INICIADA'"))
        .Open()
        .DataSet()
        .FieldByName(QStringLiteral("DATA_HORA"));
}

struct GateRead {
    ElectionGate::Refusal refusal = ElectionGate::Refusal::None;
    QString started;
    bool audioRequested = false;
};

// The gate's statement reads the start day and the voter's audio request too: a vote makes no
// statement of its own for either, nor for a request that is not there. The start row is found by
// its ID, read from the index on SITUACAO alone: a plan that reads the row's day through that
// index may instead, on MariaDB with fresh statistics, read the whole vote table. The day comes as
// the server's text: the driver's date, formatted again here, cost more than the read. Empty where
// that statement cannot be prepared (a database without the audio table, a connection the programs
// do not manage): the vote then asks for each apart. Preparing is tried first because a refused
// statement would undo the whole transaction.
std::optional<GateRead> ReadGate(QSqlDatabase db, qint32 voterId) {
    // Put together once per engine, not for every vote.
    thread_local QString lockClause;
    thread_local QString sql;
    const QString clause = DbDialect::ForUpdate(db);
    if (sql.isEmpty() || clause != lockClause) {
        sql = ElectionGate::CheckStatement(
            db, QStringLiteral(", (select cast(DATA_HORA as char) from votacao where ID = (select "
                               "min(ID) from votacao where SITUACAO = 'INICIADA')) as INICIO") +
                    VoterAudio::RequestCount(QStringLiteral("ELEITOR"), QStringLiteral("AUDIO")));
        lockClause = clause;
    }
    if (!SqlStatement::KeptPrepared(db, sql))
        return std::nullopt;
    SqlParams params;
    params.Set(QStringLiteral("ELEITOR"), voterId);
    const DataSet rows = SqlStatement::Run(db, sql, params).rows;
    GateRead read;
    read.refusal = ElectionGate::Verdict(db, rows);
    if (read.refusal == ElectionGate::Refusal::None) {
        read.started = rows.FieldByName(QStringLiteral("INICIO"));
        read.audioRequested = rows.FieldValue(QStringLiteral("AUDIO")).toInt() > 0;
    }
    return read;
}

// On the vote's own connection, as the gate's read: the transaction has checked the settings
// and the file once. Errors are worded as the record layer words them.
SqlResult RunInVote(TTransaction& transaction, const QString& sql, const SqlParams& params) {
    try {
        return SqlStatement::Run(transaction.Connection(), sql, params);
    } catch (const std::exception& error) {
        throw QuorvixError(QStringLiteral("Problemas ao acessar a tabela\n") + ErrorText(error));
    }
}

// After a failed COMMIT: the voter reads "SIM" and the booth no longer holds it only when the
// commit went through. A mark that cannot be read leaves the outcome unknown.
bool StoredDespiteTheError(qint32 voterId, qint32 boothId, const QString& commitError) {
    CRUDSupport::Log(QStringLiteral("Commit"), commitError);
    try {
        const QString votou = TQuery::New()
                                  ->SQL(QStringLiteral("select VOTOU from eleitores where ID = "
                                                       ":ID"))
                                  .SetParamInt(QStringLiteral("ID"), voterId)
                                  .Open()
                                  .DataSet()
                                  .FieldByName(QStringLiteral("VOTOU"));
        if (votou != QStringLiteral("SIM"))
            return false;
        if (boothId == 0)
            return true;
        return TQuery::New()
                   ->SQL(QStringLiteral("select count(*) as N from cabines where ID = :ID and "
                                        "ELEITOR = :ELEITOR"))
                   .SetParamInt(QStringLiteral("ID"), boothId)
                   .SetParamInt(QStringLiteral("ELEITOR"), voterId)
                   .Open()
                   .DataSet()
                   .FieldValue(QStringLiteral("N"))
                   .toInt() == 0;
    } catch (const std::exception& error) {
        CRUDSupport::Log(QStringLiteral("Commit"), ErrorText(error));
        throw VoteOutcomeUnknown(commitError + QStringLiteral("\n") + ErrorText(error));
    }
}

} // namespace

void VoteRowId::SetDrawForTests(std::function<qint32()> draw) {
    DrawForTests() = std::move(draw);
}

std::shared_ptr<IVoteRecorder> TVoteRecorder::New() {
    return std::make_shared<TVoteRecorder>();
}

VoteOutcome TVoteRecorder::Record(qint32 voterId, const std::shared_ptr<TModelVotacao>& vote,
                                  qint32 boothId) {
    for (int draw = 1;; ++draw) {
        const std::optional<VoteOutcome> outcome =
            RecordWithId(voterId, vote, boothId, DrawVoteId(), draw == MaximumDraws);
        if (outcome)
            return *outcome;
    }
}

VoteOutcome TVoteRecorder::Record(qint32 voterId, const TBallot& ballot, qint32 boothId) {
    const QString voto = ballot.StoredVote();
    if (voto.isEmpty())
        throw QuorvixError(QStringLiteral("O voto não foi gravado: nenhuma escolha completa."));
    const auto vote = std::make_shared<TModelVotacao>();
    vote->VOTO = voto;
    return Record(voterId, vote, boothId);
}

std::optional<VoteOutcome> TVoteRecorder::RecordWithId(qint32 voterId,
                                                       const std::shared_ptr<TModelVotacao>& vote,
                                                       qint32 boothId, qint32 id, bool lastDraw) {
    TTransaction transaction;
    const std::optional<GateRead> gate = ReadGate(transaction.Connection(), voterId);
    // A booth left open after the close must not add a vote to a tally already printed.
    switch (gate ? gate->refusal : ElectionGate::Check(transaction.Connection())) {
    case ElectionGate::Refusal::None:
        break;
    case ElectionGate::Refusal::NotStarted:
        return VoteOutcome::ElectionNotStarted;
    case ElectionGate::Refusal::Finished:
        return VoteOutcome::ElectionFinished;
    case ElectionGate::Refusal::NoOpenShift:
        return VoteOutcome::NoOpenShift;
    }
    if (boothId != 0) {
        // The booth row first, as the claim and a cancelled release lock them: only the booth
        // that holds the voter votes for it, and it is free again once the vote is stored.
        const QString now = DbDialect::UtcNow(transaction.Connection());
        SqlParams booth;
        booth.Set(QStringLiteral("PAUSA"), BoothState::EmPausa);
        booth.Set(QStringLiteral("ID"), boothId);
        booth.Set(QStringLiteral("ELEITOR"), voterId);
        const int held =
            RunInVote(transaction,
                      QStringLiteral("update cabines set ELEITOR = NULL, DESDE = ") + now +
                          QStringLiteral(", ESTADO = :PAUSA where ID = :ID and "
                                         "ELEITOR = :ELEITOR"),
                      booth)
                .rowsAffected;
        if (held != 1) {
            transaction.Rollback();
            return VoteOutcome::VoterNotReleased;
        }
    }
    // The mark decides: of two booths showing one released voter, the second one's update waits
    // for the first one's commit (write lock, row lock) and then finds "SIM".
    SqlParams mark;
    mark.Set(QStringLiteral("ID"), voterId);
    const int marked = RunInVote(transaction,
                                 QStringLiteral("update eleitores set VOTOU = 'SIM' where ID = :ID "
                                                "and VOTOU = 'LIBERADO'"),
                                 mark)
                           .rowsAffected;
    if (marked != 1) {
        transaction.Rollback();
        return VoteOutcome::VoterNotReleased;
    }
    // The ID is given here, not by the counter, and the time of day is left out: the day alone
    // is no clue to the order of the votes. A drawn ID already taken refuses the insert; the
    // whole vote is then undone and made again with another.
    const QString started = gate ? gate->started : ElectionStart();
    const QDate day = DayOf(started);
    try {
        SqlParams stored;
        stored.Set(QStringLiteral("ID"), id);
        stored.Set(QStringLiteral("DATA_HORA"),
                   QString(started.left(10) + QStringLiteral(" 00:00:00")));
        stored.Set(QStringLiteral("VOTO"), vote->VOTO);
        RunInVote(transaction,
                  QStringLiteral("insert into votacao (ID, DATA_HORA, RA, VOTO, SITUACAO) values "
                                 "(:ID, :DATA_HORA, '', :VOTO, '')"),
                  stored);
    } catch (const std::exception& error) {
        transaction.Rollback();
        if (IsTaken(id)) {
            if (!lastDraw)
                return std::nullopt;
            throw QuorvixError(
                QStringLiteral("O voto não foi gravado: nenhum número livre para ele."));
        }
        // The vote must not go unnoticed: the booth tells the voter, the log keeps the reason.
        CRUDSupport::Log(QStringLiteral("Insert"), ErrorText(error));
        throw QuorvixError(QStringLiteral("O voto não foi gravado.\n") + ErrorText(error));
    }
    // The request for audio was for this vote only: it goes with the vote, or stays with the voter.
    if (!gate || gate->audioRequested)
        VoterAudio::Forget(voterId);
    try {
        transaction.Commit();
    } catch (const std::exception& error) {
        // The server may have stored the vote and lost only its answer (the network or the
        // server went away during COMMIT): the voter's mark, read afresh, tells which.
        if (!StoredDespiteTheError(voterId, boothId, ErrorText(error)))
            throw;
    }
    vote->DATA_HORA = day.startOfDay();
    return VoteOutcome::Stored;
}
