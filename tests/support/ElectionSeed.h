#pragma once

#include <QString>
#include <QtGlobal>

class TestDatabase;

// Rows of an election written straight into a test's database (through the fixture's own
// connection), as the programs leave them, so that each test starts from the state it needs.
// Dates are fixed: printouts and windows show the same text on every run.
namespace ElectionSeed {

// The school's row (ID 1), with its city, person in charge and contacts.
void AddSchool(TestDatabase& db, const QString& nome = QStringLiteral("ESCOLA ESTADUAL"),
               const QString& titulo = QStringLiteral("GRÊMIO 2023"));
// A shift, "ABERTO" or "FECHADO", with its president and poll worker, opened (and, for the
// window's closing time, dated) at `abertura`.
void AddShift(TestDatabase& db, const QString& status,
              const QString& presidente = QStringLiteral("ANA"),
              const QString& mesario = QStringLiteral("BRUNO"),
              const QString& abertura = QStringLiteral("2023-03-14 07:30:00"));
// An event of the election: "INICIADA", "ENCERRADA".
void AddEvent(TestDatabase& db, const QString& situacao,
              const QString& when = QStringLiteral("2023-03-14 08:00:00"));
// A vote row: a slate's number, "BR" or "NL".
void AddVote(TestDatabase& db, const QString& voto);
void AddSlate(TestDatabase& db, const QString& descricao, const QString& numero);
void AddVoter(TestDatabase& db, const QString& nome, const QString& ra,
              const QString& votou = QStringLiteral("NAO"),
              const QString& serie = QStringLiteral("1A"));
// `total` voters of class 1A ("ELEITOR 00001", RA 100000...), the first `voted` of them "SIM".
void AddVoters(TestDatabase& db, int total, int voted);
// `total` voters ("ELEITOR 00001", RA 100000...) who all voted, marked "SIM" in an order
// unlike their IDs, and one vote row each (IDs from 1000), written in an order unlike the rows'
// IDs: an SQLite
// file that is not rebuilt keeps both orders in its pages.
void AddVotesOutOfOrder(TestDatabase& db, int total);
// A poll worker of the registry: `funcao` "PRESIDENTE" or "MESARIO".
void AddOfficer(TestDatabase& db, const QString& nome, const QString& funcao);

// The election as the booths and the release station meet it: the school "ESCOLA ESTADUAL RIO
// CLARO", a shift open since 2024-03-05 07:30 (MARIA SOUZA and JOAO LIMA) and the election
// started at 07:31. Slates and voters are the test's own.
void AddRunningElection(TestDatabase& db);
// The tally's example: 10 voters, 4 voted: 2 for slate 12, 1 blank, 1 null; slate 34 without
// votes; the start row, which is no vote.
void AddExample(TestDatabase& db);

// A voter's state ("NAO", "LIBERADO", "SIM") by RA.
void SetVotou(TestDatabase& db, const QString& ra, const QString& votou);
QString VotouOf(TestDatabase& db, const QString& ra);
qint32 VoterId(TestDatabase& db, const QString& ra);

} // namespace ElectionSeed
