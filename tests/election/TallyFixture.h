/*
 * Helpers that insert the rows of an election through the given TestDatabase's Exec, one insert
 * per call, with the varying values bound by name and everything else fixed in the SQL. They don't
 * depend on one another and can be called in any order. AddExample combines them into the one
 * fixed election that tally tests count against.
 */
#pragma once

#include "tests/support/TestDatabase.h"

#include <QString>
#include <QVariantMap>

// Rows of an election, written through the test's own connection.
namespace TallyFixture {

inline void AddSchool(TestDatabase& db) {
    db.Exec(QStringLiteral("insert into instituicao (DATA_CADASTRO, NOME, TITULO, CIDADE, UF, "
                           "RESPONSAVEL, EMAIL, TELEFONE) values ('2023-03-01', 'ESCOLA ESTADUAL', "
                           "'GRÊMIO 2023', 'SÃO JOSÉ', 'SP', 'MARIA DA CONCEIÇÃO', "
                           "'escola@exemplo.com', '(12)34567-8901')"));
}

inline void AddVoter(TestDatabase& db, const QString& nome, const QString& ra,
                     const QString& votou) {
    // Only name, RA and VOTOU vary; class '1A' and digit '1' are the same for every voter added
    // here.
    db.Exec(QStringLiteral("insert into eleitores (SERIE, NOME, RA, DIGITO, VOTOU) values ('1A', "
                           ":NOME, :RA, '1', :VOTOU)"),
            {{QStringLiteral("NOME"), nome},
             {QStringLiteral("RA"), ra},
             {QStringLiteral("VOTOU"), votou}});
}

// `total` voters, the first `voted` of them marked as having voted.
inline void AddVoters(TestDatabase& db, int total, int voted) {
    // AddVoters(db, 10, 4) adds "ELEITOR 00001" to "ELEITOR 00010" (the number padded to five
    // digits), RA 100000 to 100009, and marks indexes 0 to 3 "SIM". A total of 0 adds nothing; a
    // voted at or above total marks everyone.
    for (int i = 0; i < total; ++i)
        AddVoter(db, QStringLiteral("ELEITOR %1").arg(i + 1, 5, 10, QLatin1Char('0')),
                 QString::number(100000 + i),
                 i < voted ? QStringLiteral("SIM") : QStringLiteral("NAO"));
}

inline void AddSlate(TestDatabase& db, const QString& descricao, const QString& numero) {
    db.Exec(QStringLiteral("insert into chapas (DESCRICAO, NUMERO) values (:D, :N)"),
            {{QStringLiteral("D"), descricao}, {QStringLiteral("N"), numero}});
}

inline void AddVote(TestDatabase& db, const QString& voto) {
    // Votes and events share votacao: a vote leaves SITUACAO and RA empty, so it is tied to no
    // voter.
    db.Exec(QStringLiteral("insert into votacao (DATA_HORA, RA, VOTO, SITUACAO) values "
                           "('2023-03-14 09:00:00', '', :VOTO, '')"),
            {{QStringLiteral("VOTO"), voto}});
}

inline void AddEvent(TestDatabase& db, const QString& situacao) {
    // An event leaves VOTO empty and is stamped an hour before the votes' fixed time.
    db.Exec(QStringLiteral("insert into votacao (DATA_HORA, RA, VOTO, SITUACAO) values "
                           "('2023-03-14 08:00:00', '', '', :S)"),
            {{QStringLiteral("S"), situacao}});
}

inline void AddShift(TestDatabase& db, const QString& status) {
    db.Exec(
        QStringLiteral("insert into turno (PRESIDENTE, MESARIO, TURNO, STATUS, ABERTURA, "
                       "FECHAMENTO) values ('ANA', 'BRUNO', 'MANHA', :S, '2023-03-14 07:30:00', "
                       "'2023-03-14 07:30:00')"),
        {{QStringLiteral("S"), status}});
}

inline void AddOfficer(TestDatabase& db, const QString& nome, const QString& funcao) {
    db.Exec(QStringLiteral("insert into mesario (ENTRADA, SAIDA, SERIE, NOME, RA, DIGITO, FUNCAO) "
                           "values ('1899-12-30 00:00:00', '1899-12-30 00:00:00', '1A', :NOME, "
                           "'1', '', :FUNCAO)"),
            {{QStringLiteral("NOME"), nome}, {QStringLiteral("FUNCAO"), funcao}});
}

// The example of the tally: 10 voters, 4 voted: 2 for slate 12, 1 blank, 1 null; a second slate
// without votes; the start row, which is no vote.
inline void AddExample(TestDatabase& db) {
    // Four vote rows below match the four "SIM" voters: slate 12 gets 2, "BR" 1, "NL" 1, slate 34
    // none. The "INICIADA" row has an empty VOTO and is the one row of votacao that is not a vote.
    AddVoters(db, 10, 4);
    AddSlate(db, QStringLiteral("CHAPA AZUL"), QStringLiteral("12"));
    AddSlate(db, QStringLiteral("CHAPA VERDE"), QStringLiteral("34"));
    AddEvent(db, QStringLiteral("INICIADA"));
    AddVote(db, QStringLiteral("12"));
    AddVote(db, QStringLiteral("BR"));
    AddVote(db, QStringLiteral("12"));
    AddVote(db, QStringLiteral("NL"));
}

} // namespace TallyFixture
