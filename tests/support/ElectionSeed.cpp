/*
 * Writes seed rows into the election tables (instituicao, turno, votacao, chapas, eleitores,
 * mesario) with TestDatabase::Exec and named parameters, and reads voter fields back with Select.
 * Most helpers are a single insert or update. AddRunningElection and AddExample combine them into
 * fixed scenarios. AddVotesOutOfOrder is the only helper that wraps its writes in Begin and
 * Commit.
 */
#include "tests/support/ElectionSeed.h"

#include "tests/support/TestDatabase.h"

namespace ElectionSeed {

void AddSchool(TestDatabase& db, const QString& nome, const QString& titulo) {
    // Only NOME and TITULO vary; the ID of 1 and the city, person and contact fields are fixed
    // text.
    db.Exec(QStringLiteral("insert into instituicao (ID, DATA_CADASTRO, NOME, TITULO, CIDADE, UF, "
                           "RESPONSAVEL, EMAIL, TELEFONE) values (1, '2023-03-01', :NOME, :TITULO, "
                           "'SÃO JOSÉ', 'SP', 'MARIA DA CONCEIÇÃO', 'escola@exemplo.com', "
                           "'(12)34567-8901')"),
            {{QStringLiteral("NOME"), nome}, {QStringLiteral("TITULO"), titulo}});
}

void AddShift(TestDatabase& db, const QString& status, const QString& presidente,
              const QString& mesario, const QString& abertura) {
    // ABERTURA and FECHAMENTO are both bound to :A, so the closing time equals the opening time;
    // TURNO is always MANHA.
    db.Exec(QStringLiteral("insert into turno (PRESIDENTE, MESARIO, TURNO, STATUS, ABERTURA, "
                           "FECHAMENTO) values (:P, :M, 'MANHA', :S, :A, :A)"),
            {{QStringLiteral("P"), presidente},
             {QStringLiteral("M"), mesario},
             {QStringLiteral("S"), status},
             {QStringLiteral("A"), abertura}});
}

void AddEvent(TestDatabase& db, const QString& situacao, const QString& when) {
    // RA and VOTO are left empty, and the event is carried in SITUACAO.
    db.Exec(QStringLiteral("insert into votacao (DATA_HORA, RA, VOTO, SITUACAO) values (:W, '', "
                           "'', :S)"),
            {{QStringLiteral("W"), when}, {QStringLiteral("S"), situacao}});
}

void AddVote(TestDatabase& db, const QString& voto) {
    // Every vote has the same timestamp, an empty RA and an empty SITUACAO.
    db.Exec(QStringLiteral("insert into votacao (DATA_HORA, RA, VOTO, SITUACAO) values "
                           "('2023-03-14 09:00:00', '', :VOTO, '')"),
            {{QStringLiteral("VOTO"), voto}});
}

void AddSlate(TestDatabase& db, const QString& descricao, const QString& numero) {
    db.Exec(QStringLiteral("insert into chapas (DESCRICAO, NUMERO) values (:D, :N)"),
            {{QStringLiteral("D"), descricao}, {QStringLiteral("N"), numero}});
}

void AddVoter(TestDatabase& db, const QString& nome, const QString& ra, const QString& votou,
              const QString& serie) {
    db.Exec(QStringLiteral("insert into eleitores (SERIE, NOME, RA, DIGITO, VOTOU) values "
                           "(:SERIE, :NOME, :RA, '1', :VOTOU)"),
            {{QStringLiteral("SERIE"), serie},
             {QStringLiteral("NOME"), nome},
             {QStringLiteral("RA"), ra},
             {QStringLiteral("VOTOU"), votou}});
}

void AddVoters(TestDatabase& db, int total, int voted) {
    // Example: total 3, voted 1 gives ELEITOR 00001 (RA 100000, SIM), ELEITOR 00002 (100001, NAO)
    // and ELEITOR 00003 (100002, NAO); the name is the 1-based index padded to five digits.
    for (int i = 0; i < total; ++i)
        AddVoter(db, QStringLiteral("ELEITOR %1").arg(i + 1, 5, 10, QLatin1Char('0')),
                 QString::number(100000 + i),
                 i < voted ? QStringLiteral("SIM") : QStringLiteral("NAO"));
}

void AddVotesOutOfOrder(TestDatabase& db, int total) {
    // The voters are added first, all NAO, so the updates below find their RA.
    AddVoters(db, total, 0);
    // A fixed shuffle: i * 37 visits every position once while 37 does not divide `total`.
    const auto shuffled = [total](int i) { return (i * 37) % total; };
    // A single transaction covers every insert and update, and it is committed once at the end.
    db.Begin();
    for (int i = 0; i < total; ++i) {
        // Example with total 10: i = 0 to 3 gives positions 0, 7, 4 and 1, so IDs 1000, 1007, 1004
        // and 1001 are written in that order.
        const int position = shuffled(i);
        db.Exec(QStringLiteral("insert into votacao (ID, DATA_HORA, RA, VOTO, SITUACAO) values "
                               "(:ID, '2023-03-14 09:00:00', :RA, '12', '')"),
                {{QStringLiteral("ID"), 1000 + position},
                 {QStringLiteral("RA"), QString::number(100000 + position)}});
        // Released, then voted, as the release station and the booth write it.
        for (const QString& votou : {QStringLiteral("LIBERADO"), QStringLiteral("SIM")})
            db.Exec(QStringLiteral("update eleitores set VOTOU = :VOTOU where RA = :RA"),
                    {{QStringLiteral("VOTOU"), votou},
                     {QStringLiteral("RA"), QString::number(100000 + position)}});
    }
    db.Commit();
}

void AddOfficer(TestDatabase& db, const QString& nome, const QString& funcao) {
    // ENTRADA and SAIDA get the same fixed timestamp; SERIE is 1A, RA is '1' and DIGITO is empty.
    db.Exec(QStringLiteral("insert into mesario (ENTRADA, SAIDA, SERIE, NOME, RA, DIGITO, FUNCAO) "
                           "values ('1899-12-30 00:00:00', '1899-12-30 00:00:00', '1A', :NOME, "
                           "'1', '', :FUNCAO)"),
            {{QStringLiteral("NOME"), nome}, {QStringLiteral("FUNCAO"), funcao}});
}

void AddRunningElection(TestDatabase& db) {
    AddSchool(db, QStringLiteral("ESCOLA ESTADUAL RIO CLARO"),
              QStringLiteral("GRÊMIO ESTUDANTIL 2024"));
    AddShift(db, QStringLiteral("ABERTO"), QStringLiteral("MARIA SOUZA"),
             QStringLiteral("JOAO LIMA"), QStringLiteral("2024-03-05 07:30:00"));
    AddEvent(db, QStringLiteral("INICIADA"), QStringLiteral("2024-03-05 07:31:00"));
}

void AddExample(TestDatabase& db) {
    // Voters 100000 to 100003 are SIM; the vote rows below have an empty RA, so they are not tied
    // to those voters.
    AddVoters(db, 10, 4);
    AddSlate(db, QStringLiteral("CHAPA AZUL"), QStringLiteral("12"));
    AddSlate(db, QStringLiteral("CHAPA VERDE"), QStringLiteral("34"));
    // Uses AddEvent's default time, 2023-03-14 08:00:00, which is before the votes' 09:00:00.
    AddEvent(db, QStringLiteral("INICIADA"));
    AddVote(db, QStringLiteral("12"));
    AddVote(db, QStringLiteral("BR"));
    AddVote(db, QStringLiteral("12"));
    AddVote(db, QStringLiteral("NL"));
}

void SetVotou(TestDatabase& db, const QString& ra, const QString& votou) {
    // Updates every voter with that RA; when no row matches, nothing changes.
    db.Exec(QStringLiteral("update eleitores set VOTOU = :V where RA = :RA"),
            {{QStringLiteral("V"), votou}, {QStringLiteral("RA"), ra}});
}

QString VotouOf(TestDatabase& db, const QString& ra) {
    return db
        .Select(QStringLiteral("select VOTOU from eleitores where RA = :RA"),
                {{QStringLiteral("RA"), ra}})
        .FieldByName(QStringLiteral("VOTOU"));
}

qint32 VoterId(TestDatabase& db, const QString& ra) {
    // toInt gives 0 for a value that does not convert.
    return db
        .Select(QStringLiteral("select ID from eleitores where RA = :RA"),
                {{QStringLiteral("RA"), ra}})
        .FieldValue(QStringLiteral("ID"))
        .toInt();
}

} // namespace ElectionSeed
